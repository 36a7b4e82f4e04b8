// Typed amounts and rates of any content: the number rule never reads past
// its text, and every sum fits the ten-character box. The same text in every
// box of the conversions window gives lines that fit their panels, or a
// message.
#include "FuzzSupport.h"

#include "core/NumberRule.h"
#include "tools/currency/Conversion.h"
#include "tools/currency/CurrencyTable.h"
#include "tools/units/UnitConversions.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Line 1: the amount; line 2: the checked currency's index; then the rate boxes.
    const QStringList lines = QString::fromUtf8(fuzz::Bytes(data, size)).split(QLatin1Char('\n'));
    const QString amount = lines.value(0);
    const int checked = lines.value(1).isEmpty() ? 0 : int(lines.value(1).at(0).unicode() % kCurrencyCount);
    QStringList rates = lines.mid(2);
    rates.resize(kCurrencyCount);

    for (const QString& text : QStringList{amount} + rates) {
        const NumberRead read = ReadNumber(text);
        if (std::isnan(read.value))
            fuzz::Fail("a number read as NaN");
        if (read.full && ReadNumber(text + QLatin1Char('x')).full)
            fuzz::Fail("a text with a letter after it read fully");
    }

    // A typed comma is the point.
    QString pointed = amount;
    pointed.replace(QLatin1Char(','), QLatin1Char('.'));
    const NumberRead typed = ReadTypedNumber(amount);
    const NumberRead point = ReadNumber(pointed);
    if (typed.full != point.full || typed.value != point.value)
        fuzz::Fail("a decimal comma reads otherwise than a point");

    for (const UnitFamilyInfo& family : UnitFamilies()) {
        for (int unit = 0; unit < family.units.size(); ++unit) {
            const UnitResult result = ConvertUnits(family.family, unit, amount);
            if (result.lines.size() != family.resultLines)
                fuzz::Fail("a family without its number of lines");
            if (!result.message.isEmpty() && result.message != kTooLargeMessage &&
                result.message != kBeaufortScaleMessage)
                fuzz::Fail("an unexpected conversions message");
            for (const UnitLine& line : result.lines) {
                if (line.value.contains(QChar(0x221E)))
                    fuzz::Fail("an infinity shown");
                if (!line.value.contains(QLatin1Char(' ')) &&
                    line.value.size() > kLongestValueText + (line.value.startsWith(QLatin1Char('-')) ? 1 : 0))
                    fuzz::Fail("a value longer than its panel");
            }
        }
    }

    for (const ConversionOutcome& out :
         {ChangeAmount(amount, checked, rates), ChooseCurrency(checked, amount, rates)}) {
        if (!out.message.isEmpty() && out.message != QStringLiteral("Liian iso luku") &&
            out.message != QStringLiteral("Anna rahamäärä"))
            fuzz::Fail("an unexpected message");
        if (!out.message.isEmpty() && out.sums)
            fuzz::Fail("sums shown with a refusal");
        if (out.sums) {
            if (out.sums->size() != kCurrencyCount)
                fuzz::Fail("not 47 sums");
            for (const QString& sum : *out.sums)
                if (sum.size() > 10)
                    fuzz::Fail("a sum longer than its box");
        }
    }
    return 0;
}
