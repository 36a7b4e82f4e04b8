/*
 * Checks the unit converter through texts: a family label, a unit name and the typed input go in,
 * and the lines of a result come out. convert() looks up family and unit and calls ConvertUnits;
 * describe() joins the lines into one string, so values, units, order and number of lines are
 * compared at once. The case tables cover plain conversions, decimal commas, results too long to
 * show, empty input and the Beaufort scale, where a force gives ranges instead of single values.
 * The last two tests call BeaufortOf and RoundedText directly, since the expected texts depend on
 * how halves are rounded.
 */
#include "tools/units/UnitConversions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// lines is flat: {"212", "Fahrenheit"} is one result line. An initializer_list does not own its
// elements; they live as long as the cases array written in the test, so a row must not be copied
// out to outlive it.
struct ConvCase {
    const char16_t* family;
    const char16_t* unit;
    const char16_t* input;
    std::initializer_list<const char16_t*> lines; // value, unit, value, unit, ...
};

QString text(const char16_t* s) { return QString::fromUtf16(s); }

// An unknown family records a failure and returns an empty result, so the null pointer is not
// used. The unit is looked up by its input name, which can differ from the one in results: "sq
// inch" is converted from, "sq inches" is shown.
UnitResult convert(const char16_t* familyLabel, const char16_t* unit, const QString& input)
{
    const UnitFamilyInfo* family = FindUnitFamily(text(familyLabel));
    if (!family) {
        ADD_FAILURE() << "no family " << text(familyLabel).toStdString();
        return {};
    }
    const int index = FindUnit(*family, text(unit));
    EXPECT_GE(index, 0) << text(unit).toStdString();
    return ConvertUnits(family->family, index, input);
}

// Two lines become "1.000 pounds | 453.6 grams", so a failed comparison prints the whole result
// and not one value of it.
std::string describe(const QList<UnitLine>& lines)
{
    QStringList parts;
    for (const auto& line : lines)
        parts << line.value + QLatin1Char(' ') + line.unit;
    return parts.join(QStringLiteral(" | ")).toStdString();
}

