#include "core/AppFolders.h"
#include "core/ui/AppIcon.h"
#include "core/ui/Dialogs.h"
#include "core/ui/QtTranslations.h"
#include "tools/version/Installation.h"
#include "updater/UpdateRun.h"
#include "updater/ui/UpdForm.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before any window or display is needed.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", qPrintable(UpdaterVersion()));
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tiksora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tiksora"));
    QApplication::setWindowIcon(AppIcon());
    InstallQtFinnish(app);
    Dialogs::installMessageBoxes();

    // The release lies in the updater's own folder, which it also unpacks into.
    UpdateSetup setup;
    setup.folder = ExeFolder();
    setup.releaseKey = BuiltInReleaseKey();
    TUpdForm window(std::move(setup));
    window.show();
    return app.exec();
}
