#pragma once

// Degree trigonometry, angle reductions, sexagesimal values and the fixed text forms of
// angles and times that every sky window shows.
//
// Texts of the engine are std::string in UTF-8: the degree sign is "°" (two bytes), minutes
// of arc are "'" and seconds of arc "''" (never a double quote). The windows turn them into
// QString with QString::fromUtf8 and the command line prints them as they are; the files of
// the program stay Windows-1252, but no engine text goes to a file.

#include <cstdint>
#include <string>

namespace astro {

inline constexpr double kDegToRad = 0.017453292519943295769;
inline constexpr double kRadToDeg = 57.295779513082320877;
inline constexpr double kPi = 3.1415926535897932;

double SinDeg(double x);
double CosDeg(double x);
// Throws std::domain_error("Invalid argument to tan function") when the result is not finite.
double TanDeg(double x);
// |x| >= 1 gives x * pi/2 rather than failing, so rounding just past +-1 stays harmless.
double ArcSinRad(double x);
double ArcSinDeg(double x);
double ArcCosDeg(double x);
double ArcTanDeg(double y);
// Direction of (x, y) in [0, 360); x = 0 gives 90 (y > 0), 270 (y < 0) or 0 (y = 0).
double ArcTan2Deg(double x, double y);
double Log10(double x);
double FloorReal(double x);
double Norm360Signed(double x);
double Norm360(double x);
double Norm180(double x);

// A value is negative when the degree part is negative or its text carried a minus sign
// (minusSign, for "-0" / "-00"); a degree part of 0 otherwise adds the minutes and seconds.
double DegMinToDeg(std::int16_t degrees, double minutes, bool minusSign = false);
double DmsToDeg(std::int16_t degrees, std::uint8_t minutes, double seconds, bool minusSign = false);
// Degree text (whole number, may read "-0") and minute text; -999 when either is not a number.
double ParseDegMin(const std::string& degText, const std::string& minText);
inline constexpr double kBadDegMin = -999.0;

struct DegMin {
    std::int32_t degrees; // truncated, carries the sign
    double minutes;       // always >= 0
};
DegMin SplitDegMin(double x);
struct DegMinTextPair {
    std::string degrees;
    std::string minutes;
};
DegMinTextPair DegMinTexts(double x);

// Rounding to whole units and to decimals uses the FPU's ties-to-even mode.
double RoundTiesEven(double x);
double RoundToDecimals(double x, int decimals);
// Fixed-point text with d decimals, no padding, "-" for negative values.
std::string FixedText(double x, int decimals);

std::string FormatDegMin(double x);
std::string FormatDms(double x);
std::string FormatHms(double h);
std::string FormatLocalHm(double h, double diff);
// The whole clock hour FormatLocalHm shows for UT hours h (also the local-day rule of rising).
int LocalClockHour(double h, double diff);
std::string FormatSmallReal(double x);

// Edit-field checks: true when acceptable; otherwise message holds the text to show.
bool CheckIntRange(const std::string& text, int max, std::string& message);
bool CheckRealRange(const std::string& text, double max, std::string& message);
bool CheckMinutes(const std::string& degText, const std::string& minText, int maxDeg, std::string& message);

} // namespace astro
