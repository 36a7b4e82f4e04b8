#pragma once

#include <string>

namespace astro {

inline constexpr double kLatitudeLimit = 90.0;
inline constexpr double kLongitudeLimit = 180.0;

// A latitude or longitude typed as degrees and minutes: kBadDegMin when
// either text is not a number or the angle (degrees + minutes/60) lies
// beyond the limit, as no place on the Earth does.
double ParsePlaceAngle(const std::string& degText, const std::string& minText, double limit);

} // namespace astro
