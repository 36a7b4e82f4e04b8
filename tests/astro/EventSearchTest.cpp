#include "astro/AngleFormat.h"
#include "astro/Calendar.h"
#include "astro/LunarEvents.h"
#include "astro/PlanetEvents.h"
#include "astro/Planets.h"
#include "astro/Seasons.h"
#include "astro/Sun.h"
#include "astro/TimeScales.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace astro;

namespace {
constexpr double kDayExact = 1e-9;
// The book's worked examples are quoted to 1e-5 day; the mean lunation here is the first
// edition's, which moves the Moon's instants by up to 1e-5 day from the second edition's.
constexpr double kBookDay = 1.5e-5;
constexpr double kBookFourDecimals = 5e-5;
} // namespace

TEST(EventSearch, WorkedExamplesOfTheBook)
{
    EXPECT_NEAR(MoonPhaseInstant(-283, NewMoon), 2443192.65118, kBookDay);    // 1977 February
    EXPECT_NEAR(MoonPhaseInstant(544, LastQuarter), 2467636.49186, kBookDay); // 2044 January
    EXPECT_NEAR(SeasonInstant(1962, JuneSolstice), 2437837.39245, kBookDay);  // 1962 June 21
    EXPECT_NEAR(PlanetEventInstant(1, 0, -20), 2449297.64493, kBookDay);      // Mercury, 1993 November
    EXPECT_NEAR(PlanetEventInstant(5, 1, 121), 2497437.90354, kBookDay);      // Saturn, 2125 August
    EXPECT_NEAR(PlanetEventInstant(2, 1, -4), 2449369.54655, kBookDay);       // Venus, 1994 January
    const ElongationResult west = ElongationInstant(1, WestElongation, -20);  // Mercury, 1993 November
    EXPECT_NEAR(west.instant, 2449314.13860, kBookDay);
    EXPECT_NEAR(west.elongation, 19.7506, kBookFourDecimals);

    struct EclipseCase {
        double k, instant, gamma, u;
    } const eclipses[] = {
        {-82, 2449129.09784, 1.1348, 0.0097},    // solar, 1993 May
        {118, 2455034.60876, 0.0695, -0.0157},   // solar, 2009 July
        {-328.5, 2441849.36867, 1.3249, 0.0197}, // lunar, 1973 June
        {-28.5, 2450708.28351, 0.3791, -0.0131}, // lunar, 1997 September
    };
    for (const auto& c : eclipses) {
        const EclipseElementsResult e = EclipseElements(c.k);
        EXPECT_NEAR(e.instant, c.instant, kBookDay) << c.k;
        EXPECT_NEAR(e.gamma, c.gamma, kBookFourDecimals) << c.k;
        EXPECT_NEAR(e.u, c.u, kBookFourDecimals) << c.k;
    }
    EXPECT_NEAR(NextSolarEclipse(2449100).magnitude, 0.740, 5e-4);
    EXPECT_NEAR(NextLunarEclipse(2441800).magnitude, 0.4625, kBookFourDecimals);
    EXPECT_NEAR(NextLunarEclipse(2450690).magnitude, 1.1868, kBookFourDecimals);
    EXPECT_EQ(NextLunarEclipse(2450690).type, EclipseTotal);
}

