#include "astro/PlaceAngle.h"

#include "astro/AngleFormat.h"

#include <cmath>

namespace astro {

double ParsePlaceAngle(const std::string& degText, const std::string& minText, double limit)
{
    const double v = ParseDegMin(degText, minText);
    if (v == kBadDegMin || !std::isfinite(v) || std::abs(v) > limit)
        return kBadDegMin;
    return v;
}

} // namespace astro
