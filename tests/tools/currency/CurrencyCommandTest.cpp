/*
 * Runs the built command-line program as a separate process and checks its exit code, standard
 * output and standard error. The rates command fetches from small local servers started by the
 * test, and money reads its rates from an ini file. Each run gets a temporary home folder, so
 * default file locations can be checked without touching the user's own. Exit code 0 means
 * success, 1 a fetch that failed, and 2 arguments or input that cannot be used.
 */
#include "RatesFixtures.h"
#include "RawHttpServer.h"

#include "tools/currency/CurrencyTable.h"

#include "support/TestSupport.h"

#include "support/CliRun.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

using testsupport::CliRun;
using testsupport::HomeEnvironment;
using testsupport::RunCli;

using testsupport::TempDir;

// The real front end, on a home folder of the test's own.
CliRun tiksu(const QStringList& args, const TempDir& home)
{
    CliRun r = RunCli(QStringLiteral(TIKSU_CLI_PATH), args, HomeEnvironment(home.path()), 60000);
    // Trimmed so that messages can be compared whole, without their line end.
    r.err = r.err.trimmed();
    return r;
}

TEST(RatesCommand, PrintsTheFilledBoxesInScreenOrderAndTheDate)
{
    // The first six lines of the text page are all of its lines, while the XML page is checked by
    // its first four and the total. The XML rows begin with USD; no EUR line comes first as in the
    // text page.
    const struct {
        const char* name;
        QByteArray body;
        QStringList first; // the first lines
        int count;         // rate lines
        const char* date;
    } rows[] = {
        {"text rows",
         TextRatesBody(),
         {QStringLiteral("EUR\t1.0000"), QStringLiteral("USD\t1.3246"), QStringLiteral("DKK\t7.4556"),
          QStringLiteral("MLT\t0.4293"), QStringLiteral("SEK\t9.0215"), QStringLiteral("JPY\t155.2300")},
         6,
         "14.12.2006"},
        {"reference xml",
         ReferenceRatesXml(),
         {QStringLiteral("USD\t1.0867"), QStringLiteral("GBP\t0.8510"), QStringLiteral("CHF\t0.9692"),
          QStringLiteral("CZK\t24.7270")},
         22,
         "5.6.2024"},
    };
    for (const auto& row : rows) {
        const QByteArray answer = HttpAnswer(row.body);
        RawHttpServer server(answer);
        TempDir home;
        const CliRun r = tiksu({QStringLiteral("rates"), QStringLiteral("--url"), server.url(QStringLiteral("/k")),
                                QStringLiteral("--out"), home.file(QStringLiteral("kurssit.txt"))},
                               home);
        EXPECT_EQ(r.exitCode, 0) << row.name << " " << r.err.toStdString();
        // One line more than the rates, for the date at the end.
        ASSERT_EQ(r.lines.size(), row.count + 1) << row.name;
        EXPECT_EQ(r.lines.mid(0, row.first.size()), row.first) << row.name;
        EXPECT_EQ(r.lines.last(), QStringLiteral("Päivitetty\t") + QLatin1String(row.date)) << row.name;
        // The saved file is the server's answer as sent, status line and headers included, not
        // just the page body.
        EXPECT_EQ(home.read(QStringLiteral("kurssit.txt")), answer) << row.name;
    }
}

// Each failure says what happened and leaves the last good page where it was.
TEST(RatesCommand, FailuresGoToStandardErrorWithTheirExitCodes)
{
    // The body holds good rates, so it is the status alone that makes the command refuse this
    // answer.
    const QByteArray notFound = HttpAnswer(TextRatesBody(), "404 Not Found");
    RawHttpServer missing(notFound);
    RawHttpServer tooShort(HttpAnswer("<html></html>"));
    // A header, then a byte every 2 s: only the deadline ends it.
    RawHttpServer trickle("HTTP/1.0 200 OK\r\n\r\n<html>", RawHttpServer::Mode::Trickle);
    const quint16 closed = UnusedLocalPort();
    // The first four rows fail while fetching and give 1; the last three are stopped by their
    // arguments and give 2. A deadline of 0 is refused as a value, although the address beside it
    // is usable.
    const struct {
        QStringList args;
        int exitCode;
        QString err;
    } rows[] = {
        {{QStringLiteral("--url"), QStringLiteral("http://127.0.0.1:%1/k").arg(closed)},
         1,
         QStringLiteral("Kursseja ei päivitetty: ei yhteyttä")},
        {{QStringLiteral("--url"), tooShort.url(QStringLiteral("/k"))},
         1,
         QStringLiteral("Kursseja ei päivitetty: sivulla ei ollut kursseja")},
        {{QStringLiteral("--url"), missing.url(QStringLiteral("/k"))},
         1,
         QStringLiteral("Kursseja ei päivitetty: palvelin vastasi 404")},
        {{QStringLiteral("--url"), trickle.url(QStringLiteral("/k")), QStringLiteral("--deadline"),
          QStringLiteral("2")},
         1,
         QStringLiteral("Kursseja ei päivitetty: aikakatkaisu")},
        {{QStringLiteral("--url"), trickle.url(QStringLiteral("/k")), QStringLiteral("--deadline"),
          QStringLiteral("0")},
         2,
         QStringLiteral("Aikaraja ei kelpaa: 0")},
        {{}, 2, QStringLiteral("Anna kurssisivun osoite: tiksu rates --url OSOITE")},
        {{QStringLiteral("--url")}, 2, QStringLiteral("Valinnalta --url puuttuu arvo")},
    };
    for (const auto& row : rows) {
        TempDir home;
        // No row passes --out, so this default file is the one a failed run could overwrite. It is
        // planted anew for each row.
        home.write(QStringLiteral("share/Pirkom/Tiksuno3/Valuta.txt"), "vanha sivu");
        const CliRun r = tiksu(QStringList{QStringLiteral("rates")} + row.args, home);
        EXPECT_EQ(r.exitCode, row.exitCode) << row.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.err, row.err) << row.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.lines.isEmpty());
        EXPECT_EQ(home.read(QStringLiteral("share/Pirkom/Tiksuno3/Valuta.txt")), "vanha sivu");
    }

    // Without --out the answer goes where the window keeps it.
    TempDir home;
    RawHttpServer server(HttpAnswer(TextRatesBody()));
    const CliRun r = tiksu({QStringLiteral("rates"), QStringLiteral("--url"), server.url(QStringLiteral("/k"))}, home);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(home.read(QStringLiteral("share/Pirkom/Tiksuno3/Valuta.txt")), HttpAnswer(TextRatesBody()));
}

