#include "astro/MoonPhase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

using namespace astro;

namespace {

constexpr CanvasColor kBackground{200, 200, 200};
constexpr double kTwoPi = 6.283185307179586;

// A tiny raster with its own ellipse, arc, line and flood fill, enough to look at the picture.
class RasterCanvas : public PhaseCanvas {
public:
    RasterCanvas(int w, int h) : m_w(w), m_h(h), m_pixels(static_cast<std::size_t>(w * h), kBackground) {}

    void ellipse(CanvasBox box, CanvasColor pen, CanvasColor brush) override
    {
        const Geometry g = geometry(box);
        for (int y = 0; y < m_h; ++y) {
            for (int x = 0; x < m_w; ++x) {
                const double dx = (x - g.cx) / g.a, dy = (y - g.cy) / g.b;
                if (dx * dx + dy * dy <= 1.0)
                    set(x, y, brush);
            }
        }
        trace(g, 0.0, kTwoPi, pen);
    }

    void arc(CanvasBox box, CanvasPoint start, CanvasPoint end, CanvasColor pen) override
    {
        const Geometry g = geometry(box);
        const double from = screenAngle(g, start);
        double to = screenAngle(g, end);
        if (to <= from)
            to += kTwoPi;
        trace(g, from, to, pen);
    }

    void line(CanvasPoint from, CanvasPoint to, CanvasColor pen) override
    {
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        for (int i = 0; i <= steps; ++i) {
            const double f = steps == 0 ? 0.0 : double(i) / steps;
            set(int(std::lround(from.x + f * (to.x - from.x))), int(std::lround(from.y + f * (to.y - from.y))), pen);
        }
    }

    void floodFill(CanvasPoint seed, CanvasColor fill, CanvasColor border) override
    {
        std::deque<CanvasPoint> todo{seed};
        while (!todo.empty()) {
            const CanvasPoint p = todo.front();
            todo.pop_front();
            if (p.x < 0 || p.y < 0 || p.x >= m_w || p.y >= m_h)
                continue;
            const CanvasColor c = at(p.x, p.y);
            if (c == border || c == fill)
                continue;
            set(p.x, p.y, fill);
            todo.push_back({p.x + 1, p.y});
            todo.push_back({p.x - 1, p.y});
            todo.push_back({p.x, p.y + 1});
            todo.push_back({p.x, p.y - 1});
        }
    }

    CanvasColor at(int x, int y) const { return m_pixels[static_cast<std::size_t>(y * m_w + x)]; }
    int width() const { return m_w; }
    int height() const { return m_h; }
    std::string picture() const
    {
        std::string s;
        for (int y = 0; y < m_h; ++y) {
            for (int x = 0; x < m_w; ++x) {
                const CanvasColor c = at(x, y);
                s += c == kMoonLit ? 'o' : c == kMoonDark ? '#' : c == kMoonOutline ? '+' : '.';
            }
            s += '\n';
        }
        return s;
    }

private:
    struct Geometry {
        double cx, cy, a, b;
    };
    static Geometry geometry(CanvasBox box)
    {
        return {(box.left + box.right - 1) / 2.0, (box.top + box.bottom - 1) / 2.0,
                std::max(0.5, (box.right - box.left - 1) / 2.0), (box.bottom - box.top - 1) / 2.0};
    }
    // Counter-clockwise as seen on the screen, whose y axis points down.
    static double screenAngle(const Geometry& g, CanvasPoint p)
    {
        const double angle = std::atan2(-(p.y - g.cy), p.x - g.cx);
        return angle < 0 ? angle + kTwoPi : angle;
    }
    void trace(const Geometry& g, double from, double to, CanvasColor pen)
    {
        for (double t = from; t <= to; t += 0.001)
            set(int(std::lround(g.cx + g.a * std::cos(t))), int(std::lround(g.cy - g.b * std::sin(t))), pen);
    }
    void set(int x, int y, CanvasColor c)
    {
        if (x >= 0 && y >= 0 && x < m_w && y < m_h)
            m_pixels[static_cast<std::size_t>(y * m_w + x)] = c;
    }

