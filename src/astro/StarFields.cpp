#include "astro/StarFields.h"

#include "astro/AngleFormat.h"
#include "astro/NumberText.h"

#include <cstdint>

namespace astro {

namespace {

// The text between the index-th ":" and the next one; empty when there are too few.
std::string_view ColonField(std::string_view text, int index)
{
    for (int i = 0; i < index; ++i) {
        const auto pos = text.find(':');
        if (pos == std::string_view::npos)
            return {};
        text.remove_prefix(pos + 1);
    }
    return text.substr(0, text.find(':'));
}

} // namespace

double StarRaHours(std::string_view text)
{
    const double h = ReadRealPrefix(ColonField(text, 0));
    const double m = ReadRealPrefix(ColonField(text, 1));
    const double s = ReadRealPrefix(ColonField(text, 2));
    return h + (m > 0 ? m / 60.0 : 0.0) + (s > 0 ? s / 3600.0 : 0.0);
}

double StarDecDegrees(std::string_view text)
{
    const std::string_view degText = ColonField(text, 0);
    const auto deg = static_cast<std::int16_t>(ReadWholeNumber(degText).value_or(0));
    const int min = ReadWholeNumber(ColonField(text, 1)).value_or(0);
    const double sec = ReadRealPrefix(ColonField(text, 2));
    return DmsToDeg(deg, static_cast<std::uint8_t>(min), sec, HasMinusSign(degText));
}

} // namespace astro