TEST(MoneyCommand, PrintsTheFortySevenSumsOrRefusesTheAmount)
{
    TempDir home;
    // Rates are units per euro. IDR holds a value that is not a number, and CHF is left out, for
    // the cases below.
    home.write(QStringLiteral("rahix.ini"), "[ValKeyForm]\r\nDate=5.6.2024\r\nEUR=1\r\nUSD=60\r\nGBP=100\r\n"
                                            "JPY=150\r\nIDR=1:2\r\n");
    const QString ini = home.file(QStringLiteral("rahix.ini"));
    const auto money = [&](const QString& amount, const QString& code) {
        return tiksu({QStringLiteral("money"), amount, code, QStringLiteral("--ini"), ini}, home);
    };

    // The code is given in lower case on purpose; it is accepted all the same.
    const CliRun r = money(QStringLiteral("1000000"), QStringLiteral("eur"));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(r.lines.size(), kCurrencyCount);
    for (int i = 0; i < kCurrencyCount; ++i)
        EXPECT_TRUE(r.lines[i].startsWith(CurrencyCode(i) + QLatin1Char('\t'))) << r.lines[i].toStdString();
    // The sum is cut to ten characters: "150000000.00" keeps its point but loses the decimals,
    // while "1955830.00" in the DEM line just fits.
    EXPECT_EQ(r.lines[CurrencyIndex(QStringLiteral("JPY"))], QStringLiteral("JPY\t150000000."));
    // An unreadable rate gives a zero sum and does not stop the other lines.
    EXPECT_EQ(r.lines[CurrencyIndex(QStringLiteral("IDR"))], QStringLiteral("IDR\t0.00"));
    // DEM is not in the ini file; its fixed rate of 1.95583 to the euro is used.
    EXPECT_EQ(r.lines[CurrencyIndex(QStringLiteral("DEM"))], QStringLiteral("DEM\t1955830.00"));

    // An amount is divided by its own rate to reach euros: 1000000 GBP at 100 gives 10000.00, and
    // 100 FIM at the fixed 5.94573 gives 16.82. One million is still accepted and two million is
    // too large. A currency without a rate cannot be converted from, so CHF is refused.
    const struct {
        const char* amount;
        const char* code;
        const char* line; // the first line (EUR)
        int exitCode;
        const char* err;
    } rows[] = {
        {"-12.5", "GBP", "EUR\t-0.12", 0, ""}, // -12.5 cents, ties to even
        {"12,5", "EUR", "EUR\t12.50", 0, ""},  // a decimal comma, as a Finnish user types it
        {"100", "FIM", "EUR\t16.82", 0, ""},
        {"1000000", "GBP", "EUR\t10000.00", 0, ""},
        {"2000000", "USD", "", 2, "Liian iso luku"},
        {"", "EUR", "", 2, "Anna rahamäärä"},
        {"10", "XYZ", "", 2, "Tuntematon valuutta: XYZ"},
        {"10", "CHF", "", 2, "Valuutalla CHF ei ole kurssia"},
    };
    for (const auto& row : rows) {
        const CliRun run = money(QString::fromUtf8(row.amount), QString::fromLatin1(row.code));
        EXPECT_EQ(run.exitCode, row.exitCode) << row.amount << " " << row.code;
        EXPECT_EQ(run.err, QString::fromUtf8(row.err)) << row.amount << " " << row.code;
        // A refused amount must print no sums at all, so that a script reading the output gets
        // nothing half done.
        if (row.exitCode == 0)
            EXPECT_EQ(run.lines.value(0), QString::fromLatin1(row.line)) << row.amount << " " << row.code;
        else
            EXPECT_TRUE(run.lines.isEmpty()) << row.amount;
    }

    // The data folder's file unless told otherwise; none there yet.
    const CliRun none = tiksu({QStringLiteral("money"), QStringLiteral("5"), QStringLiteral("EUR")}, home);
    // The rahix.ini in the home folder itself is not picked up; without --ini only the data folder
    // counts.
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.startsWith(QStringLiteral("Tiedostoa ei löydy "))) << none.err.toStdString();
    home.write(QStringLiteral("share/Pirkom/Tiksuno3/rahix.ini"), "[ValKeyForm]\r\nDate=1\r\nEUR=1\r\nUSD=2\r\n");
    const CliRun data = tiksu({QStringLiteral("money"), QStringLiteral("5"), QStringLiteral("EUR")}, home);
    EXPECT_EQ(data.exitCode, 0) << data.err.toStdString();
    // The second line is USD, and 5 euros at the new rate of 2 give 10.00, not the 300.00 that the
    // first file's rate of 60 would give.
    EXPECT_EQ(data.lines.value(1), QStringLiteral("USD\t10.00"));
}

} // namespace
