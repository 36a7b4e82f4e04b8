/*
 * Turns an amount and the rate boxes' texts into the sum boxes' texts, handing the result back as
 * a ConversionOutcome for the caller to apply. ChooseCurrency and ChangeAmount both read their
 * texts with ReadTypedNumber, refuse a product over the limit, and then pass through putSums,
 * RecalculateSums and SumText. Nothing is remembered between calls, so the caller supplies the
 * current texts each time.
 */
#include "tools/currency/Conversion.h"

#include "core/NumberRule.h"
#include "tools/currency/CurrencyTable.h"

#include <cmath>

namespace {

const QString kTooLarge = QStringLiteral("Liian iso luku");
const QString kGiveAmount = QStringLiteral("Anna rahamäärä");

constexpr int kSumBoxLength = 10;

bool tooLarge(double amount, double baseRate)
{
    // The limit itself still passes: 1000000 at rate 100 is accepted, 1000001 at rate 100 is not.
    return static_cast<long double>(amount) * baseRate > kLargestAmountTimesRate;
}

// A sum box that would stay empty: the sum has no text of cents.
bool unshowable(const QStringList& sums)
{
    for (const QString& sum : sums)
        if (sum.isEmpty())
            return true;
    return false;
}

// The sums, or "Liian iso luku" when one of them cannot be shown.
void putSums(ConversionOutcome& out, double amount, double baseRate, const QStringList& rateTexts)
{
    std::optional<QStringList> sums = RecalculateSums(amount, baseRate, rateTexts);
    // One sum without text rejects the whole set, so the boxes never mix new and old sums. A zero
    // base rate gives no sums and no message.
    if (sums && unshowable(*sums)) {
        out.message = kTooLarge;
        return;
    }
    out.sums = std::move(sums);
}

} // namespace

QString SumText(long double hundredths)
{
    // Outside this range the count cannot be rounded into 64 bits.
    constexpr long double kLimit = 0x1p63L;
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(hundredths > -kLimit && hundredths < kLimit))
        return {};
    // 1250.5 hundredths becomes 1250 and then "12.50"; -0.3 becomes 0 and shows no minus sign.
    const long long n = std::llrint(hundredths); // the default rounding: ties to even
    const bool negative = n < 0;
    // Negating in unsigned arithmetic is defined even for the lowest long long.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(n) : n;
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 100) + QLatin1Char('.') +
            QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return text.left(kSumBoxLength);
}

std::optional<QStringList> RecalculateSums(double amount, double baseRate, const QStringList& rateTexts)
{
    if (baseRate == 0)
        return std::nullopt;
    QStringList sums;
    sums.resize(kCurrencyCount);
    // Each sum goes to its own screen index, so the walking order does not affect the result.
    for (int index : RecalculationOrder()) {
        const double rate = ReadTypedNumber(rateTexts.value(index)).value;
        // For amount 10, base rate 2 and rate 3 this is 100 × 10 × 3 / 2 = 1500, shown as "15.00".
        const long double hundredths = 100.0L * amount * rate / baseRate;
        sums[index] = SumText(hundredths);
    }
    return sums;
}

ConversionOutcome ChooseCurrency(int index, const QString& amountText, const QStringList& rateTexts)
{
    ConversionOutcome out;
    if (index < 0 || index >= kCurrencyCount)
        return out;
    // Set before the checks below, so the code changes even when the amount is refused or does not
    // read fully.
    out.feedCode = CurrencyCode(index);
    const NumberRead base = ReadTypedNumber(rateTexts.value(index));
    const NumberRead amount = ReadTypedNumber(amountText);
    if (tooLarge(amount.value, base.value)) {
        out.message = kTooLarge;
        return out;
    }
    if (amount.full && base.full)
        putSums(out, amount.value, base.value, rateTexts);
    return out;
}

ConversionOutcome ChangeAmount(const QString& amountText, int checkedIndex, const QStringList& rateTexts)
{
    ConversionOutcome out;
    if (amountText.isEmpty()) {
        out.message = kGiveAmount;
        return out;
    }
    if (checkedIndex < 0 || checkedIndex >= kCurrencyCount)
        return out;
    // Only the value is used here, so a partly readable amount still recalculates, unlike in
    // ChooseCurrency.
    const double amount = ReadTypedNumber(amountText).value;
    out.feedCode = CurrencyCode(checkedIndex);
    const double base = ReadTypedNumber(rateTexts.value(checkedIndex)).value;
    if (tooLarge(amount, base)) {
        out.message = kTooLarge;
        return out;
    }
    putSums(out, amount, base, rateTexts);
    return out;
}

int CheckedCurrency(const QList<bool>& checked)
{
    // value() gives false past the end, so a short list is searched without failing.
    for (int index : CheckedSearchOrder())
        if (checked.value(index))
            return index;
    return -1;
}
