#pragma once

// The Sun by two separate theories: the J2000 solar coordinates that the windows show, and
// the 1900 theory with its small perturbations that the planet theory reduces against.

#include "astro/BodyReport.h"

namespace astro {

struct SunGeometricResult {
    double longitude; // true longitude, degrees, not reduced
    double radius;    // AU
};
SunGeometricResult SunGeometric(double t2000, BodyReport* report = nullptr);

struct SunApparentResult {
    double alpha;    // apparent right ascension in [0, 360)
    double delta;    // apparent declination
    double parallax; // horizontal parallax, degrees
};
SunApparentResult SunApparent(double t2000, BodyReport* report = nullptr);

struct Sun1900Result {
    double longitude; // reduced mean longitude plus the equation of centre
    double radius;    // AU
};
Sun1900Result Sun1900(double t1900);
// The Earth's mean anomaly of the 1900 theory, reduced with Norm360Signed.
double EarthMeanAnomaly1900(double t1900);

} // namespace astro
