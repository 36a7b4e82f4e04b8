/*
 * Converts a typed number into result lines of ready-made text. ConvertUnits looks the family up
 * in a static table, reads the number and hands it to that family's function, which picks its
 * formulas by the unit's index. Values are rounded before they are written, and the finished texts
 * are checked against the length a value panel can show. Beaufort input leaves early through
 * BeaufortRange, because it yields ranges. Table and functions must agree: units in the same
 * order, and as many lines as resultLines says.
 */
#include "tools/units/UnitConversions.h"

#include "core/NumberRule.h"

#include <algorithm>
#include <cmath>

namespace {

// The window's own factors, kept as the program has always shown them rather
// than the exact definitions (212 F gives 100 C through 0.556).
constexpr double kCelsiusPerFahrenheit = 0.556;
// Some opposite directions have their own rounded factors, which are not exact reciprocals:
// 0.51444 x 1.94384 is about 0.99999. Deriving one from the other would change digits in large
// results.
constexpr double kMsPerKnot = 0.51444;
constexpr double kKmhPerKnot = 1.852;
constexpr double kKnotsPerMs = 1.94384;
constexpr double kKmhPerMs = 3.6;
constexpr double kKnotsPerKmh = 0.53996;
constexpr double kMmHgPerMb = 0.75;
constexpr double kInHgPerMb = 0.02953;
constexpr double kPoundsPerOunce = 0.0625;
constexpr double kGramsPerOunce = 28.34925;
constexpr double kKgPerPound = 0.45359;
constexpr double kKgPerOunce = 0.02834852;
constexpr double kBiPerUsGallon = 0.83267;
constexpr double kLitersPerUsGallon = 3.78531;
constexpr double kUsPerBiGallon = 1.20095;
constexpr double kUsGallonsPerLiter = 0.26418;
constexpr double kCmPerInch = 2.54;
constexpr double kCmPerFoot = 30.48;
constexpr double kInchesPerNm = 72913.38588;
constexpr double kFeetPerNm = 6076.11549;
constexpr double kInchesPerMeter = 39.37008;
constexpr double kFeetPerMeter = 3.28084;
constexpr double kMetersPerNm = 1852;
constexpr double kSqMPerSqInch = 0.00064516;
constexpr double kSqCmPerSqInch = 6.4516;
constexpr double kMPerFoot = 0.3048;
constexpr double kDegreesPerRadian = 57.2958;

double powerOfTen(int d)
{
    double p = 1;
    for (int i = 0; i < (d < 0 ? -d : d); ++i)
        p *= 10;
    return d < 0 ? 1 / p : p;
}

// Scales, rounds to a whole number and scales back: 0.125 to two decimals is 12.5, a tie, which
// goes to the even 12 and gives 0.12. If the scaling overflows, the result is an infinity, which
// written turns into a sign.
double roundTo(double x, int decimals)
{
    const double p = powerOfTen(decimals);
    // nearbyint rounds ties to even in the default rounding mode.
    return std::nearbyint(x * p) / p + 0.0; // + 0.0 turns -0 into 0
}

// Expects a value already rounded. Neither the infinity sign nor the empty text for NaN passes
// fitsPanel, so in ConvertUnits both end as the too-large message.
QString written(double x, int decimals)
{
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
    if (std::isnan(x))
        return QString();
    return QString::number(x, 'f', decimals);
}

UnitLine line(double x, int decimals, const char16_t* unit)
{
    return {RoundedText(x, decimals), QString::fromUtf16(unit)};
}

// The factor shows in large values: 2000 F is 1968 x 0.556, written 1094, where 5/9 would give
// 1093.
QList<UnitLine> temperature(int unit, double x)
{
    if (unit == 0)
        return {line(x * 1.8 + 32, 0, u"Fahrenheit")};
    return {line((x - 32) * kCelsiusPerFahrenheit, 0, u"Celsius")};
}

UnitLine beaufortLine(double knots, bool calm)
{
    return {calm ? QStringLiteral("0") : BeaufortOf(knots), QStringLiteral("beaufort")};
}

QList<UnitLine> speed(int unit, double x)
{
    switch (unit) {
    case 0: // knots
        return {line(x * kMsPerKnot, 1, u"m/s"), line(x * kKmhPerKnot, 1, u"km/h"), beaufortLine(x, !(x >= 1))};
    case 1: // m/s
        return {line(x * kKnotsPerMs, 1, u"knots"), line(x * kKmhPerMs, 1, u"km/h"),
                beaufortLine(x * kKnotsPerMs, !(x >= 0.5))};
    default: // km/h
        // The m/s value is rounded here and goes straight to written: 10 km/h is 100 / 3.6 = 27.8
        // tenths, rounded to 28 and shown as 2.8.
        return {line(x * kKnotsPerKmh, 1, u"knots"),
                {written(std::nearbyint(x * 10 / kKmhPerMs) / 10 + 0.0, 1), QStringLiteral("m/s")},
                beaufortLine(x * kKnotsPerKmh, x < 1.9)};
    }
}

QList<UnitLine> pressure(int unit, double x)
{
    switch (unit) {
    case 0: // mmHg
        return {line(x / kMmHgPerMb, 1, u"mb"), line(x / kMmHgPerMb * kInHgPerMb, 3, u"IM")};
    case 1: // mb
        return {line(x * kMmHgPerMb, 2, u"mmHg"), line(x * kInHgPerMb, 3, u"IM")};
    default: // IM, inches of mercury
        return {line(x * kMmHgPerMb / kInHgPerMb, 2, u"mmHg"), line(x / kInHgPerMb, 1, u"mb")};
    }
}

// Grams use 28.34925 per ounce and kilograms 0.02834852, two different figures. Swapping them
// would show: 1000 kg is 35275.2 ounces here, but 35274.3 with the other.
QList<UnitLine> mass(int unit, double x)
{
    switch (unit) {
    case 0: // ounces
        return {line(x * kPoundsPerOunce, 3, u"pounds"), line(x * kGramsPerOunce, 1, u"grams")};
    case 1: // pounds
        return {line(x / kPoundsPerOunce, 1, u"ounces"), line(x * kKgPerPound, 3, u"kilograms")};
    default: // kilograms
        return {line(x / kKgPerOunce, 1, u"ounces"), line(x / kKgPerPound, 2, u"pounds")};
    }
}

// Liters and imperial gallons are linked through US gallons: 1 BIgallon is 1.20095 x 3.78531 =
// 4.546, written 4.55 liters.
QList<UnitLine> volume(int unit, double x)
{
    switch (unit) {
    case 0: // US gallons
        return {line(x * kBiPerUsGallon, 2, u"BIgallons"), line(x * kLitersPerUsGallon, 2, u"liters")};
    case 1: // imperial gallons
        return {line(x * kUsPerBiGallon, 2, u"USgallons"), line(x * kUsPerBiGallon * kLitersPerUsGallon, 2, u"liters")};
    default: // liters
        return {line(x * kUsGallonsPerLiter, 3, u"USgallons"),
                line(x * kUsGallonsPerLiter * kBiPerUsGallon, 3, u"BIgallons")};
    }
}

// Centimetres up to a metre, metres from there on.
UnitLine metricLength(double cm)
{
    // Tested on the unrounded value: 40 inches is 101.6 cm and shown as 1.02 m, 39 inches as 99.06
    // cm. Negative lengths stay in cm.
    if (cm >= 100)
        return line(cm / 100, 2, u"m");
    return line(cm, 2, u"cm");
}

QList<UnitLine> length(int unit, double x)
{
    switch (unit) {
    case 0: // inches
        return {line(x / 12, 2, u"feet"), metricLength(x * kCmPerInch), line(x / kInchesPerNm, 3, u"NM")};
    case 1: // feet
        return {line(x * 12, 2, u"inches"), metricLength(x * kCmPerFoot), line(x / kFeetPerNm, 3, u"NM")};
    case 2: // meters
        return {line(x * kInchesPerMeter, 2, u"inches"), line(x * kFeetPerMeter, 2, u"feet"),
                line(x / kMetersPerNm, 3, u"NM")};
    default: // nautical miles
        return {line(x * 12 * kFeetPerNm, 1, u"inches"), line(x * kFeetPerNm, 1, u"feet"),
                line(x * kMetersPerNm, 2, u"meters")};
    }
}

QList<UnitLine> area(int unit, double x)
{
    switch (unit) {
    case 0: { // square inches; the unit switch looks at the side, not the area
        // With x taken as a side, 40 sq inches passes the limit (40 x 2.54 = 101.6) and is written
        // 0.03 sq m, while 39 gives 251.61 sq cm.
        const UnitLine metric =
            x * kCmPerInch >= 100 ? line(x * kSqMPerSqInch, 2, u"sq m") : line(x * kSqCmPerSqInch, 2, u"sq cm");
        // Rounded to two decimals but written with three: 100 / 144 = 0.694 becomes 0.69 and is
        // shown as 0.690.
        return {{RoundedText(x / 144, 2, 3), QStringLiteral("sq feet")}, metric};
    }
    case 1: { // square feet
        // For sq cm it is two decimals, then one: 3 x 929.0304 is rounded to 2787.09 and shown as
        // 2787.1.
        const UnitLine metric =
            x * kCmPerFoot >= 100 ? line(x * (kMPerFoot * kMPerFoot), 2, u"sq m")
                                  : UnitLine{RoundedText(x * (kCmPerFoot * kCmPerFoot), 2, 1), QStringLiteral("sq cm")};
        return {line(x * 144, 2, u"sq inches"), metric};
    }
    default: // square meters
        return {line(x * (kInchesPerMeter * kInchesPerMeter), 2, u"sq inches"),
                line(x * (kFeetPerMeter * kFeetPerMeter), 2, u"sq feet")};
    }
}

// Degrees and radians are linked by one factor, and minutes and seconds go through degrees: 180
// degrees is 3.1416 radians, and 1 radian is 206264.880 seconds.
QList<UnitLine> angle(int unit, double x)
{
    switch (unit) {
    case 0: // degrees
        return {line(x * 60, 2, u"minutes"), line(x * 3600, 0, u"seconds"), line(x / kDegreesPerRadian, 4, u"radians")};
    case 1: // minutes
        return {line(x / 60, 3, u"degrees"), line(x * 60, 0, u"seconds"),
                line(x / 60 / kDegreesPerRadian, 4, u"radians")};
    case 2: // seconds
        return {line(x / 3600, 4, u"degrees"), line(x / 60, 3, u"minutes"),
                line(x / 3600 / kDegreesPerRadian, 4, u"radians")};
    default: // radians
        return {line(x * kDegreesPerRadian, 2, u"degrees"), line(x * kDegreesPerRadian * 60, 2, u"minutes"),
                line(x * kDegreesPerRadian * 3600, 3, u"seconds")};
    }
}

QList<UnitLine> emptyLines(int count) { return QList<UnitLine>(count); }

// Digits with at most one point, short enough for a value panel; an
// infinity's sign or an empty text is nothing a panel can show.
bool fitsPanel(const QString& value)
{
    // The sign is taken off before counting, the point is not: 1234567890.12 has exactly 13
    // characters and passes.
    const QStringView digits = QStringView(value).mid(value.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (digits.isEmpty() || digits.size() > kLongestValueText)
        return false;
    return std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
    });
}

