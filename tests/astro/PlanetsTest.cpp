#include "astro/Planets.h"
#include "astro/AngleFormat.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace astro;

namespace {
constexpr double kHalf3 = 0.5e-3;
constexpr double kHalf4 = 0.5e-4;
constexpr double kHalf5 = 0.5e-5;
constexpr double kJd0 = 2451544.5; // 2000 January 1; 12h UT is T1900 = 1.0
constexpr double kT = 1.0;

using PlaceFn = PlanetResult (*)(double, double, BodyReport*);
} // namespace

TEST(Planets, PlacesAtTEqualsOne)
{
    struct Case {
        const char* name;
        PlaceFn fn;
        double alpha, delta, tolerance;
    } const cases[] = {
        {"Mercury", MercuryPlace, 272.0801, -24.4196, kHalf4}, {"Venus", VenusPlace, 239.8948, -18.4498, kHalf4},
        {"Mars", MarsPlace, 330.5222, -13.1804, kHalf4},       {"Jupiter", JupiterPlace, 23.8747, 8.599, kHalf3},
        {"Saturn", SaturnPlace, 38.772, 12.617, kHalf3},       {"Uranus", UranusPlace, 317.4702, -17.0216, kHalf4},
        {"Neptune", NeptunePlace, 305.4373, -19.2124, kHalf4},
    };
    double largest = 0;
    for (const auto& c : cases) {
        const PlanetResult p = c.fn(kT, kJd0, nullptr);
        EXPECT_NEAR(p.alpha, c.alpha, c.tolerance) << c.name;
        EXPECT_NEAR(p.delta, c.delta, c.tolerance) << c.name;
        largest = std::max({largest, std::abs(p.alpha - c.alpha), std::abs(p.delta - c.delta)});
    }
    std::cout << "largest planet place error at T = 1: " << largest << " degrees\n";

    EXPECT_NEAR(MarsPlace(kT, kJd0, nullptr).Delta, 1.84952, kHalf5);
    const PlanetResult jupiter = JupiterPlace(kT, kJd0, nullptr);
    EXPECT_NEAR(jupiter.Delta, 4.62104, kHalf5);
    EXPECT_NEAR(jupiter.r, 4.96538, kHalf5);
    EXPECT_NEAR(NeptunePlace(kT, kJd0, nullptr).Delta, 31.02429, kHalf5);
}

TEST(Planets, SolveKeplerWorkedExample)
{
    const KeplerResult k = SolveKepler(5, 0.1, 1);
    EXPECT_NEAR(k.x, 5.5546, kHalf4);
    EXPECT_NEAR(k.v, 6.1398, kHalf4);
    EXPECT_NEAR(k.r, 0.90047, kHalf5);
    // A negative mean anomaly still gives a true anomaly in one turn.
    const KeplerResult n = SolveKepler(-5, 0.1, 1);
    EXPECT_NEAR(n.v, 360 - 6.1398, kHalf4);
}

TEST(Planets, PhaseFromDistances)
{
    // Sun, Earth and planet in a right angle at the Earth: r² = Δ² + R².
    const PlanetPhase p = PhaseFromDistances(1.0, 1.0, std::sqrt(2.0));
    EXPECT_NEAR(p.i, 45.0, 1e-9);
    EXPECT_NEAR(p.k, (1 + std::sqrt(0.5)) / 2, 1e-12);
}

TEST(Planets, ReportLinesAndMagnitude)
{
    struct Case {
        const char* name;
        PlaceFn fn;
        std::vector<std::string> radiusLabels;
        bool hasMagnitude;
    } const cases[] = {
        {"Mercury", MercuryPlace, {"Merkuriuksen säde"}, true},
        {"Venus", VenusPlace, {"Venuksen säde"}, true},
        {"Mars", MarsPlace, {"Marsin säde"}, true},
        {"Jupiter", JupiterPlace, {"Ekvatoriaalinen säde:", "Napasäde:"}, true},
        {"Saturn", SaturnPlace, {"Ekvatoriaalinen säde:"}, false},
        {"Uranus", UranusPlace, {"Uranuksen säde"}, true},
        {"Neptune", NeptunePlace, {"Neptunuksen säde"}, true},
    };
    for (const auto& c : cases) {
        BodyReport report;
        const PlanetResult p = c.fn(kT, kJd0, &report);
        std::vector<std::string> expected = {
            "Ekliptinen longitudi:",  "Ekliptinen latitudi:", "Geosentrinen longitudi:",
            "Geosentrinen latitudi:", "Etäisyys maahan:",     "Horisontaaliparallaksi:"};
        expected.insert(expected.end(), c.radiusLabels.begin(), c.radiusLabels.end());
        expected.insert(expected.end(), {"Valaistu osa:", "Näennäisrektaskensio:", "", "Näennäisdeklinaatio:"});
        EXPECT_EQ(report.labels(), expected) << c.name;
        EXPECT_EQ(*report.find("Etäisyys maahan:"), FixedText(p.Delta, 4) + "  AU") << c.name;
        EXPECT_EQ(*report.find("Valaistu osa:"), FixedText(RoundToDecimals(p.k, 3), 3)) << c.name;
        EXPECT_EQ(p.magnitude.has_value(), c.hasMagnitude) << c.name;
        EXPECT_NEAR(p.parallax, 8.794 / 3600 / p.Delta, 1e-9) << c.name;
    }
}

TEST(Planets, MercuryRadiusNearInferiorConjunction)
{
    // 1993 November 6, close to an inferior conjunction (Delta about 0.66 AU).
    BodyReport report;
    const PlanetResult p = MercuryPlace((2449297.5 - 2415020.0) / 36525, 2449297.5, &report);
    EXPECT_LT(p.Delta, 0.7);
    EXPECT_EQ(*report.find("Merkuriuksen säde"), FixedText(RoundToDecimals(3.36 / p.Delta, 1), 2) + "''");
    EXPECT_GT(p.i, 150.0); // nearly between us and the Sun
}

TEST(Planets, RightAscensionAlwaysInOneTurn)
{
    double smallest = 360, largest = 0;
    for (int day = 0; day < 800; day += 3) {
        const double jd0 = kJd0 + day;
        const double t = (jd0 - 2415020.0) / 36525;
        for (PlaceFn fn : {MercuryPlace, VenusPlace, MarsPlace, JupiterPlace, SaturnPlace, UranusPlace, NeptunePlace}) {
            const PlanetResult p = fn(t, jd0, nullptr);
            smallest = std::min(smallest, p.alpha);
            largest = std::max(largest, p.alpha);
        }
    }
    EXPECT_GE(smallest, 0.0);
    EXPECT_LT(largest, 360.0);
}
