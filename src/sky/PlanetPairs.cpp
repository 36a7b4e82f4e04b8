#include "sky/PlanetPairs.h"

#include "astro/AngleFormat.h"
#include "astro/Planets.h"
#include "astro/TimeScales.h"
#include "astro/Topocentric.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kPlanets = 7;
constexpr int kHours = 25;

using PlanetFunction = astro::PlanetResult (*)(double, double, astro::BodyReport*);
constexpr std::array<PlanetFunction, kPlanets> kScanPlanets = {
    &astro::MercuryPlace, &astro::VenusPlace,  &astro::MarsPlace,   &astro::JupiterPlace,
    &astro::SaturnPlace,  &astro::UranusPlace, &astro::NeptunePlace};
constexpr int kMercury = 1, kVenus = 2, kMars = 3, kJupiter = 4, kSaturn = 5, kUranus = 6, kNeptune = 7;

// How fast each planet's apparent place can move on the sphere, in degrees a day, how fast
// that motion can change, in degrees a day a day (the turn of a great circle included), and
// how far the place jumps when the date changes at 0h UT (the theory takes some terms at 0h
// of the date). The theory never comes near them over years -3000 .. 3000: about 2.2, 1.3,
// 0.8, 0.24, 0.13, 0.06 and 0.04 a day, at most 0.2 a day a day for Mercury, jumps of
// 0.014 for Uranus and 0.006 for Neptune. A bound that held too little would lose a pair.
struct MotionBounds {
    double speed, acceleration, jump;
};
constexpr std::array<MotionBounds, kPlanets> kMotion = {{
    {3.0, 0.8, 1e-6},   // Mercury
    {1.8, 0.3, 1e-6},   // Venus
    {1.2, 0.1, 1e-6},   // Mars
    {0.4, 0.03, 3e-4},  // Jupiter
    {0.25, 0.03, 2e-3}, // Saturn
    {0.15, 0.02, 0.03}, // Uranus
    {0.1, 0.02, 0.015}, // Neptune
}};

// Nodes of the lower bounds are this many days apart before they are halved where needed.
constexpr int kFirstSpan = 16;

struct Geo {
    double alpha, delta, parallax; // apparent, degrees
    std::array<double, 3> unit;    // direction on the celestial sphere
};

struct Sky {
    double altitude, azimuth;
};

// A sample as the sky computations take it: 0h UT of its date and the hours since.
struct SampleTime {
    double jd0, hoursUT;
};
SampleTime TimeOf(double sample)
{
    const double jd0 = std::floor(sample - 0.5) + 0.5;
    return {jd0, (sample - jd0) * 24.0};
}

Geo PlanetGeo(int planet, const SampleTime& s)
{
    const double t1900 = (s.jd0 + s.hoursUT / 24.0 - 2415020.0) / 36525.0;
    const astro::PlanetResult r = kScanPlanets[static_cast<std::size_t>(planet - 1)](t1900, s.jd0, nullptr);
    const double a = r.alpha * astro::kDegToRad, d = r.delta * astro::kDegToRad;
    return {r.alpha, r.delta, r.parallax, {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)}};
}

Sky ToSky(const Geo& g, const SampleTime& s, double siderealApparent, const PlaceNumbers& p)
{
    const astro::TopocentricPlace topo =
        astro::TopocentricRaDec(g.parallax, p.longitude, p.latitude, p.height, s.hoursUT, s.jd0, g.alpha, g.delta);
    const double gha = astro::GreenwichHourAngle(topo.alpha, siderealApparent);
    const astro::HorizontalPlace h =
        astro::EquatorialToHorizontal(p.latitude, p.longitude, p.temperature, p.pressure, topo.delta, gha);
    return {h.altitude, h.azimuth};
}

double Chord(const std::array<double, 3>& u, const std::array<double, 3>& v)
{
    return std::sqrt((u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]) + (u[2] - v[2]) * (u[2] - v[2]));
}

// The smallest sky distance found so far and its sample; ties go to the earlier sample, as
// they did in the hour-by-hour scan.
struct Best {
    double distance = kPairLimit;
    int day = -1, hour = 0;
    bool found() const { return day >= 0; }
    void offer(double d, int dayIndex, int hourIndex)
    {
        if (!(d < kPairLimit))
            return;
        if (!found() || d < distance || (d == distance && std::pair(dayIndex, hourIndex) < std::pair(day, hour))) {
            distance = d;
            day = dayIndex;
            hour = hourIndex;
        }
    }
};

class PairSearch {
public:
    PairSearch(const PairSampleGrid& grid, const PlaceNumbers& place)
        : m_grid(grid), m_place(place), m_days(grid.days()), m_nodes(static_cast<std::size_t>(kPlanets)),
          m_sky(static_cast<std::size_t>(std::max(m_days, 0) * kPlanets)),
          m_sidereal(static_cast<std::size_t>(std::max(m_days, 0)))
    {
        for (auto& nodes : m_nodes)
            nodes.resize(static_cast<std::size_t>(m_days + 1));
        // The observer stands at most this far from the Earth's centre, in Earth radii; a
        // body's place seen from there moves by at most this times its parallax.
        m_observerRadius = 1.0 + std::fabs(place.height) / 6378140.0;
    }

