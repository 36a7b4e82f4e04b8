/*
 * Checks the currency table, the conversion arithmetic and the window sizes against fixed expected
 * values. rateBoxes builds the rate list that the conversion calls take, in the table's row order,
 * and idx turns a code into that position, so the tests name currencies by code. ChangeAmount
 * follows a typed amount and ChooseCurrency a click on a currency; where both must agree, a test
 * runs the same input through each. Their outcome holds a message, a feed code and optional sums,
 * from which sumOf reads one.
 */
#include "tools/currency/Conversion.h"
#include "tools/currency/CurrencyTable.h"
#include "tools/currency/RahixLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Rate boxes as a fresh window has them, with the stored ones filled in.
QStringList rateBoxes(std::initializer_list<std::pair<const char*, const char*>> stored, const char* others = "")
{
    QStringList rates;
    for (const CurrencyRow& row : CurrencyRows())
        rates << QString::fromLatin1(row.builtInRate ? row.builtInRate : others);
    // Overrides come after the fill values and replace them. The code must be in the table, since
    // its index goes straight into the list.
    for (const auto& [code, rate] : stored)
        rates[CurrencyIndex(QLatin1String(code))] = QString::fromLatin1(rate);
    return rates;
}

QString sumOf(const std::optional<QStringList>& sums, const char* code)
{
    return sums ? sums->value(CurrencyIndex(QLatin1String(code))) : QStringLiteral("<none>");
}

int idx(const char* code) { return CurrencyIndex(QLatin1String(code)); }

TEST(CurrencyTable, OrdersCoverTheirCurrenciesOnceAndNamesFollowTheCodes)
{
    // Of the 47 rows, 35 are stored and 12 are former currencies. The size is asserted because the
    // loop further down indexes the rows by position.
    ASSERT_EQ(CurrencyRows().size(), 47u);
    std::set<int> saved(SaveOrder().begin(), SaveOrder().end());
    EXPECT_EQ(saved.size(), 35u);
    for (int i : saved)
        EXPECT_TRUE(IsStoredCurrency(i)) << i;
    for (const auto& order : {RecalculationOrder(), CheckedSearchOrder()})
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 47u);
    EXPECT_EQ(CurrencyCode(SaveOrder().front()), QStringLiteral("EUR"));
    EXPECT_EQ(CurrencyCode(SaveOrder().back()), QStringLiteral("IDR"));
    EXPECT_EQ(CurrencyCode(CheckedSearchOrder().back()), QStringLiteral("FIM"));

    // Stored currencies first, former ones with their fixed rates last.
    for (int i = 0; i < kCurrencyCount; ++i)
        EXPECT_EQ(CurrencyRows()[i].builtInRate == nullptr, IsStoredCurrency(i)) << i;

    // The names follow no single spelling rule: USD keeps its capitals in btUSD but not in edcUsd
    // or edUsd.
    const struct {
        const char* code;
        const char* button;
        const char* rate;
        const char* sum;
    } names[] = {
        {"EUR", "btEur", "edcEur", "edEur"},
        {"USD", "btUSD", "edcUsd", "edUsd"},
        {"MLT", "btMlt", "edcMlt", "edMlt"},
        {"GDR", "btGdr", "edcGdr", "edGdr"},
    };
    for (const auto& n : names) {
        EXPECT_EQ(CurrencyButtonName(idx(n.code)), QLatin1String(n.button));
        EXPECT_EQ(RateBoxName(idx(n.code)), QLatin1String(n.rate));
        EXPECT_EQ(SumBoxName(idx(n.code)), QLatin1String(n.sum));
    }
}

