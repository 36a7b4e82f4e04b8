#include "astro/AngleFormat.h"

#include "astro/NumberText.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace astro {

double SinDeg(double x) { return std::sin(x * kDegToRad); }
double CosDeg(double x) { return std::cos(x * kDegToRad); }

double TanDeg(double x)
{
    const double r = x * kDegToRad;
    const double c = std::cos(r);
    const double t = std::sin(r) / c;
    if (c == 0.0 || !std::isfinite(t))
        throw std::domain_error("Invalid argument to tan function");
    return t;
}

double ArcSinRad(double x)
{
    if (std::abs(x) >= 1.0)
        return x * kPi / 2.0;
    return std::atan(x / std::sqrt(1.0 - x * x));
}

double ArcSinDeg(double x) { return ArcSinRad(x) * kRadToDeg; }
double ArcCosDeg(double x) { return (kPi / 2.0 - ArcSinRad(x)) * kRadToDeg; }
double ArcTanDeg(double y) { return std::atan(y) * kRadToDeg; }

double ArcTan2Deg(double x, double y)
{
    if (x == 0.0) {
        // Straight up or down the y axis; the origin has no direction and gives 0.
        if (y > 0.0)
            return 90.0;
        if (y < 0.0)
            return 270.0;
        return 0.0;
    }
    const double r = ArcTanDeg(y / x);
    if (x >= 0.0)
        return y >= 0.0 ? r : r + 360.0;
    return r + 180.0;
}

double Log10(double x) { return std::log(x) / std::log(10.0); }

double FloorReal(double x)
{
    const double t = std::trunc(x);
    return (x < 0.0 && t != x) ? t - 1.0 : t;
}

double Norm360Signed(double x)
{
    // The integer route of the formula needs x inside 64 bits; fmod gives the same
    // remainder with the sign of x for anything larger (and passes NaN through).
    if (!(std::abs(x) < 9.0e18))
        return std::fmod(x, 360.0);
    const double whole = std::trunc(x);
    const auto n = static_cast<std::int64_t>(whole);
    return static_cast<double>(n % 360) + (x - whole);
}

double Norm360(double x)
{
    double r = Norm360Signed(x);
    if (r < 0.0)
        r += 360.0;
    return r;
}

double Norm180(double x)
{
    if (x < -180.0)
        return x + 360.0;
    if (x > 180.0)
        return x - 360.0;
    return x;
}

double DegMinToDeg(std::int16_t degrees, double minutes, bool minusSign)
{
    const double magnitude = std::abs(static_cast<double>(degrees)) + minutes / 60.0;
    return (degrees < 0 || minusSign) ? -magnitude : magnitude;
}

double DmsToDeg(std::int16_t degrees, std::uint8_t minutes, double seconds, bool minusSign)
{
    const double magnitude = std::abs(static_cast<double>(degrees)) + minutes / 60.0 + seconds / 3600.0;
    return (degrees < 0 || minusSign) ? -magnitude : magnitude;
}

double ParseDegMin(const std::string& degText, const std::string& minText)
{
    const auto deg = ReadWholeNumber(degText);
    const auto min = ReadRealNumber(minText);
    if (!deg || !min || *deg < std::numeric_limits<std::int16_t>::min() ||
        *deg > std::numeric_limits<std::int16_t>::max())
        return kBadDegMin;
    return DegMinToDeg(static_cast<std::int16_t>(*deg), *min, HasMinusSign(degText));
}

DegMin SplitDegMin(double x)
{
    if (!std::isfinite(x) || std::abs(x) > 2.0e9)
        return {0, 0.0};
    const double whole = std::trunc(x);
    return {static_cast<std::int32_t>(whole), std::abs(x - whole) * 60.0};
}

DegMinTextPair DegMinTexts(double x)
{
    const DegMin dm = SplitDegMin(x);
    return {std::to_string(std::abs(static_cast<long long>(dm.degrees))), FixedText(dm.minutes, 1)};
}

double RoundTiesEven(double x) { return std::nearbyint(x); }

double RoundToDecimals(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(x * scale) / scale;
}

std::string FixedText(double x, int decimals)
{
    if (x == 0.0)
        x = 0.0; // no "-0.00" for a negative zero
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    if (n < 0 || n >= static_cast<int>(sizeof buf)) {
        // Only absurd magnitudes get here; give the shortest form instead of a cut text.
        std::snprintf(buf, sizeof buf, "%g", x);
    }
    return buf;
}