// Whole knots, both ends included. The index in the table below is the force, so its entries must
// stay complete and in order.
struct KnotLimits {
    int low;
    int high; // 0: no upper limit
};

// Upper knot limit of Beaufort 0 to 11; anything above is 12.
constexpr KnotLimits kBeaufortKnots[] = {{0, 0},   {1, 3},   {4, 6},   {7, 10},  {11, 15}, {16, 21}, {22, 27},
                                         {28, 33}, {34, 40}, {41, 47}, {48, 55}, {56, 63}, {64, 0}};

QString rangeText(double low, double high, int decimals, bool open)
{
    // Force 12 has no upper limit: written as "at least".
    if (open)
        return QStringLiteral("≥ ") + RoundedText(low, decimals);
    return RoundedText(low, decimals) + QStringLiteral(" - ") + RoundedText(high, decimals);
}

} // namespace

// Built once on first use and kept until the program ends, so references and pointers from the
// lookups stay valid. A caption's position in units is the index the conversion functions switch
// on, so reordering captions means reordering their cases.
const QList<UnitFamilyInfo>& UnitFamilies()
{
    static const QList<UnitFamilyInfo> families = {
        {UnitFamily::Length,
         QStringLiteral("Length"),
         {QStringLiteral("inches"), QStringLiteral("feet"), QStringLiteral("meters"), QStringLiteral("NM")},
         1,
         3},
        {UnitFamily::Mass,
         QStringLiteral("Mass"),
         {QStringLiteral("ounces"), QStringLiteral("pounds"), QStringLiteral("kilograms")},
         1,
         2},
        {UnitFamily::Volume,
         QStringLiteral("Volume"),
         {QStringLiteral("USgallons"), QStringLiteral("BIgallons"), QStringLiteral("liters")},
         0,
         2},
        {UnitFamily::Speed,
         QStringLiteral("Speed"),
         {QStringLiteral("knots"), QStringLiteral("m/s"), QStringLiteral("km/h"), QStringLiteral("beaufort")},
         1,
         3},
        {UnitFamily::Pressure,
         QStringLiteral("Pressure"),
         {QStringLiteral("mmHg"), QStringLiteral("mb"), QStringLiteral("IM")},
         1,
         2},
        {UnitFamily::Temperature,
         QStringLiteral("Temperature"),
         {QStringLiteral("Celsius"), QStringLiteral("Fahrenheit")},
         0,
         1},
        {UnitFamily::Area,
         QStringLiteral("Area"),
         {QStringLiteral("sq inch"), QStringLiteral("sq feet"), QStringLiteral("sq meter")},
         0,
         2},
        {UnitFamily::Angle,
         QStringLiteral("Angle"),
         {QStringLiteral("degrees"), QStringLiteral("minutes"), QStringLiteral("seconds"), QStringLiteral("radians")},
         0,
         3},
    };
    return families;
}

