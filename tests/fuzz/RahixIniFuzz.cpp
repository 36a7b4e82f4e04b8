// "rahix.ini" of any content: the window gets 47 boxes, the former
// currencies keep their fixed rates, IDR never holds a colon, and what the
// window saves reads back as it was.
#include "FuzzSupport.h"

#include "tools/currency/CurrencyTable.h"
#include "tools/currency/RahixSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteScratch("rahix.ini", fuzz::Bytes(data, size));
    const RahixSettings loaded = LoadRahixSettings(path);
    if (loaded.rates.size() != kCurrencyCount)
        fuzz::Fail("not 47 rate boxes");
    for (int i = kStoredCurrencyCount; i < kCurrencyCount; ++i)
        if (loaded.rates[i] != QLatin1String(CurrencyRows()[i].builtInRate))
            fuzz::Fail("a former currency's fixed rate came from the file");
    if (loaded.rates[CurrencyIndex(QStringLiteral("IDR"))].contains(QLatin1Char(':')))
        fuzz::Fail("an IDR rate with a colon");
    if (!loaded.dated && (!loaded.url.isEmpty() || loaded.place))
        fuzz::Fail("a file without a date gave an address or a place");

    if (loaded.dated) {
        RahixSave save;
        save.url = loaded.url;
        save.date = loaded.date;
        save.rates = loaded.rates;
        save.today = QDate(2024, 6, 7);
        save.place = loaded.place;
        save.update = loaded.update;
        if (SaveRahixSettings(path, save)) {
            const RahixSettings again = LoadRahixSettings(path);
            // A value is saved on one line: a lone CR in it becomes a space.
            const auto oneLine = [](QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char(' ')); };
            if (!again.dated || again.date != oneLine(loaded.date) || again.url != oneLine(loaded.url) ||
                again.place != loaded.place || again.update != loaded.update)
                fuzz::Fail("the saved address, date, place or start-up option does not read back");
            for (int i = 0; i < kStoredCurrencyCount; ++i)
                if (again.rates[i] != oneLine(loaded.rates[i]))
                    fuzz::Fail("a saved rate does not read back");
        }
    }
    QFile::remove(path);
    return 0;
}
