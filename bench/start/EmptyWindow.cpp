// The floor of a Qt window's start: an application object and one empty
// widget shown, nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(200, 300);
    window.show();
    return app.exec();
}