// Every row of the conversion table once, with the worked examples a user
// would check first.
TEST(ConvertUnits, EveryUnitOfEveryFamily)
{
    // The expected texts rest on rounded factors: 1013.25 mb x 0.75 = 759.94 mmHg, and 0
    // Fahrenheit is -32 x 0.556 = -17.79, shown as -18. Some result units change with size: 39
    // inches are 99.06 cm, but 40 are 101.6 cm and are shown as 1.02 m. Some values are rounded to
    // fewer places than they show: 10 / 144 sq feet = 0.0694 becomes 0.07 and is written 0.070.
    // 12,5 and 12abc Celsius both give 54, since 54.5 ties to the even 54 and 53.6 rounds up to
    // it.
    const ConvCase cases[] = {
        {u"Temperature", u"Celsius", u"100", {u"212", u"Fahrenheit"}},
        {u"Temperature", u"Fahrenheit", u"212", {u"100", u"Celsius"}}, // 180 x 0.556 = 100.08
        {u"Temperature", u"Fahrenheit", u"0", {u"-18", u"Celsius"}},
        {u"Temperature", u"Fahrenheit", u"31.6", {u"0", u"Celsius"}}, // -0.22 is not "-0"
        {u"Speed", u"knots", u"10", {u"5.1", u"m/s", u"18.5", u"km/h", u"3", u"beaufort"}},
        {u"Speed", u"knots", u"0.9", {u"0.5", u"m/s", u"1.7", u"km/h", u"0", u"beaufort"}},
        {u"Speed", u"m/s", u"2.5", {u"4.9", u"knots", u"9.0", u"km/h", u"2", u"beaufort"}}, // 4.86 knots -> 5
        {u"Speed", u"m/s", u"0.4", {u"0.8", u"knots", u"1.4", u"km/h", u"0", u"beaufort"}},
        {u"Speed", u"m/s", u"40", {u"77.8", u"knots", u"144.0", u"km/h", u"12", u"beaufort"}},
        {u"Speed", u"km/h", u"100", {u"54.0", u"knots", u"27.8", u"m/s", u"10", u"beaufort"}},
        {u"Speed", u"km/h", u"1.8", {u"1.0", u"knots", u"0.5", u"m/s", u"0", u"beaufort"}},
        {u"Pressure", u"mmHg", u"750", {u"1000.0", u"mb", u"29.530", u"IM"}},
        {u"Pressure", u"mb", u"1013.25", {u"759.94", u"mmHg", u"29.921", u"IM"}},
        {u"Pressure", u"IM", u"29.92", {u"759.91", u"mmHg", u"1013.2", u"mb"}},
        {u"Mass", u"ounces", u"16", {u"1.000", u"pounds", u"453.6", u"grams"}},
        {u"Mass", u"pounds", u"2.2", {u"35.2", u"ounces", u"0.998", u"kilograms"}},
        {u"Mass", u"kilograms", u"1", {u"35.3", u"ounces", u"2.20", u"pounds"}},
        {u"Volume", u"USgallons", u"10", {u"8.33", u"BIgallons", u"37.85", u"liters"}},
        {u"Volume", u"BIgallons", u"10", {u"12.01", u"USgallons", u"45.46", u"liters"}},
        {u"Volume", u"liters", u"10", {u"2.642", u"USgallons", u"2.200", u"BIgallons"}},
        {u"Length", u"inches", u"39", {u"3.25", u"feet", u"99.06", u"cm", u"0.001", u"NM"}},
        {u"Length", u"inches", u"40", {u"3.33", u"feet", u"1.02", u"m", u"0.001", u"NM"}},
        {u"Length", u"feet", u"10", {u"120.00", u"inches", u"3.05", u"m", u"0.002", u"NM"}},
        {u"Length", u"feet", u"3", {u"36.00", u"inches", u"91.44", u"cm", u"0.000", u"NM"}},
        {u"Length", u"meters", u"1852", {u"72913.39", u"inches", u"6076.12", u"feet", u"1.000", u"NM"}},
        {u"Length", u"NM", u"1", {u"72913.4", u"inches", u"6076.1", u"feet", u"1852.00", u"meters"}},
        {u"Area", u"sq inch", u"144", {u"1.000", u"sq feet", u"0.09", u"sq m"}},
        {u"Area", u"sq inch", u"10", {u"0.070", u"sq feet", u"64.52", u"sq cm"}},
        // 40 x 2.54 passes 100 although 258 square centimetres is not a square metre.
        {u"Area", u"sq inch", u"40", {u"0.280", u"sq feet", u"0.03", u"sq m"}},
        {u"Area", u"sq feet", u"1", {u"144.00", u"sq inches", u"929.0", u"sq cm"}},
        {u"Area", u"sq feet", u"0.5", {u"72.00", u"sq inches", u"464.5", u"sq cm"}}, // 464.52 written with 1
        {u"Area", u"sq feet", u"4", {u"576.00", u"sq inches", u"0.37", u"sq m"}},
        {u"Area", u"sq meter", u"1", {u"1550.00", u"sq inches", u"10.76", u"sq feet"}},
        {u"Angle", u"degrees", u"180", {u"10800.00", u"minutes", u"648000", u"seconds", u"3.1416", u"radians"}},
        {u"Angle", u"minutes", u"90", {u"1.500", u"degrees", u"5400", u"seconds", u"0.0262", u"radians"}},
        {u"Angle", u"seconds", u"3600", {u"1.0000", u"degrees", u"60.000", u"minutes", u"0.0175", u"radians"}},
        {u"Angle", u"radians", u"1", {u"57.30", u"degrees", u"3437.75", u"minutes", u"206264.880", u"seconds"}},
        // A partly numeric text counts with its leading number, other text as 0.
        {u"Temperature", u"Celsius", u"12,5", {u"54", u"Fahrenheit"}},
        {u"Temperature", u"Celsius", u"12abc", {u"54", u"Fahrenheit"}},
        {u"Length", u"meters", u"1.5 m", {u"59.06", u"inches", u"4.92", u"feet", u"0.001", u"NM"}},
        {u"Temperature", u"Celsius", u"abc", {u"32", u"Fahrenheit"}},
        {u"Length", u"meters", u"-1852", {u"-72913.39", u"inches", u"-6076.12", u"feet", u"-1.000", u"NM"}},
    };
    for (const auto& c : cases) {
        const UnitResult result = convert(c.family, c.unit, text(c.input));
        QList<UnitLine> expected;
        // Takes the flat list two entries at a time and reads the second without a check, so a row
        // needs an even number of entries.
        for (auto it = c.lines.begin(); it != c.lines.end(); it += 2)
            expected.append({text(*it), text(*(it + 1))});
        EXPECT_EQ(describe(result.lines), describe(expected))
            << text(c.family).toStdString() << " " << text(c.input).toStdString() << " " << text(c.unit).toStdString();
        EXPECT_TRUE(result.message.isEmpty());
        EXPECT_FALSE(result.rewrittenInput.has_value());
    }
}

