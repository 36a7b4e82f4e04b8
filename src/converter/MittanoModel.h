#pragma once

#include "converter/UnitRegistry.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// What the converter window shows, as plain values: the sorted family tabs,
// the sorted type list and the result lines of a value.

struct NamedId {
    QString description;
    std::uint16_t id = 0;
};

inline const QString kNoBaseTypeText = QStringLiteral("No base type");
inline const QString kCannotParseText = QStringLiteral("Cannot parse value");

// Every registered family, sorted by description.
QList<NamedId> FamilyTabs(const UnitRegistry& registry);
// The family's types, sorted by description as the list keeps itself.
QList<NamedId> FamilyTypes(const UnitRegistry& registry, FamilyId family);

// The value box in the locale's number format; anything else is 0.
double ReadValueText(const QString& text, const QLocale& locale);
// Thousands separators and two decimals in the locale's number format.
QString AmountText(double value, const QLocale& locale);

// One line per entry of `types`, "amount description", the value converted from
// types[base]; "No base type" when base is -1. A failing conversion adds
// "Cannot parse value" after the lines made so far.
QStringList ResultLines(const UnitRegistry& registry, const QList<NamedId>& types, int base, const QString& valueText,
                        const QLocale& locale);
