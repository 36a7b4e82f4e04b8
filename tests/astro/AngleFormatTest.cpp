/*
 * Pins down the angle and number helpers with fixed inputs and expected results, mostly in tables
 * run by one loop each. It goes from degree arithmetic through reading typed angles to formatting
 * them and checking edit fields. Computed values are compared with a tolerance, texts character by
 * character. A refused angle comes back as kBadDegMin, so refusals stand in the same tables as
 * good values. The tests share only constants and can run in any order.
 */
#include "astro/AngleFormat.h"
#include "astro/NumberText.h"
#include "astro/PlaceAngle.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace astro;

namespace {
// An absolute tolerance. Doubles near 360 lie about 5.7e-14 apart, so this leaves some 17 steps
// for rounding in the trigonometry.
constexpr double kExact = 1e-12;
} // namespace

// A plain function pointer lets one table mix several functions; the name is there because a
// pointer would not tell which one failed.
struct UnaryCase {
    double (*fn)(double);
    const char* name;
    double in;
    double expected;
};

TEST(AngleFormat, TrigonometryAndReductions)
{
    // Norm360 folds into 0 up to, not including, 360, while Norm360Signed keeps the sign of its
    // input: -370.5 gives -10.5. Norm180 shifts by one turn at most, so -600 becomes -240 and is
    // still outside the half circle. ArcSinDeg answers 1.5 with a finite 135, where std::asin
    // would give NaN.
    const UnaryCase cases[] = {
        {ArcSinDeg, "ArcSinDeg", 1, 90},
        {ArcSinDeg, "ArcSinDeg", -1, -90},
        {ArcSinDeg, "ArcSinDeg", 1.5, 135},
        {ArcCosDeg, "ArcCosDeg", 1, 0},
        {ArcSinDeg, "ArcSinDeg", 0.5, 30},
        {Norm360, "Norm360", -0.25, 359.75},
        {Norm360, "Norm360", 720, 0},
        {Norm360, "Norm360", -360, 0},
        {Norm360Signed, "Norm360Signed", -370.5, -10.5},
        {Norm360Signed, "Norm360Signed", 725.25, 5.25},
        {Norm180, "Norm180", -190, 170},
        {Norm180, "Norm180", -600, -240},
        {Norm180, "Norm180", 190, -170},
        {FloorReal, "FloorReal", -2.5, -3},
        {FloorReal, "FloorReal", -2, -2},
        {FloorReal, "FloorReal", 2.7, 2},
        {Log10, "Log10", 1000, 3},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.fn(c.in), c.expected, kExact) << c.name << "(" << c.in << ")";
}

TEST(AngleFormat, ArcTan2DegCoversEveryQuadrantAndTheAxis)
{
    // The order is x, then y, the reverse of std::atan2, and results run from 0 up to 360: x = 1,
    // y = -1 gives 315, not -45.
    struct Case {
        double x, y, expected;
    } const cases[] = {
        {1, -1, 315},
        {-1, -1, 225},
        {-1, 1, 135},
        {1, 0, 0},
        {1, 1, 45},
        // x = 0: straight up, straight down, and the origin.
        {0, 2, 90},
        {0, -2, 270},
        {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ArcTan2Deg(c.x, c.y), c.expected, kExact) << c.x << ", " << c.y;
}

TEST(AngleFormat, TanDegReportsAnInvalidArgument)
{
    EXPECT_NEAR(TanDeg(45), 1.0, kExact);
    try {
        TanDeg(std::numeric_limits<double>::infinity());
        // Reached only if TanDeg returned normally. An exception of another type is not caught
        // here and fails the test too.
        FAIL() << "no error";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "Invalid argument to tan function");
    }
}

// A degree part of 0 adds its minutes unless its text carries a minus sign.
TEST(AngleFormat, ZeroDegreesKeepTheSignOfTheText)
{
    // A whole number 0 cannot hold a minus, so the last argument supplies it. With other degrees
    // the minutes go away from zero: -12 and 30 give -(12 + 0.5) = -12.5, not -11.5.
    EXPECT_DOUBLE_EQ(DegMinToDeg(0, 30), 0.5);
    EXPECT_DOUBLE_EQ(DegMinToDeg(0, 30, true), -0.5);
    EXPECT_DOUBLE_EQ(DegMinToDeg(-12, 30), -12.5);
    EXPECT_DOUBLE_EQ(DegMinToDeg(12, 30), 12.5);
    // 30/60 + 36/3600 = 0.5 + 0.01.
    EXPECT_DOUBLE_EQ(DmsToDeg(0, 30, 36), 0.51);
    EXPECT_DOUBLE_EQ(DmsToDeg(0, 30, 36, true), -0.51);
    EXPECT_DOUBLE_EQ(DmsToDeg(-1, 30, 0), -1.5);

    // The sign comes from the degree text, so "-0" with 30 minutes gives -0.5 although its number
    // is 0. A bad text in either field spoils the whole angle.
    struct Case {
        const char* deg;
        const char* min;
        double expected;
    } const cases[] = {
        {"0", "30", 0.5},        {"0", "7.5", 0.125},     {"-0", "30", -0.5},
        {"-00", "30", -0.5},     {"-12", "30", -12.5},    {"60", "9.7", 60 + 9.7 / 60},
        {"60", "x", kBadDegMin}, {"x", "30", kBadDegMin}, {"", "30", kBadDegMin},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseDegMin(c.deg, c.min), c.expected) << c.deg << " " << c.min;
}

