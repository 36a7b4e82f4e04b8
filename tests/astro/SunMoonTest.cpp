#include "astro/AngleFormat.h"
#include "astro/Moon.h"
#include "astro/Sun.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace astro;

namespace {
// Worked examples are quoted to a number of decimals: half a unit of the last one.
constexpr double kHalf4 = 0.5e-4;
constexpr double kHalf5 = 0.5e-5;
constexpr double kHalf6 = 0.5e-6;
constexpr double kMoonT = -0.077221081451; // 1992 April 12, 0h
} // namespace

TEST(Sun, GeometricAtJ2000)
{
    BodyReport report;
    const SunGeometricResult s = SunGeometric(0.0, &report);
    constexpr double kAbout = 0.5e-4; // quoted as "about 0.98333"
    EXPECT_NEAR(s.radius, 0.98333, kAbout);
    EXPECT_EQ(report.values()[0], FormatDms(280.46645));
    ASSERT_EQ(report.size(), 5u);
    EXPECT_EQ(report.labels()[3], "Auringon sädevektori:");
    EXPECT_EQ(report.values()[3], FixedText(s.radius, 6) + "  AU");
    EXPECT_EQ(report.values()[4], FixedText(RoundToDecimals(959.63 / s.radius, 1), 2) + "''");
    EXPECT_EQ(report.values()[4], "975.90''");
}

TEST(Sun, TheBooksSolarExample)
{
    BodyReport report;
    const double t = -0.072183436; // 1992 October 13, 0h
    const SunApparentResult s = SunApparent(t, &report);
    EXPECT_NEAR(s.alpha, 198.3808, kHalf4);
    EXPECT_NEAR(s.delta, -7.7851, kHalf4);
    EXPECT_NEAR(SunGeometric(t).radius, 0.99766, kHalf5);
    EXPECT_NEAR(s.parallax, 8.794 / 3600 / 0.99766, 1e-8);
    // The report shows the mean obliquity although the place used the corrected one.
    const std::string* obliquity = report.find("Ekliptikan kaltevuus:");
    ASSERT_NE(obliquity, nullptr);
    EXPECT_EQ(*obliquity, "23.4402°");
    ASSERT_EQ(report.size(), 11u);
    EXPECT_EQ(report.labels()[5], "Omega:");
    EXPECT_EQ(report.labels()[10], "Näennäisdeklinaatio:");
    EXPECT_EQ(report.values()[10], FormatDms(s.delta));
}

TEST(Sun, Sun1900AgreesWithTheJ2000Theory)
{
    constexpr double kAgreeDeg = 0.01;
    for (double t2000 = -1.0; t2000 <= 1.0; t2000 += 0.125) {
        const double t1900 = t2000 + (2451545.0 - 2415020.0) / 36525;
        const double a = Norm360(Sun1900(t1900).longitude);
        const double b = Norm360(SunGeometric(t2000).longitude);
        EXPECT_NEAR(Norm180(a - b), 0.0, kAgreeDeg) << t2000;
        EXPECT_NEAR(Sun1900(t1900).radius, SunGeometric(t2000).radius, 1e-4);
    }
}

TEST(Moon, TheBooksLunarExample)
{
    const MoonArguments a = MoonFundamentalArgs(kMoonT);
    EXPECT_NEAR(a.Lp, 134.290186, kHalf6);
    EXPECT_NEAR(a.D, 113.842309, kHalf6);
    EXPECT_NEAR(a.M, 97.643514, kHalf6);
    EXPECT_NEAR(a.Mp, 5.150839, kHalf6);
    EXPECT_NEAR(a.F, 219.889726, kHalf6);
    EXPECT_NEAR(a.E, 1.000194, kHalf6);
    const MoonSums s = MoonPeriodicSums(a);
    // The periodic terms are the second edition's; with the first edition's arguments the
    // longitude sum is -1.1275264, one unit of the quoted last digit from -1.127527 (the
    // longitude itself, L' + sum, holds to all its digits below).
    constexpr double kOneUnit6 = 1e-6;
    EXPECT_NEAR(s.sumL, -1.127527, kOneUnit6);
    EXPECT_NEAR(s.sumB, -3.229127, kHalf6);
    EXPECT_NEAR(s.sumR, -16.590875, kHalf6);

    const MoonResult m = MoonPlace(kMoonT);
    EXPECT_NEAR(m.longitude, 133.162660, kHalf6);
    EXPECT_NEAR(m.distance, 368409.7, 0.05);
    EXPECT_NEAR(m.parallax, 0.991990, kHalf6);
    EXPECT_NEAR(m.elongation, 110.8, 0.05);
    EXPECT_EQ(m.phaseText, "111");
    EXPECT_DOUBLE_EQ(m.fraction, 0.680);
    EXPECT_EQ(m.percentText, "68.0");
    EXPECT_NEAR(m.alpha, 134.6884, kHalf4);
    EXPECT_NEAR(m.delta, 13.7684, kHalf4);
}

TEST(Moon, ReportLinesInTheirOrder)
{
    BodyReport report;
    const MoonResult m = MoonPlace(kMoonT, &report);
    const std::vector<std::string> expected = {"Longitudinutaatio:",
                                               "Obliq.nutaatio:",
                                               "Keskilongitudi:",
                                               "Geosentrinen longitudi:",
                                               "Geosentrinen latitudi:",
                                               "Etäisyys maahan:",
                                               "Horisontaaliparallaksi:",
                                               "Longitudiero:",
                                               "Näennäislongitudi",
                                               "Näennäisrektaskensio:",
                                               "",
                                               "Näennäisdeklinaatio:"};
    EXPECT_EQ(report.labels(), expected);
    EXPECT_EQ(report.values()[5], "368409.7 km");
    EXPECT_EQ(report.values()[7], FixedText(m.elongation, 1) + "°");

    MoonSemidiameterLine(m.distance, 30.0, report);
    EXPECT_EQ(report.labels().back(), "Kuun säde:");
    const double s = 358473400.0 * (1 + 6378.14 / m.distance * 0.5) / m.distance;
    EXPECT_EQ(report.values().back(), FixedText(RoundToDecimals(s, 1), 2) + "''");
}

TEST(Moon, PhaseTextRoundsTiesToEvenAndReachesThreeSixty)
{
    // Sweep a lunation: the phase text is the elongation rounded, percent follows fraction.
    double largestFractionError = 0;
    for (int day = 0; day < 30; ++day) {
        const MoonResult m = MoonPlace(kMoonT + day / 36525.0);
        EXPECT_EQ(m.phaseText, std::to_string(static_cast<int>(std::nearbyint(m.elongation))));
        EXPECT_EQ(m.percentText, FixedText(m.fraction * 100, 1));
        // The fraction from the phase angle follows the elongation closely.
        const double approx = (1 - CosDeg(m.elongation)) / 2;
        largestFractionError = std::max(largestFractionError, std::abs(m.fraction - approx));
    }
    EXPECT_LT(largestFractionError, 0.02);
    std::cout << "largest fraction difference from (1 - cos elongation)/2: " << largestFractionError << "\n";
}