const UnitFamilyInfo& UnitFamilyOf(UnitFamily family)
{
    for (const auto& info : UnitFamilies())
        if (info.family == family)
            return info;
    return UnitFamilies().front();
}

const UnitFamilyInfo* FindUnitFamily(const QString& label)
{
    for (const auto& info : UnitFamilies())
        if (info.label == label)
            return &info;
    return nullptr;
}

int FindUnit(const UnitFamilyInfo& family, const QString& unit) { return int(family.units.indexOf(unit)); }

QString RoundedText(double x, int decimals) { return written(roundTo(x, decimals), decimals); }

// Two roundings can differ from one: 1.346 with 2 and 1 becomes 1.35 and then 1.4, where a single
// step gives 1.3. With more written decimals than rounded ones, only zeros are added.
QString RoundedText(double x, int decimals, int writtenDecimals)
{
    double value = roundTo(x, decimals);
    if (writtenDecimals < decimals)
        value = roundTo(value, writtenDecimals);
    return written(value, writtenDecimals);
}

QString BeaufortOf(double knots)
{
    const double n = std::nearbyint(knots);
    if (n == 0)
        return QStringLiteral("0");
    for (int force = 1; force <= 11; ++force)
        if (n >= kBeaufortKnots[force].low && n <= kBeaufortKnots[force].high)
            return QString::number(force);
    return QStringLiteral("12");
}