// A Finnish user writes a decimal comma; a point reads the same.
TEST(ConvertUnits, DecimalCommaReadsAsThePoint)
{
    const struct {
        const char16_t* family;
        const char16_t* unit;
        const char16_t* comma;
        const char16_t* point;
    } cases[] = {
        {u"Length", u"meters", u"1,5", u"1.5"},      {u"Speed", u"knots", u"10,5", u"10.5"},
        {u"Mass", u"kilograms", u"-0,25", u"-0.25"}, {u"Pressure", u"IM", u"29,92", u"29.92"},
        {u"Angle", u"radians", u",5", u".5"},        {u"Area", u"sq feet", u"2,5e1", u"2.5e1"},
    };
    for (const auto& c : cases) {
        const UnitResult comma = convert(c.family, c.unit, text(c.comma));
        const UnitResult point = convert(c.family, c.unit, text(c.point));
        // The result if reading stopped at the comma: "1,5" is cut to "1" and ",5" to an empty
        // text. A row belongs here only if the two results differ after rounding, which those of
        // 12,5 and 12 Celsius do not.
        const UnitResult whole = convert(c.family, c.unit, text(c.comma).section(QLatin1Char(','), 0, 0));
        EXPECT_EQ(describe(comma.lines), describe(point.lines)) << text(c.comma).toStdString();
        // Not the number before the comma.
        EXPECT_NE(describe(comma.lines), describe(whole.lines)) << text(c.comma).toStdString();
        EXPECT_TRUE(comma.message.isEmpty());
    }
    EXPECT_EQ(describe(convert(u"Length", u"meters", QStringLiteral("1,5")).lines),
              "59.06 inches | 4.92 feet | 0.001 NM");

    // The Beaufort box is cut to its whole number with a comma too.
    const UnitResult force = convert(u"Speed", u"beaufort", QStringLiteral("4,7"));
    ASSERT_TRUE(force.rewrittenInput.has_value());
    EXPECT_EQ(*force.rewrittenInput, QStringLiteral("4"));
}

// Whatever a value panel cannot show whole is refused as one message, the
// lines empty: no infinity, no cut digits.
TEST(ConvertUnits, AResultTooLargeForItsPanelSaysSo)
{
    // Taken together, the two tables set the limit: 13 characters fit, a minus sign not counted,
    // and 14 do not. 3937008000.00 has 13 and is shown, 60000000000.00 has 14 and is refused. For
    // 1e9 degrees the seconds, 3600000000000, would fit with their 13 digits, but the minutes do
    // not, and the whole result is refused.
    const struct {
        const char16_t* family;
        const char16_t* unit;
        const char16_t* input;
    } refused[] = {
        {u"Temperature", u"Celsius", u"1e308"},     // beyond a double
        {u"Temperature", u"Fahrenheit", u"-1e308"}, // and below
        {u"Length", u"feet", u"1e308"},             // finite, but 309 digits
        {u"Length", u"meters", u"1e10"},            // 393700800000.00 inches: 15 characters
        {u"Angle", u"degrees", u"1e9"},             // 60000000000.00 minutes: one line is enough
        {u"Speed", u"km/h", u"1e400"},
        {u"Mass", u"ounces", u"-1e15"},
        {u"Area", u"sq meter", u"1,0e12"},
    };
    for (const auto& c : refused) {
        const UnitResult result = convert(c.family, c.unit, text(c.input));
        const std::string what = text(c.input).toStdString() + " " + text(c.unit).toStdString();
        EXPECT_EQ(result.message, QStringLiteral("Liian iso luku")) << what;
        for (const UnitLine& line : result.lines)
            EXPECT_TRUE(line.value.isEmpty() && line.unit.isEmpty()) << what;
        // The loop above would also pass on an empty list. This makes sure that the lines are
        // there and blank, not left out.
        EXPECT_FALSE(result.lines.isEmpty()) << what;
    }

    // The largest results that still fit, a minus sign aside, are shown whole.
    const struct {
        const char16_t* family;
        const char16_t* unit;
        const char16_t* input;
        const char* lines;
    } shown[] = {
        {u"Length", u"meters", u"1e8", "3937008000.00 inches | 328084000.00 feet | 53995.680 NM"},
        {u"Length", u"meters", u"-1e8", "-3937008000.00 inches | -328084000.00 feet | -53995.680 NM"},
        {u"Temperature", u"Celsius", u"1e12", "1800000000032 Fahrenheit"},
    };
    // 1e12 Celsius x 1.8 + 32 = 1800000000032 has 13 digits, right at the limit. The -1e8 inches
    // have 14 characters with their sign and are still shown.
    for (const auto& c : shown) {
        const UnitResult result = convert(c.family, c.unit, text(c.input));
        EXPECT_EQ(describe(result.lines), c.lines) << text(c.input).toStdString();
        EXPECT_TRUE(result.message.isEmpty()) << text(c.input).toStdString();
    }
}

