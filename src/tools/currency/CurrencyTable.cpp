/*
 * Holds the converter's fixed currency table and answers lookups by code, screen index, control
 * name and page code. The walking orders are written as lists of codes and turned into screen
 * indexes while compiling, so the rest of the program works with plain indexes into one table.
 * Everything here is constant: the accessors return references to the arrays or build a fresh
 * string, and need no set-up call.
 */
#include "tools/currency/CurrencyTable.h"

#include <algorithm>

namespace {

// A row's position is its screen index, and IsStoredCurrency judges by position alone. The 35 rows
// without a built-in rate must therefore stay ahead of the 12 that have one. The order lists below
// name codes, so they follow by themselves when rows move within their group.
constexpr std::array<CurrencyRow, kCurrencyCount> kRows{{
    {"EUR", "European Euro", 1, nullptr},       {"USD", "US Dollar", 1, nullptr},
    {"GBP", "Great Britain Pound", 1, nullptr}, {"CHF", "Swiss Franc", 1, nullptr},
    {"CYP", "Cyprus Pound", 1, nullptr},        {"CZK", "Czech Koruny", 1, nullptr},
    {"DKK", "Danish Krone", 1, nullptr},        {"EEK", "Estonian Crown", 1, nullptr},
    {"HUF", "Hungarian Forint", 1, nullptr},    {"ISK", "Iceland Crown", 1, nullptr},
    {"LVL", "Latvian Lat", 1, nullptr},         {"LTL", "Lithunian Litas", 1, nullptr},
    {"MLT", "Malthese Lira", 1, nullptr},       {"NOK", "Norwegian Krone", 1, nullptr},
    {"PLN", "Polonian Zloty", 1, nullptr},      {"RUB", "Russian Rubel", 1, nullptr},
    {"SEK", "Swedish Krona", 1, nullptr},       {"SKK", "Slovakian Koruny", 1, nullptr},
    {"AUD", "Australian Dollar", 2, nullptr},   {"CAD", "Canadian Dollar", 2, nullptr},
    {"JPY", "Japan Yen", 2, nullptr},           {"NZD", "New Zealand Dollar", 2, nullptr},
    {"ZAR", "South African Rand", 2, nullptr},  {"AED", "United Arab Emirates Dirham", 2, nullptr},
    {"KWD", "Kuwait Dinar", 2, nullptr},        {"MAD", "Morocco Dirham", 2, nullptr},
    {"SAR", "Saudi Riyal", 2, nullptr},         {"TND", "Tunisian Dinar", 2, nullptr},
    {"HKD", "HongKong Dollar", 2, nullptr},     {"IDR", "Indonesian Rupee", 2, nullptr},
    {"INR", "Indian Rupee", 2, nullptr},        {"KRW", "Korean Won", 2, nullptr},
    {"MYR", "Malaysia Ringgit", 2, nullptr},    {"SGD", "Singapore Dollar", 2, nullptr},
    {"THB", "Thailand Baht", 2, nullptr},       {"FIM", "Old Finnish Mark", 3, "5.94573"},
    {"BEF", "Belgian Franc", 3, "40.3399"},     {"LUF", "Luxembourg Franc", 3, "40.3399"},
    {"DEM", "Deutsche Mark", 3, "1.95583"},     {"FRF", "French Franc", 3, "6.55957"},
    {"NLG", "Dutch Guilder", 3, "2.20371"},     {"ATS", "Austrian Schilling", 3, "13.7603"},
    {"IEP", "Irish Pound", 3, "0.787564"},      {"PTE", "Portuguese Escudo", 3, "200.482"},
    {"ESP", "Spanish Peseta", 3, "166.386"},    {"ITL", "Italian Lira", 3, "1936.27"},
    {"GDR", "Greek Drachma", 3, "340.750"},
}};

// Compares character by character because it has to run at compile time. The tests stop at the
// first difference, so a code shorter than three letters is never read past its terminator, and
// the last test rejects longer ones.
constexpr int indexOf(const char* code)
{
    for (int i = 0; i < kCurrencyCount; ++i) {
        const char* a = kRows[i].code;
        if (a[0] == code[0] && a[1] == code[1] && a[2] == code[2] && code[3] == '\0')
            return i;
    }
    return -1;
}

// The result has as many entries as the list, in the list's order: {"EUR", "AUD"} would give {0,
// 18}.
template <std::size_t N> constexpr std::array<int, N> indexesOf(const char* const (&codes)[N])
{
    std::array<int, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = indexOf(codes[i]);
    return out;
}

// Each stored currency once and none of the former ones. The order differs from the recalculation
// list near RUB, EEK and USD, so one list cannot stand in for the other.
constexpr const char* kSaveCodes[] = {"EUR", "AUD", "GBP", "ZAR", "HKD", "NZD", "ISK", "JPY", "CAD",
                                      "CYP", "LVL", "LTL", "MLT", "NOK", "PLN", "SEK", "SGD", "SKK",
                                      "CHF", "DKK", "THB", "CZK", "HUF", "RUB", "EEK", "USD", "SAR",
                                      "MAD", "KWD", "AED", "MYR", "INR", "KRW", "TND", "IDR"};

// All 47 currencies, each once. RecalculateSums writes only the indexes found here, so a currency
// left out would get an empty sum.
constexpr const char* kRecalculationCodes[] = {
    "EUR", "AUD", "GBP", "ZAR", "HKD", "NZD", "ISK", "JPY", "CAD", "CYP", "LVL", "LTL", "MLT", "NOK", "PLN", "SEK",
    "SGD", "SKK", "CHF", "DKK", "THB", "CZK", "HUF", "USD", "RUB", "EEK", "FIM", "SAR", "MAD", "KWD", "AED", "MYR",
    "INR", "KRW", "TND", "IDR", "BEF", "LUF", "DEM", "FRF", "NLG", "ATS", "IEP", "PTE", "ESP", "ITL", "GDR"};

// The same 47 codes as for recalculation, but with FIM last. CheckedCurrency returns the first
// checked one, so this order decides when several are checked.
constexpr const char* kCheckedSearchCodes[] = {
    "EUR", "AUD", "GBP", "ZAR", "HKD", "NZD", "ISK", "JPY", "CAD", "CYP", "LVL", "LTL", "MLT", "NOK", "PLN", "SEK",
    "SGD", "SKK", "CHF", "DKK", "THB", "CZK", "HUF", "USD", "RUB", "EEK", "SAR", "MAD", "KWD", "AED", "MYR", "INR",
    "KRW", "TND", "IDR", "BEF", "LUF", "DEM", "FRF", "NLG", "ATS", "IEP", "PTE", "ESP", "ITL", "GDR", "FIM"};

// Page codes that fill the box of the same code; "MTL" is handled apart.
constexpr const char* kPageCodes[] = {"EUR", "USD", "JPY", "GBP", "SEK", "NOK", "DKK", "CHF", "ISK",
                                      "EEK", "LVL", "LTL", "CAD", "HKD", "AUD", "NZD", "ZAR", "CYP",
                                      "PLN", "SGD", "SKK", "THB", "CZK", "HUF", "RUB", "SAR", "MAD",
                                      "KWD", "AED", "MYR", "INR", "KRW", "TND", "IDR"};

// The arrays take their length from the lists. SaveOrder and the other accessors return fixed-size
// array types, so a list with a code too many or too few does not compile.
constexpr auto kSaveOrder = indexesOf(kSaveCodes);
constexpr auto kRecalculationOrder = indexesOf(kRecalculationCodes);
constexpr auto kCheckedSearchOrder = indexesOf(kCheckedSearchCodes);
constexpr auto kPageIndexes = indexesOf(kPageCodes);

// A misspelt code in the lists above fails the build.
template <std::size_t N> constexpr bool allKnown(const std::array<int, N>& indexes)
{
    for (int i : indexes)
        if (i < 0)
            return false;
    return true;
}
// This catches unknown codes only; a code listed twice in place of another passes both this check
// and the length check.
static_assert(allKnown(kSaveOrder) && allKnown(kRecalculationOrder) && allKnown(kCheckedSearchOrder) &&
              allKnown(kPageIndexes));

// The run-time counterpart of indexOf for text that comes from outside the table. Matching is
// case-sensitive: "USD" gives 1, "usd" gives -1.
int lookUp(const QString& code)
{
    if (code.size() != 3)
        return -1;
    for (int i = 0; i < kCurrencyCount; ++i)
        if (code == QLatin1String(kRows[i].code))
            return i;
    return -1;
}

QString controlName(const char* prefix, int index)
{
    // An index outside the table gives an empty name instead of reading beyond kRows.
    if (index < 0 || index >= kCurrencyCount)
        return {};
    // Index 3 is "CHF", so the prefix "bt" gives "btChf" and "edc" gives "edcChf".
    const QString code = QLatin1String(kRows[index].code);
    return QLatin1String(prefix) + code.left(1) + code.mid(1).toLower();
}

} // namespace

