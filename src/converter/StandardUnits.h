#pragma once

#include "converter/UnitRegistry.h"

// The six standard families. Common units: Distance in Meters, Area in
// SquareMeters, Volume in CubicMeters, Mass in Kilograms, Temperature in
// Celsius, Time in Seconds.
struct StandardFamilies {
    FamilyId distance = 0;
    FamilyId area = 0;
    FamilyId volume = 0;
    FamilyId mass = 0;
    FamilyId temperature = 0;
    FamilyId time = 0;
};

StandardFamilies RegisterStandardFamilies(UnitRegistry& registry);

// The date value of the program: days since 30 December 1899, 0:00, which is
// Julian day 2415018.5 and modified Julian day 15018.
inline constexpr double kJulianDayOfDateZero = 2415018.5;
inline constexpr double kModifiedJulianDayOfDateZero = 15018;
