/*
 * Checks the rules of the unit registry and the contents of the standard families. The first tests
 * each build a registry of their own and go through registering, refusing, unregistering and
 * converting, where a refusal is a ConversionError that one helper turns into text. The later ones
 * read the program's registry and compare it with tables of unit names, temperatures and dates. A
 * conversion goes from one type through the family's common unit to the other, so the expected
 * numbers follow from each type's factor or pair of functions.
 */
#include "converter/UnitRegistry.h"
#include "converter/StandardUnits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// Counts its own destruction, so a refused registration can be seen to free it.
class CountedType : public FactorType {
public:
    // No test gets a converted value from this type, so the factor 2 has no bearing on any result.
    CountedType(std::string description, int& freed) : FactorType(std::move(description), 2), m_freed(freed) {}
    ~CountedType() override { ++m_freed; }

private:
    int& m_freed;
};

// Runs f and returns the message of a ConversionError, or "no error" when f returns normally.
// Comparing with "no error" therefore asks just that the call was refused, whatever the wording.
// An exception of another type passes through and fails the test.
template <typename F> std::string errorOf(F&& f)
{
    try {
        f();
    } catch (const ConversionError& e) {
        return e.what();
    }
    return "no error";
}

TEST(UnitRegistry, RegistersListsAndDescribes)
{
    UnitRegistry registry;
    const FamilyId length = registry.registerFamily("Length");
    const FamilyId heat = registry.registerFamily("Heat");
    // An id of 0 must never name anything: a later test passes 0 to convert and expects a refusal.
    EXPECT_NE(length, 0);
    EXPECT_NE(heat, 0);
    EXPECT_NE(length, heat);
    const TypeId metre = registry.registerType(length, "Metre", 1.0);
    // The factor is the size of one unit in the common unit, here metres. Ten feet are 10 * 0.3048
    // = 3.048 metres, and the way back divides by the same factor.
    const TypeId foot = registry.registerType(length, "Foot", 0.3048);
    const TypeId celsius = registry.registerType(heat, "Celsius", 1.0);
    // The first function leads from this type to the common unit, the second back from it. With
    // the two swapped, 0 kelvin would become 273.15 Celsius and not -273.15.
    const TypeId kelvin = registry.registerType(
        heat, "Kelvin", [](double k) { return k - 273.15; }, [](double c) { return c + 273.15; });
    EXPECT_EQ(std::set<TypeId>({0, metre, foot, celsius, kelvin}).size(), 5u); // distinct and never 0

    // The registry keeps the order of registration. Sorting by name is left to the converter's
    // model, so Metre comes before Foot here.
    EXPECT_EQ(registry.families(), (std::vector<FamilyId>{length, heat}));
    EXPECT_EQ(registry.types(length), (std::vector<TypeId>{metre, foot}));
    EXPECT_EQ(registry.familyDescription(heat), "Heat");
    EXPECT_EQ(registry.typeDescription(foot), "Foot");
    EXPECT_EQ(registry.familyOf(kelvin), heat);
    EXPECT_EQ(registry.findFamily("Length"), length);
    EXPECT_EQ(registry.findType(heat, "Kelvin"), kelvin);
    // Names are looked up within one family, and a name that is not there gives an empty optional,
    // not an exception.
    EXPECT_FALSE(registry.findType(length, "Kelvin").has_value());

    EXPECT_DOUBLE_EQ(registry.convert(10, foot, metre), 3.048);
    EXPECT_DOUBLE_EQ(registry.convert(3.048, metre, foot), 10);
    EXPECT_DOUBLE_EQ(registry.convert(0, kelvin, celsius), -273.15);
    EXPECT_DOUBLE_EQ(registry.convert(25, celsius, kelvin), 298.15);
}

TEST(UnitRegistry, RefusesWhatIsAlreadyRegistered)
{
    UnitRegistry registry;
    const FamilyId length = registry.registerFamily("Length");
    const FamilyId other = registry.registerFamily("Other");
    int freed = 0;
    // The pointer is moved in, so the registry owns the type from here on and destroys it when its
    // family is unregistered.
    const TypeId metre = registry.registerType(length, std::make_unique<CountedType>("Metre", freed));

    EXPECT_NE(errorOf([&] { registry.registerFamily("Length"); }).find("already registered"), std::string::npos);
    // The second object has the same name in the same family. The call throws, and the object it
    // was handed must be destroyed on the way out, which the counter shows.
    const std::string refused =
        errorOf([&] { registry.registerType(length, std::make_unique<CountedType>("Metre", freed)); });
    EXPECT_NE(refused.find("\"Metre\" already registered"), std::string::npos) << refused;
    EXPECT_EQ(freed, 1); // the refused one, not the registered one
    // A refusal must leave the registry as it was, with one type and two families.
    EXPECT_EQ(registry.types(length), std::vector<TypeId>{metre});
    EXPECT_EQ(registry.families().size(), 2u);

    // The same name in another family is another unit.
    EXPECT_NO_THROW(registry.registerType(other, "Metre", 1.0));
    // An id that was never given out and a null pointer are both reported as a ConversionError, so
    // callers have one kind of failure to handle.
    EXPECT_NE(errorOf([&] { registry.registerType(999, "Rod", 5.0292); }), "no error");
    EXPECT_NE(errorOf([&] { registry.registerType(length, nullptr); }), "no error");
}

