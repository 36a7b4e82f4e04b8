// tiksu rates | money: the currency converter's download and sums on the command line.
#include "cli/CliCommand.h"

#include "core/AppFolders.h"
#include "tools/currency/Conversion.h"
#include "tools/currency/CurrencyTable.h"
#include "tools/currency/RatesPage.h"
#include "tools/currency/RatesService.h"

#include <QEventLoop>
#include <QFileInfo>

namespace {

// Separates the columns of both commands' output.
const QString kTab = QStringLiteral("\t");

// File names are appended directly to this, so the folder must end with a separator.
QString dataFolder() { return InitFolders().dataFolder; }

// Downloads the rates page through RatesService, the class the window uses, and prints the rates
// found on it as code, tab and rate.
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
            CliOption("deadline", QStringLiteral("SEKUNTIA"),
                      QStringLiteral("koko latauksen aikaraja sekunteina, oletus %1").arg(kRatesDeadlineMs / 1000)),
        };
    }

    // Checks the arguments, sets up the service, waits for the download and prints the page. Bad
    // arguments return kCliBadInput before any fetch; a failed download returns kCliFailed.
    int run(const QCommandLineParser& args) override
    {
        if (!args.positionalArguments().isEmpty())
            return cliBadInput(QStringLiteral("Ylimääräinen argumentti: ") + args.positionalArguments().constFirst());
        const QString url = CliValue(args, "url").trimmed();
        if (url.isEmpty())
            return cliBadInput(QStringLiteral("Anna kurssisivun osoite: tiksu rates --url OSOITE"));
        // A relative --out is resolved against the current directory, while the default lies in
        // the data folder.
        const QString out = args.isSet(QStringLiteral("out"))
                                ? QFileInfo(args.value(QStringLiteral("out"))).absoluteFilePath()
                                : dataFolder() + QString::fromLatin1(kRatesFileName);
        // The rates of rahix.ini are not read: only what the page gives is printed.
        RatesService rates(RatesFiles{QString(), out});
        if (args.isSet(QStringLiteral("deadline"))) {
            bool ok = false;
            const double seconds = args.value(QStringLiteral("deadline")).toDouble(&ok);
            // The negated comparison refuses NaN along with zero and negative numbers. The limit
            // of one day also keeps the conversion below within int: 86400 seconds are 86400000
            // milliseconds.
            if (!ok || !(seconds > 0) || seconds > 24 * 3600)
                return cliBadInput(QStringLiteral("Aikaraja ei kelpaa: ") + args.value(QStringLiteral("deadline")));
            // Only the deadline is changed in this copy; the service's other limits are written
            // back as they were.
            HttpLimits limits = rates.limits();
            limits.deadlineMs = int(seconds * 1000);
            rates.setLimits(limits);
        }

        // The window's download, waited for here.
        rates.setUrl(url);
        RatesFetchEnd end;
        QEventLoop loop;
        // Connected before fetch() so that the end cannot be missed. The handler writes to locals
        // by reference, which works because this method stays in loop.exec() until quit() is
        // called.
        QObject::connect(&rates, &RatesService::fetchFinished, &loop, [&](const RatesFetchEnd& ended) {
            end = ended;
            loop.quit();
        });
        // The loop is entered only when fetch() returns true; otherwise there might be nothing to
        // end the wait.
        if (rates.fetch())
            loop.exec();
        if (!end.updated()) {
            // The status text is preferred, with the state as the substitute when it is empty.
            cliErr(end.status.isEmpty() ? end.state : end.status);
            return kCliFailed;
        }

        // One empty box for each currency, indexed like CurrencyCode(). Those still empty after
        // the page is applied are left out of the output.
        QStringList boxes(kCurrencyCount);
        QString date;
        ApplyRatesPage(rates.lastPage(), boxes, date);
        for (int i = 0; i < kCurrencyCount; ++i)
            if (!boxes[i].isEmpty())
                cliOut(CurrencyCode(i) + kTab + boxes[i]);
        // The date follows the rates as a last line in the same two columns, so a reader must not
        // take "Päivitetty" for a currency code.
        cliOut(QStringLiteral("Päivitetty") + kTab + date);
        return kCliOk;
    }
};

// Converts one amount into the listed currencies with the rates of an ini file, without fetching
// anything.
class MoneyCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("money"); }
    QString summary() const override
    {
        return QStringLiteral("Muuntaa rahamäärän Rahixin 47 valuuttaan rahix.ini:n kursseilla");
    }
    QList<CliArgument> arguments() const override
    {
        return {{QStringLiteral("MÄÄRÄ"), QStringLiteral("rahamäärä, desimaalipilkulla tai -pisteellä")},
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
        // Trimmed and upper-cased, so "eur" finds EUR; the error message below quotes the word as
        // typed.
        const QString code = words[1].trimmed().toUpper();
        const int index = CurrencyIndex(code);
        if (index < 0)
            return cliBadInput(QStringLiteral("Tuntematon valuutta: ") + words[1]);

        const QString ini = CliValue(args, "ini", dataFolder() + QStringLiteral("rahix.ini"));
        // Checked first so that a missing file, or a folder given by mistake, gets a message of
        // its own.
        if (!QFileInfo(ini).isFile())
            return cliBadInput(QStringLiteral("Tiedostoa ei löydy ") + ini);
        const RatesService rates(RatesFiles{ini, QString()});

        // The amount goes in as text, and ChangeAmount() judges it. A problem comes back as a
        // message; no message and no sums is reported as a currency without a rate.
        const ConversionOutcome outcome = ChangeAmount(amount, index, rates.rates());
        if (!outcome.message.isEmpty())
            return cliBadInput(outcome.message);
        // `sums` is dereferenced in the loop below, so this test must stay ahead of it.
        if (!outcome.sums)
            return cliBadInput(QStringLiteral("Valuutalla ") + code + QStringLiteral(" ei ole kurssia"));
        // Prints a line for each index, the source currency included, unlike `rates`, which skips
        // empty entries.
        for (int i = 0; i < kCurrencyCount; ++i)
            cliOut(CurrencyCode(i) + kTab + outcome.sums->value(i));
        return kCliOk;
    }
};

} // namespace

// AllCliCommands() does not call these two factories; `rates` and `money` are listed in
// NetCommandInfos() instead.
std::unique_ptr<CliCommand> MakeRatesCommand() { return std::make_unique<RatesCommand>(); }
std::unique_ptr<CliCommand> MakeMoneyCommand() { return std::make_unique<MoneyCommand>(); }
