#pragma once

// A catalogue star's texts as numbers. The body window and star identification both read
// the catalogue through these, so one star gets the same place in both.

#include <string_view>

namespace astro {

// "hh:mm:ss.s": hours + minutes / 60 + seconds / 3600; minutes or seconds that are not above 0
// (or not numbers) count as 0.
double StarRaHours(std::string_view text);
// "dd:mm:ss.s" with whole degrees and minutes and real seconds; "-00:30:00" is south.
double StarDecDegrees(std::string_view text);

} // namespace astro
