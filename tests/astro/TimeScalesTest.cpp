#include "astro/TimeScales.h"
#include "astro/AngleFormat.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace astro;

namespace {
constexpr double kDayExact = 1e-9;
constexpr double kTenthSecond = 0.05; // Delta T values are quoted to 0.1 s
constexpr double kSiderealHours = 5e-7;
} // namespace

TEST(TimeScales, JulianDayAroundTheCalendarReformAndBeforeTheCommonEra)
{
    struct Case {
        int day, month, year;
        bool bce;
        double jd0;
    } const cases[] = {
        {1, 1, 2000, false, 2451544.5},  {15, 10, 1582, false, 2299160.5},
        {3, 10, 1582, false, 2299158.5}, // last Julian date
        {4, 10, 1582, false, 2299149.5}, // still counted Gregorian by the test
        {1, 1, 1, false, 1721423.5},     {1, 1, 1, true, 1721057.5},
        {1, 1, 2, true, 1720692.5},      {1, 1, 4713, true, -0.5},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(JulianDayT2000(c.day, c.month, c.year, c.bce, 0).jd0, c.jd0, kDayExact)
            << c.day << "." << c.month << "." << c.year << (c.bce ? " BCE" : "");
    }
}

TEST(TimeScales, CenturiesOfBothEpochs)
{
    const JulianDay1900 j = JulianDayT1900(1, 1, 2000, false, 12);
    EXPECT_DOUBLE_EQ(j.jd0, 2451544.5);
    EXPECT_DOUBLE_EQ(j.t1900, 1.0);
    EXPECT_DOUBLE_EQ(j.t2000At0h, -0.5 / 36525);
    EXPECT_DOUBLE_EQ(JulianDayT2000(1, 1, 2000, false, 12).t2000, 0.0);
}

TEST(TimeScales, DeltaTOverTheCenturies)
{
    struct Case {
        double year, seconds;
    } const cases[] = {
        {1620, 124.0}, {1900, -2.7},      {1990, 56.9},  {2000, 63.9},    {2026, 82.1},
        {2200, 203.9}, {2200.001, 441.8}, {948, 1830.6}, {947.9, 1830.4},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DeltaT((c.year - 2000) / 100), c.seconds, kTenthSecond) << c.year;
    EXPECT_EQ(DeltaTRecent(2013, 1), 0.0);
    EXPECT_EQ(DeltaTRecent(2004, 7), 64.65);
    EXPECT_EQ(DeltaTRecent(2004, 6), 64.57);
    EXPECT_EQ(DeltaTRecent(2012, 12), 68.0);
}

TEST(TimeScales, SiderealTimeAtJ2000Midnight)
{
    const SiderealTimes st = SiderealTime(0, 2451544.5);
    EXPECT_NEAR(st.mean, 6.664520, kSiderealHours);
    EXPECT_EQ(FormatHms(st.mean), "6 h 39 m 52 s");
    // Nutation shifts the apparent time by at most about a second.
    EXPECT_NEAR(st.apparent, st.mean, 1.5 / 3600);
    EXPECT_NE(st.apparent, st.mean);
    EXPECT_NEAR(SiderealTimeNut(0, 2451544.5).mean, st.mean, 0.0);
}

TEST(TimeScales, GreenwichHourAngleStaysInOneTurn)
{
    EXPECT_NEAR(GreenwichHourAngle(30, 3), 15, 1e-12);
    EXPECT_NEAR(GreenwichHourAngle(30, 1), 345, 1e-12); // an hour east of the meridian
    // 0.5 h sidereal time and 23 h 20 m right ascension: 1 h 10 m west.
    EXPECT_NEAR(GreenwichHourAngle(350, 0.5), 17.5, 1e-9);
}

TEST(TimeScales, NutationLinesGoIntoTheReport)
{
    BodyReport report;
    const NutationLowResult n = NutationLow(-0.127296372348, &report); // 1987 April 10
    // The book's low-precision example gives about -3.788'' and +9.443''.
    EXPECT_NEAR(n.deltaPsi, -3.788, 0.5);
    EXPECT_NEAR(n.deltaEpsilon, 9.443, 0.5);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report.labels()[0], "Longitudinutaatio:");
    EXPECT_EQ(report.values()[0], FixedText(n.deltaPsi, 4) + "''");
    EXPECT_EQ(report.labels()[1], "Obliq.nutaatio:");
}

TEST(TimeScales, StarApparentPlaceKeepsTheRightAscensionInOneTurn)
{
    const EquatorialPlace p = StarApparentPlace(23.0, 10.0, 0, 0, 0.26);
    EXPECT_GT(p.alpha, 340.0);
    EXPECT_LT(p.alpha, 350.0);

    // Theta Persei, the book's example for 2028 November 13.19: 41.5599646, 49.3520685 with the
    // full nutation series; the short series here stays within a few seconds of arc.
    BodyReport report;
    const double t = (2462088.69 - 2451545.0) / 36525;
    const EquatorialPlace q =
        StarApparentPlace(2 + 44.0 / 60 + 11.986 / 3600, 49 + 13.0 / 60 + 42.48 / 3600, 0.03425, -0.0895, t, &report);
    constexpr double kFewArcSeconds = 5.0 / 3600;
    EXPECT_NEAR(q.alpha, 41.5599646, kFewArcSeconds);
    EXPECT_NEAR(q.delta, 49.3520685, kFewArcSeconds);
    ASSERT_GE(report.size(), 13u);
    EXPECT_EQ(report.labels()[0], "Keskirektaskensio:");
    EXPECT_EQ(report.labels()[2], "Longitudinutaatio:");
    EXPECT_EQ(report.labels()[4], "Auringon tosi longitudi:");
    EXPECT_EQ(report.labels()[report.size() - 3], "Näennäisrektaskensio:");
    EXPECT_EQ(report.labels()[report.size() - 2], "");
    EXPECT_EQ(report.values()[report.size() - 1], FormatDms(q.delta));
}

TEST(TimeScales, StarAtThePoleGetsNoRightAscensionCorrection)
{
    const EquatorialPlace p = StarApparentPlace(6.0, 90.0, 0, 0, 0.0);
    EXPECT_TRUE(std::isfinite(p.alpha));
    EXPECT_NEAR(p.delta, 90.0, 0.01);
}
