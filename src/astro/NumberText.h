#pragma once

#include <optional>
#include <string_view>

namespace astro {

// Numbers as the sky windows read them: optional blanks around, an optional sign,
// a decimal point (never a comma) and an optional exponent.
std::optional<int> ReadWholeNumber(std::string_view text);
std::optional<double> ReadRealNumber(std::string_view text);
// The value of the longest leading part that reads as a number (0 when none does).
double ReadRealPrefix(std::string_view text);
// True when the text, after leading blanks, starts with "-".
bool HasMinusSign(std::string_view text);

} // namespace astro