    PairApproach closest(const PlanetPair& pair, const std::optional<std::pair<double, double>>& span)
    {
        m_a = pair.first;
        m_b = pair.second;
        m_best = {};
        m_spanFrom = m_spanTo = -1;
        m_stop = false;
        if (m_days <= 0)
            return {};
        if (span) {
            // The listed days first: without an approach there, the pair is not listed.
            for (int day = 0; day < m_days; ++day)
                if (dayTouches(day, *span)) {
                    if (m_spanFrom < 0)
                        m_spanFrom = day;
                    m_spanTo = day;
                }
            if (m_spanFrom < 0)
                return {};
            for (int day = m_spanFrom; day <= m_spanTo; ++day)
                evaluateDay(day);
            if (!m_best.found())
                return {};
        }

        std::vector<std::pair<double, std::pair<int, int>>> spans;
        for (int k = 0; k < m_days; k += kFirstSpan) {
            const int to = std::min(k + kFirstSpan, m_days);
            spans.push_back({lowerBound(k, to), {k, to}});
        }
        std::sort(spans.begin(), spans.end());
        for (const auto& [bound, range] : spans)
            refine(range.first, range.second, bound);
        if (!m_best.found() || m_stop)
            return {};
        return {true, m_best.distance, m_grid.sample(m_best.day, m_best.hour)};
    }

private:
    bool dayTouches(int day, const std::pair<double, double>& span) const
    {
        return m_grid.sample(day, 1) <= span.second && m_grid.sample(day, kHours) >= span.first;
    }

    bool worthLooking(double bound) const
    {
        return bound < kPairLimit && (!m_best.found() || bound <= m_best.distance);
    }

    // Days from..to - 1; bound is a lower bound of every sky distance in them.
    void refine(int from, int to, double bound)
    {
        if (m_stop || !worthLooking(bound))
            return;
        if (to - from == 1) {
            evaluateDay(from);
            return;
        }
        const int mid = (from + to) / 2;
        const double left = lowerBound(from, mid);
        const double right = lowerBound(mid, to);
        if (left <= right) {
            refine(from, mid, left);
            refine(mid, to, right);
        } else {
            refine(mid, to, right);
            refine(from, mid, left);
        }
    }

    void evaluateDay(int day)
    {
        const std::array<Sky, kHours>& a = skyOf(day, m_a);
        const std::array<Sky, kHours>& b = skyOf(day, m_b);
        for (int hour = 1; hour <= kHours; ++hour) {
            if (!m_grid.inYear(m_grid.sample(day, hour)))
                continue;
            const Sky& x = a[static_cast<std::size_t>(hour - 1)];
            const Sky& y = b[static_cast<std::size_t>(hour - 1)];
            m_best.offer(PairDistance(x.altitude, x.azimuth, y.altitude, y.azimuth), day, hour);
        }
        // An approach outside the listed days beats the listed ones: the pair is not listed.
        if (m_spanFrom >= 0 && m_best.found() && (m_best.day < m_spanFrom || m_best.day > m_spanTo))
            m_stop = true;
    }

    const std::array<Sky, kHours>& skyOf(int day, int planet)
    {
        std::unique_ptr<std::array<Sky, kHours>>& slot = m_sky[static_cast<std::size_t>(day * kPlanets + planet - 1)];
        if (slot)
            return *slot;
        slot = std::make_unique<std::array<Sky, kHours>>();
        std::unique_ptr<std::array<double, kHours>>& sidereal = m_sidereal[static_cast<std::size_t>(day)];
        if (!sidereal) {
            sidereal = std::make_unique<std::array<double, kHours>>();
            for (int hour = 1; hour <= kHours; ++hour) {
                const double sample = m_grid.sample(day, hour);
                if (!m_grid.inYear(sample))
                    continue;
                const SampleTime s = TimeOf(sample);
                (*sidereal)[static_cast<std::size_t>(hour - 1)] = astro::SiderealTime(s.hoursUT, s.jd0).apparent;
            }
        }
        for (int hour = 1; hour <= kHours; ++hour) {
            const double sample = m_grid.sample(day, hour);
            if (!m_grid.inYear(sample))
                continue;
            const SampleTime s = TimeOf(sample);
            // The first hour of a day is the node of that day: the same instant, computed once.
            const Geo g = hour == 1 ? node(day, planet) : PlanetGeo(planet, s);
            (*slot)[static_cast<std::size_t>(hour - 1)] =
                ToSky(g, s, (*sidereal)[static_cast<std::size_t>(hour - 1)], m_place);
        }
        return *slot;
    }

    // The planet's place at the first sample of day k; day m_days is the last day's end.
    const Geo& node(int k, int planet)
    {
        std::optional<Geo>& slot = m_nodes[static_cast<std::size_t>(planet - 1)][static_cast<std::size_t>(k)];
        if (!slot)
            slot = PlanetGeo(planet, TimeOf(m_grid.sample(k, 1)));
        return *slot;
    }

