#include "converter/EuroConversions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct EuroFixture : ::testing::Test {
    UnitRegistry registry;
    FamilyId euro = RegisterEuroFamily(registry);
    TypeId type(const char* description) const
    {
        const auto id = registry.findType(euro, description);
        EXPECT_TRUE(id.has_value()) << description;
        return id.value_or(0);
    }
    double convert(double value, const char* from, const char* to) const
    {
        return registry.convert(value, type(from), type(to));
    }
};

TEST_F(EuroFixture, TypesInRegistrationOrder)
{
    std::vector<std::string> names;
    for (TypeId id : registry.types(euro))
        names.push_back(registry.typeDescription(id));
    const std::vector<std::string> expected = {
        "EUEuro",       "BelgianFrancs", "GermanMarks",      "GreekDrachmas", "SpanishPesetas",     "FrenchFrancs",
        "IrishPounds",  "ItalianLire",   "LuxembourgFrancs", "DutchGuilders", "AustrianSchillings", "PortugueseEscudos",
        "FinnishMarks", "USDollars",     "BritishPounds",    "JapaneseYens"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(registry.familyDescription(euro), "Euro");
}

TEST_F(EuroFixture, ConvertsThroughTheEuroAndRoundsOnceInTheTarget)
{
    const struct {
        double value;
        const char* from;
        const char* to;
        double expected;
    } cases[] = {
        {1, "EUEuro", "BelgianFrancs", 40.00},    // whole francs
        {1, "EUEuro", "LuxembourgFrancs", 40.34}, // same rate, cents
        {1, "EUEuro", "GermanMarks", 1.96},
        {1, "EUEuro", "FinnishMarks", 6.00},
        {1, "EUEuro", "USDollars", 0.88},
        {1, "EUEuro", "JapaneseYens", 98.04},
        {1, "EUEuro", "EUEuro", 1.00},
        {100, "GermanMarks", "FrenchFrancs", 335.39}, // 100 / 1.95583 x 6.55957, one rounding
        {100, "GermanMarks", "EUEuro", 51.13},
        {100, "GermanMarks", "GermanMarks", 100.00},
        {1, "USDollars", "BritishPounds", 0.69},
        {1000, "FinnishMarks", "ItalianLire", 325657}, // 1000 / 5.94573 x 1936.27 = 325657.24
        {0, "EUEuro", "GreekDrachmas", 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(convert(c.value, c.from, c.to), c.expected, 1e-9) << c.value << " " << c.from << " to " << c.to;
}

// Half added, then truncated toward zero: halves go up for positive values and
// negative values move toward zero.
TEST(RoundAtDigit, AddsAHalfAndTruncatesTowardZero)
{
    const struct {
        double x;
        int digit;
        double expected;
    } cases[] = {
        {1.7, 0, 2},       {-1.7, 0, -1},     {1.2, 0, 1},         {-1.2, 0, 0},
        {0.5, 0, 1},       {-0.5, 0, 0},      {-0.6, 0, 0},        {-2.5, 0, -2},
        {0.4, 0, 0},       {0.125, -2, 0.13}, {-0.125, -2, -0.12}, {40.3399, -2, 40.34},
        {1234.5, 2, 1200}, {1250, 2, 1300},   {-1250, 2, -1200},   {335.385, -2, 335.39},
    };
    for (const auto& c : cases) {
        const double got = RoundAtDigit(c.x, c.digit);
        EXPECT_NEAR(got, c.expected, 1e-12) << c.x << " at " << c.digit;
        EXPECT_FALSE(got == 0 && std::signbit(got)) << c.x << " gave -0";
    }
}

TEST_F(EuroFixture, NegativeAmountsRoundTowardZero)
{
    const struct {
        double value;
        const char* from;
        const char* to;
        double expected;
    } cases[] = {
        {-1, "EUEuro", "FinnishMarks", -5},     // -5.94573 + 0.5 = -5.45
        {-0.2, "EUEuro", "FinnishMarks", 0},    // -1.19 marks
        {-1.5, "EUEuro", "GermanMarks", -2.92}, // -293.37 + 0.5 cents
        {-100, "GermanMarks", "FrenchFrancs", -335.38},
        {-1, "EUEuro", "ItalianLire", -1935},    // -1936.27 + 0.5
        {-1, "EUEuro", "USDollars", -0.87},      // -0.8796
        {-40, "BelgianFrancs", "EUEuro", -0.98}, // -99.157 + 0.5 cents
    };
    for (const auto& c : cases)
        EXPECT_NEAR(convert(c.value, c.from, c.to), c.expected, 1e-9) << c.value << " " << c.from << " to " << c.to;
}

// To-common is exact; only the way out of the euro rounds.
TEST(TConvTypeEuroFactor, RoundsOnlyFromTheEuro)
{
    TConvTypeEuroFactor lire("ItalianLire", 1936.27, 0);
    EXPECT_DOUBLE_EQ(lire.factor(), 1936.27);
    EXPECT_EQ(lire.digit(), 0);
    EXPECT_DOUBLE_EQ(lire.toCommon(1936.27), 1.0);
    EXPECT_DOUBLE_EQ(lire.fromCommon(1.0), 1936.0);
}

TEST_F(EuroFixture, FloatingRatesAreReadAtEachConversion)
{
    const EuroRate saved = gUsDollarRate;
    gUsDollarRate.eurosPerUnit = 0.5;
    const double twoDollars = convert(1, "EUEuro", "USDollars");
    gUsDollarRate = saved;
    EXPECT_NEAR(twoDollars, 2.0, 1e-12);
    EXPECT_NEAR(convert(1, "EUEuro", "USDollars"), 0.88, 1e-12);
}

TEST_F(EuroFixture, SecondRegistrationIsRefusedAndLeavesTheFirst)
{
    bool refused = false;
    try {
        RegisterEuroFamily(registry);
    } catch (const ConversionError& e) {
        refused = std::string(e.what()).find("already registered") != std::string::npos;
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(registry.families(), std::vector<FamilyId>{euro});
    EXPECT_EQ(registry.types(euro).size(), 16u);
}

TEST(EuroFamily, ProgramWideRegistrationIsCounted)
{
    UnitRegistry& registry = ProgramRegistry();
    ASSERT_FALSE(registry.findFamily("Euro").has_value());
    const FamilyId first = AcquireEuroFamily();
    const FamilyId second = AcquireEuroFamily();
    EXPECT_EQ(first, second);
    EXPECT_EQ(registry.findFamily("Euro"), first);
    ReleaseEuroFamily();
    EXPECT_EQ(registry.findFamily("Euro"), first);
    ReleaseEuroFamily();
    EXPECT_FALSE(registry.findFamily("Euro").has_value());
    ReleaseEuroFamily(); // one release too many does nothing
    EXPECT_EQ(registry.families().size(), 6u);
}

} // namespace
