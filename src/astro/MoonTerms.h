#pragma once

namespace astro {

// One row of the Moon's longitude and distance table: multiples of D, M, M', F and the
// coefficients of sin (degrees) and cos (thousands of km).
struct MoonTermLR {
    signed char d, m, mp, f;
    double sinL;
    double cosR;
};

// One row of the Moon's latitude table; coefficient of sin in degrees.
struct MoonTermB {
    signed char d, m, mp, f;
    double sinB;
};

// Generated at build time from tables/moon_position_lr.csv and moon_position_b.csv.
extern const MoonTermLR kMoonTermsLR[60];
extern const MoonTermB kMoonTermsB[60];

} // namespace astro