const std::array<CurrencyRow, kCurrencyCount>& CurrencyRows() { return kRows; }

int CurrencyIndex(const QString& code) { return lookUp(code); }

QString CurrencyCode(int index)
{
    return index >= 0 && index < kCurrencyCount ? QString::fromLatin1(kRows[index].code) : QString();
}

QString CurrencyButtonName(int index)
{
    // Only the button has the odd spelling; the dollar's other boxes follow the rule as "edcUsd"
    // and "edUsd".
    if (index == indexOf("USD"))
        return QStringLiteral("btUSD");
    return controlName("bt", index);
}

QString RateBoxName(int index) { return controlName("edc", index); }
QString SumBoxName(int index) { return controlName("ed", index); }

const std::array<int, kStoredCurrencyCount>& SaveOrder() { return kSaveOrder; }
const std::array<int, kCurrencyCount>& RecalculationOrder() { return kRecalculationOrder; }
const std::array<int, kCurrencyCount>& CheckedSearchOrder() { return kCheckedSearchOrder; }

int PageCodeIndex(const QString& pageCode)
{
    // The table knows this currency as "MLT" only, so lookUp would not find the page's spelling.
    if (pageCode == QLatin1String("MTL"))
        return indexOf("MLT");
    const int index = lookUp(pageCode);
    // Being in the table is not enough. "FIM" has an index but no page entry and gives -1, as does
    // "MLT", which the page can set only as "MTL". An unknown code is -1 already and matches
    // nothing in kPageIndexes.
    return std::find(kPageIndexes.begin(), kPageIndexes.end(), index) != kPageIndexes.end() ? index : -1;
}
