#include "astro/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace astro {

namespace {

std::string_view Trimmed(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix of t that is a number by the rule above (0 = none).
std::size_t NumberLength(std::string_view t)
{
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        std::size_t j = i + 1;
        std::size_t frac = 0;
        while (j < t.size() && IsDigit(t[j])) {
            ++j;
            ++frac;
        }
        if (digits + frac > 0) {
            i = j;
            digits += frac;
        }
    }
    if (digits == 0)
        return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        std::size_t expDigits = 0;
        while (j < t.size() && IsDigit(t[j])) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            i = j;
    }
    return i;
}

double Convert(std::string_view t)
{
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    double v = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec == std::errc::result_out_of_range)
        return std::strtod(std::string(t).c_str(), nullptr);
    return v;
}

} // namespace

std::optional<int> ReadWholeNumber(std::string_view text)
{
    std::string_view t = Trimmed(text);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (t.empty() || !IsDigit(t.front()))
            return std::nullopt;
    }
    int v = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec != std::errc() || res.ptr != t.data() + t.size())
        return std::nullopt;
    return v;
}

std::optional<double> ReadRealNumber(std::string_view text)
{
    const std::string_view t = Trimmed(text);
    const std::size_t n = NumberLength(t);
    if (n == 0 || n != t.size())
        return std::nullopt;
    const double v = Convert(t);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

double ReadRealPrefix(std::string_view text)
{
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    const std::size_t n = NumberLength(t);
    if (n == 0)
        return 0.0;
    const double v = Convert(t.substr(0, n));
    return std::isfinite(v) ? v : 0.0;
}

bool HasMinusSign(std::string_view text)
{
    const std::string_view t = Trimmed(text);
    return !t.empty() && t.front() == '-';
}

} // namespace astro