    // A lower bound of the pair's sky distance at every sample of days from..to - 1.
    double lowerBound(int from, int to)
    {
        const double t0 = m_grid.sample(from, 1);
        const double t1 = m_grid.sample(to, 1);
        const double length = t1 - t0;
        const Geo& a0 = node(from, m_a);
        const Geo& a1 = node(to, m_a);
        const Geo& b0 = node(from, m_b);
        const Geo& b1 = node(to, m_b);
        const MotionBounds& ma = kMotion[static_cast<std::size_t>(m_a - 1)];
        const MotionBounds& mb = kMotion[static_cast<std::size_t>(m_b - 1)];
        // Dates that begin inside, one more for the samples' rounding; in radians from here.
        const double dates = std::floor(t1 - 0.5) - std::floor(t0 - 0.5) + 1.0;
        const double jumps = (ma.jump + mb.jump) * dates * astro::kDegToRad;

        // The separation as the chord between the two directions: w = b - a.
        std::array<double, 3> w0{}, w1{};
        for (std::size_t i = 0; i < 3; ++i) {
            w0[i] = b0.unit[i] - a0.unit[i];
            w1[i] = b1.unit[i] - a1.unit[i];
        }
        const double c0 = Chord(w0, {0, 0, 0});
        const double c1 = Chord(w1, {0, 0, 0});
        // How fast w can change: the two planets' speeds together, or, tighter over a short
        // time, its mean change plus what the motions can turn in that time.
        const double together = (ma.speed + mb.speed) * astro::kDegToRad;
        const double turning = (ma.acceleration + mb.acceleration) * astro::kDegToRad * length;
        const double rate = std::min(together, (Chord(w1, w0) + jumps) / length + turning);
        const double chord = std::min({(c0 + c1 - rate * length) / 2.0, c0, c1}) - jumps;
        const double separation = chord <= 0.0 ? 0.0 : 2.0 * std::asin(std::min(1.0, chord / 2.0)) / astro::kDegToRad;

        // Seen from the place rather than the Earth's centre, each body moves by its parallax
        // at most; the sky distance is at least the separation seen there.
        const double parallax = std::max({a0.parallax, a1.parallax}) + std::max({b0.parallax, b1.parallax});
        const double shift = m_observerRadius * std::sin(parallax * astro::kDegToRad);
        if (shift >= 1.0)
            return 0.0;
        return separation - 1.01 * std::asin(shift) / astro::kDegToRad - 1e-7;
    }

    const PairSampleGrid& m_grid;
    const PlaceNumbers& m_place;
    int m_days = 0;
    double m_observerRadius = 1.0;
    std::vector<std::vector<std::optional<Geo>>> m_nodes;
    std::vector<std::unique_ptr<std::array<Sky, kHours>>> m_sky;
    std::vector<std::unique_ptr<std::array<double, kHours>>> m_sidereal;
    int m_a = 0, m_b = 0;
    Best m_best;
    int m_spanFrom = -1, m_spanTo = -1;
    bool m_stop = false;
};

} // namespace

const std::array<PlanetPair, kPlanetPairCount>& PlanetPairs()
{
    static const std::array<PlanetPair, kPlanetPairCount> kPairs = {{
        {kJupiter, kMars},   {kJupiter, kMercury}, {kJupiter, kSaturn},  {kJupiter, kNeptune}, {kJupiter, kUranus},
        {kJupiter, kVenus},  {kMars, kMercury},    {kMars, kSaturn},     {kMars, kNeptune},    {kMars, kUranus},
        {kMars, kVenus},     {kSaturn, kMercury},  {kMercury, kNeptune}, {kMercury, kUranus},  {kMercury, kVenus},
        {kSaturn, kNeptune}, {kSaturn, kUranus},   {kSaturn, kVenus},    {kNeptune, kUranus},  {kNeptune, kVenus},
        {kVenus, kUranus},
    }};
    return kPairs;
}

PairApproaches FindClosestApproaches(const PairSampleGrid& grid, const PlaceNumbers& place,
                                     const PairSearchOptions& options, bool* cancelled)
{
    PairApproaches out{};
    if (cancelled)
        *cancelled = false;
    PairSearch search(grid, place);
    const int days = std::max(grid.days(), 0);
    int reported = 0;
    const auto& pairs = PlanetPairs();
    for (std::size_t j = 0; j < pairs.size(); ++j) {
        if (options.cancel && options.cancel()) {
            if (cancelled)
                *cancelled = true;
            return {};
        }
        out[j] = search.closest(pairs[j], options.span);
        // The year's days as a measure of the work: each pair is a share of it.
        const int done = static_cast<int>(static_cast<long long>(days) * static_cast<long long>(j + 1) /
                                          static_cast<long long>(pairs.size()));
        for (; reported < done; ++reported) {
            if (options.cancel && options.cancel()) {
                if (cancelled)
                    *cancelled = true;
                return {};
            }
            if (options.progress)
                options.progress(reported + 1, days);
        }
    }
    return out;
}
