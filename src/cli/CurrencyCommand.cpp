// tiksu rates | money: the currency converter's download and sums on the command line.
#include "cli/CliCommand.h"

#include "core/AppFolders.h"
#include "tools/currency/Conversion.h"
#include "tools/currency/CurrencyTable.h"
#include "tools/currency/RahixSettings.h"
#include "tools/currency/RatesDownload.h"
#include "tools/currency/RatesPage.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kTab = QStringLiteral("\t");

QString dataFolder() { return InitFolders().dataFolder; }

class RatesCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("rates"); }
    QString summary() const override
    {
        return QStringLiteral("Hakee valuuttakurssit kuten Rahix ja tulostaa ne (KOODI, kurssi)");
    }
    QList<QCommandLineOption> options() const override
    {
        return {
            CliOption("url", QStringLiteral("OSOITE"), QStringLiteral("kurssisivun osoite (http:// tai https://)")),
            CliOption("out", QStringLiteral("TIEDOSTO"),
                      QStringLiteral("mihin vastaus tallennetaan, oletus datakansion Valuta.txt")),
        };
    }

    int run(const QCommandLineParser& args) override
    {
        if (!args.positionalArguments().isEmpty())
            return cliBadInput(QStringLiteral("Ylimääräinen argumentti: ") + args.positionalArguments().constFirst());
        const QString url = CliValue(args, "url").trimmed();
        if (url.isEmpty())
            return cliBadInput(QStringLiteral("Anna kurssisivun osoite: tiksu rates --url OSOITE"));
        const QString out = args.isSet(QStringLiteral("out"))
                                ? QFileInfo(args.value(QStringLiteral("out"))).absoluteFilePath()
                                : dataFolder() + QString::fromLatin1(kRatesFileName);

        // The same transfer as the window's, waited for here.
        RatesDownload download(out);
        QString state;
        QString detail;
        QEventLoop loop;
        QObject::connect(&download, &RatesDownload::finished, &loop,
                         [&](const QString& endState, const QString&, const QString& endDetail) {
                             state = endState;
                             detail = endDetail;
                             loop.quit();
                         });
        download.start(url);
        if (download.isRunning())
            loop.exec();
        if (state != QStringLiteral("Valmis")) {
            cliErr(detail.isEmpty() ? QStringLiteral("Peruutettu") : detail);
            return kCliFailed;
        }

        QFile file(out);
        if (!file.open(QIODevice::ReadOnly)) {
            cliErr(QStringLiteral("Tiedostoa ei voi lukea: ") + out);
            return kCliFailed;
        }
        const RatesPage page = ParseRatesPage(file.read(kLargestRatesAnswer));
        if (!page.changesRates()) {
            cliErr(page.statusText());
            return kCliFailed;
        }
        QStringList boxes(kCurrencyCount);
        QString date;
        ApplyRatesPage(page, boxes, date);
        for (int i = 0; i < kCurrencyCount; ++i)
            if (!boxes[i].isEmpty())
                cliOut(CurrencyCode(i) + kTab + boxes[i]);
        cliOut(QStringLiteral("Päivitetty") + kTab + date);
        return kCliOk;
    }
};

class MoneyCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("money"); }
    QString summary() const override
    {
        return QStringLiteral("Muuntaa rahamäärän Rahixin 47 valuuttaan rahix.ini:n kursseilla");
    }
    QList<CliArgument> arguments() const override
    {
        return {{QStringLiteral("MÄÄRÄ"), QStringLiteral("rahamäärä, desimaalipisteellä")},
                {QStringLiteral("KOODI"), QStringLiteral("määrän valuutta, esim. EUR, USD, MLT, FIM")}};
    }
    QList<QCommandLineOption> options() const override
    {
        return {CliOption("ini", QStringLiteral("TIEDOSTO"), QStringLiteral("kurssit, oletus datakansion rahix.ini"))};
    }

    int run(const QCommandLineParser& args) override
    {
        const QStringList words = args.positionalArguments();
        if (words.size() != 2)
            return cliBadInput(QStringLiteral("Käyttö: tiksu money MÄÄRÄ KOODI [--ini TIEDOSTO]"));
        const QString amount = words[0];
        const QString code = words[1].trimmed().toUpper();
        const int index = CurrencyIndex(code);
        if (index < 0)
            return cliBadInput(QStringLiteral("Tuntematon valuutta: ") + words[1]);

        const QString ini = CliValue(args, "ini", dataFolder() + QStringLiteral("rahix.ini"));
        if (!QFileInfo(ini).isFile())
            return cliBadInput(QStringLiteral("Tiedostoa ei löydy ") + ini);
        const RahixSettings settings = LoadRahixSettings(ini);

        const ConversionOutcome outcome = ChangeAmount(amount, index, settings.rates);
        if (!outcome.message.isEmpty())
            return cliBadInput(outcome.message);
        if (!outcome.sums)
            return cliBadInput(QStringLiteral("Valuutalla ") + code + QStringLiteral(" ei ole kurssia"));
        for (int i = 0; i < kCurrencyCount; ++i)
            cliOut(CurrencyCode(i) + kTab + outcome.sums->value(i));
        return kCliOk;
    }
};

} // namespace

std::unique_ptr<CliCommand> MakeRatesCommand() { return std::make_unique<RatesCommand>(); }
std::unique_ptr<CliCommand> MakeMoneyCommand() { return std::make_unique<MoneyCommand>(); }
