#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The converter's arithmetic. Rate texts are passed as the rate boxes hold
// them, 47 of them in screen order (see CurrencyTable.h); sums come back the
// same way. Amounts and rates are read as the user types them: "12,5" and
// "12.5" are both twelve and a half.

// Above this, amount × base rate is refused with "Liian iso luku"; so is a
// change whose sums cannot all be shown.
inline constexpr double kLargestAmountTimesRate = 100000000.0;

// A sum of n hundredths: exactly two decimals, a point, "-" when negative,
// cut to the sum box's ten characters. Empty when the sum cannot be held in a
// 64-bit count of hundredths (or is not a number).
QString SumText(long double hundredths);

// The sums of every currency for `amount` of the currency whose rate is
// `baseRate`: 100 × amount × rate / baseRate in extended precision, rounded
// to whole hundredths with ties to even. Rates that do not read fully count
// with their partial value. None when the base rate is zero: the sums stay.
std::optional<QStringList> RecalculateSums(double amount, double baseRate, const QStringList& rateTexts);

struct ConversionOutcome {
    QString feedCode;                // the code above the amount box; empty: unchanged
    QString message;                 // a message box to show, or empty
    std::optional<QStringList> sums; // the new sum texts; none: the sums stay
};

// A click on the currency's button (its screen index).
ConversionOutcome ChooseCurrency(int index, const QString& amountText, const QStringList& rateTexts);

// A change of the amount box, with the checked currency's screen index.
ConversionOutcome ChangeAmount(const QString& amountText, int checkedIndex, const QStringList& rateTexts);

// The checked button, looked for in the converter's own order; -1 if none.
int CheckedCurrency(const QList<bool>& checked);
