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

namespace {
const char kHelp[] = "Käyttö: Tiksuno3 [VALINNAT]\n"
                     "Kello, muistutukset, taivaan laskelmat ja muuntimet.\n"
                     "Tiksuno3 pitää työpöydällä pientä kelloikkunaa, joka näyttää ajan, viikonpäivän ja viikon,\n"
                     "Kuun vaiheen ja tulevat muistutukset, ja hälyttää muistutuksista kerran minuutissa.\n"
                     "Ponnahdusvalikosta avautuvat taivaan laskelmat (Orbisto), valuuttamuunnin (Rahix),\n"
                     "yksikkömuunnokset, tiedostotyökalut (Kansix), varmuuskopioija (Raderiv3), tekstinmuokkain,\n"
                     "munakello ja versiotarkistus. Ensimmäisellä käynnistyskerralla oletustiedostot kopioidaan\n"
                     "datakansioon. Samaa datakansiota käyttää vain yksi Tiksuno3 kerrallaan: toinen käynnistys\n"
                     "näyttää jo käynnissä olevan kellon.\n"
                     "Valinnat:\n"
                     "  --help     tulostaa tämän ohjeen\n"
                     "  --version  tulostaa version\n"
                     "Tiedostot:\n"
                     "  ~/.local/share/Pirkom/Tiksuno3/  datakansio: Tiksuno3.txt (muistutukset), settings.ini,\n"
                     "                                   rahix.ini, Positiot.txt ja Mstars.dat\n"
                     "  " TIKSU_INSTALL_DATADIR "/  oletustiedostot, äänet ja ohjesivut\n"
                     "  portable.ini  ohjelman kansiossa: kaikki tiedostot pidetään ohjelman kansiossa\n";
} // namespace

int main(int argc, char** argv)
{
    // Answered before the single-instance guard and without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", qPrintable(ProgramVersion()));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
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
