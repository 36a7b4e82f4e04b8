#pragma once

#include "converter/UnitRegistry.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// What the converter window shows, as plain values: the sorted family tabs,
// the sorted type list and the result lines of a value.

struct NamedId {
    QString description;
    std::uint16_t id = 0;
};

inline const QString kNoBaseTypeText = QStringLiteral("No base type");
inline const QString kCannotParseText = QStringLiteral("Cannot parse value");
// In place of an amount the list cannot show truthfully.
inline const QString kTooLargeText = QStringLiteral("Liian iso luku");
// Amounts are written with every digit before the point; from here on a
// double no longer holds those digits, and the rest would be made up.
inline constexpr double kLargestShownAmount = 1e17;

// Every registered family, sorted by description.
QList<NamedId> FamilyTabs(const UnitRegistry& registry);
// The family's types, sorted by description as the list keeps itself.
QList<NamedId> FamilyTypes(const UnitRegistry& registry, FamilyId family);

// The value box: a number in the locale's format (grouped thousands too), or
// else one typed with a decimal comma or point ("12,5", "12.5"); none when
// the text is neither.
std::optional<double> ReadValue(const QString& text, const QLocale& locale);
// The same with anything else as 0, as the window counts it.
double ReadValueText(const QString& text, const QLocale& locale);
// Thousands separators and two decimals in the locale's number format.
QString AmountText(double value, const QLocale& locale);

// One line per entry of `types`, "amount description", the value converted from
// types[base]; "No base type" when base is -1. An amount of kLargestShownAmount
// or more reads "Liian iso luku" instead. A failing conversion adds
// "Cannot parse value" after the lines made so far.
QStringList ResultLines(const UnitRegistry& registry, const QList<NamedId>& types, int base, const QString& valueText,
                        const QLocale& locale);