TEST(UnitRegistry, UnregisteringAFamilyRemovesItsTypes)
{
    UnitRegistry registry;
    int freed = 0;
    const FamilyId length = registry.registerFamily("Length");
    const TypeId metre = registry.registerType(length, std::make_unique<CountedType>("Metre", freed));
    const TypeId foot = registry.registerType(length, "Foot", 0.3048);
    registry.unregisterFamily(length);
    // Just Metre counts its destruction; Foot is a plain factor type, so the count is 1 for two
    // removed types.
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(registry.families().empty());
    // After the removal the old type ids and the old family id are all refused, in conversions as
    // well as in lookups, and so is a second removal.
    EXPECT_NE(errorOf([&] { registry.convert(1, foot, metre); }), "no error");
    EXPECT_NE(errorOf([&] { registry.typeDescription(metre); }), "no error");
    EXPECT_NE(errorOf([&] { registry.types(length); }), "no error");
    EXPECT_NE(errorOf([&] { registry.unregisterFamily(length); }), "no error");

    // A new family may take the same description, and gets fresh identifiers.
    const FamilyId again = registry.registerFamily("Length");
    const TypeId metreAgain = registry.registerType(again, "Metre", 1.0);
    // Ids are not used again, so an id kept from before the removal cannot quietly come to mean a
    // new unit.
    EXPECT_NE(again, length);
    EXPECT_NE(metreAgain, metre);
    EXPECT_NE(metreAgain, foot);
}

TEST(UnitRegistry, ConvertNeedsOneFamilyAndAFiniteResult)
{
    UnitRegistry registry;
    const FamilyId length = registry.registerFamily("Length");
    const FamilyId mass = registry.registerFamily("Mass");
    const TypeId metre = registry.registerType(length, "Metre", 1.0);
    const TypeId picometre = registry.registerType(length, "Picometre", 1e-12);
    const TypeId gram = registry.registerType(mass, "Gram", 1e-3);
    // Each id is valid by itself; the call is refused because metre and gram belong to different
    // families.
    EXPECT_NE(errorOf([&] { registry.convert(1, metre, gram); }).find("Incompatible"), std::string::npos);
    // 1e300 metres are 1e312 picometres, beyond the largest double of about 1.8e308, so the
    // infinite result is refused and not returned.
    EXPECT_NE(errorOf([&] { registry.convert(1e300, metre, picometre); }), "no error");
    // Converting a type into itself is checked like any other conversion, so NaN does not slip
    // through unchanged.
    EXPECT_NE(errorOf([&] { registry.convert(NAN, metre, metre); }), "no error");
    EXPECT_NE(errorOf([&] { registry.convert(1, 0, metre); }), "no error");
}

// The units each standard family lists, in registration order.
const std::map<std::string, std::vector<std::string>> kStandardTypes = {
    {"Distance",
     {"Micromicrons",
      "Angstroms",
      "Millimicrons",
      "Microns",
      "Millimeters",
      "Centimeters",
      "Decimeters",
      "Meters",
      "Decameters",
      "Hectometers",
      "Kilometers",
      "Megameters",
      "Gigameters",
      "Inches",
      "Feet",
      "Yards",
      "Miles",
      "NauticalMiles",
      "AstronomicalUnits",
      "LightYears",
      "Parsecs",
      "Cubits",
      "Fathoms",
      "Furlongs",
      "Hands",
      "Paces",
      "Rods",
      "Chains",
      "Links",
      "Picas",
      "Points"}},
    {"Area",
     {"SquareMillimeters", "SquareCentimeters", "SquareDecimeters", "SquareMeters", "SquareDecameters",
      "SquareHectometers", "SquareKilometers", "SquareInches", "SquareFeet", "SquareYards", "SquareMiles", "Acres",
      "Centares", "Ares", "Hectares", "SquareRods"}},
    {"Volume",
     {"CubicMillimeters", "CubicCentimeters", "CubicDecimeters", "CubicMeters", "CubicDecameters", "CubicHectometers",
      "CubicKilometers",  "CubicInches",      "CubicFeet",       "CubicYards",  "CubicMiles",      "MilliLiters",
      "CentiLiters",      "DeciLiters",       "Liters",          "DecaLiters",  "HectoLiters",     "KiloLiters",
      "AcreFeet",         "AcreInches",       "Cords",           "CordFeet",    "Decisteres",      "Steres",
      "Decasteres",       "FluidGallons",     "FluidQuarts",     "FluidPints",  "FluidCups",       "FluidGills",
      "FluidOunces",      "FluidTablespoons", "FluidTeaspoons",  "DryGallons",  "DryQuarts",       "DryPints",
      "DryPecks",         "DryBuckets",       "DryBushels",      "UKGallons",   "UKPottle",        "UKQuarts",
      "UKPints",          "UKGill",           "UKOunces",        "UKPecks",     "UKBuckets",       "UKBushels"}},
    {"Mass",
     {"Nanograms", "Micrograms", "Milligrams", "Centigrams", "Decigrams", "Grams", "Decagrams", "Hectograms",
      "Kilograms", "MetricTons", "Drams", "Grains", "Tons", "LongTons", "Ounces", "Pounds", "Stones"}},
    {"Temperature", {"Celsius", "Kelvin", "Fahrenheit", "Rankine", "Reaumur"}},
    {"Time",
     {"MilliSeconds", "Seconds", "Minutes", "Hours", "Days", "Weeks", "Fortnights", "Months", "Years", "Decades",
      "Centuries", "Millennia", "DateTime", "JulianDate", "ModifiedJulianDate"}},
};