// Every eclipse of a decade, walked one after the other as the almanac walks a year: none
// passed over, none twice, each with its kind (dates and kinds of the published catalogues).
TEST(EventSearch, EclipseSequencesMissNoneAndClassifyEach)
{
    struct Case {
        int year, month, day, type;
    };
    const Case solar[] = {
        {2015, 3, 20, EclipseTotal},        {2015, 9, 13, EclipsePartial},  {2016, 3, 9, EclipseTotal},
        {2016, 9, 1, EclipseAnnular},       {2017, 2, 26, EclipseAnnular},  {2017, 8, 21, EclipseTotal},
        {2018, 2, 15, EclipsePartial},      {2018, 7, 13, EclipsePartial},  {2018, 8, 11, EclipsePartial},
        {2019, 1, 6, EclipsePartial},       {2019, 7, 2, EclipseTotal},     {2019, 12, 26, EclipseAnnular},
        {2020, 6, 21, EclipseAnnular},      {2020, 12, 14, EclipseTotal},   {2021, 6, 10, EclipseAnnular},
        {2021, 12, 4, EclipseTotal},        {2022, 4, 30, EclipsePartial},  {2022, 10, 25, EclipsePartial},
        {2023, 4, 20, EclipseAnnularTotal}, {2023, 10, 14, EclipseAnnular}, {2024, 4, 8, EclipseTotal},
        {2024, 10, 2, EclipseAnnular},
    };
    const Case lunar[] = {
        {2019, 1, 21, EclipseTotal},     {2019, 7, 16, EclipsePartial},  {2020, 1, 10, EclipsePenumbral},
        {2020, 6, 5, EclipsePenumbral},  {2020, 7, 5, EclipsePenumbral}, {2020, 11, 30, EclipsePenumbral},
        {2021, 5, 26, EclipseTotal},     {2021, 11, 19, EclipsePartial}, {2022, 5, 16, EclipseTotal},
        {2022, 11, 8, EclipseTotal},     {2023, 5, 5, EclipsePenumbral}, {2023, 10, 28, EclipsePartial},
        {2024, 3, 25, EclipsePenumbral}, {2024, 9, 18, EclipsePartial},
    };
    const auto walk = [](EclipseEvent (*next)(double), int firstYear, const auto& expected) {
        double t = YearStartJd(firstYear);
        for (const Case& c : expected) {
            const EclipseEvent e = next(t);
            const CalendarDate d = JdToCalendar(e.instant);
            EXPECT_EQ(d.year * 10000 + d.month * 100 + static_cast<int>(d.day), c.year * 10000 + c.month * 100 + c.day);
            EXPECT_EQ(e.type, c.type) << c.year << "-" << c.month << "-" << c.day;
            EXPECT_GT(e.instant, t);
            t = e.instant;
        }
    };
    walk(&NextSolarEclipse, 2015, solar);
    walk(&NextLunarEclipse, 2019, lunar);
}

TEST(EventSearch, EclipseSearchFindsOneInTheFirstDaysAfterItsStart)
{
    // The penumbral eclipse of 2020 January 10, searched from the turn of the year.
    const EclipseEvent lunar = NextLunarEclipse(YearStartJd(2020) + 1.0);
    EXPECT_EQ(JdToCalendar(lunar.instant).month, 1);
    EXPECT_EQ(static_cast<int>(JdToCalendar(lunar.instant).day), 10);
    EXPECT_EQ(lunar.type, EclipsePenumbral);
    // A search from just before an eclipse finds that one, from just after it the next.
    const EclipseEvent solar = NextSolarEclipse(2455034.60876 - 0.01);
    EXPECT_NEAR(solar.instant, 2455034.60876, kBookDay);
    EXPECT_GT(NextSolarEclipse(solar.instant).instant, solar.instant + 100);
}

TEST(EventSearch, NonCentralEclipsesTakeTheirKindFromTheShadowCone)
{
    struct Case {
        double from;
        int year, month, day, type;
    } const cases[] = {
        {YearStartJd(2014) + 100, 2014, 4, 29, EclipseNonCentralAnnular}, // u between 0 and 0.0047
        {YearStartJd(2043) + 90, 2043, 4, 9, EclipseNonCentralTotal},
        {YearStartJd(2043) + 200, 2043, 10, 3, EclipseNonCentralAnnular},
    };
    for (const auto& c : cases) {
        const EclipseEvent e = NextSolarEclipse(c.from);
        const CalendarDate d = JdToCalendar(e.instant);
        EXPECT_EQ(d.year * 10000 + d.month * 100 + static_cast<int>(d.day), c.year * 10000 + c.month * 100 + c.day);
        EXPECT_EQ(e.type, c.type) << c.year;
    }
}