TEST(AngleFormat, PlaceAnglesBeyondTheGlobeAreRefused)
{
    // The limit itself is allowed and holds for both signs. Sixty minutes are not refused as such:
    // 89 + 60/60 is exactly 90 and passes, while 89 + 60.1/60 is about 90.0017 and does not.
    struct Case {
        const char* deg;
        const char* min;
        double limit;
        double expected;
    } const cases[] = {
        {"90", "0", kLatitudeLimit, 90.0},           {"89", "60", kLatitudeLimit, 90.0}, // degrees + minutes/60 decides
        {"89", "60.1", kLatitudeLimit, kBadDegMin},  {"95", "0", kLatitudeLimit, kBadDegMin},
        {"-91", "0", kLatitudeLimit, kBadDegMin},    {"-90", "0", kLatitudeLimit, -90.0},
        {"91", "0", kLongitudeLimit, 91.0},          {"180", "0", kLongitudeLimit, 180.0},
        {"180", "0.1", kLongitudeLimit, kBadDegMin}, {"181", "0", kLongitudeLimit, kBadDegMin},
        {"32767", "0", kLongitudeLimit, kBadDegMin}, {"60", "1e308", kLatitudeLimit, kBadDegMin},
        {"6O", "0", kLatitudeLimit, kBadDegMin}, // letters as before
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParsePlaceAngle(c.deg, c.min, c.limit), c.expected) << c.deg << " " << c.min;
}

TEST(AngleFormat, SplitAndDegMinTexts)
{
    // Only the degrees carry the sign; the minutes stay positive.
    const DegMin dm = SplitDegMin(-12.5);
    EXPECT_EQ(dm.degrees, -12);
    EXPECT_NEAR(dm.minutes, 30, kExact);
    // These texts drop the sign, so it must be taken from the value. The minutes are 0.1616667 *
    // 60, about 9.7.
    const DegMinTextPair texts = DegMinTexts(-60.1616667);
    EXPECT_EQ(texts.degrees, "60");
    EXPECT_EQ(texts.minutes, "9.7");
}

