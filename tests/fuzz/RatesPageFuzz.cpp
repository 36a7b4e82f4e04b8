// A rates server's answer of any content: only a 200 page with rate rows
// and no bad rate changes anything, and what it changes is a stored
// currency's box with a positive four-decimal rate of sensible size.
#include "FuzzSupport.h"

#include "core/NumberRule.h"
#include "tools/currency/CurrencyTable.h"
#include "tools/currency/RatesPage.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray answer = fuzz::Bytes(data, size);
    const RatesPage page = ParseRatesPage(answer);
    if (page.statusText().isEmpty())
        fuzz::Fail("a page outcome without a status text");
    if (page.changesRates() == page.rates.isEmpty())
        fuzz::Fail("rates found and outcome disagree");
    for (const RateRow& row : page.rates) {
        if (!IsStoredCurrency(row.index))
            fuzz::Fail("a page set a former currency or no currency");
        const qsizetype point = row.text.indexOf(QLatin1Char('.'));
        if (point < 0 || row.text.size() - point - 1 != 4 || !ReadNumber(row.text).full)
            fuzz::Fail("a fetched rate is not a number with four decimals");
        const double rate = ReadNumber(row.text).value;
        if (!(rate > 0) || rate > kLargestRate)
            fuzz::Fail("a fetched rate is not positive or past the largest rate");
    }
    if ((page.outcome == RatesPage::Outcome::BadRate) == page.badRate.isEmpty())
        fuzz::Fail("a refused page that names no bad rate, or a bad rate named on another page");

    QStringList boxes(kCurrencyCount, QStringLiteral("x"));
    QString date = QStringLiteral("vanha");
    ApplyRatesPage(page, boxes, date);
    if (!page.changesRates() &&
        (date != QStringLiteral("vanha") || boxes != QStringList(kCurrencyCount, QStringLiteral("x"))))
        fuzz::Fail("a page without rates changed the window");

    // Each line on its own as a table row.
    for (const QByteArray& line : answer.split('\n')) {
        const auto row = ParseRateRow(QString::fromLatin1(line));
        if (row && !IsStoredCurrency(row->index))
            fuzz::Fail("a row set a box that the page cannot set");
    }
    return 0;
}
