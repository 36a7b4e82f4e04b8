#pragma once

// The Moon's phase picture as drawing commands on a small canvas, so that the clock window
// and the body window paint it with their toolkit and a test can raster it itself.

#include <cstdint>
#include <string>

namespace astro {

struct CanvasPoint {
    int x;
    int y;
};
// A box from its top-left corner to its bottom-right corner (exclusive), as the ellipse's
// bounding box.
struct CanvasBox {
    int left, top, right, bottom;
};
struct CanvasColor {
    std::uint8_t r, g, b;
    friend bool operator==(CanvasColor, CanvasColor) = default;
};

class PhaseCanvas {
public:
    virtual ~PhaseCanvas() = default;
    // Ellipse in the box: outline in `pen`, inside filled with `brush`.
    virtual void ellipse(CanvasBox box, CanvasColor pen, CanvasColor brush) = 0;
    // Part of the ellipse outline of `box`, counter-clockwise as seen on the screen, from
    // where the ray from the box centre through `start` meets the ellipse to where the ray
    // through `end` meets it.
    virtual void arc(CanvasBox box, CanvasPoint start, CanvasPoint end, CanvasColor pen) = 0;
    virtual void line(CanvasPoint from, CanvasPoint to, CanvasColor pen) = 0;
    // Fills the area around `seed` with `fill` up to pixels of colour `border`.
    virtual void floodFill(CanvasPoint seed, CanvasColor fill, CanvasColor border) = 0;
};

// A near-black outline that differs from the black of the dark part, so the flood fill
// stops at the outline and the terminator.
inline constexpr CanvasColor kMoonOutline{1, 1, 1};
inline constexpr CanvasColor kMoonLit{255, 255, 255};
inline constexpr CanvasColor kMoonDark{0, 0, 0};

// percentText is the illuminated percentage ("68.0"), phaseText the elongation in whole
// degrees ("111"); the lit side is on the right while the Moon waxes (phase up to 179).
void DrawMoonPhase(const std::string& percentText, const std::string& phaseText, int width, PhaseCanvas& canvas,
                   int height);

} // namespace astro
