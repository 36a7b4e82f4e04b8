#include "astro/Calendar.h"

#include <cmath>

namespace astro {

double YearStartJd(int year)
{
    const int y = year - 1;
    // Floor, not truncation: for the years before the common era truncation would start the
    // year a day late (365.25 * -3 = -1095.75 must give -1096).
    const double days = std::floor(365.25 * y);
    const int b = year >= 1583 ? y / 100 : 2;
    return days - b + b / 4 + 1721424.5;
}

CalendarDate JdToCalendar(double jd)
{
    const double z = std::trunc(jd + 0.5);
    const double f = jd + 0.5 - z;
    double a = z;
    if (z >= 2299161.0) {
        const double alpha = std::trunc((z - 1867216.25) / 36524.25);
        a = z + 1.0 + alpha - std::trunc(alpha / 4.0);
    }
    const double b = a + 1524.0;
    const double c = std::trunc((b - 122.1) / 365.25);
    const double d = std::trunc(365.25 * c);
    const double e = std::trunc((b - d) / 30.6001);
    const double day = b - d - std::trunc(30.6001 * e) + f;
    const int month = static_cast<int>(e < 14.0 ? e - 1.0 : e - 13.0);
    const int year = static_cast<int>(month > 2 ? c - 4716.0 : c - 4715.0);
    return {year, month, day};
}

std::optional<CivilDate> EasterSunday(int year)
{
    if (year < 1583)
        return std::nullopt;
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return CivilDate{year, n / 31, n % 31 + 1};
}

} // namespace astro
