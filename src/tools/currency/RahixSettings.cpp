/*
 * Reads and writes the converter's INI section, where the Date key decides whether a stored state
 * counts at all. Loading starts from a rate list that already has the built-in values in place and
 * then overwrites the stored currencies by index. Saving goes on past a failed key and gathers the
 * results into one flag.
 */
#include "tools/currency/RahixSettings.h"

#include "tools/currency/CurrencyTable.h"

#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "core/TextUtils.h"

namespace {

// Passed as the default of a read, so that an absent key can be told from an empty one; a stored
// "-1" counts as absent too.
const QString kMissing = QStringLiteral("-1");

QString section() { return QString::fromLatin1(kRahixSection); }

// A value must stay on its own line of the file.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QStringList emptyRates()
{
    QStringList rates;
    // One entry per currency row, empty or built in, which is what lets LoadRahixSettings assign
    // by index.
    for (const CurrencyRow& row : CurrencyRows())
        rates << (row.builtInRate ? QString::fromLatin1(row.builtInRate) : QString());
    return rates;
}

} // namespace

QString DefaultRatesUrl() { return QStringLiteral("https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml"); }

RahixSettings LoadRahixSettings(const QString& iniPath)
{
    const IniFile ini(iniPath);
    const QString sec = section();
    RahixSettings s;
    s.rates = emptyRates();
    const QString date = ini.readString(sec, QStringLiteral("Date"), kMissing);
    // An undated result still carries the built-in rates, but DefaultRatesUrl is not filled in.
    if (date == kMissing)
        return s;
    s.dated = true;
    s.date = date;

    const QString form = ini.readString(sec, QStringLiteral("Form"), kMissing);
    if (form != kMissing) {
        // "120,300" gives top 120 and left 300; both must read, so "120,x" leaves place unset.
        int top = 0;
        int left = 0;
        // A damaged position is ignored rather than moving the window anywhere.
        if (ToIntStrict(ExtractFields(form, QStringLiteral(","), 1, 1), top) &&
            ToIntStrict(ExtractFields(form, QStringLiteral(","), 2, 1), left))
            s.place = FormPlace{top, left};
    }

    s.update = ini.readFlag(sec, QStringLiteral("Update"));

    const QString url = ini.readString(sec, QStringLiteral("Url"), kMissing);
    s.url = url != kMissing && !url.isEmpty() ? url : DefaultRatesUrl();

    for (int index = 0; index < kStoredCurrencyCount; ++index) {
        const QString code = CurrencyCode(index);
        // A currency missing from an older file stays empty: neither the
        // address nor "-1" is a rate.
        QString value;
        if (ini.valueExists(sec, code))
            value = ini.readString(sec, code, QString());
        if (code == QLatin1String("IDR") && value.contains(QLatin1Char(':')))
            value.clear();
        s.rates[index] = value;
    }
    return s;
}

bool SaveRahixSettings(const QString& iniPath, const RahixSave& save)
{
    const IniFile ini(iniPath);
    const QString sec = section();
    bool ok = ini.writeString(sec, QStringLiteral("Url"), oneLine(save.url));
    // Each write stands to the left of "&& ok", so it is carried out even after an earlier one has
    // failed.
    ok = ini.writeString(sec, QStringLiteral("Date"), oneLine(save.date)) && ok;
    // For an index past the end of a short list value() gives an empty text, and the key is
    // written empty.
    for (int index : SaveOrder())
        ok = ini.writeString(sec, CurrencyCode(index), oneLine(save.rates.value(index))) && ok;
    ok = ini.writeString(sec, QStringLiteral("Show"), ShortDateText(save.today)) && ok;
    ok = ini.writeFlag(sec, QStringLiteral("Update"), save.update) && ok;
    if (save.place)
        ok = ini.writeString(sec, QStringLiteral("Form"),
                             QString::number(save.place->top) + QLatin1Char(',') + QString::number(save.place->left)) &&
             ok;
    return ok;
}
