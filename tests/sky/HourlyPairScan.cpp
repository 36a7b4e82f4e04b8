/*
 * Scans a span of days in hourly steps for the moments when two of seven planets stand closest in
 * the sky of a given place. At each step the planets are placed once in altitude and azimuth, and
 * PairDistance is then taken for each pair. The smallest value under 3 degrees is kept with its
 * time, so a pair gets at most one approach.
 */
#include "HourlyPairScan.h"

#include "astro/Planets.h"
#include "astro/TimeScales.h"
#include "astro/Topocentric.h"

#include <cmath>

namespace {

using PlanetFunction = astro::PlanetResult (*)(double, double, astro::BodyReport*);
// The order must match the numbers below, which are used as index + 1.
constexpr std::array<PlanetFunction, 7> kScanPlanets = {&astro::MercuryPlace, &astro::VenusPlace,  &astro::MarsPlace,
                                                        &astro::JupiterPlace, &astro::SaturnPlace, &astro::UranusPlace,
                                                        &astro::NeptunePlace};

constexpr int kMercury = 1, kVenus = 2, kMars = 3, kJupiter = 4, kSaturn = 5, kUranus = 6, kNeptune = 7;
// Each of the 7 * 6 / 2 = 21 pairs once. The position here is also the position in the result, so
// reordering changes what the caller reads.
constexpr std::array<PlanetPair, kPlanetPairCount> kPairs = {{
    {kJupiter, kMars},   {kJupiter, kMercury}, {kJupiter, kSaturn},  {kJupiter, kNeptune}, {kJupiter, kUranus},
    {kJupiter, kVenus},  {kMars, kMercury},    {kMars, kSaturn},     {kMars, kNeptune},    {kMars, kUranus},
    {kMars, kVenus},     {kSaturn, kMercury},  {kMercury, kNeptune}, {kMercury, kUranus},  {kMercury, kVenus},
    {kSaturn, kNeptune}, {kSaturn, kUranus},   {kSaturn, kVenus},    {kNeptune, kUranus},  {kNeptune, kVenus},
    {kVenus, kUranus},
}};

struct Horizontal {
    double altitude, azimuth;
};

// The sidereal time is passed in because it is the same for all planets at one moment. Parallax is
// applied first, as the hour angle must come from the shifted right ascension.
Horizontal PlanetInSky(PlanetFunction place, double jd0, double hoursUT, double siderealApparent, const PlaceNumbers& p)
{
    const double t1900 = (jd0 + hoursUT / 24.0 - 2415020.0) / 36525.0;
    const astro::PlanetResult r = place(t1900, jd0, nullptr);
    const astro::TopocentricPlace topo =
        astro::TopocentricRaDec(r.parallax, p.longitude, p.latitude, p.height, hoursUT, jd0, r.alpha, r.delta);
    const double gha = astro::GreenwichHourAngle(topo.alpha, siderealApparent);
    const astro::HorizontalPlace h =
        astro::EquatorialToHorizontal(p.latitude, p.longitude, p.temperature, p.pressure, topo.delta, gha);
    return {h.altitude, h.azimuth};
}

} // namespace

PairApproaches HourlyPairScan(const PairSampleGrid& grid, const PlaceNumbers& p)
{
    const auto& pairs = kPairs;
    std::array<double, kPlanetPairCount> smallest;
    std::array<double, kPlanetPairCount> when{};
    // Any start value above the limit of 3 works; a pair still at 99 had no approach.
    smallest.fill(99.0);

    const double difference = grid.difference;
    // The small term keeps a span computed as 365.9999999995 from being cut to 365.
    const int days = static_cast<int>(grid.end - grid.start + 1e-9);
    for (int i = 0; i < days; ++i) {
        const double day = grid.start + i;
        // Step 25 is the next day's step 1; the strict comparison below means an equal distance
        // doesn't replace the earlier moment.
        for (int n = 1; n <= 25; ++n) {
            const double sample = day + (difference + n) / 24.0;
            if (sample < grid.start || sample >= grid.end)
                continue;
            // Julian days change at noon, so midnight ends in .5: 2460000.75 gives 2460000.5 and 6
            // hours.
            const double jd0 = std::floor(sample - 0.5) + 0.5;
            const double hoursUT = (sample - jd0) * 24.0;
            const double sidereal = astro::SiderealTime(hoursUT, jd0).apparent;
            std::array<Horizontal, kScanPlanets.size()> sky{};
            for (std::size_t b = 0; b < kScanPlanets.size(); ++b)
                sky[b] = PlanetInSky(kScanPlanets[b], jd0, hoursUT, sidereal, p);
            for (std::size_t j = 0; j < pairs.size(); ++j) {
                const Horizontal& a = sky[static_cast<std::size_t>(pairs[j].first - 1)];
                const Horizontal& b = sky[static_cast<std::size_t>(pairs[j].second - 1)];
                const double d = PairDistance(a.altitude, a.azimuth, b.altitude, b.azimuth);
                if (d < 3.0 && d < smallest[j]) {
                    smallest[j] = d;
                    when[j] = sample;
                }
            }
        }
    }
    PairApproaches out{};
    for (std::size_t j = 0; j < pairs.size(); ++j)
        if (smallest[j] < 3.0)
            out[j] = {true, smallest[j], when[j]};
    return out;
}