UnitResult BeaufortRange(double x)
{
    UnitResult result;
    double whole = 0;
    // modf cuts toward zero and gives the fraction the sign of x, so 7.6 asks for the box to
    // become 7, while negative input is not rewritten.
    const double fraction = std::modf(x, &whole);
    if (fraction > 0)
        result.rewrittenInput = QString::number(whole, 'f', 0);

    if (whole == 0) {
        result.lines = {{QStringLiteral("0"), QStringLiteral("knots")},
                        {QStringLiteral("0"), QStringLiteral("m/s")},
                        {QStringLiteral("0"), QStringLiteral("km/h")}};
        return result;
    }
    // Written as a negated range so that NaN is caught too, before the value becomes an array
    // index. Message and rewritten input can come together, as for 13.5.
    if (!(whole >= 1 && whole <= 12)) {
        result.message = kBeaufortScaleMessage;
        result.lines = emptyLines(3);
        return result;
    }
    // Force 7 gives 28 - 33 knots, which the factors turn into 14.4 - 17.0 m/s and 51.9 - 61.1
    // km/h.
    const KnotLimits limits = kBeaufortKnots[int(whole)];
    const bool open = limits.high == 0;
    result.lines = {{rangeText(limits.low, limits.high, 0, open), QStringLiteral("knots")},
                    {rangeText(limits.low * kMsPerKnot, limits.high * kMsPerKnot, 1, open), QStringLiteral("m/s")},
                    {rangeText(limits.low * kKmhPerKnot, limits.high * kKmhPerKnot, 1, open), QStringLiteral("km/h")}};
    return result;
}

UnitResult ConvertUnits(UnitFamily family, int unit, const QString& input)
{
    const UnitFamilyInfo& info = UnitFamilyOf(family);
    UnitResult result;
    // Nothing typed or no unit checked is not an error: blank lines, no message.
    if (input.isEmpty() || unit < 0 || unit >= info.units.size()) {
        result.lines = emptyLines(info.resultLines);
        return result;
    }
    // A partly numeric text counts with its leading number, "abc" as 0.
    const double x = ReadTypedNumber(input).value;
    switch (family) {
    case UnitFamily::Temperature:
        result.lines = temperature(unit, x);
        break;
    case UnitFamily::Speed:
        // Returns past the panel check below, because texts such as "28 - 33" hold characters that
        // fitsPanel refuses.
        if (unit == 3)
            return BeaufortRange(x);
        result.lines = speed(unit, x);
        break;
    case UnitFamily::Pressure:
        result.lines = pressure(unit, x);
        break;
    case UnitFamily::Mass:
        result.lines = mass(unit, x);
        break;
    case UnitFamily::Volume:
        result.lines = volume(unit, x);
        break;
    case UnitFamily::Length:
        result.lines = length(unit, x);
        break;
    case UnitFamily::Area:
        result.lines = area(unit, x);
        break;
    case UnitFamily::Angle:
        result.lines = angle(unit, x);
        break;
    }
    // Cut digits or an infinity would mislead: the lines go and the user is told.
    if (!std::all_of(result.lines.begin(), result.lines.end(),
                     [](const UnitLine& line) { return fitsPanel(line.value); })) {
        // One line that does not fit empties them all: 2000000 NM has 13 characters in feet and in
        // meters, but its 145826771760.0 inches has 14.
        result.lines = emptyLines(info.resultLines);
        result.message = kTooLargeMessage;
    }
    return result;
}
