// Every standard unit against GNU units, run as a separate program: one unit of
// each type in the family's common unit, and the temperature scales at several
// points through units' own temperature functions.
#include "converter/StandardUnits.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

namespace {

// Relative, because the units run from a millionth of a millionth of a metre to a parsec of about
// 3.1e16 metres. One absolute bound would overlook errors in the small ones or be out of reach for
// the large ones.
constexpr double kRelativeTolerance = 1e-9;
// Absolute, because a relative bound shrinks to nothing as a value nears zero, and 273.15 kelvin
// in Celsius is such a value.
constexpr double kTemperatureTolerance = 1e-9; // degrees; values pass through zero

// Searches the PATH. Both tests skip themselves when the program is not found, so a machine
// without it reports a skip and not a failure.
bool haveUnits() { return !QStandardPaths::findExecutable(QStringLiteral("units")).isEmpty(); }

// units' answer for "from" expressed in "to", or nothing when it refuses.
std::optional<double> unitsSays(const QString& from, const QString& to)
{
    // Program and arguments are handed over separately with no shell in between, so the bar in
    // "1|12 gregorianyear" and the brackets in "tempC(100)" arrive as written. The -t option makes
    // the output a bare number, and -d max asks for full precision.
    QProcess units;
    // -f '' reads only the standard definitions, never a personal file.
    units.start(QStringLiteral("units"), {QStringLiteral("-f"), QString(), QStringLiteral("-t"), QStringLiteral("-d"),
                                          QStringLiteral("max"), from, to});
    // waitForFinished is false after ten seconds and also when the program could not be started.
    // Those two cases, a crash and a non-zero exit code all end as no answer, which the callers
    // turn into a test failure.
    if (!units.waitForFinished(10000) || units.exitStatus() != QProcess::NormalExit || units.exitCode() != 0)
        return std::nullopt;
    bool ok = false;
    const double value = QString::fromUtf8(units.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// One type and the expression it is compared with. A row without units, or with a unitsDefault,
// has to give a reason, and the test checks that. A reason on a row with just an expression, as
// for Cubits, is a note that nothing checks.
struct Reference {
    const char* type;
    const char* units;        // our definition in units' terms; nullptr: no counterpart
    const char* unitsDefault; // units' own unit of the name, when it differs from ours on purpose
    const char* reason;
};

// The types of one family with the unit both sides are measured in. common and unitsCommon have to
// mean the same unit, or the rows of the family would be off by one shared factor.
struct FamilyReference {
    const char* family;
    const char* common;      // our common type
    const char* unitsCommon; // the same in units
    std::vector<Reference> types;
};

// A type added to one of these families needs a row here, since the test compares the counts.
// Temperature is left out: its scales have offsets, so they are compared through functions in the
// second test. In the expressions, "1|12" is a fraction and a space multiplies, so "1|12
// gregorianyear" is 365.2425 / 12 = 30.436875 days.
const std::vector<FamilyReference> kReferences = {
    {"Distance",
     "Meters",
     "m",
     {
         {"Micromicrons", "micromicron", nullptr, nullptr},
         {"Angstroms", "angstrom", nullptr, nullptr},
         {"Millimicrons", "millimicron", nullptr, nullptr},
         {"Microns", "micron", nullptr, nullptr},
         {"Millimeters", "mm", nullptr, nullptr},
         {"Centimeters", "cm", nullptr, nullptr},
         {"Decimeters", "dm", nullptr, nullptr},
         {"Meters", "m", nullptr, nullptr},
         {"Decameters", "dam", nullptr, nullptr},
         {"Hectometers", "hm", nullptr, nullptr},
         {"Kilometers", "km", nullptr, nullptr},
         {"Megameters", "megameter", nullptr, nullptr},
         {"Gigameters", "gigameter", nullptr, nullptr},
         {"Inches", "inch", nullptr, nullptr},
         {"Feet", "ft", nullptr, nullptr},
         {"Yards", "yard", nullptr, nullptr},
         {"Miles", "mile", nullptr, nullptr},
         {"NauticalMiles", "nauticalmile", nullptr, nullptr},
         {"AstronomicalUnits", "au", nullptr, nullptr},
         {"LightYears", "lightyear", nullptr, nullptr},
         {"Parsecs", "parsec", nullptr, nullptr},
         {"Cubits", "18 inch", nullptr,
          "units has no plain cubit, only historical ones; ours is the English 18 inches"},
         {"Fathoms", "fathom", nullptr, nullptr},
         {"Furlongs", "furlong", nullptr, nullptr},
         {"Hands", "hand", nullptr, nullptr},
         {"Paces", "pace", nullptr, nullptr},
         {"Rods", "rod", nullptr, nullptr},
         {"Chains", "chain", nullptr, nullptr},
         {"Links", "link", nullptr, nullptr},
         {"Picas", "computerpica", "pica",
          "units' pica is the old printer's pica (12 points of 1/72.27 inch); ours is the desktop pica of 1/6 inch"},
         {"Points", "point", nullptr, nullptr},
     }},
    {"Area",
     "SquareMeters",
     "m^2",
     {
         {"SquareMillimeters", "mm^2", nullptr, nullptr},
         {"SquareCentimeters", "cm^2", nullptr, nullptr},
         {"SquareDecimeters", "dm^2", nullptr, nullptr},
         {"SquareMeters", "m^2", nullptr, nullptr},
         {"SquareDecameters", "dam^2", nullptr, nullptr},
         {"SquareHectometers", "hm^2", nullptr, nullptr},
         {"SquareKilometers", "km^2", nullptr, nullptr},
         {"SquareInches", "inch^2", nullptr, nullptr},
         {"SquareFeet", "ft^2", nullptr, nullptr},
         {"SquareYards", "yard^2", nullptr, nullptr},
         {"SquareMiles", "mile^2", nullptr, nullptr},
         {"Acres", "acre", nullptr, nullptr},
         {"Centares", "centiare", nullptr, nullptr},
         {"Ares", "are", nullptr, nullptr},
         {"Hectares", "hectare", nullptr, nullptr},
         {"SquareRods", "rod^2", nullptr, nullptr},
     }},
    {"Volume",
     "CubicMeters",
     "m^3",
     {
         {"CubicMillimeters", "mm^3", nullptr, nullptr},
         {"CubicCentimeters", "cm^3", nullptr, nullptr},
         {"CubicDecimeters", "dm^3", nullptr, nullptr},
         {"CubicMeters", "m^3", nullptr, nullptr},
         {"CubicDecameters", "dam^3", nullptr, nullptr},
         {"CubicHectometers", "hm^3", nullptr, nullptr},
         {"CubicKilometers", "km^3", nullptr, nullptr},
         {"CubicInches", "inch^3", nullptr, nullptr},
         {"CubicFeet", "ft^3", nullptr, nullptr},
         {"CubicYards", "yard^3", nullptr, nullptr},
         {"CubicMiles", "mile^3", nullptr, nullptr},
         {"MilliLiters", "milliliter", nullptr, nullptr},
         {"CentiLiters", "centiliter", nullptr, nullptr},
         {"DeciLiters", "deciliter", nullptr, nullptr},
         {"Liters", "liter", nullptr, nullptr},
         {"DecaLiters", "decaliter", nullptr, nullptr},
         {"HectoLiters", "hectoliter", nullptr, nullptr},
         {"KiloLiters", "kiloliter", nullptr, nullptr},
         {"AcreFeet", "acrefoot", nullptr, nullptr},
         {"AcreInches", "acre inch", nullptr, nullptr},
         {"Cords", "cord", nullptr, nullptr},
         {"CordFeet", "cordfoot", nullptr, nullptr},
         {"Decisteres", "decistere", nullptr, nullptr},
         {"Steres", "stere", nullptr, nullptr},
         {"Decasteres", "decastere", nullptr, nullptr},
         {"FluidGallons", "usgallon", nullptr, nullptr},
         {"FluidQuarts", "usquart", nullptr, nullptr},
         {"FluidPints", "uspint", nullptr, nullptr},
         {"FluidCups", "uscup", nullptr, nullptr},
         {"FluidGills", "usgill", nullptr, nullptr},
         {"FluidOunces", "usfloz", nullptr, nullptr},
         {"FluidTablespoons", "ustablespoon", nullptr, nullptr},
         {"FluidTeaspoons", "usteaspoon", nullptr, nullptr},
         {"DryGallons", "drygallon", nullptr, nullptr},
         {"DryQuarts", "dryquart", nullptr, nullptr},
         {"DryPints", "drypint", nullptr, nullptr},
         {"DryPecks", "peck", nullptr, nullptr},
         {"DryBuckets", "4 drygallon", nullptr,
          "units has no US dry bucket; ours is half a bushel, as the British bucket is half theirs"},
         {"DryBushels", "usbushel", nullptr, nullptr},
         {"UKGallons", "brgallon", nullptr, nullptr},
         {"UKPottle", "pottle", nullptr, nullptr},
         {"UKQuarts", "brquart", nullptr, nullptr},
         {"UKPints", "brpint", nullptr, nullptr},
         {"UKGill", "brgill", nullptr, nullptr},
         {"UKOunces", "brfloz", nullptr, nullptr},
         {"UKPecks", "brpeck", nullptr, nullptr},
         {"UKBuckets", "bucket", nullptr, nullptr},
         {"UKBushels", "brbushel", nullptr, nullptr},
     }},
    {"Mass",
     "Kilograms",
     "kg",
     {
         {"Nanograms", "ng", nullptr, nullptr},
         {"Micrograms", "microgram", nullptr, nullptr},
         {"Milligrams", "mg", nullptr, nullptr},
         {"Centigrams", "centigram", nullptr, nullptr},
         {"Decigrams", "decigram", nullptr, nullptr},
         {"Grams", "g", nullptr, nullptr},
         {"Decagrams", "decagram", nullptr, nullptr},
         {"Hectograms", "hectogram", nullptr, nullptr},
         {"Kilograms", "kg", nullptr, nullptr},
         {"MetricTons", "metricton", nullptr, nullptr},
         {"Drams", "dram", nullptr, nullptr},
         {"Grains", "grain", nullptr, nullptr},
         {"Tons", "shortton", nullptr, nullptr},
         {"LongTons", "longton", nullptr, nullptr},
         {"Ounces", "ounce", nullptr, nullptr},
         {"Pounds", "pound", nullptr, nullptr},
         {"Stones", "stone", nullptr, nullptr},
     }},
    {"Time",
     "Seconds",
     "s",
     {
         {"MilliSeconds", "ms", nullptr, nullptr},
         {"Seconds", "s", nullptr, nullptr},
         {"Minutes", "min", nullptr, nullptr},
         {"Hours", "hour", nullptr, nullptr},
         {"Days", "day", nullptr, nullptr},
         {"Weeks", "week", nullptr, nullptr},
         {"Fortnights", "fortnight", nullptr, nullptr},
         {"Months", "1|12 gregorianyear", "month",
          "units' month is a twelfth of the tropical year; ours a twelfth of the calendar's mean year"},
         {"Years", "gregorianyear", "year",
          "units' year is the tropical year; ours the Gregorian calendar's mean year of 365.2425 days"},
         {"Decades", "10 gregorianyear", "decade", "ten years as above"},
         {"Centuries", "100 gregorianyear", "century", "a hundred years as above"},
         {"Millennia", "1000 gregorianyear", "millennium", "a thousand years as above"},
         {"DateTime", nullptr, nullptr, "a point in time (days since 30 December 1899); units converts amounts"},
         {"JulianDate", nullptr, nullptr, "a point in time; units converts amounts"},
         {"ModifiedJulianDate", nullptr, nullptr, "a point in time; units converts amounts"},
     }},
};

// The allowed difference grows with the larger of the two values. For 0.3048 it is about 3e-10.
// Two zeros count as near because the bound is included; a NaN on either side never does.
bool near(double a, double b) { return std::fabs(a - b) <= kRelativeTolerance * std::max(std::fabs(a), std::fabs(b)); }

TEST(UnitsReference, EveryStandardTypeInItsCommonUnit)
{
    // GTEST_SKIP also returns from the test, so nothing below runs without the program.
    if (!haveUnits())
        GTEST_SKIP() << "GNU units is not installed (scripts/setup installs it)";
    // A fresh registry holds just what RegisterStandardFamilies puts in, so the counts below do
    // not depend on what other tests did to the program's registry.
    UnitRegistry registry;
    RegisterStandardFamilies(registry);
    // Kept for the line printed at the end. Whether a unit passes is decided by near alone.
    double worst = 0;
    std::string worstType;
    int compared = 0;
    for (const FamilyReference& family : kReferences) {
        // Tested before it is dereferenced. A family name in the table that the registry does not
        // know ends the test with that name.
        const auto familyId = registry.findFamily(family.family);
        ASSERT_TRUE(familyId) << family.family;
        const TypeId common = *registry.findType(*familyId, family.common);
        // Every registered type has a row, so none goes unchecked.
        ASSERT_EQ(registry.types(*familyId).size(), family.types.size()) << family.family;
        for (const Reference& ref : family.types) {
            // Together with the equal counts above this pairs rows and types one to one, as long
            // as no row appears twice.
            const auto type = registry.findType(*familyId, ref.type);
            ASSERT_TRUE(type) << ref.type;
            // The three date types name points in time and have nothing to compare with. They
            // still need their rows for the count, and a reason for being passed over.
            if (!ref.units) {
                EXPECT_NE(ref.reason, nullptr) << ref.type;
                continue;
            }
            // For a unit that is a plain multiple of the common one, converting 1 gives the factor
            // itself, so one value is enough.
            const double ours = registry.convert(1, *type, common);
            // The "1 " in front multiplies the expression and changes nothing about it: "1 18
            // inch" is still 18 inches.
            const auto theirs =
                unitsSays(QStringLiteral("1 ") + QString::fromUtf8(ref.units), QString::fromUtf8(family.unitsCommon));
            // An expression that gets no answer stops the whole test here, because the next lines
            // dereference the value.
            ASSERT_TRUE(theirs) << "units does not know " << ref.units;
            EXPECT_TRUE(near(ours, *theirs)) << ref.type << ": " << ours << " against units' " << *theirs;
            const double error = std::fabs(ours - *theirs) / std::fabs(*theirs);
            if (error > worst) {
                worst = error;
                worstType = ref.type;
            }
            // Counts the rows that were really compared, so the date types are not in the printed
            // number.
            ++compared;
            // Here the type must agree with its own expression and also differ from the unit that
            // goes by the same name in units.
            if (ref.unitsDefault) {
                // The named difference is real: units' own unit of that name is another one.
                EXPECT_NE(ref.reason, nullptr) << ref.type;
                const auto other = unitsSays(QStringLiteral("1 ") + QString::fromUtf8(ref.unitsDefault),
                                             QString::fromUtf8(family.unitsCommon));
                ASSERT_TRUE(other) << ref.unitsDefault;
                // Differences can be slight: a mean calendar year of 365.2425 days and a tropical
                // year of about 365.2422 are some 8.5e-7 apart in relative terms, still hundreds
                // of times the tolerance. If this fails, the row's reason no longer holds.
                EXPECT_FALSE(near(ours, *other)) << ref.type << " now agrees with units' " << ref.unitsDefault;
            }
        }
    }
    // Printed on success as well, so a loss of precision can be noticed while it is still within
    // the tolerance.
    std::printf("compared %d units, largest relative difference %.3g (%s)\n", compared, worst, worstType.c_str());
}

TEST(UnitsReference, TemperatureScalesThroughUnitsFunctions)
{
    if (!haveUnits())
        GTEST_SKIP() << "GNU units is not installed (scripts/setup installs it)";
    UnitRegistry registry;
    // The call returns the ids of the families it registered, so no lookup by name is needed for
    // this one.
    const FamilyId family = RegisterStandardFamilies(registry).temperature;
    const TypeId celsius = *registry.findType(family, "Celsius");
    // The keys are our type names, the values the functions of units. Written with an argument,
    // such a function turns a reading on its scale into a temperature; named alone as the target,
    // it gives the reading on that scale.
    const std::map<std::string, QString> functions = {{"Celsius", QStringLiteral("tempC")},
                                                      {"Kelvin", QStringLiteral("tempK")},
                                                      {"Fahrenheit", QStringLiteral("tempF")},
                                                      {"Rankine", QStringLiteral("tempR")},
                                                      {"Reaumur", QStringLiteral("tempreaumur")}};
    // A scale that is registered without a function in the map stops the test, so it cannot be
    // left out unnoticed.
    ASSERT_EQ(registry.types(family).size(), functions.size());
    double worst = 0;
    // Celsius is the common scale and is tested like the rest; both of its directions must give
    // the point back.
    for (const auto& [name, function] : functions) {
        const TypeId type = *registry.findType(family, name);
        // Each point is used twice, as a reading on the scale under test and as one in Celsius.
        for (double point : {0.0, 36.6, 100.0, 273.15, 451.0, 1000.0}) {
            // Seventeen significant digits carry a double through text unchanged, so both programs
            // start from the same value, even for 36.6, which has no exact binary form.
            // QString::number writes a point in any locale.
            const QString value = QString::number(point, 'g', 17);
            // Into the common scale and out of it, each against units.
            const auto toCommon =
                unitsSays(function + QLatin1Char('(') + value + QLatin1Char(')'), QStringLiteral("tempC"));
            // The other direction, with the function alone as the target: for Fahrenheit,
            // tempC(100) comes back as 212.
            const auto fromCommon = unitsSays(QStringLiteral("tempC(") + value + QLatin1Char(')'), function);
            ASSERT_TRUE(toCommon && fromCommon) << name << " " << point;
            // Same order as the two answers above: first into Celsius, then out of it. The checks
            // and the maximum below go by these positions.
            const double ours[] = {registry.convert(point, type, celsius), registry.convert(point, celsius, type)};
            EXPECT_NEAR(ours[0], *toCommon, kTemperatureTolerance) << point << " " << name << " in Celsius";
            EXPECT_NEAR(ours[1], *fromCommon, kTemperatureTolerance) << point << " Celsius in " << name;
            // Takes in both directions and carries on over all scales, so the printed figure is
            // the largest difference of the whole test, in degrees.
            worst = std::max({worst, std::fabs(ours[0] - *toCommon), std::fabs(ours[1] - *fromCommon)});
        }
    }
    std::printf("largest temperature difference %.3g degrees\n", worst);
}

} // namespace