namespace {

// Texts are made of values that fit the integer conversions; anything else shows as "".
bool Formattable(double x) { return std::isfinite(x) && std::abs(x) < 1.0e12; }

std::string TwoDigits(long long v)
{
    std::string text = v < 10 ? "0" : "";
    text += std::to_string(v);
    return text;
}

struct ClockHm {
    long long hours;
    long long minutes;
};

// Local clock hours and minutes of FormatLocalHm: the seconds round the minutes.
ClockHm LocalHm(double h, double diff)
{
    double v = h - diff;
    if (!Formattable(v))
        return {0, 0};
    if (v < 0.0)
        v += 24.0;
    const double whole = std::trunc(v);
    const double frac = v - whole;
    long long hours = static_cast<long long>(whole);
    long long minutes = static_cast<long long>(std::trunc(frac * 60.0));
    const double seconds = frac * 3600.0 - 60.0 * static_cast<double>(minutes);
    if (seconds > 30.0)
        ++minutes;
    if (minutes > 59) {
        minutes -= 60;
        ++hours;
    }
    if (hours > 23)
        hours -= 24;
    return {hours, minutes};
}

} // namespace

std::string FormatDegMin(double x)
{
    if (!Formattable(x))
        return {};
    const DegMin dm = SplitDegMin(x);
    long long degrees = std::abs(static_cast<long long>(dm.degrees));
    double minutes = RoundToDecimals(dm.minutes, 1);
    // Minutes that round to 60.0 carry into the degrees: 5° 60.0' is shown as 6° 00.0'.
    if (minutes >= 60.0) {
        minutes = 0.0;
        ++degrees;
    }
    return std::to_string(degrees) + "° " + (minutes < 10.0 ? "0" : "") + FixedText(minutes, 1) + "'";
}

std::string FormatDms(double x)
{
    if (!Formattable(x))
        return {};
    const double whole = std::trunc(x);
    const double frac = std::abs(x - whole);
    auto d = static_cast<long long>(whole);
    auto m = static_cast<long long>(std::trunc(frac * 60.0));
    double s = RoundToDecimals(frac * 3600.0 - 60.0 * static_cast<double>(m), 2);
    // Seconds that round to 60.00 carry on, so 60° 10' never shows as 60° 09' 60.00''.
    if (s >= 60.0) {
        s = 0.0;
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        d += x < 0.0 ? -1 : 1;
    }
    const std::string sign = (x < 0.0 && d == 0) ? "-" : "";
    return sign + std::to_string(d) + "° " + TwoDigits(m) + "' " + FixedText(s, 2) + "''";
}

std::string FormatHms(double h)
{
    if (!Formattable(h))
        return {};
    const double whole = std::trunc(h);
    const double frac = std::abs(h - whole);
    auto hours = static_cast<long long>(whole);
    auto minutes = static_cast<long long>(std::trunc(frac * 60.0));
    auto seconds = static_cast<long long>(RoundTiesEven(frac * 3600.0 - 60.0 * static_cast<double>(minutes)));
    // Seconds that round to 60 carry into the minutes and hours, so no "60 s" is shown.
    if (seconds >= 60) {
        seconds -= 60;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++hours;
    }
    if (hours > 23)
        hours -= 24;
    return std::to_string(hours) + " h " + TwoDigits(minutes) + " m " + TwoDigits(seconds) + " s";
}

int LocalClockHour(double h, double diff) { return static_cast<int>(LocalHm(h, diff).hours); }

std::string FormatLocalHm(double h, double diff)
{
    if (!Formattable(h - diff))
        return {};
    const ClockHm hm = LocalHm(h, diff);
    std::string text = hm.hours < 10 ? " " : "";
    text += std::to_string(hm.hours) + " h " + TwoDigits(hm.minutes) + " m";
    return text;
}

std::string FormatSmallReal(double x)
{
    if (x == 0.0)
        return "0";
    if (x <= 0.2)
        return FixedText(RoundToDecimals(x, 2), 2);
    return FixedText(RoundToDecimals(x, 1), 1);
}

bool CheckIntRange(const std::string& text, int max, std::string& message)
{
    const auto v = ReadWholeNumber(text);
    if (v && *v >= 0 && *v <= max)
        return true;
    message = "0 .. " + std::to_string(max);
    return false;
}

bool CheckRealRange(const std::string& text, double max, std::string& message)
{
    const auto v = ReadRealNumber(text);
    if (v && *v >= 0.0 && *v <= max)
        return true;
    message = "0.0 .. " + FixedText(max, 1);
    return false;
}

bool CheckMinutes(const std::string& degText, const std::string& minText, int maxDeg, std::string& message)
{
    const auto m = ReadRealNumber(minText);
    if (!m || *m < 0.0 || *m > 59.9) {
        message = "0 .. 59.9";
        return false;
    }
    const auto d = ReadWholeNumber(degText);
    if (*m > 0.0 && d && *d == maxDeg) {
        message = "Not greater than " + std::to_string(maxDeg) + " degrees";
        return false;
    }
    return true;
}

} // namespace astro