    int m_w, m_h;
    std::vector<CanvasColor> m_pixels;
};

struct Picture {
    double litFraction; // lit pixels of the disc
    double litCentreX;  // mean x of lit pixels relative to the centre (positive: right)
    int darkPixels;
    int outsideDark; // dark pixels outside the disc (a leaking fill)
};

Picture Look(const RasterCanvas& c)
{
    int lit = 0, dark = 0, outside = 0;
    double sumX = 0;
    const double cx = c.width() / 2.0;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const CanvasColor p = c.at(x, y);
            if (p == kMoonLit) {
                ++lit;
                sumX += x - cx;
            } else if (p == kMoonDark) {
                ++dark;
            }
            const double dx = (x - cx + 0.5) / (c.width() / 2.0 - 3),
                         dy = (y - c.height() / 2.0 + 0.5) / (c.height() / 2.0 - 2);
            if (p == kMoonDark && dx * dx + dy * dy > 1.05)
                ++outside;
        }
    }
    return {lit + dark > 0 ? double(lit) / (lit + dark) : 0.0, lit > 0 ? sumX / lit : 0.0, dark, outside};
}

} // namespace

TEST(MoonPhase, LitSideAndFractionOfThePicture)
{
    struct Case {
        const char* percent;
        const char* phase;
        bool litOnRight;
    } const cases[] = {
        {"25.0", "60", true},   // waxing crescent
        {"68.0", "111", true},  // waxing gibbous
        {"68.0", "249", false}, // waning gibbous
        {"25.0", "300", false}, // waning crescent
        {"50.0", "90", true},   // first quarter: a straight terminator
        {"50.0", "270", false}, // last quarter
        {"10.0", "179", true},  // 179 still waxes
        {"10.0", "180", false}, // 180 wanes
    };
    // The picture's disc is small, so the lit share follows k within a few pixels' worth.
    constexpr double kPictureFraction = 0.08;
    double largest = 0;
    for (const auto& c : cases) {
        RasterCanvas canvas(68, 68);
        DrawMoonPhase(c.percent, c.phase, canvas.width(), canvas, canvas.height());
        const Picture p = Look(canvas);
        const double k = std::stod(c.percent) / 100;
        largest = std::max(largest, std::abs(p.litFraction - k));
        EXPECT_NEAR(p.litFraction, k, kPictureFraction) << c.percent << " " << c.phase << "\n" << canvas.picture();
        EXPECT_EQ(p.litCentreX > 0, c.litOnRight) << c.percent << " " << c.phase << "\n" << canvas.picture();
        EXPECT_EQ(p.outsideDark, 0) << canvas.picture();
    }
    std::cout << "largest lit-fraction error of the picture: " << largest << "\n";
}

TEST(MoonPhase, FullMoonStaysUnfilled)
{
    // A percentage that is no number ("nan" from an absurd time) draws the full disc too.
    for (const char* percent : {"99.0", "100.0", "nan", "-nan", "inf"}) {
        RasterCanvas canvas(40, 37);
        DrawMoonPhase(percent, "180", canvas.width(), canvas, canvas.height());
        EXPECT_EQ(Look(canvas).darkPixels, 0) << canvas.picture();
    }
    RasterCanvas canvas(40, 37);
    DrawMoonPhase("90.0", "200", canvas.width(), canvas, canvas.height());
    EXPECT_GT(Look(canvas).darkPixels, 0) << canvas.picture();
}

// A recording canvas shows the commands themselves: half Moon draws a line, not an arc.
TEST(MoonPhase, HalfMoonDrawsAVerticalLine)
{
    struct Recorder : PhaseCanvas {
        std::vector<std::string> calls;
        CanvasPoint lineFrom{}, lineTo{}, seed{};
        void ellipse(CanvasBox, CanvasColor, CanvasColor) override { calls.push_back("ellipse"); }
        void arc(CanvasBox, CanvasPoint, CanvasPoint, CanvasColor) override { calls.push_back("arc"); }
        void line(CanvasPoint a, CanvasPoint b, CanvasColor) override
        {
            calls.push_back("line");
            lineFrom = a;
            lineTo = b;
        }
        void floodFill(CanvasPoint p, CanvasColor fill, CanvasColor border) override
        {
            calls.push_back("fill");
            seed = p;
            EXPECT_EQ(fill, kMoonDark);
            EXPECT_EQ(border, kMoonOutline);
        }
    } rec;
    DrawMoonPhase("50.0", "270", 68, rec, 68);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"ellipse", "line", "fill"}));
    EXPECT_EQ(rec.lineFrom.x, 34);
    EXPECT_EQ(rec.lineFrom.y, 2);
    EXPECT_EQ(rec.lineTo.y, 66);
    EXPECT_EQ(rec.seed.x, 63); // waning: the fill starts on the right
    EXPECT_EQ(rec.seed.y, 34);
}