TEST(StandardFamilies, EveryListedUnitIsRegistered)
{
    const UnitRegistry& registry = ProgramRegistry();
    std::set<std::string> seen;
    for (FamilyId family : registry.families()) {
        const std::string name = registry.familyDescription(family);
        if (!kStandardTypes.count(name))
            continue; // a family some other test registered
        seen.insert(name);
        std::vector<std::string> types;
        for (TypeId type : registry.types(family))
            types.push_back(registry.typeDescription(type));
        // The vectors are compared in order, so registering a unit at another place in its family
        // fails just as a missing or extra unit does.
        EXPECT_EQ(types, kStandardTypes.at(name)) << name;
    }
    // The loop passes over families that are not in the table, so a standard family missing from
    // the registry would go unnoticed without this count.
    EXPECT_EQ(seen.size(), kStandardTypes.size());
}

TEST(StandardFamilies, TemperatureFixedPoints)
{
    const UnitRegistry& registry = ProgramRegistry();
    const FamilyId family = *registry.findFamily("Temperature");
    const std::vector<std::string> scales = {"Celsius", "Kelvin", "Fahrenheit", "Rankine", "Reaumur"};
    // Freezing and boiling water, and where Celsius and Fahrenheit meet.
    const std::vector<std::vector<double>> points = {
        {0, 273.15, 32, 491.67, 0}, {100, 373.15, 212, 671.67, 80}, {-40, 233.15, -40, 419.67, -32}};
    // The columns of a row are one temperature on the scales in the order of the scales list. Each
    // scale is converted into each, itself included, which makes 25 conversions a row. 100
    // Celsius, for instance, is 100 * 9 / 5 + 32 = 212 Fahrenheit and 100 * 0.8 = 80 Reaumur.
    for (const auto& row : points) {
        for (size_t from = 0; from < scales.size(); ++from) {
            for (size_t to = 0; to < scales.size(); ++to) {
                const double got = Convert(row[from], *registry.findType(family, scales[from]),
                                           *registry.findType(family, scales[to]));
                EXPECT_NEAR(got, row[to], 1e-9) << row[from] << " " << scales[from] << " to " << scales[to];
            }
        }
    }
}

TEST(StandardFamilies, DatesAsDateValueAndJulianDays)
{
    const UnitRegistry& registry = ProgramRegistry();
    const FamilyId time = *registry.findFamily("Time");
    const TypeId date = *registry.findType(time, "DateTime");
    const TypeId jd = *registry.findType(time, "JulianDate");
    const TypeId mjd = *registry.findType(time, "ModifiedJulianDate");
    const TypeId days = *registry.findType(time, "Days");
    // 1 January 2000 at noon (J2000.0) and 1 January 1970 at midnight.
    const struct {
        // Date values count days from 30 December 1899 with the time of day as the fraction, so
        // noon ends in .5. The Julian date is the date value plus 2415018.5, so 25569 gives
        // 2440587.5; the modified one is that less 2400000.5, which gives 40587.
        double date, jd, mjd;
    } moments[] = {{36526.5, 2451545.0, 51544.5}, {25569, 2440587.5, 40587}};
    for (const auto& m : moments) {
        // The three conversions run in a circle, so each of the types is read from once and
        // written to once. The tolerance of 1e-6 days is just under a tenth of a second.
        EXPECT_NEAR(Convert(m.date, date, jd), m.jd, 1e-6);
        EXPECT_NEAR(Convert(m.jd, jd, mjd), m.mjd, 1e-6);
        EXPECT_NEAR(Convert(m.mjd, mjd, date), m.date, 1e-6);
    }
    // Durations and points share the axis: a day after day 0 is date value 1.
    EXPECT_NEAR(Convert(1, days, date), 1, 1e-12);
}

} // namespace
