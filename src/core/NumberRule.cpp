#include "core/NumberRule.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Text of ASCII digits, point and exponent only, so from_chars sees no locale.
double parseAscii(const std::string& text, int decimalExponent)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; a huge magnitude saturates, a tiny one is zero.
        const bool negative = !text.empty() && text.front() == '-';
        value = decimalExponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative)
            value = -value;
    }
    return value;
}

} // namespace

NumberRead ReadNumber(QStringView text)
{
    NumberRead read;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;

    std::string mantissa;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            mantissa += '-';
        ++i;
    }
    int intDigits = 0;
    int fracDigits = 0;
    int leadingZeros = 0; // integer digits that add no magnitude
    while (i < n && isDigit(text[i])) {
        if (intDigits == leadingZeros && text[i] == QLatin1Char('0'))
            ++leadingZeros;
        mantissa += char(text[i].unicode());
        ++intDigits;
        ++i;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        std::string fraction;
        while (j < n && isDigit(text[j]))
            fraction += char(text[j++].unicode());
        // "5." and ".5" are numbers; a point with no digit on either side is not.
        if (intDigits > 0 || !fraction.empty()) {
            mantissa += '.';
            mantissa += fraction;
            fracDigits = int(fraction.size());
            i = j;
        }
    }
    if (intDigits + fracDigits == 0)
        return read; // nothing numeric: 0, failed

    const int magnitude = intDigits - leadingZeros;
    std::string full = mantissa;
    int exponent = 0;
    bool exponentOk = true;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        std::string exp = "e";
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            exp += char(text[j++].unicode());
        const qsizetype digitsStart = j;
        while (j < n && isDigit(text[j])) {
            exp += char(text[j].unicode());
            // Only its size matters for saturation; clamp so it cannot overflow.
            if (exponent < 100000)
                exponent = exponent * 10 + (text[j].unicode() - '0');
            ++j;
        }
        if (j == digitsStart) {
            exponentOk = false;
        } else {
            if (exp.size() > 1 && exp[1] == '-')
                exponent = -exponent;
            full += exp;
            i = j;
        }
    }

    if (exponentOk && i == n) {
        read.value = parseAscii(full, magnitude + exponent);
        read.full = true;
    } else {
        read.value = parseAscii(mantissa, magnitude);
    }
    return read;
}
