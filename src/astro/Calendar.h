#pragma once

// Calendar reckoning of the almanac: where a year begins, a Julian day as a calendar date,
// and the date of Easter. Years are astronomical (1 before the common era is year 0); dates
// before 1582 October 15 are Julian-calendar dates.

#include <optional>

namespace astro {

// Julian day of January 0.0 of the year (0h of December 31 of the year before): Gregorian
// from 1583 on, Julian before.
double YearStartJd(int year);

struct CalendarDate {
    int year;
    int month;
    double day; // with the fraction of the day
};
CalendarDate JdToCalendar(double jd);

struct CivilDate {
    int year;
    int month;
    int day;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};
// Easter Sunday by the Gregorian rule; none for years before 1583.
std::optional<CivilDate> EasterSunday(int year);

} // namespace astro
