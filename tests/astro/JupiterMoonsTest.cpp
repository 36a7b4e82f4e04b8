#include "astro/JupiterMoons.h"
#include "astro/StarFields.h"
#include "astro/TimeScales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace astro;

namespace {

// Remembers what was drawn, in order.
class RecordingCanvas : public JupiterCanvas {
public:
    struct Disk {
        CanvasBox box;
        CanvasColor fill, outline;
        int outlineWidth;
    };
    struct Text {
        CanvasPoint at;
        std::string text;
    };
    void disk(CanvasBox box, CanvasColor fill, CanvasColor outline, int outlineWidth) override
    {
        disks.push_back({box, fill, outline, outlineWidth});
    }
    void text(CanvasPoint at, const std::string& t, CanvasColor) override { texts.push_back({at, t}); }
    std::vector<Disk> disks;
    std::vector<Text> texts;
};

JupiterMoonCoordinates Moons(std::array<double, 4> x, std::array<double, 4> y) { return {x, y}; }

} // namespace

// The worked example of the low-accuracy method: 1992 December 16 at 0h UT, JDE 2448972.50068.
TEST(JupiterMoons, WorkedExampleToTwoDecimals)
{
    const JupiterMoonCoordinates m = JupiterMoonsLow(2448972.5, 0.00068 * 24.0);
    const double x[] = {-3.44, 7.44, 1.24, 7.08};
    const double y[] = {0.21, 0.25, 0.65, 1.10};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(m.x[i], x[i], 0.015) << "moon " << i + 1;
        EXPECT_NEAR(m.y[i], y[i], 0.015) << "moon " << i + 1;
    }
}

TEST(JupiterMoons, MoonsStayInsideTheirOrbits)
{
    // Over a Callisto period the coordinates sweep both sides but never leave the orbit.
    const double radius[] = {5.95, 9.49, 15.02, 26.57};
    std::array<double, 4> maxX{}, minX{};
    for (double day = 0; day < 17; day += 0.125) {
        const JupiterMoonCoordinates m = JupiterMoonsLow(2460000.5 + std::floor(day), 24.0 * (day - std::floor(day)));
        for (std::size_t i = 0; i < 4; ++i) {
            ASSERT_LE(std::hypot(m.x[i], m.y[i]), radius[i]) << "moon " << i + 1 << " day " << day;
            maxX[i] = std::max(maxX[i], m.x[i]);
            minX[i] = std::min(minX[i], m.x[i]);
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_GT(maxX[i], 0.9 * radius[i]) << "moon " << i + 1;
        EXPECT_LT(minX[i], -0.9 * radius[i]) << "moon " << i + 1;
    }
}

TEST(JupiterMoons, InstantAddsDeltaTToTheHour)
{
    // Delta T of 2000.0 is 63.9 s by the table's extrapolation.
    const JupiterInstant at = JupiterInstantOf(1, 1, 2000, false, 12.0);
    EXPECT_EQ(at.jd0, 2451544.5);
    EXPECT_NEAR(at.hoursTD, 12.0 + 63.9 / 3600.0, 1e-9);
}

// The picture of 345 pixels: s = 3, disk centre at (171, 105), 6 pixels a radius, digits 15
// pixels off the centre lines.
TEST(JupiterMoons, PixelPositionsOfTheDigits)
{
    struct Case {
        double x, y;
        bool telescope;
        int px, py;
        const char *xText, *yText;
    } const cases[] = {
        // Beyond 25 radii a moon is listed as it is but drawn at 25.
        {27.3, 0.5, true, 6, 123, "27.30", "0.50"},
        {25.0, 0.5, true, 6, 123, "25.00", "0.50"},
        {27.3, 0.5, false, 336, 87, "27.30", "0.50"},
        {-27.3, -0.5, true, 336, 87, "-27.30", "-0.50"},
        // On the centre line: 5 s left of it in both views.
        {0.0, 1.0, true, 156, 126, "0.00", "1.00"},
        {0.0, 1.0, false, 156, 84, "0.00", "1.00"},
        {-0.0, 0.0, false, 156, 120, "0.00", "0.00"},
        // Ordinary places: the naked eye sees the telescope's picture turned round the disk.
        {3.7, 0.4, true, 134, 122, "3.70", "0.40"},
        {3.7, 0.4, false, 208, 88, "3.70", "0.40"},
        {-12.346, -1.234, true, 260, 83, "-12.35", "-1.23"},
        // Rounded to two decimals, then cut to six characters.
        {-123.456, 0.004, true, 336, 120, "-123.4", "0.00"},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        const JupiterMoonTexts t =
            DrawJupiterMoons(Moons({c.x, 0, 0, 0}, {c.y, 0, 0, 0}), c.telescope, kJupiterPictureWidth, canvas);
        EXPECT_EQ(t.px[0], c.px) << c.x << " " << c.telescope;
        EXPECT_EQ(t.py[0], c.py) << c.y << " " << c.telescope;
        EXPECT_EQ(t.x[0], c.xText);
        EXPECT_EQ(t.y[0], c.yText);
        ASSERT_EQ(canvas.texts.size(), 4u);
        EXPECT_EQ(canvas.texts[0].text, "1");
        EXPECT_EQ(canvas.texts[0].at.x, c.px);
        EXPECT_EQ(canvas.texts[0].at.y, c.py);
    }
}

TEST(JupiterMoons, TelescopeViewMirrorsThroughTheDiskCentre)
{
    const JupiterMoonCoordinates m = JupiterMoonsLow(2448972.5, 0.01632);
    RecordingCanvas eyeCanvas, scopeCanvas;
    const JupiterMoonTexts eye = DrawJupiterMoons(m, false, kJupiterPictureWidth, eyeCanvas);
    const JupiterMoonTexts scope = DrawJupiterMoons(m, true, kJupiterPictureWidth, scopeCanvas);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(eye.px[i] + scope.px[i], 2 * 57 * 3) << "moon " << i + 1;
        EXPECT_EQ(eye.py[i] + scope.py[i], 2 * 35 * 3) << "moon " << i + 1;
        EXPECT_EQ(eye.x[i], scope.x[i]);
        EXPECT_EQ(eyeCanvas.texts[i].text, std::to_string(i + 1));
    }
}

