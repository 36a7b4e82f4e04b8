#include "astro/RiseSet.h"
#include "astro/AngleFormat.h"
#include "astro/Sun.h"
#include "astro/TimeScales.h"

#include <gtest/gtest.h>

using namespace astro;

namespace {

constexpr double kHalf5 = 0.5e-5;

struct SunDays {
    std::array<double, 3> alpha{}, delta{};
    double jd0 = 0;
};

// The Sun at 0h dynamical time of the day before, the day and the day after.
SunDays SunAround(int day, int month, int year, double deltaT)
{
    SunDays s;
    const JulianDay2000 jd = JulianDayT2000(day, month, year, false, deltaT / 3600);
    s.jd0 = jd.jd0;
    for (int i = 0; i < 3; ++i) {
        const SunApparentResult r = SunApparent(jd.t2000 + (i - 1) / 36525.0);
        s.alpha[static_cast<std::size_t>(i)] = r.alpha;
        s.delta[static_cast<std::size_t>(i)] = r.delta;
    }
    return s;
}

} // namespace

TEST(RiseSet, SunAndTwilightsAtHelsinkiOnTheEquinox)
{
    const double deltaT = 63.9, diff = -2, lon = -24.95, lat = 60 + 10.0 / 60;
    const SunDays sun = SunAround(21, 3, 2000, deltaT);
    struct Case {
        double h0, m1, m0, m2;
        const char *rise, *set;
    } const cases[] = {
        {kH0Sun, 0.17937, 0.43563, 0.69288, " 6 h 18 m", "18 h 38 m"},
        {kH0CivilTwilight, 0.15036, -1, 0.72203, " 5 h 37 m", "19 h 20 m"},
        {kH0NauticalTwilight, 0.11538, -1, 0.75725, " 4 h 46 m", "20 h 10 m"},
        {kH0AstronomicalTwilight, 0.07716, -1, 0.79589, " 3 h 51 m", "21 h 06 m"},
    };
    double largest = 0;
    for (const auto& c : cases) {
        const RiseTransitSetResult r = RiseTransitSet(sun.alpha, sun.delta, c.h0, deltaT, lon, lat, sun.jd0, diff);
        ASSERT_TRUE(r.hasEvents()) << c.h0;
        EXPECT_NEAR(r.m1, c.m1, kHalf5) << c.h0;
        EXPECT_NEAR(r.m2, c.m2, kHalf5) << c.h0;
        largest = std::max({largest, std::abs(r.m1 - c.m1), std::abs(r.m2 - c.m2)});
        if (c.m0 >= 0) {
            EXPECT_NEAR(r.m0, c.m0, kHalf5);
            EXPECT_EQ(FormatLocalHm(24 * r.m0, diff), "12 h 27 m");
        }
        EXPECT_EQ(FormatLocalHm(24 * r.m1, diff), c.rise) << c.h0;
        EXPECT_EQ(FormatLocalHm(24 * r.m2, diff), c.set) << c.h0;
    }
    std::cout << "largest day-fraction error: " << largest << "\n";
}

TEST(RiseSet, MidnightSunPolarNightAndWhiteNights)
{
    const double deltaT = 63.9;
    struct Case {
        int day, month;
        double lat, h0;
        const char* text; // empty: the event happens
    } const cases[] = {
        {21, 6, 70, kH0Sun, kAlwaysUp},
        {21, 12, 70, kH0Sun, kNeverRises},
        {21, 6, 60, kH0Sun, ""},
        {21, 6, 60, kH0CivilTwilight, ""},
        {21, 6, 60, kH0NauticalTwilight, kAlwaysUp},
        {21, 6, 60, kH0AstronomicalTwilight, kAlwaysUp},
        // At the poles the quotient is huge rather than a division by zero.
        {21, 6, 90, kH0Sun, kAlwaysUp},
        {21, 12, 90, kH0Sun, kNeverRises},
    };
    for (const auto& c : cases) {
        const SunDays sun = SunAround(c.day, c.month, 2000, deltaT);
        const RiseTransitSetResult r = RiseTransitSet(sun.alpha, sun.delta, c.h0, deltaT, -25, c.lat, sun.jd0, -2);
        EXPECT_EQ(r.text, c.text) << c.day << "." << c.month << " " << c.lat << " " << c.h0;
        if (!r.hasEvents()) {
            EXPECT_EQ(r.m1, 0.0);
        }
        EXPECT_GE(r.m0, 0.0);
        EXPECT_LE(r.m0, 1.0);
    }
}

TEST(RiseSet, RightAscensionThroughZeroDoesNotJump)
{
    // A star-like body crossing 0h of right ascension: the same result as one just beside it.
    const std::array<double, 3> across = {358.0, 359.0, 1.0 - 0.0};
    const std::array<double, 3> shifted = {-2.0, -1.0, 1.0};
    const std::array<double, 3> delta = {10, 10, 10};
    const RiseTransitSetResult a = RiseTransitSet(across, delta, kH0StarOrPlanet, 64, -25, 60, 2451544.5, -2);
    const RiseTransitSetResult b = RiseTransitSet(shifted, delta, kH0StarOrPlanet, 64, -25, 60, 2451544.5, -2);
    EXPECT_NEAR(a.m0, b.m0, 1e-12);
    EXPECT_NEAR(a.m1, b.m1, 1e-12);
    EXPECT_NEAR(a.m2, b.m2, 1e-12);
}

TEST(RiseSet, AnEarlyLocalRisingKeepsTheLocalDay)
{
    // A Moon-like body (13 degrees a day) transiting about 01:30 UT at longitude 0 rises
    // shortly after local midnight (diff -2), which is before 0h UT: the rising that is
    // refined must be the previous UT day's (n = m1 - 1), the one of the local date.
    const double jd0 = 2451544.5, lat = 55, dec = -25, diff = -2;
    const double theta0 = Norm360Signed(15 * SiderealTime(0, jd0).apparent);
    const double alpha = Norm360(theta0 + 1.5 * 15.04);
    const std::array<double, 3> alphas = {alpha - 13, alpha, alpha + 13};
    const std::array<double, 3> deltas = {dec, dec, dec};
    const RiseTransitSetResult r = RiseTransitSet(alphas, deltas, kH0StarOrPlanet, 0, 0, lat, jd0, diff);
    ASSERT_TRUE(r.hasEvents());
    EXPECT_LT(LocalClockHour(24 * r.m1, diff), 2) << FormatLocalHm(24 * r.m1, diff);

    const auto altitudeAt = [&](double n) {
        const double H = theta0 + 360.985647 * n - (alpha + 13 * n);
        return ArcSinDeg(SinDeg(lat) * SinDeg(dec) + CosDeg(lat) * CosDeg(dec) * CosDeg(H));
    };
    constexpr double kRefinedAltitude = 0.01;
    EXPECT_NEAR(altitudeAt(r.m1 - 1), kH0StarOrPlanet, kRefinedAltitude);
    EXPECT_GT(std::abs(altitudeAt(r.m1) - kH0StarOrPlanet), 1.0);
}
