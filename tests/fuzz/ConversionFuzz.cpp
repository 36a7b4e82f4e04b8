// Typed amounts and rates of any content: the number rule never reads past
// its text, and every sum fits the ten-character box.
#include "FuzzSupport.h"

#include "core/NumberRule.h"
#include "tools/currency/Conversion.h"
#include "tools/currency/CurrencyTable.h"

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
