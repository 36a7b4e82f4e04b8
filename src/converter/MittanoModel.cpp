#include "converter/MittanoModel.h"

#include "core/NumberRule.h"

#include <algorithm>
#include <cmath>

namespace {

// Case-blind as a sorted list box orders its items; case decides only ties.
bool byDescription(const NamedId& a, const NamedId& b)
{
    const int blind = QString::compare(a.description, b.description, Qt::CaseInsensitive);
    if (blind != 0)
        return blind < 0;
    return QString::compare(a.description, b.description, Qt::CaseSensitive) < 0;
}

QList<NamedId> sorted(QList<NamedId> list)
{
    std::stable_sort(list.begin(), list.end(), byDescription);
    return list;
}

} // namespace

QList<NamedId> FamilyTabs(const UnitRegistry& registry)
{
    QList<NamedId> tabs;
    for (FamilyId id : registry.families())
        tabs.append({QString::fromStdString(registry.familyDescription(id)), id});
    return sorted(tabs);
}

QList<NamedId> FamilyTypes(const UnitRegistry& registry, FamilyId family)
{
    QList<NamedId> types;
    for (TypeId id : registry.types(family))
        types.append({QString::fromStdString(registry.typeDescription(id)), id});
    return sorted(types);
}

std::optional<double> ReadValue(const QString& text, const QLocale& locale)
{
    // Thousands separators are read only where they group thousands, so the
    // locale keeps "1,000" where a comma groups them and leaves "1,5" to the
    // typed rule, which also takes a point where the locale's mark is a comma.
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double value = locale.toDouble(trimmed, &ok);
    if (ok)
        return value;
    const NumberRead typed = ReadTypedNumber(trimmed);
    if (typed.full)
        return typed.value;
    return std::nullopt;
}

double ReadValueText(const QString& text, const QLocale& locale) { return ReadValue(text, locale).value_or(0.0); }

QString AmountText(double value, const QLocale& locale)
{
    QLocale writer = locale;
    writer.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return writer.toString(value + 0.0, 'f', 2);
}

QStringList ResultLines(const UnitRegistry& registry, const QList<NamedId>& types, int base, const QString& valueText,
                        const QLocale& locale)
{
    QStringList lines;
    const double value = ReadValueText(valueText, locale);
    if (base < 0 || base >= types.size())
        return {kNoBaseTypeText};
    try {
        for (const NamedId& type : types) {
            const double amount = registry.convert(value, types[base].id, type.id);
            const QString shown = std::fabs(amount) < kLargestShownAmount ? AmountText(amount, locale) : kTooLargeText;
            lines << shown + QLatin1Char(' ') + type.description;
        }
    } catch (const ConversionError&) {
        lines << kCannotParseText;
    }
    return lines;
}
