// The floor under the command-line figures: a program that only starts Qt Core and ends,
// so a command can be timed beside it with the same process start-up and loading.

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
