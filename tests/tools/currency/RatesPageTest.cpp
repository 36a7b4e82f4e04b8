/*
 * Feeds bank pages as raw bytes to the page parser and compares the rates, date and outcome that
 * come back, without a network. ParseRateRow takes one text line, ParseRatesBody a body without
 * headers, and ParseRatesPage a whole HTTP answer, which answer() builds around a body.
 * ApplyRatesPage then writes the result into a list of boxes and a date, so the tests fill both
 * beforehand and look at what was overwritten.
 */
#include "RatesFixtures.h"

#include "tools/currency/CurrencyTable.h"
#include "tools/currency/RatesPage.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>

#include <gtest/gtest.h>

namespace {

int idx(const char* code) { return CurrencyIndex(QLatin1String(code)); }

// The boxes a page fills, as "CODE=rate" in page order.
QStringList filled(const RatesPage& page)
{
    QStringList out;
    for (const RateRow& row : page.rates)
        out << CurrencyCode(row.index) + QLatin1Char('=') + row.text;
    return out;
}

// There is no Content-Length, so the body is what follows the blank line. A failing page is made
// by passing another status, such as "404 Not Found".
QByteArray answer(const QByteArray& body, const QByteArray& status = "200 OK")
{
    return "HTTP/1.1 " + status + "\r\nServer: test\r\n\r\n" + body;
}

TEST(RateRow, SqueezesSplitsTurnsTheCommaAndRoundsToFourDecimals)
{
    // The two rounding rows are true ties, because 1.03125 and 2.21875 are exact in binary: the
    // first lies midway between 1.0312 and 1.0313 and goes down to the even digit, the second goes
    // up to 2.2188. NOK -0,5 is accepted because the row parser does not judge the sign; the page
    // does that later.
    const struct {
        const char* line;
        const char* code; // nullptr: the row changes nothing
        const char* rate;
    } rows[] = {
        {"USD  1,2034  x", "USD", "1.2034"},
        {"JPY 138,5", "JPY", "138.5000"},
        {"GBP 0.6789", nullptr, nullptr}, // a point becomes a second point
        {"MTL 0,4293", "MLT", "0.4293"},
        {"MLT 0,4293", nullptr, nullptr},
        {"FIM 5,94573", nullptr, nullptr},
        {"EUR 1", "EUR", "1.0000"},
        {"   SEK    1,03125   ", "SEK", "1.0312"}, // ties go to the even
        {"KRW 2,21875", "KRW", "2.2188"},
        {"NOK -0,5", "NOK", "-0.5000"},
        {"IDR 1e3,5", "IDR", nullptr},  // "1e3.5" does not read fully
        {"ZAR 1,2,3", "ZAR", "1.2000"}, // only the first two comma fields count
        {"CAD", nullptr, nullptr},
        {"CAD 900000000000000000,0", nullptr, nullptr}, // beyond what the box can be given
        {"Valuutta  Valuta  Medelkurs", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& row : rows) {
        const auto parsed = ParseRateRow(QString::fromLatin1(row.line));
        // A null rate, not a null code, marks a row that must not parse: the IDR row has a code
        // and is still refused. The skip also keeps idx() from being called with a null code.
        if (!row.rate) {
            EXPECT_FALSE(parsed) << row.line;
            continue;
        }
        ASSERT_TRUE(parsed) << row.line;
        EXPECT_EQ(parsed->index, idx(row.code)) << row.line;
        EXPECT_EQ(parsed->text, QLatin1String(row.rate)) << row.line;
    }
}

TEST(RatesPage, TextTableStartsAndEndsByItsMarkersAndGivesTheDate)
{
    const RatesPage page = ParseRatesPage(answer(TextRatesBody()));
    EXPECT_EQ(page.outcome, RatesPage::Outcome::Updated);
    EXPECT_EQ(page.date, QStringLiteral("14.12.2006"));
    EXPECT_EQ(filled(page),
              (QStringList{QStringLiteral("USD=1.3246"), QStringLiteral("JPY=155.2300"), QStringLiteral("MLT=0.4293"),
                           QStringLiteral("SEK=9.0215"), QStringLiteral("EUR=1.0000"), QStringLiteral("DKK=7.4556")}));
    EXPECT_EQ(page.statusText(), QStringLiteral("Kurssit päivitetty"));
}

TEST(RatesPage, DateLineIsMatchedOnWindowsBytes)
{
    // The escape \xE4 ends at the i because i is no hex digit; a letter from a to f straight after
    // it would be swallowed. An empty date stands for a line that was not recognised.
    const struct {
        QByteArray line;
        const char* date;
    } rows[] = {
        {"<p>P\xE4ivitetty/Uppdaterad 14.12.2006", "14.12.2006"},
        {"  <p>P\xE4ivitetty/ 1.2.2007 klo 9", "1.2.2007"},
        {"<p>P\xC3\xA4ivitetty/ 14.12.2006 x", ""}, // UTF-8 "ä" is not the page's byte
        {"<p>Paivitetty/ 14.12.2006 x", ""},
    };
    for (const auto& row : rows) {
        // The EUR line enters the table by itself and gives one rate, so the outcome stays Updated
        // even when the date line is not matched.
        const RatesPage page = ParseRatesBody(row.line + "\r\nEUR 1\r\n");
        EXPECT_EQ(page.date, QLatin1String(row.date)) << row.line.toStdString();
        EXPECT_EQ(page.outcome, RatesPage::Outcome::Updated);
    }
}

TEST(RatesPage, ReferenceXmlGivesEveryTableCodeWithFourDecimalsAndTheDate)
{
    const RatesPage page = ParseRatesPage(answer(ReferenceRatesXml()));
    ASSERT_EQ(page.outcome, RatesPage::Outcome::Updated);
    EXPECT_EQ(page.date, QStringLiteral("5.6.2024"));
    const QStringList got = filled(page);
    // These are 22 of the file's 30 currencies, in the file's order. Short rates are padded, as
    // 169.19 to 169.1900, and long ones rounded, as 0.85105 to 0.8510.
    const char* expected[] = {"USD=1.0867",   "JPY=169.1900",  "CZK=24.7270", "DKK=7.4592", "GBP=0.8510",
                              "HUF=393.3500", "PLN=4.3070",    "SEK=11.3565", "CHF=0.9692", "ISK=150.1000",
                              "NOK=11.5350",  "AUD=1.6344",    "CAD=1.4867",  "HKD=8.4910", "IDR=17709.1700",
                              "INR=90.6595",  "KRW=1492.1400", "MYR=5.1119",  "NZD=1.7617", "SGD=1.4641",
                              "THB=39.7590",  "ZAR=20.3870"};
    QStringList want;
    for (const char* e : expected)
        want << QString::fromLatin1(e);
    EXPECT_EQ(got, want); // BGN, RON, TRY and the rest are not in the table

    // Codes the file lacks keep their boxes.
    QStringList boxes(kCurrencyCount, QStringLiteral("old"));
    QString date = QStringLiteral("1.1.2024");
    // Writes into boxes and date and returns the status line. EUR is the base of these rates and
    // has no row in the file, so its box must still read old.
    EXPECT_EQ(ApplyRatesPage(page, boxes, date), QStringLiteral("Kurssit päivitetty"));
    EXPECT_EQ(date, QStringLiteral("5.6.2024"));
    EXPECT_EQ(boxes[idx("USD")], QStringLiteral("1.0867"));
    EXPECT_EQ(boxes[idx("EUR")], QStringLiteral("old"));
    EXPECT_EQ(boxes[idx("RUB")], QStringLiteral("old"));
    EXPECT_EQ(boxes[idx("FIM")], QStringLiteral("old"));
}

// The second day repeats USD with another rate and adds GBP. USD=1.0800 in the result would mean
// that the older day overwrote the newer, and a GBP entry that the days were merged.
TEST(RatesPage, HistoryXmlTakesItsNewestDayOnly)
{
    const QByteArray xml = "<?xml version='1.0'?><Envelope><Cube>"
                           "<Cube time='2024-06-05'><Cube currency='USD' rate='1.0867'/></Cube>"
                           "<Cube time='2024-06-04'><Cube currency='USD' rate='1.0800'/>"
                           "<Cube currency='GBP' rate='0.85'/></Cube></Cube></Envelope>";
    const RatesPage page = ParseRatesBody(xml);
    EXPECT_EQ(page.date, QStringLiteral("5.6.2024"));
    EXPECT_EQ(filled(page), QStringList{QStringLiteral("USD=1.0867")});
}

// A failed page changes no rate and keeps the date; the status bar says why.
TEST(RatesPage, FailedPagesChangeNothingAndSaySoInFinnish)
{
    // The last 40 bytes are the three closing tags with their white space (38 bytes) and the end
    // of the ZAR row. The rates before the cut are still readable, yet the page must be refused
    // whole.
    QByteArray truncated = ReferenceRatesXml();
    truncated.chop(40);
    // The 404 and 301 answers carry a full good table, so the status code must win over the body.
    // An answer that ends after its headers counts as HTTP with an empty body, hence NoRates and
    // not NotHttp.
    const struct {
        const char* name;
        QByteArray answer;
        RatesPage::Outcome outcome;
        const char* status;
    } rows[] = {
        {"not found", answer(TextRatesBody(), "404 Not Found"), RatesPage::Outcome::HttpStatus,
         "Kursseja ei päivitetty: palvelin vastasi 404"},
        {"moved", answer(TextRatesBody(), "301 Moved Permanently"), RatesPage::Outcome::HttpStatus,
         "Kursseja ei päivitetty: palvelin vastasi 301"},
        {"no rows", answer("<html><p>P\xE4ivitetty/ 1.1.2007</p>Valuta Medelkurs\r\nXYZ 1,0\r\n</html>"),
         RatesPage::Outcome::NoRates, "Kursseja ei päivitetty: sivulla ei ollut kursseja"},
        {"not http", TextRatesBody(), RatesPage::Outcome::NotHttp,
         "Kursseja ei päivitetty: palvelimen vastaus ei ollut verkkosivu"},
        {"empty", QByteArray(), RatesPage::Outcome::NotHttp,
         "Kursseja ei päivitetty: palvelimen vastaus ei ollut verkkosivu"},
        {"headers only", "HTTP/1.0 200 OK\r\nServer: x\r\n", RatesPage::Outcome::NoRates,
         "Kursseja ei päivitetty: sivulla ei ollut kursseja"},
        {"broken xml", answer(truncated), RatesPage::Outcome::BrokenXml,
         "Kursseja ei päivitetty: kurssisivu on viallinen"},
    };
    for (const auto& row : rows) {
        const RatesPage page = ParseRatesPage(row.answer);
        EXPECT_EQ(page.outcome, row.outcome) << row.name;
        // Rates from a page have four decimals, so a box reading 1.5 was not written from one. The
        // page without rows does hold a date, 1.1.2007, which must not be taken over either.
        QStringList boxes(kCurrencyCount, QStringLiteral("1.5"));
        QString date = QStringLiteral("2.1.2025");
        EXPECT_EQ(ApplyRatesPage(page, boxes, date), QString::fromUtf8(row.status)) << row.name;
        EXPECT_EQ(boxes, QStringList(kCurrencyCount, QStringLiteral("1.5"))) << row.name;
        EXPECT_EQ(date, QStringLiteral("2.1.2025")) << row.name;
    }
}

// Damaged pages: whatever the bytes, the boxes only get rates in their form.
TEST(RatesPage, MangledPagesOnlyEverYieldWellFormedRates)
{
    const QRegularExpression rateForm(QStringLiteral("^-?[0-9]+\\.[0-9]{4}$"));
    // A fixed seed gives the same 400 pages on each run, so a failure can be repeated. Adding or
    // removing a draw changes the pages that follow.
    QRandomGenerator random(16);
    const QByteArray seeds[] = {answer(TextRatesBody()), answer(ReferenceRatesXml())};
    const char alphabet[] = "<>/='\" \r\n\t,.0123456789EURSDCubetim\xE4";
    int rates = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = seeds[round % 2];
        const int edits = 1 + int(random.bounded(12));
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const int at = int(random.bounded(int(bytes.size())));
            switch (random.bounded(3)) {
            case 0:
                bytes[at] = alphabet[random.bounded(int(sizeof alphabet - 1))];
                break;
            case 1:
                bytes.remove(at, int(random.bounded(8)));
                break;
            default:
                bytes.insert(at, bytes.mid(int(random.bounded(int(bytes.size()))), 16));
            }
        }
        const RatesPage page = ParseRatesPage(bytes);
        if (!page.changesRates()) {
            EXPECT_TRUE(page.rates.isEmpty());
        }
        for (const RateRow& row : page.rates) {
            EXPECT_TRUE(IsStoredCurrency(row.index));
            EXPECT_TRUE(rateForm.match(row.text).hasMatch()) << row.text.toStdString();
            ++rates;
        }
    }
    EXPECT_GT(rates, 0); // the mangling left most pages readable
}

