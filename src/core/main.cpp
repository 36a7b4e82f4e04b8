#include "core/AppFolders.h"
#include "core/AppIcon.h"
#include "core/Dialogs.h"
#include "core/SingleInstance.h"
#include "reminders/MamForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tiksuno3"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tiksuno3"));
    QApplication::setWindowIcon(AppIcon());
    // Hiding the clock into the tray must not end the program; its close does.
    QApplication::setQuitOnLastWindowClosed(false);
    Dialogs::installMessageBoxes();

    const FolderSet folders = ResolveFolders(ExeFolder(), AppDataRoot(), DocumentsRoot());
    SingleInstance instance(folders.dataFolder);
    if (!instance.claim())
        return 0;

    // The permanent windows, in their start-up order.
    TMamForm mamForm;
    QObject::connect(&instance, &SingleInstance::showRequested, &mamForm, &TMamForm::trayLeftClick);

    mamForm.show();
    return app.exec();
}