// The oppositions of Uranus against the instants at which the planet theory puts it opposite
// the Sun in longitude: an independent check of the series, the 0.2153 cos f term included
// (leaving it out or giving it another argument moves these instants by up to 0.2 day, while
// the two methods agree within 0.03 day over 2000 to 2025). The largest difference is reported.
TEST(EventSearch, OppositionsOfUranusAgreeWithThePlanetTheory)
{
    const auto elongationFromOpposition = [](double jd) {
        const double jd0 = std::floor(jd - 0.5) + 0.5;
        const double t1900 = (jd - 2415020.0) / 36525.0;
        const double t2000 = (jd - 2451545.0) / 36525.0;
        const PlanetResult p = UranusPlace(t1900, jd0);
        const SunApparentResult s = SunApparent(t2000);
        const double eps = MeanObliquity2000(t2000);
        const auto longitude = [eps](double a, double d) {
            return ArcTan2Deg(CosDeg(a), SinDeg(a) * CosDeg(eps) + TanDeg(d) * SinDeg(eps));
        };
        return Norm180(longitude(p.alpha, p.delta) - longitude(s.alpha, s.delta) - 180.0);
    };
    constexpr int kUranus = 6;
    double largest = 0;
    const int first = PlanetEventCycle(2000, kUranus, 0);
    for (int k = first; k < first + 26; ++k) {
        const double jde = PlanetEventInstant(kUranus, 0, k);
        double a = jde - 2, b = jde + 2;
        ASSERT_LT(elongationFromOpposition(a) * elongationFromOpposition(b), 0);
        while (b - a > 1e-6) {
            const double m = (a + b) / 2;
            (elongationFromOpposition(a) * elongationFromOpposition(m) <= 0 ? b : a) = m;
        }
        largest = std::max(largest, std::fabs(jde - a));
    }
    RecordProperty("LargestDays", std::to_string(largest));
    EXPECT_LT(largest, 0.04);
}

TEST(EventSearch, PlanetEventSearchOfAYearPassesOverNothing)
{
    // The search steps on from the cycle before the year's estimate; the cycle before that
    // must end before the year begins, or its event would be left out.
    for (int year : {-2, 3, 1582, 2000, 2024, 2999}) {
        for (int planet = kFirstEventPlanet; planet <= kLastEventPlanet; ++planet) {
            for (int event : {0, 1}) {
                const int k = PlanetEventCycle(year, planet, event) - 2;
                EXPECT_LT(PlanetEventInstant(planet, event, k), YearStartJd(year) + 1)
                    << year << " planet " << planet << " event " << event;
                if (planet <= 2 && event == 0) {
                    EXPECT_LT(ElongationInstant(planet, WestElongation, k).instant, YearStartJd(year) + 1);
                    EXPECT_LT(ElongationInstant(planet, EastElongation, k).instant, YearStartJd(year) + 1);
                }
            }
        }
    }
}

TEST(Calendar, YearStartsInBothCalendarsAndBeforeTheCommonEra)
{
    struct Case {
        int year;
        double jd;
    } const cases[] = {
        {2000, 2451543.5}, {1583, 2299237.5}, {1582, 2298882.5}, {1, 1721422.5},
        {0, 1721056.5},    {-2, 1720326.5},   {-3, 1719961.5},   {2999, 2816421.5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(YearStartJd(c.year), c.jd, kDayExact) << c.year;
    // Whatever the year, January 1 of it at 0h is one day after its start.
    for (int year : {-100, -2, 0, 1, 1582, 1583, 1900, 2000, 2024})
        EXPECT_NEAR(JulianDay0(1, 1, year > 0 ? year : 1 - year, year <= 0), YearStartJd(year) + 1, kDayExact) << year;
}

TEST(Calendar, JulianDayToDate)
{
    struct Case {
        double jd;
        int year, month;
        double day;
    } const cases[] = {
        {2436116.31, 1957, 10, 4.81},                                                            // the book's examples
        {1842713.0, 333, 1, 27.5},    {1507900.13, -584, 5, 28.63}, {2299160.5, 1582, 10, 15.0}, // first Gregorian day
        {2299159.5, 1582, 10, 4.0},                                                              // last Julian day
        {1720326.5, -3, 12, 31.0},
    };
    for (const auto& c : cases) {
        const CalendarDate d = JdToCalendar(c.jd);
        EXPECT_EQ(d.year, c.year) << c.jd;
        EXPECT_EQ(d.month, c.month) << c.jd;
        EXPECT_NEAR(d.day, c.day, 1e-6) << c.jd;
    }
}

TEST(Calendar, EasterOnlyInTheGregorianCalendar)
{
    struct Case {
        int year, month, day;
    } const cases[] = {
        {1583, 4, 10}, {1818, 3, 22}, {1954, 4, 18}, {1991, 3, 31}, {1992, 4, 19},
        {1993, 4, 11}, {2000, 4, 23}, {2026, 4, 5},  {2038, 4, 25}, {2285, 3, 22},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EasterSunday(c.year), (CivilDate{c.year, c.month, c.day})) << c.year;
    EXPECT_FALSE(EasterSunday(1582));
    EXPECT_FALSE(EasterSunday(-2));
}
