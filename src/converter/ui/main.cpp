// Mittano, the converter program: every family of the unit registry, the euro currencies included.
#include "converter/EuroConversions.h"
#include "converter/ui/Form1.h"
#include "core/MessagePort.h"
#include "core/ui/AppIcon.h"
#include "core/ui/Dialogs.h"
#include "core/ui/QtTranslations.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
const char kHelp[] = "Käyttö: Mittano [VALINNAT]\n"
                     "Yksikkömuunnin: arvo yhden muunnosperheen kaikissa yksiköissä.\n"
                     "Ikkunassa valitaan muunnosperhe (esimerkiksi pituus, massa, lämpötila tai euron entiset\n"
                     "valuutat) ja yksikkö ja kirjoitetaan arvo; Mittano näyttää sen perheen jokaisessa yksikössä.\n"
                     "Tiksuno3:n yksikkömuunnosikkuna käynnistää sen.\n"
                     "Valinnat:\n"
                     "  --help     tulostaa tämän ohjeen\n";

// The euro family lives from start to exit, however the program ends.
class EuroFamilyLease {
public:
    EuroFamilyLease() { AcquireEuroFamily(); }
    ~EuroFamilyLease() { ReleaseEuroFamily(); }
    EuroFamilyLease(const EuroFamilyLease&) = delete;
    EuroFamilyLease& operator=(const EuroFamilyLease&) = delete;
};
} // namespace

int main(int argc, char** argv)
{
    // Answered before any window or display is needed.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mittano"));
    QApplication::setWindowIcon(AppIcon());
    InstallQtFinnish(app);
    Dialogs::installMessageBoxes();

    std::unique_ptr<EuroFamilyLease> euro;
    try {
        euro = std::make_unique<EuroFamilyLease>();
    } catch (const ConversionError& e) {
        MessagePort::error(QString::fromStdString(e.what()), QStringLiteral("Mittano"));
        return 1;
    }
    TForm1 form(ProgramRegistry());
    form.show();
    return app.exec();
}
