#include "astro/MoonPhase.h"

#include "astro/NumberText.h"

#include <cmath>
#include <utility>

namespace astro {

void DrawMoonPhase(const std::string& percentText, const std::string& phaseText, int w, PhaseCanvas& canvas, int h)
{
    // Unreadable texts draw a full Moon waxing rather than nothing at all.
    const int phase = ReadWholeNumber(phaseText).value_or(0);
    const bool waxing = phase <= 179;
    float k = static_cast<float>(ReadRealNumber(percentText).value_or(100.0) / 100.0);
    if (!(k >= 0.0f && k <= 1.0f)) // "nan" reads as a number too
        k = 1.0f;

    const int cx = w / 2;
    const int cy = h / 2;
    const int r = cx - 3;
    const int e = static_cast<int>(std::abs(k - 0.5f) * 2.0f * static_cast<float>(r));

    canvas.ellipse({3, 2, w - 3, h - 2}, kMoonOutline, kMoonLit);

    if (e < 2) {
        canvas.line({cx, 2}, {cx, h - 2}, kMoonOutline);
    } else {
        CanvasPoint start{cx, 1};
        CanvasPoint end{cx, h - 1};
        if ((waxing && k < 0.5f) || (!waxing && k > 0.5f))
            std::swap(start, end);
        canvas.arc({cx - e, 2, cx + e, h - 2}, start, end, kMoonOutline);
    }

    if (k < 0.99f)
        canvas.floodFill(waxing ? CanvasPoint{4, cy} : CanvasPoint{w - 5, cy}, kMoonDark, kMoonOutline);
}

} // namespace astro
