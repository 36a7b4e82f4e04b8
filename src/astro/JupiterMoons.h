#pragma once

// The four large moons of Jupiter by the low-accuracy method: their apparent rectangular
// coordinates in Jupiter radii, and the small picture of them beside the disk, drawn on a
// canvas so that the window paints it with its toolkit and a test can check the pixels.

#include "astro/MoonPhase.h"

#include <array>
#include <string>
#include <vector>

namespace astro {

// X is positive to the west, Y to the north, both in Jupiter's equatorial radii; index 0 is Io,
// then Europa, Ganymede and Callisto.
struct JupiterMoonCoordinates {
    std::array<double, 4> x{};
    std::array<double, 4> y{};
};

// jd0 is the Julian day of 0h of the date, hoursTD the hour in dynamical time.
JupiterMoonCoordinates JupiterMoonsLow(double jd0, double hoursTD);

// The instant of a civil date and UT hour as JupiterMoonsLow takes it: Delta T of that
// instant is added to the hour.
struct JupiterInstant {
    double jd0;
    double hoursTD;
};
JupiterInstant JupiterInstantOf(int day, int month, int year, bool beforeCommonEra, double hoursUT);

class JupiterCanvas {
public:
    virtual ~JupiterCanvas() = default;
    // A circle filling `box` (right and bottom exclusive) with an outline `outlineWidth` wide.
    virtual void disk(CanvasBox box, CanvasColor fill, CanvasColor outline, int outlineWidth) = 0;
    // Text with its top-left corner at `at`.
    virtual void text(CanvasPoint at, const std::string& text, CanvasColor color) = 0;
};

inline constexpr CanvasColor kJupiterDisk{222, 184, 135};
inline constexpr CanvasColor kJupiterOutline{255, 255, 255};
inline constexpr CanvasColor kJupiterDigit{0, 0, 0};
inline constexpr CanvasColor kJupiterBackground{0, 255, 255}; // aqua
inline constexpr int kJupiterPictureWidth = 345;
inline constexpr int kJupiterPictureHeight = 217;
// Beyond this many radii from the disk a moon is drawn at the edge of the picture.
inline constexpr double kJupiterDrawLimit = 25.0;

// What the window shows beside the picture.
struct JupiterMoonTexts {
    std::array<std::string, 4> x;  // edX1..edX4: two decimals, at most 6 characters
    std::array<std::string, 4> y;  // edY1..edY4
    std::array<int, 4> px{};       // edPx1..edPx4: where each digit is written
    std::array<int, 4> py{};       // edPy1..edPy4
    std::vector<std::string> memo; // Memo1: the explanation and the moons' names
};

// Draws the disk and the moons' digits "1" to "4" for a picture `width` pixels wide. The
// telescope view shows (X, Y), the naked eye (-X, -Y).
JupiterMoonTexts DrawJupiterMoons(const JupiterMoonCoordinates& moons, bool telescope, int width,
                                  JupiterCanvas& canvas);

// Pixels per unit of the picture's grid: a hundredth of its width (3 for 345 pixels), kept
// within 1 to 100 so that any picture gets a drawing.
int JupiterPictureScale(int width);

} // namespace astro
