#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The conversions window's eight families with their fixed factors. Every
// result is a text, so the window, the command line and the tests show the
// same digits.

enum class UnitFamily { Length, Mass, Volume, Speed, Pressure, Temperature, Area, Angle };

struct UnitFamilyInfo {
    UnitFamily family;
    QString label;     // "Length"
    QStringList units; // the unit buttons' captions, in order
    int defaultUnit;   // index into units, checked when the window opens
    int resultLines;
};

// In the order of the window's table.
const QList<UnitFamilyInfo>& UnitFamilies();
const UnitFamilyInfo& UnitFamilyOf(UnitFamily family);

// Labels and captions as the window shows them; nullptr / -1 when unknown.
const UnitFamilyInfo* FindUnitFamily(const QString& label);
int FindUnit(const UnitFamilyInfo& family, const QString& unit);

struct UnitLine {
    QString value;
    QString unit;
    bool operator==(const UnitLine&) const = default;
};

struct UnitResult {
    QList<UnitLine> lines;                 // always the family's number of result lines
    QString message;                       // to show the user, or empty
    std::optional<QString> rewrittenInput; // the input box is to get this text
};

inline const QString kBeaufortScaleMessage = QStringLiteral("Scale is '0-12'");
// A result the value panels cannot show, as the other converters say it.
inline const QString kTooLargeMessage = QStringLiteral("Liian iso luku");
// The value panels are made for this many characters, a minus sign aside; a
// longer result (or one beyond the range of a double) is refused as too large.
inline constexpr int kLongestValueText = 13;

// The family's result lines for the text of its input box with the given unit
// (index into its units) checked. An empty text empties every line. The text
// is read as typed: "12,5" and "12.5" are both 12.5. When a line cannot be
// shown, every line is empty and the message says the number is too large.
UnitResult ConvertUnits(UnitFamily family, int unit, const QString& input);

// x rounded to `decimals` (ties to even) and written with a point and exactly
// that many decimals; the second form writes the rounded value with
// `writtenDecimals`, rounding again by the same rule when that is fewer.
QString RoundedText(double x, int decimals);
QString RoundedText(double x, int decimals, int writtenDecimals);

// Beaufort number of a wind speed in knots.
QString BeaufortOf(double knots);

// The lines for a Beaufort number typed into the speed box: a fractional part
// cuts the box to its whole number; outside 0 to 12 the scale message.
UnitResult BeaufortRange(double x);
