#include "app/Application.h"
#include "core/AppFolders.h"
#include "core/ui/AppIcon.h"
#include "core/ui/Dialogs.h"
#include "core/ui/QtTranslations.h"
#include "platform/session/SingleInstance.h"
#include "tools/version/VersionNumber.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before the single-instance guard and without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", qPrintable(ProgramVersion()));
        return 0;
    }
    // The clock repaints a small window once a second: with shared-memory images every
    // flush waits for the X server's reply, a second wake-up for a few hundred pixels.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tiksuno3"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tiksuno3"));
    QApplication::setWindowIcon(AppIcon());
    // Hiding the clock into the tray must not end the program; its close does.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtFinnish(app);
    Dialogs::installMessageBoxes();

    const FolderSet folders = ResolveFolders(ExeFolder(), AppDataRoot(), DocumentsRoot());
    SingleInstance instance(folders.dataFolder);
    if (!instance.claim())
        return 0;

    TiksuApplication tiksu(instance);
    tiksu.start();
    return app.exec();
}
