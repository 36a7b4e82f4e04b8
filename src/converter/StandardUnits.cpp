#include "converter/StandardUnits.h"

#include <numbers>
#include <span>

namespace {

// Exact definitions wherever a law or treaty fixes one.
constexpr double kInch = 0.0254; // international yard and pound agreement, 1959
constexpr double kFoot = 12 * kInch;
constexpr double kYard = 3 * kFoot;
constexpr double kMile = 1760 * kYard;             // international statute mile
constexpr double kNauticalMile = 1852;             // international nautical mile, 1929
constexpr double kAstronomicalUnit = 149597870700; // IAU 2012, resolution B2
constexpr double kLightSpeed = 299792458;          // metre definition, 1983
constexpr double kJulianYearSeconds = 365.25 * 86400;
constexpr double kParsec = 648000 / std::numbers::pi * kAstronomicalUnit; // IAU 2015, resolution B2
constexpr double kRod = 16.5 * kFoot;                                     // = 5.5 yards, on the international foot
constexpr double kChain = 66 * kFoot;                                     // Gunter's chain of 100 links
// Desktop publishing point and pica (1/72 and 1/6 inch), the ones screens and
// printers of today use; the older printer's point is 0.013837 inch.
constexpr double kPoint = kInch / 72;
constexpr double kPica = kInch / 6;
// The English cubit of 18 inches; the old cubits of the Bible, Egypt or Rome
// each had their own length.
constexpr double kCubit = 18 * kInch;

constexpr double kAcre = 4840 * kYard * kYard; // international acre

constexpr double kLiter = 0.001;                                  // 1 cubic decimetre, 12th CGPM 1964
constexpr double kUsGallon = 231 * kInch * kInch * kInch;         // US liquid gallon
constexpr double kUsDryGallon = 268.8025 * kInch * kInch * kInch; // 1/8 of the Winchester bushel
constexpr double kUkGallon = 4.54609 * kLiter;                    // imperial gallon, Weights and Measures Act 1985
constexpr double kCubicFoot = kFoot * kFoot * kFoot;

constexpr double kPound = 0.45359237; // international avoirdupois pound, 1959
constexpr double kGrain = kPound / 7000;

constexpr double kDay = 86400;
// The Gregorian calendar's mean year of 365.2425 days (97 leap days in 400
// years), so that years and months agree with the calendar over its cycle;
// the month is a twelfth of it. Astronomy's Julian year is 365.25 days and
// the tropical year about 365.2422.
constexpr double kYear = 365.2425 * kDay;

// A unit of a standard family: a fixed number of common units, or, for a
// scale with an offset, the pair of functions to and from the common unit.
using Scale = double (*)(double);
struct UnitRow {
    const char* description;
    double factor;            // common units per unit, when there are no functions
    Scale toCommon = nullptr; // a scale's functions, both or neither
    Scale fromCommon = nullptr;
};

constexpr UnitRow kDistance[] = {
    {"Micromicrons", 1e-12},
    {"Angstroms", 1e-10},
    {"Millimicrons", 1e-9},
    {"Microns", 1e-6},
    {"Millimeters", 1e-3},
    {"Centimeters", 1e-2},
    {"Decimeters", 1e-1},
    {"Meters", 1},
    {"Decameters", 1e1},
    {"Hectometers", 1e2},
    {"Kilometers", 1e3},
    {"Megameters", 1e6},
    {"Gigameters", 1e9},
    {"Inches", kInch},
    {"Feet", kFoot},
    {"Yards", kYard},
    {"Miles", kMile},
    {"NauticalMiles", kNauticalMile},
    {"AstronomicalUnits", kAstronomicalUnit},
    {"LightYears", kLightSpeed* kJulianYearSeconds}, // IAU: Julian year
    {"Parsecs", kParsec},
    {"Cubits", kCubit},
    {"Fathoms", 6 * kFoot},
    {"Furlongs", 660 * kFoot},
    {"Hands", 4 * kInch},
    {"Paces", 30 * kInch}, // the US pace of 2.5 feet
    {"Rods", kRod},
    {"Chains", kChain},
    {"Links", kChain / 100},
    {"Picas", kPica},
    {"Points", kPoint},
};

constexpr UnitRow kArea[] = {
    {"SquareMillimeters", 1e-6},
    {"SquareCentimeters", 1e-4},
    {"SquareDecimeters", 1e-2},
    {"SquareMeters", 1},
    {"SquareDecameters", 1e2},
    {"SquareHectometers", 1e4},
    {"SquareKilometers", 1e6},
    {"SquareInches", kInch* kInch},
    {"SquareFeet", kFoot* kFoot},
    {"SquareYards", kYard* kYard},
    {"SquareMiles", kMile* kMile},
    {"Acres", kAcre},
    {"Centares", 1},
    {"Ares", 1e2},
    {"Hectares", 1e4},
    {"SquareRods", kRod* kRod},
};

constexpr UnitRow kVolume[] = {
    {"CubicMillimeters", 1e-9},
    {"CubicCentimeters", 1e-6},
    {"CubicDecimeters", 1e-3},
    {"CubicMeters", 1},
    {"CubicDecameters", 1e3},
    {"CubicHectometers", 1e6},
    {"CubicKilometers", 1e9},
    {"CubicInches", kInch* kInch* kInch},
    {"CubicFeet", kCubicFoot},
    {"CubicYards", kYard* kYard* kYard},
    {"CubicMiles", kMile* kMile* kMile},
    {"MilliLiters", kLiter / 1000},
    {"CentiLiters", kLiter / 100},
    {"DeciLiters", kLiter / 10},
    {"Liters", kLiter},
    {"DecaLiters", kLiter * 10},
    {"HectoLiters", kLiter * 100},
    {"KiloLiters", kLiter * 1000},
    {"AcreFeet", kAcre* kFoot},
    {"AcreInches", kAcre* kInch},
    {"Cords", 128 * kCubicFoot},   // a stack 4 by 4 by 8 feet
    {"CordFeet", 16 * kCubicFoot}, // an eighth of a cord
    {"Decisteres", 0.1},
    {"Steres", 1},
    {"Decasteres", 10},
    {"FluidGallons", kUsGallon},
    {"FluidQuarts", kUsGallon / 4},
    {"FluidPints", kUsGallon / 8},
    {"FluidCups", kUsGallon / 16}, // 8 US fluid ounces
    {"FluidGills", kUsGallon / 32},
    {"FluidOunces", kUsGallon / 128},
    {"FluidTablespoons", kUsGallon / 256},
    {"FluidTeaspoons", kUsGallon / 768},
    {"DryGallons", kUsDryGallon},
    {"DryQuarts", kUsDryGallon / 4},
    {"DryPints", kUsDryGallon / 8},
    {"DryPecks", kUsDryGallon * 2},
    // Half a bushel, as the British bucket is half theirs.
    {"DryBuckets", kUsDryGallon * 4},
    {"DryBushels", kUsDryGallon * 8},
    {"UKGallons", kUkGallon},
    {"UKPottle", kUkGallon / 2},
    {"UKQuarts", kUkGallon / 4},
    {"UKPints", kUkGallon / 8},
    {"UKGill", kUkGallon / 32},
    {"UKOunces", kUkGallon / 160},
    {"UKPecks", kUkGallon * 2},
    {"UKBuckets", kUkGallon * 4},
    {"UKBushels", kUkGallon * 8},
};

constexpr UnitRow kMass[] = {
    {"Nanograms", 1e-12},        {"Micrograms", 1e-9},    {"Milligrams", 1e-6},
    {"Centigrams", 1e-5},        {"Decigrams", 1e-4},     {"Grams", 1e-3},
    {"Decagrams", 1e-2},         {"Hectograms", 1e-1},    {"Kilograms", 1},
    {"MetricTons", 1e3},         {"Drams", kPound / 256}, // avoirdupois; the apothecaries' dram is 60 grains
    {"Grains", kGrain},          {"Tons", 2000 * kPound}, // the short ton
    {"LongTons", 2240 * kPound},                          // the British ton
    {"Ounces", kPound / 16},                              // avoirdupois
    {"Pounds", kPound},          {"Stones", 14 * kPound},
};

// Temperatures have offsets: common unit Celsius.
constexpr UnitRow kTemperature[] = {
    {"Celsius", 1.0},
    {"Kelvin", 0, [](double k) { return k - 273.15; }, [](double c) { return c + 273.15; }},
    {"Fahrenheit", 0, [](double f) { return (f - 32) * 5 / 9; }, [](double c) { return c * 9 / 5 + 32; }},
    {"Rankine", 0, [](double r) { return r * 5 / 9 - 273.15; }, [](double c) { return (c + 273.15) * 9 / 5; }},
    {"Reaumur", 0, [](double re) { return re * 5 / 4; }, [](double c) { return c * 4 / 5; }},
};

constexpr UnitRow kTime[] = {
    {"MilliSeconds", 1e-3},
    {"Seconds", 1},
    {"Minutes", 60},
    {"Hours", 3600},
    {"Days", kDay},
    {"Weeks", 7 * kDay},
    {"Fortnights", 14 * kDay},
    {"Months", kYear / 12},
    {"Years", kYear},
    {"Decades", 10 * kYear},
    {"Centuries", 100 * kYear},
    {"Millennia", 1000 * kYear},
    // Points in time on the same axis: second 0 is the date value's day 0.
    {"DateTime", kDay},
    {"JulianDate", 0, [](double jd) { return (jd - kJulianDayOfDateZero) * kDay; },
     [](double s) { return s / kDay + kJulianDayOfDateZero; }},
    {"ModifiedJulianDate", 0, [](double mjd) { return (mjd - kModifiedJulianDayOfDateZero) * kDay; },
     [](double s) { return s / kDay + kModifiedJulianDayOfDateZero; }},
};

struct FamilyRow {
    const char* description;
    std::span<const UnitRow> units;
    FamilyId StandardFamilies::*id;
};

// In registration order, which is the order the families are listed in.
constexpr FamilyRow kStandardFamilies[] = {
    {"Distance", kDistance, &StandardFamilies::distance},
    {"Area", kArea, &StandardFamilies::area},
    {"Volume", kVolume, &StandardFamilies::volume},
    {"Mass", kMass, &StandardFamilies::mass},
    {"Temperature", kTemperature, &StandardFamilies::temperature},
    {"Time", kTime, &StandardFamilies::time},
};

} // namespace

StandardFamilies RegisterStandardFamilies(UnitRegistry& registry)
{
    StandardFamilies ids;
    for (const FamilyRow& family : kStandardFamilies) {
        const FamilyId id = registry.registerFamily(family.description);
        for (const UnitRow& unit : family.units) {
            if (unit.toCommon)
                registry.registerType(id, unit.description, unit.toCommon, unit.fromCommon);
            else
                registry.registerType(id, unit.description, unit.factor);
        }
        ids.*family.id = id;
    }
    return ids;
}