TEST(CurrencyTable, PageCodesFillTheStoredBoxesOnly)
{
    // A page's MTL fills the box the table calls MLT, while MLT itself is ignored. Codes match by
    // case, so "usd" is ignored too. FIM and GDR are refused, which keeps a page from replacing
    // their fixed rates.
    const struct {
        const char* pageCode;
        const char* box; // nullptr: ignored
    } rows[] = {
        {"EUR", "EUR"},   {"IDR", "IDR"},   {"MTL", "MLT"},   {"MLT", nullptr}, {"FIM", nullptr},
        {"GDR", nullptr}, {"BGN", nullptr}, {"usd", nullptr}, {"", nullptr},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PageCodeIndex(QLatin1String(row.pageCode)), row.box ? idx(row.box) : -1) << row.pageCode;
    int settable = 0;
    for (const CurrencyRow& row : CurrencyRows())
        settable += PageCodeIndex(QLatin1String(row.code)) >= 0 ? 1 : 0;
    EXPECT_EQ(settable, 34); // every stored currency but MLT, which comes as MTL
}

TEST(Conversion, SumsRoundToEvenCentsAndAreCutToTenCharacters)
{
    const QStringList ones = rateBoxes({}, "1");
    // A sum is the amount times the target rate over the base rate, rounded to hundredths with
    // ties to even, then cut to ten characters. 0.125 is 12.5 hundredths and becomes 12; 0.375 is
    // 37.5 and becomes 38. 150000000.00 keeps its point as the tenth character, and -1135638.64
    // spends one character on the sign. A sum that rounds to zero shows no minus.
    const struct {
        const char* amount;
        const char* base;
        QStringList rates;
        const char* code;
        const char* sum;
    } rows[] = {
        {"0.125", "EUR", ones, "USD", "0.12"},
        {"0.375", "EUR", ones, "USD", "0.38"},
        {"0.125", "EUR", ones, "EUR", "0.12"},
        {"1000000", "EUR", rateBoxes({{"EUR", "1"}, {"JPY", "150"}}), "JPY", "150000000."},
        {"-12.5", "EUR", rateBoxes({{"EUR", "1"}, {"USD", "1.2"}}), "USD", "-15.00"},
        {"-0.001", "EUR", ones, "GBP", "0.00"},
        {"-99999", "EUR", rateBoxes({{"EUR", "1"}, {"SEK", "11.3565"}}), "SEK", "-1135638.6"},
        // A former currency checked: its own fixed rate is the base.
        {"100", "BEF", rateBoxes({{"EUR", "1"}}), "EUR", "2.48"},
        {"100", "BEF", rateBoxes({{"EUR", "1"}}), "FIM", "14.74"},
        {"100", "BEF", rateBoxes({{"EUR", "1"}}), "BEF", "100.00"},
    };
    for (const auto& row : rows) {
        const ConversionOutcome out = ChangeAmount(QString::fromLatin1(row.amount), idx(row.base), row.rates);
        EXPECT_TRUE(out.message.isEmpty()) << row.amount;
        EXPECT_EQ(out.feedCode, QLatin1String(row.base));
        EXPECT_EQ(sumOf(out.sums, row.code), QLatin1String(row.sum)) << row.amount << " " << row.code;
    }
}

TEST(Conversion, AmountTimesBaseRateAboveOneHundredMillionIsRefused)
{
    // The limit applies to amount times base rate, not to the sums. 1e400 is beyond the range of a
    // double, yet the answer must still be "too large" and not "unreadable".
    const QStringList rates = rateBoxes({{"EUR", "1"}, {"USD", "60"}, {"GBP", "100"}});
    const struct {
        const char* amount;
        const char* base;
        bool refused;
    } rows[] = {
        {"2000000", "USD", true},  // 120000000
        {"1000000", "GBP", false}, // 100000000 is not above
        {"1e400", "EUR", true},
    };
    for (const auto& row : rows) {
        for (const ConversionOutcome& out : {ChangeAmount(QString::fromLatin1(row.amount), idx(row.base), rates),
                                             ChooseCurrency(idx(row.base), QString::fromLatin1(row.amount), rates)}) {
            EXPECT_EQ(out.message, row.refused ? QStringLiteral("Liian iso luku") : QString()) << row.amount;
            EXPECT_EQ(out.sums.has_value(), !row.refused) << row.amount;
        }
    }
    const ConversionOutcome accepted = ChooseCurrency(idx("GBP"), QStringLiteral("1000000"), rates);
    EXPECT_EQ(sumOf(accepted.sums, "EUR"), QStringLiteral("10000.00"));
}