// FormatDegMin drops the sign, whereas FormatDms keeps it even when the degrees are 0. Rounding
// comes before the split into parts: 23.9999 hours is 23:59:59.64, which rounds to 24:00:00 and
// wraps to 0 h.
TEST(AngleFormat, TextForms)
{
    // FormatLocalHm subtracts its second argument and wraps at 24: 23.5 - (-2) = 25.5 shows as 1 h
    // 30 m, and 1 - 2 = -1 as 23 h 00 m. FormatSmallReal gives 0.2 two decimals but 0.21 only one.
    struct Case {
        std::string actual;
        const char* expected;
    } const cases[] = {
        {FormatDegMin(-12.5), "12° 30.0'"},
        {FormatDegMin(5.166), "5° 10.0'"},
        {FormatDegMin(5.1), "5° 06.0'"},
        {FormatDms(-0.5), "-0° 30' 0.00''"},
        {FormatDms(-12.5), "-12° 30' 0.00''"},
        {FormatDms(0.5), "0° 30' 0.00''"},
        {FormatDms(12 + 5.0 / 60 + 7.25 / 3600), "12° 05' 7.25''"},
        // Values just below a whole minute carry instead of showing 60.
        {FormatDms(60 + 10.0 / 60), "60° 10' 0.00''"},
        {FormatDms(-(24 + 57.0 / 60)), "-24° 57' 0.00''"},
        {FormatDms(-0.9999999999), "-1° 00' 0.00''"},
        {FormatDegMin(5.99999), "6° 00.0'"},
        {FormatDegMin(-0.999999), "1° 00.0'"},
        {FormatHms(5 + 7.0 / 60 + 9.0 / 3600), "5 h 07 m 09 s"},
        {FormatHms(1 + 9.6 / 3600), "1 h 00 m 10 s"},
        {FormatHms(1 + 9.4 / 3600), "1 h 00 m 09 s"},
        {FormatHms(25.5), "1 h 30 m 00 s"},
        // Seconds that round to 60 carry on into the minutes and the hour.
        {FormatHms(23.9999), "0 h 00 m 00 s"},
        {FormatHms(10 + 59.0 / 60 + 59.7 / 3600), "11 h 00 m 00 s"},
        {FormatLocalHm(23.5, -2), " 1 h 30 m"},
        {FormatLocalHm(0.9999, -2), " 3 h 00 m"},
        {FormatLocalHm(5.0 + 5.0 / 60, 0), " 5 h 05 m"},
        {FormatLocalHm(1.0, 2), "23 h 00 m"},
        {FormatSmallReal(0.2), "0.20"},
        {FormatSmallReal(0.21), "0.2"},
        {FormatSmallReal(-3), "-3.00"},
        {FormatSmallReal(0), "0"},
        {FormatSmallReal(2.3), "2.3"},
        {FixedText(-0.0, 2), "0.00"},
        {FixedText(0.125, 2), "0.12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(AngleFormat, TextsOfValuesThatAreNotNumbersAreEmpty)
{
    // Neither NaN nor infinity can be split into whole parts, as converting them to an integer is
    // undefined in C++.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(FormatDms(nan), "");
    EXPECT_EQ(FormatHms(nan), "");
    EXPECT_EQ(FormatDegMin(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(FormatLocalHm(nan, -2), "");
}

TEST(AngleFormat, EditFieldChecks)
{
    // One string receives the messages in turn, so each is compared right after the failing call
    // that set it.
    std::string msg;
    EXPECT_TRUE(CheckIntRange("90", 90, msg));
    EXPECT_FALSE(CheckIntRange("91", 90, msg));
    EXPECT_EQ(msg, "0 .. 90");
    EXPECT_FALSE(CheckIntRange("-1", 180, msg));
    EXPECT_EQ(msg, "0 .. 180");
    EXPECT_FALSE(CheckIntRange("", 180, msg));

    EXPECT_TRUE(CheckRealRange("1010.5", 1100, msg));
    // A decimal comma is refused with the same range text as a number out of range.
    EXPECT_FALSE(CheckRealRange("12,5", 1100, msg));
    EXPECT_EQ(msg, "0.0 .. 1100.0");

    // The degrees count as well: at the limit of 90 only 0 minutes pass. Unlike ParsePlaceAngle,
    // this check refuses 60 minutes whatever the degrees.
    EXPECT_TRUE(CheckMinutes("60", "59.9", 90, msg));
    EXPECT_TRUE(CheckMinutes("90", "0", 90, msg));
    EXPECT_FALSE(CheckMinutes("60", "60", 90, msg));
    EXPECT_EQ(msg, "0 .. 59.9");
    EXPECT_FALSE(CheckMinutes("60", "", 90, msg));
    EXPECT_EQ(msg, "0 .. 59.9");
    EXPECT_FALSE(CheckMinutes("90", "0.1", 90, msg));
    EXPECT_EQ(msg, "Not greater than 90 degrees");
}

TEST(NumberText, ReadsNumbersWithADecimalPointOnly)
{
    EXPECT_EQ(ReadWholeNumber(" 42 "), 42);
    EXPECT_EQ(ReadWholeNumber("+7"), 7);
    EXPECT_EQ(ReadWholeNumber("-0"), 0);
    EXPECT_FALSE(ReadWholeNumber("4.2"));
    EXPECT_FALSE(ReadWholeNumber("+-3"));
    EXPECT_FALSE(ReadWholeNumber(""));
    EXPECT_EQ(ReadRealNumber("-1.5e2"), -150.0);
    EXPECT_EQ(ReadRealNumber(".5"), 0.5);
    EXPECT_FALSE(ReadRealNumber("1,5"));
    EXPECT_FALSE(ReadRealNumber("."));
    // Reads as far as the number goes and stops at the comma. A result of 0 does not tell whether
    // there was a number, unlike ReadRealNumber, which refuses such text.
    EXPECT_DOUBLE_EQ(ReadRealPrefix("65,5"), 65.0);
    EXPECT_DOUBLE_EQ(ReadRealPrefix("abc"), 0.0);
    // Looks at the text, past leading blanks, because the number read from "-00" has lost its
    // sign.
    EXPECT_TRUE(HasMinusSign(" -00"));
    EXPECT_FALSE(HasMinusSign("00"));
}
