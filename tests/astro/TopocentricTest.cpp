#include "astro/Topocentric.h"
#include "astro/AngleFormat.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace astro;

namespace {
constexpr double kHalf2 = 0.5e-2;
constexpr double kHalf3 = 0.5e-3;
constexpr double kExact = 1e-12;
} // namespace

TEST(Topocentric, Refraction)
{
    EXPECT_NEAR(Refraction(10, 1010, 0), 28.98, kHalf2);
    EXPECT_NEAR(Refraction(10, 1010, 90), -0.002, kHalf3);
    // Denser air bends more.
    EXPECT_GT(Refraction(-20, 1030, 0), Refraction(10, 1010, 0));
    // The two divisions by zero give no refraction instead of a failure.
    EXPECT_EQ(Refraction(10, 1010, -5.11), 0.0);
    EXPECT_EQ(Refraction(-273, 1010, 10), 0.0);
}

TEST(Topocentric, HorizonAndSextant)
{
    EXPECT_EQ(HorizonDip(0), 0.0);
    EXPECT_NEAR(HorizonDip(10), 5.556, kHalf3);
    EXPECT_EQ(HorizonDip(-20), 0.0);
    const SextantCorrectionsResult standard = SextantCorrections(10, 10, 1010);
    EXPECT_EQ(standard.refractionFactor, 1.0);
    EXPECT_NEAR(standard.dip, -5.556 / 60, kHalf3 / 60);
    EXPECT_NEAR(SextantCorrections(0, 20, 1000).refractionFactor, 0.28 * 1000 / 293, kExact);
    EXPECT_NEAR(RefractionApparent(0, 1), 0.0167 / TanDeg(7.31 / 4.4), kExact);
    EXPECT_EQ(RefractionApparent(-4.4, 1), 0.0);
}

TEST(Topocentric, ParallaxFromAU)
{
    EXPECT_NEAR(ParallaxFromAU(1) * 3600, 8.794, 1e-9);
    EXPECT_NEAR(ParallaxFromAU(0.5) * 3600, 17.588, 1e-6);
}

TEST(Topocentric, AltitudeAndAzimuthAroundTheSky)
{
    struct Case {
        double lat, dec, gha;
        double altitude, azimuth;
    } const cases[] = {
        {60, 0, 0, 30, 180},  // on the meridian, south
        {60, 90, 123, 60, 0}, // the pole star stands north at the latitude's height
        {0, 0, 90, 0, 270},   // on the equator, 6 h west: setting due west
        {0, 0, 270, 0, 90},   // 6 h east: rising due east
    };
    for (const auto& c : cases) {
        const HorizontalPlace h = EquatorialToHorizontal(c.lat, 0, 10, 1010, c.dec, c.gha);
        EXPECT_NEAR(h.altitude, c.altitude, 1e-6) << c.lat << " " << c.dec << " " << c.gha;
        EXPECT_NEAR(Norm360(h.azimuth + 1e-9), c.azimuth, 1e-6) << c.lat << " " << c.dec << " " << c.gha;
    }
    // At a pole the usual quotient divides by zero; the hour angle still gives a direction.
    const HorizontalPlace pole = EquatorialToHorizontal(90, 0, 10, 1010, 45, 30);
    EXPECT_NEAR(pole.altitude, 45, 1e-9);
    EXPECT_TRUE(std::isfinite(pole.azimuth));
    EXPECT_GE(pole.azimuth, 0.0);
    EXPECT_LT(pole.azimuth, 360.0);
    // West longitude is positive: the local hour angle is GHA - longitude, in one turn.
    EXPECT_NEAR(EquatorialToHorizontal(60, 30, 10, 1010, 0, 10).localHourAngle, 340, 1e-9);
    EXPECT_NEAR(EquatorialToHorizontal(60, -30, 10, 1010, 0, 10).localHourAngle, 40, 1e-9);
}

TEST(Topocentric, ObserverTermsAndMoonParallax)
{
    // The book's Palomar example: 33 21' 22'' N, 1706 m: 0.546861, 0.836339.
    const ObserverTermsResult o = ObserverTerms(33.356111, 1706);
    EXPECT_NEAR(o.rhoSinPhi, 0.546861, 0.5e-6);
    EXPECT_NEAR(o.rhoCosPhi, 0.836339, 0.5e-6);

    // Parallax pulls the Moon's right ascension below 0 degrees into the last hour.
    double shift = 0;
    for (double hours = 0; hours < 24; hours += 0.5) {
        const TopocentricPlace p = TopocentricRaDec(0.95, 0, 60, 0, hours, 2451544.5, 0.2, 0);
        EXPECT_GE(p.alpha, 0.0);
        EXPECT_LT(p.alpha, 360.0);
        shift = std::min(shift, Norm180(p.alpha - 0.2));
    }
    EXPECT_LT(shift, -0.4); // at some hour the place moved below 0: reported near 359.7
    // A star (no parallax) keeps its place.
    const TopocentricPlace star = TopocentricRaDec(0, 10, 60, 100, 5, 2451544.5, 123.4, 45.6);
    EXPECT_NEAR(star.alpha, 123.4, 1e-9);
    EXPECT_NEAR(star.delta, 45.6, 1e-9);
}
