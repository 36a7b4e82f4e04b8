#pragma once

// The Moon's geocentric place from the lunar theory with all of its periodic terms, its
// distance, parallax, apparent place, phase angle and illuminated fraction.

#include "astro/BodyReport.h"

#include <string>

namespace astro {

struct MoonArguments {
    double Lp, D, M, Mp, F; // reduced into [0, 360)
    double A1, A2, A3;
    double E;
};
MoonArguments MoonFundamentalArgs(double t2000);

struct MoonSums {
    double sumL; // degrees
    double sumB; // degrees
    double sumR; // thousands of km
};
// All periodic and additive terms.
MoonSums MoonPeriodicSums(const MoonArguments& args);

struct MoonResult {
    double alpha;    // apparent geocentric right ascension, [0, 360)
    double delta;    // apparent geocentric declination
    double distance; // km
    double parallax; // horizontal parallax, degrees
    double meanLongitude;
    double longitude; // geometric, L' + sum l, not reduced
    double latitude;
    double apparentLongitude;
    double elongation;       // [0, 360)
    double fraction;         // illuminated fraction, thousandths
    std::string percentText; // "68.0"
    std::string phaseText;   // elongation as a whole number, "111"
};

// T is T2000 of the universal-time instant. With a report the nutation lines, the seven
// Moon lines and the apparent place lines are appended. The phase texts are returned for the
// calling window's labels.
MoonResult MoonPlace(double t2000, BodyReport* report = nullptr);

// Appends "Kuun säde:" for the topocentric altitude (degrees).
void MoonSemidiameterLine(double distance, double altitude, BodyReport& report);

} // namespace astro