// A rate must be a positive finite number of sensible size: one bad rate
// refuses the whole page, which then changes no rate and names the bad one.
TEST(RatesPage, APageWithABadRateChangesNoRateAndSaysWhichOne)
{
    // RATE marks the place of the row or value under test; replace() minds case, so the attribute
    // name rate is left alone. The good USD row ahead of it must be dropped along with the bad
    // one.
    const QByteArray textPage = "<p>P\xE4ivitetty/ 1.2.2007</p>\r\nValuta Medelkurs\r\nUSD 1,3246\r\nRATE\r\n";
    const QByteArray xmlPage = "<?xml version='1.0'?><Envelope><Cube><Cube time='2024-06-05'>"
                               "<Cube currency='USD' rate='1.0867'/><Cube currency='GBP' rate='RATE'/>"
                               "</Cube></Cube></Envelope>";
    // The status names the rate as the page wrote it, not as rounded: GBP 0,00004 and not 0.0000.
    // The code is the table's own, so MTL on the page is named MLT.
    const struct {
        bool xml;
        const char* rate; // the row or the attribute
        const char* named;
    } rows[] = {
        {false, "GBP -1,5", "GBP -1,5"},
        {false, "GBP 0,0", "GBP 0,0"},
        {false, "GBP 0,00004", "GBP 0,00004"}, // 0.0000 with four decimals
        {false, "GBP 1000000001,0", "GBP 1000000001,0"},
        {false, "MTL 0", "MLT 0"},
        {true, "-1.5", "GBP -1.5"},
        {true, "0", "GBP 0"},
        {true, "NaN", "GBP NaN"},
        {true, "inf", "GBP inf"},
        {true, "1e300", "GBP 1e300"},
        {true, "", "GBP "},
    };
    for (const auto& row : rows) {
        QByteArray body = row.xml ? xmlPage : textPage;
        body.replace("RATE", row.rate);
        const RatesPage page = ParseRatesPage(answer(body));
        EXPECT_EQ(page.outcome, RatesPage::Outcome::BadRate) << row.rate;
        EXPECT_TRUE(page.rates.isEmpty()) << row.rate;
        EXPECT_EQ(page.statusText(), QStringLiteral("Kursseja ei päivitetty: sivulla on kelvoton kurssi ") +
                                         QString::fromLatin1(row.named))
            << row.rate;
        QStringList boxes(kCurrencyCount, QStringLiteral("1.5"));
        QString date = QStringLiteral("2.1.2025");
        ApplyRatesPage(page, boxes, date);
        EXPECT_EQ(boxes, QStringList(kCurrencyCount, QStringLiteral("1.5"))) << row.rate;
        EXPECT_EQ(date, QStringLiteral("2.1.2025")) << row.rate;
    }

    // The edges that are rates, and lines that are no rows at all, change nothing of that.
    for (const char* good : {"GBP 0,00006", "GBP 1000000000,0", "GBP 0.5", "XYZ -1,0", "GBP x"}) {
        // 0,00006 rounds to 0.0001 and so stays above zero, and 1000000000,0 is the limit itself.
        // The last three are skipped as no rows, the minus sign of XYZ included, and the USD row
        // alone carries the page.
        QByteArray body = textPage;
        body.replace("RATE", good);
        EXPECT_EQ(ParseRatesPage(answer(body)).outcome, RatesPage::Outcome::Updated) << good;
    }
    // The limit is inclusive; nextafter() gives the closest double above it, about 0.0000001
    // higher.
    EXPECT_TRUE(IsAcceptableRate(1e9));
    EXPECT_FALSE(IsAcceptableRate(std::nextafter(1e9, 2e9)));
}

} // namespace