// A Finnish user types a decimal comma: "12,5" is twelve and a half, in the
// amount and in the rates alike.
TEST(Conversion, ADecimalCommaIsReadAndABadRateStopsAClickButAnAmountChangeUsesTheLeadingNumber)
{
    const QStringList rates = rateBoxes({{"EUR", "1"}, {"USD", "2"}, {"GBP", "0.5x"}, {"SEK", "11,25"}});

    // The click on EUR succeeds although the GBP box holds "0.5x": the rate that must read fully
    // is the clicked currency's own.
    const ConversionOutcome click = ChooseCurrency(idx("EUR"), QStringLiteral("12,5"), rates);
    EXPECT_EQ(click.feedCode, QStringLiteral("EUR"));
    EXPECT_TRUE(click.message.isEmpty());
    EXPECT_EQ(sumOf(click.sums, "USD"), QStringLiteral("25.00"));
    EXPECT_EQ(sumOf(click.sums, "SEK"), QStringLiteral("140.62")); // 140.625, ties to even

    const ConversionOutcome change = ChangeAmount(QStringLiteral("12,5"), idx("EUR"), rates);
    EXPECT_EQ(sumOf(change.sums, "USD"), QStringLiteral("25.00"));
    EXPECT_EQ(sumOf(change.sums, "GBP"), QStringLiteral("6.25")); // "0.5x" counts as 0.5
    // A comma base rate reads too.
    EXPECT_EQ(sumOf(ChangeAmount(QStringLiteral("22,5"), idx("SEK"), rates).sums, "EUR"), QStringLiteral("2.00"));

    // A rate box that does not read fully stops a click on its currency.
    EXPECT_FALSE(ChooseCurrency(idx("GBP"), QStringLiteral("10"), rates).sums);
    EXPECT_TRUE(ChooseCurrency(idx("USD"), QStringLiteral("10"), rates).sums);
    // So does an amount that is no number.
    EXPECT_FALSE(ChooseCurrency(idx("EUR"), QStringLiteral("12,5,0"), rates).sums);

    const ConversionOutcome empty = ChangeAmount(QString(), idx("EUR"), rates);
    EXPECT_EQ(empty.message, QStringLiteral("Anna rahamäärä"));
    EXPECT_TRUE(empty.feedCode.isEmpty());
    EXPECT_FALSE(empty.sums);
}

// A sum no box can show is an overflow like any other: "Liian iso luku", and the sums stay.
TEST(Conversion, ASumThatCannotBeShownIsTooLarge)
{
    // Sums must fit a signed 64-bit count of hundredths, about 9.22e18. 5 EUR at 1e17 is 5e19
    // hundredths, too much in either sign. In the last row the tiny base rate is the cause: 100 /
    // 1e-300 is 1e302 EUR. Amount times base rate stays small in these rows, so the hundred
    // million limit is not what refuses them.
    const struct {
        const char* amount;
        const char* base;
        QStringList rates;
    } rows[] = {
        {"1", "EUR", rateBoxes({{"EUR", "1"}, {"USD", "1e300"}})},
        {"5", "EUR", rateBoxes({{"EUR", "1"}, {"JPY", "1e17"}})},
        {"-5", "EUR", rateBoxes({{"EUR", "1"}, {"JPY", "1e17"}})},
        {"100", "USD", rateBoxes({{"EUR", "1"}, {"USD", "1e-300"}})},
    };
    for (const auto& row : rows) {
        for (const ConversionOutcome& out :
             {ChangeAmount(QString::fromLatin1(row.amount), idx(row.base), row.rates),
              ChooseCurrency(idx(row.base), QString::fromLatin1(row.amount), row.rates)}) {
            EXPECT_EQ(out.message, QStringLiteral("Liian iso luku")) << row.amount << " " << row.base;
            EXPECT_FALSE(out.sums) << row.amount << " " << row.base;
        }
    }
    // The largest sum a box shows still shows, cut to its ten characters.
    const ConversionOutcome big =
        ChangeAmount(QStringLiteral("1"), idx("EUR"), rateBoxes({{"EUR", "1"}, {"JPY", "9e16"}}));
    EXPECT_TRUE(big.message.isEmpty());
    EXPECT_EQ(sumOf(big.sums, "JPY"), QStringLiteral("9000000000"));
}