TEST(ConvertUnits, EmptyBoxEmptiesEveryLineOfEveryUnit)
{
    for (const auto& family : UnitFamilies()) {
        ASSERT_EQ(family.units.size() > 0, true);
        for (int unit = 0; unit < family.units.size(); ++unit) {
            // The filled box shows first that the unit gives resultLines lines. The empty box must
            // then give the same number, all blank, so a caller that copies line by line clears
            // its old results.
            const UnitResult filled = ConvertUnits(family.family, unit, QStringLiteral("1"));
            ASSERT_EQ(filled.lines.size(), family.resultLines) << family.label.toStdString();
            const UnitResult result = ConvertUnits(family.family, unit, QString());
            ASSERT_EQ(result.lines.size(), family.resultLines) << family.label.toStdString();
            for (const auto& line : result.lines) {
                EXPECT_TRUE(line.value.isEmpty() && line.unit.isEmpty())
                    << family.label.toStdString() << " " << family.units[unit].toStdString();
            }
            EXPECT_TRUE(result.message.isEmpty());
        }
    }
}

TEST(ConvertUnits, FamiliesAsTheWindowLabelsThem)
{
    // In each row there is one result line fewer than there are units, as a value is shown in the
    // units other than its own. The order of the rows counts too, since the loop pairs them with
    // the families by index.
    const struct {
        const char16_t* label;
        const char16_t* defaultUnit;
        int units;
        int lines;
    } expected[] = {
        {u"Length", u"feet", 4, 3},  {u"Mass", u"pounds", 3, 2},   {u"Volume", u"USgallons", 3, 2},
        {u"Speed", u"m/s", 4, 3},    {u"Pressure", u"mb", 3, 2},   {u"Temperature", u"Celsius", 2, 1},
        {u"Area", u"sq inch", 3, 2}, {u"Angle", u"degrees", 4, 3},
    };
    ASSERT_EQ(UnitFamilies().size(), qsizetype(std::size(expected)));
    for (int i = 0; i < UnitFamilies().size(); ++i) {
        const auto& family = UnitFamilies()[i];
        EXPECT_EQ(family.label, text(expected[i].label));
        // defaultUnit is an index. QList::value gives an empty string for an index out of range,
        // so a bad default fails the comparison instead of reading past the list.
        EXPECT_EQ(family.units.value(family.defaultUnit), text(expected[i].defaultUnit));
        EXPECT_EQ(family.units.size(), expected[i].units);
        EXPECT_EQ(family.resultLines, expected[i].lines);
    }
    EXPECT_EQ(FindUnitFamily(QStringLiteral("speed")), nullptr); // labels are exact
}

struct BeaufortCase {
    const char16_t* input;
    const char16_t* rewritten; // nullptr: the box keeps its text
    bool scaleMessage;
    std::initializer_list<const char16_t*> values; // knots, m/s, km/h
};