TEST(JupiterMoons, DiskMemoAndOtherPictureSizes)
{
    struct Case {
        int width;
        CanvasBox box;
        int px; // a moon at X = 1 in the telescope view: 50 s
    } const cases[] = {
        {345, {156, 90, 186, 120}, 150},
        {400, {208, 120, 248, 160}, 200},
        {199, {52, 30, 62, 40}, 50},
        {50, {52, 30, 62, 40}, 50},                // too small to scale: drawn as at 100 pixels
        {1 << 30, {5200, 3000, 6200, 4000}, 5000}, // absurd widths stop growing the picture
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        const JupiterMoonTexts t = DrawJupiterMoons(Moons({1, 2, 3, 4}, {0, 0, 0, 0}), true, c.width, canvas);
        ASSERT_EQ(canvas.disks.size(), 1u);
        const auto& d = canvas.disks[0];
        EXPECT_EQ(d.box.left, c.box.left) << c.width;
        EXPECT_EQ(d.box.top, c.box.top);
        EXPECT_EQ(d.box.right, c.box.right);
        EXPECT_EQ(d.box.bottom, c.box.bottom);
        EXPECT_EQ(d.outline, kJupiterOutline);
        EXPECT_EQ(d.outlineWidth, 2);
        EXPECT_EQ(t.px[0], c.px) << c.width;
        EXPECT_EQ(t.memo.size(), 5u);
        EXPECT_EQ(t.memo[4], "4 = Callisto");
    }
}

TEST(JupiterMoons, CoordinatesThatAreNoNumbersDrawOnTheCentreLine)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    RecordingCanvas canvas;
    const JupiterMoonTexts t = DrawJupiterMoons(Moons({nan, inf, -inf, 0}, {nan, nan, inf, 0}), true, 345, canvas);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(t.px[i], 0);
        EXPECT_LE(t.px[i], 345);
        EXPECT_GE(t.py[i], 0);
        EXPECT_LE(t.py[i], 217);
    }
}

TEST(StarFields, CatalogueTextsAsNumbers)
{
    struct Case {
        const char* text;
        double ra, dec;
    } const cases[] = {
        {"06:45:08.871", 6 + 45 / 60.0 + 8.871 / 3600, 6 + 45 / 60.0 + 8.871 / 3600},
        // A degree part of "-00" still means south.
        {"-00:30:00", -0.0 + 0.5, -0.5},
        {"00:30:00", 0.5, 0.5},
        {"-12:30:36", -12 + 0.5 + 0.01, -12.51},
        {"x:y:z", 0, 0},
        {"", 0, 0},
        {"7", 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(StarRaHours(c.text), c.ra, 1e-12) << c.text;
        EXPECT_NEAR(StarDecDegrees(c.text), c.dec, 1e-12) << c.text;
    }
    // Right ascension minutes and seconds that are not above 0 count as 0.
    EXPECT_NEAR(StarRaHours("12:-5:30"), 12 + 30 / 3600.0, 1e-12);
    EXPECT_NEAR(StarRaHours("12:30:-1"), 12.5, 1e-12);
}
