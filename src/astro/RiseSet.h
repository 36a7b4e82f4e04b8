#pragma once

// Rising, transit and setting (and the Sun's twilights) from the body's apparent places at
// 0h dynamical time of the day before, the day itself and the day after.

#include <array>
#include <string>

namespace astro {

// Altitude of the body's centre at the event, degrees.
inline constexpr double kH0StarOrPlanet = -0.5666667;
inline constexpr double kH0Sun = -0.8333;
inline constexpr double kH0CivilTwilight = -6.0;
inline constexpr double kH0NauticalTwilight = -12.0;
inline constexpr double kH0AstronomicalTwilight = -18.0;
inline constexpr double kH0Moon = 0.135;
// The Sun's four altitudes in the order the body window runs them.
inline constexpr std::array<double, 4> kSunAltitudes = {kH0Sun, kH0CivilTwilight, kH0NauticalTwilight,
                                                        kH0AstronomicalTwilight};

inline constexpr const char* kNeverRises = "Ei koskaan";
inline constexpr const char* kAlwaysUp = "Aina näkyvissä";

struct RiseTransitSetResult {
    double m1;        // rising, fraction of the UT day; 0 when text is set
    double m0;        // transit
    double m2;        // setting
    std::string text; // "Ei koskaan" or "Aina näkyvissä" when the body does not cross h0
    bool hasEvents() const { return text.empty(); }
};

// alpha and delta in degrees for JD0 - 1, JD0 and JD0 + 1; deltaT in seconds; longitude
// west positive; diff is UT minus local time in hours (the local-day rule).
RiseTransitSetResult RiseTransitSet(const std::array<double, 3>& alpha, const std::array<double, 3>& delta, double h0,
                                    double deltaT, double longitude, double latitude, double jd0, double diff);

} // namespace astro