TEST(BeaufortRange, TypedForceGivesItsWindRanges)
{
    // A fraction is cut, not rounded: 4.7 becomes 4, 0.6 becomes 0, and 12.9 becomes 12, still on
    // the scale, while 13.5 is both rewritten to 13 and refused. Text that is no number counts as
    // force 0 but stays in the box. Force 4 is 11 to 15 knots, and 11 x 1.852 = 20.4 and 15 x
    // 1.852 = 27.8 give its km/h.
    const BeaufortCase cases[] = {
        {u"4.7", u"4", false, {u"11 - 15", u"5.7 - 7.7", u"20.4 - 27.8"}},
        {u"4", nullptr, false, {u"11 - 15", u"5.7 - 7.7", u"20.4 - 27.8"}},
        {u"1", nullptr, false, {u"1 - 3", u"0.5 - 1.5", u"1.9 - 5.6"}},
        {u"0", nullptr, false, {u"0", u"0", u"0"}},
        {u"0.6", u"0", false, {u"0", u"0", u"0"}},
        {u"abc", nullptr, false, {u"0", u"0", u"0"}},
        // Force 12 has no upper limit.
        {u"12", nullptr, false, {u"≥ 64", u"≥ 32.9", u"≥ 118.5"}},
        {u"13", nullptr, true, {u"", u"", u""}},
        {u"12.9", u"12", false, {u"≥ 64", u"≥ 32.9", u"≥ 118.5"}},
        {u"13.5", u"13", true, {u"", u"", u""}},
        {u"-1", nullptr, true, {u"", u"", u""}},
        {u"1e400", nullptr, true, {u"", u"", u""}},
    };
    for (const auto& c : cases) {
        const UnitResult result = convert(u"Speed", u"beaufort", text(c.input));
        const std::string input = text(c.input).toStdString();
        // Stops here on a wrong count, because value steps once per line through a list of three
        // and the units are read by index up to 2.
        ASSERT_EQ(result.lines.size(), 3) << input;
        auto value = c.values.begin();
        for (const auto& line : result.lines)
            EXPECT_EQ(line.value, text(*value++)) << input;
        if (!c.scaleMessage) {
            EXPECT_EQ(result.lines[0].unit, QStringLiteral("knots")) << input;
            EXPECT_EQ(result.lines[1].unit, QStringLiteral("m/s")) << input;
            EXPECT_EQ(result.lines[2].unit, QStringLiteral("km/h")) << input;
        }
        EXPECT_EQ(result.message, c.scaleMessage ? QStringLiteral("Scale is '0-12'") : QString()) << input;
        EXPECT_EQ(result.rewrittenInput.has_value(), c.rewritten != nullptr) << input;
        if (c.rewritten && result.rewrittenInput) {
            EXPECT_EQ(*result.rewrittenInput, text(c.rewritten)) << input;
            // The rewritten box computes the same lines once more, without a further rewrite.
            const UnitResult again = convert(u"Speed", u"beaufort", *result.rewrittenInput);
            // A rewritten text must stay as it is when converted again, so a caller that puts it
            // back in the box and converts once more comes to rest after one round.
            EXPECT_EQ(describe(again.lines), describe(result.lines)) << input;
            EXPECT_FALSE(again.rewrittenInput.has_value()) << input;
        }
    }
}

TEST(BeaufortOf, KnotsRoundTiesToEvenBeforeTheTable)
{
    // The speed is rounded to whole knots, halves to the even number, before the force is looked
    // up. 6.5 becomes 6 and stays at force 2, where rounding up would give 7 and force 3. 15.5
    // becomes 16 and is force 5. 63.5 becomes 64, where force 12 starts, and 150 is still 12.
    const struct {
        double knots;
        const char16_t* force;
    } cases[] = {
        {0.4, u"0"},   {0.5, u"0"},  {1.5, u"1"},   {2.5, u"1"},   {3.5, u"2"},  {6.4, u"2"},  {6.5, u"2"},
        {7, u"3"},     {10.5, u"3"}, {11, u"4"},    {15.4, u"4"},  {15.5, u"5"}, {21.4, u"5"}, {22, u"6"},
        {27.5, u"7"},  {33.4, u"7"}, {34, u"8"},    {40.4, u"8"},  {41, u"9"},   {47.4, u"9"}, {48, u"10"},
        {55.4, u"10"}, {56, u"11"},  {63.4, u"11"}, {63.5, u"12"}, {150, u"12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BeaufortOf(c.knots), text(c.force)) << c.knots;
}

TEST(RoundedText, TiesToEvenWithAPointAndFixedDecimals)
{
    // Rounding happens twice, first to decimals places and then to written places. 0.064 becomes
    // 0.06 and then 0.1; 0.046 becomes 0.05 and then, as a tie, 0.0. If written is the larger,
    // zeros are added: 0.07 is written 0.070. 0.125 and 0.375 are exact in binary and so true
    // ties, which go to 0.12 and 0.38. A negative value that rounds to zero loses its sign, and
    // infinity is written as a symbol.
    const struct {
        double x;
        int decimals;
        int written;
        const char16_t* text;
    } cases[] = {
        {0.125, 2, 2, u"0.12"},
        {0.375, 2, 2, u"0.38"},
        {2.5, 0, 0, u"2"},
        {3.5, 0, 0, u"4"},
        {-2.5, 0, 0, u"-2"},
        {-0.4, 0, 0, u"0"},
        {1234567.891, 1, 1, u"1234567.9"},
        {57.2958, 2, 2, u"57.30"},
        {0.07, 2, 3, u"0.070"},
        {929.0304, 2, 1, u"929.0"},
        {0.064, 2, 1, u"0.1"},
        {0.046, 2, 1, u"0.0"},
        {HUGE_VAL, 2, 2, u"∞"},
        {-HUGE_VAL, 0, 0, u"-∞"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundedText(c.x, c.decimals, c.written), text(c.text)) << c.x << " " << c.decimals;
}

} // namespace
