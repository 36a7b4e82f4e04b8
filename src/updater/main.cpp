/*
 * Answers --version and --help on the console, or else sets up the Qt application and opens the
 * updater window. The window receives the folder and release key in an UpdateSetup, and the event
 * loop runs until the application quits.
 */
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

namespace {
// The file names are written out here, so a change to them elsewhere must be repeated by hand.
const char kHelp[] = "Käyttö: Tiksora [VALINNAT]\n"
                     "Tiksuno3:n päivitysohjelma: purkaa ladatun julkaisun ja käynnistää Tiksuno3:n uudelleen.\n"
                     "Tiksuno3:n versiotarkistus lataa julkaisuarkiston allekirjoituksineen ohjelman kansioon ja\n"
                     "käynnistää Tiksoran. Tiksora tarkistaa allekirjoituksen uudelleen, purkaa arkiston samaan\n"
                     "kansioon säilyttäen käyttäjän muistutukset ja asetukset, ja käynnistää Tiksuno3:n. Vain\n"
                     "siirrettävä asennus päivittää itsensä; järjestelmään asennettu päivitetään paketinhallinnalla.\n"
                     "Valinnat:\n"
                     "  --help     tulostaa tämän ohjeen\n"
                     "  --version  tulostaa version\n"
                     "Tiedostot:\n"
                     "  Tiksuno3.zip          julkaisuarkisto ohjelman kansiossa\n"
                     "  Tiksuno3.zip.minisig  sen allekirjoitus\n"
                     "  portable.ini          siirrettävän asennuksen merkki ohjelman kansiossa\n";
} // namespace

// An option counts only as the sole argument; other command lines open the window.
int main(int argc, char** argv)
{
    // Answered before any window or display is needed.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", qPrintable(UpdaterVersion()));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // Must exist before the icon, translations and widgets below are made.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tiksora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tiksora"));
    QApplication::setWindowIcon(AppIcon());
    InstallQtFinnish(app);
    Dialogs::installMessageBoxes();

    // The release lies in the updater's own folder, which it also unpacks into.
    UpdateSetup setup;
    // Must end with "/", because file names are appended to it directly.
    setup.folder = ExeFolder();
    setup.releaseKey = BuiltInReleaseKey();
    // Takes over the setup, which is not to be used afterwards. Declared after app, the window is
    // destroyed before it.
    TUpdForm window(std::move(setup));
    window.show();
    return app.exec();
}