TEST(Conversion, ZeroBaseKeepsTheSumsAndSumsBeyondSixtyFourBitsStayEmpty)
{
    // An empty rate box is a base of 0: nothing to divide by.
    const QStringList rates = rateBoxes({{"EUR", "1"}, {"USD", "1e300"}});
    EXPECT_FALSE(ChangeAmount(QStringLiteral("5"), idx("AUD"), rates).sums);
    EXPECT_FALSE(RecalculateSums(5, 0, rates));

    // Here a sum that does not fit leaves its own box empty and the others are still computed,
    // whereas ChangeAmount and ChooseCurrency refuse the whole conversion at such rates.
    const auto sums = RecalculateSums(5, 1, rates);
    ASSERT_TRUE(sums);
    EXPECT_EQ(sumOf(sums, "USD"), QString()); // no 64-bit count of cents holds it
    EXPECT_EQ(sumOf(sums, "EUR"), QStringLiteral("5.00"));
    EXPECT_EQ(sumOf(sums, "AUD"), QStringLiteral("0.00"));

    // SumText takes hundredths. 0x1p63 is the first value above the signed 64-bit range and gives
    // empty text, as NaN does. -0.5 ties to the even 0 and loses its sign, while -1.5 ties to -2.
    // The cut to ten characters counts the minus sign.
    const struct {
        long double hundredths;
        const char* text;
    } edges[] = {
        {9223372036854775807.0L - 1024, "9223372036"},
        {-9223372036854775807.0L, "-922337203"},
        {0x1p63L, ""},
        {std::nanl(""), ""},
        {-0.5L, "0.00"},
        {-1.5L, "-0.02"},
    };
    for (const auto& e : edges)
        EXPECT_EQ(SumText(e.hundredths), QLatin1String(e.text)) << e.text;
}

TEST(Conversion, CheckedButtonIsFoundInTheConvertersOrder)
{
    // -1 means that no button is checked. FIM is last in the search order, so it is found when
    // nothing before it is checked.
    QList<bool> checked(kCurrencyCount, false);
    EXPECT_EQ(CheckedCurrency(checked), -1);
    checked[idx("FIM")] = true;
    EXPECT_EQ(CheckedCurrency(checked), idx("FIM"));
    checked[idx("GDR")] = true; // GDR is looked at before FIM
    EXPECT_EQ(CheckedCurrency(checked), idx("GDR"));
}

TEST(RahixLayout, SizesFollowTheScreenDensityAndTheCurrentHeight)
{
    EXPECT_EQ(InitialRahixSize(96), QSize(321, 171));
    EXPECT_EQ(InitialRahixSize(120), QSize(412, 232));
    EXPECT_EQ(InitialRahixSize(144), QSize(412, 232));
    // The toggle decides from the current height: at 96 dpi, 249 grows the window and 250 shrinks
    // it. The pair of sizes changes between 99.5 and 100 dpi. Shrinking at 96 dpi gives 345x184,
    // not the starting 321x171, so toggling twice does not bring the first size back.
    const struct {
        double dpi;
        int height;
        QSize size;
    } rows[] = {
        {96, 171, QSize(805, 550)},   {96, 249, QSize(805, 550)},  {96, 250, QSize(345, 184)},
        {99.5, 550, QSize(345, 184)}, {100, 232, QSize(995, 680)}, {120, 680, QSize(412, 232)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ToggledRahixSize(row.dpi, row.height), row.size) << row.dpi << " " << row.height;
}

} // namespace
