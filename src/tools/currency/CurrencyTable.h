#pragma once

#include <QString>

#include <array>

// The converter's 47 currencies in screen order: the first 35 are stored in
// "rahix.ini" and may come from the rates page, the last 12 are the former
// euro-area currencies with their fixed conversion rates.

inline constexpr int kCurrencyCount = 47;
inline constexpr int kStoredCurrencyCount = 35;

struct CurrencyRow {
    const char* code;        // as the window spells it ("MLT", "GDR")
    const char* hint;        // English name shown as the button's hint
    int column;              // 1..3
    const char* builtInRate; // fixed euro rate of a former currency; nullptr for a stored one
};

const std::array<CurrencyRow, kCurrencyCount>& CurrencyRows();

// Index in screen order, -1 for an unknown code (exact, upper-case codes).
int CurrencyIndex(const QString& code);
QString CurrencyCode(int index);
inline bool IsStoredCurrency(int index) { return index >= 0 && index < kStoredCurrencyCount; }

// Control names: the code with only its first letter upper-case after the
// prefix ("btEur", "edcEur", "edEur"); the US dollar's button is "btUSD".
QString CurrencyButtonName(int index);
QString RateBoxName(int index);
QString SumBoxName(int index);

// The orders the converter walks its table in, as screen indexes.
const std::array<int, kStoredCurrencyCount>& SaveOrder();    // keys of "rahix.ini"
const std::array<int, kCurrencyCount>& RecalculationOrder(); // sums
const std::array<int, kCurrencyCount>& CheckedSearchOrder(); // finding the checked button

// The currency whose rate box a page row with this code fills ("MTL" is the
// Maltese lira "MLT"); -1 for a code the page cannot set.
int PageCodeIndex(const QString& pageCode);
