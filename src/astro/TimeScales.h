#pragma once

// Julian days, Delta T, sidereal time, nutation, obliquity, the equatorial corrections for
// nutation and aberration, and a catalogue star's apparent place. Two sets of formulas
// live side by side: the J2000 set and the older 1900 set that the planet theory needs.

#include "astro/BodyReport.h"

namespace astro {

struct JulianDay1900 {
    double jd0;       // Julian day of 0h UT of the date
    double t1900;     // centuries from JD 2415020.0 of the instant
    double t2000At0h; // centuries from JD 2451545.0 of 0h
};
struct JulianDay2000 {
    double jd0;
    double t2000; // centuries from JD 2451545.0 of the instant
};

// Dates before 1582 October 4 are Julian-calendar dates; beforeCommonEra turns the year
// as typed (1 = 1 BCE) into astronomical numbering (0).
double JulianDay0(int day, int month, int year, bool beforeCommonEra);
JulianDay1900 JulianDayT1900(int day, int month, int year, bool beforeCommonEra, double hoursUT);
JulianDay2000 JulianDayT2000(int day, int month, int year, bool beforeCommonEra, double hoursUT);

double DeltaT(double t2000);
double DeltaTRecent(int year, int month);

struct SiderealTimes {
    double mean;     // hours
    double apparent; // hours
};
SiderealTimes SiderealTime(double hoursUT, double jd0);
struct SiderealTimesNut {
    double mean;
    double apparent;
    double deltaPsi; // seconds of arc
};
SiderealTimesNut SiderealTimeNut(double hoursUT, double jd0);
double GreenwichHourAngle(double alphaDeg, double siderealHours);

struct NutationLowResult {
    double sunLongitude; // true longitude, degrees, not reduced
    double deltaPsi;     // seconds of arc
    double deltaEpsilon; // seconds of arc
};
NutationLowResult NutationLow(double t2000, BodyReport* report = nullptr);
double MeanObliquity2000(double t2000);

struct FundamentalArgs {
    double L, M, Lp, Mp, Omega; // degrees, not reduced
};
FundamentalArgs FundamentalArgs1900(double t1900);
double NutationLongitude1900(double t1900);
double NutationObliquity1900(double t1900);
double MeanObliquity1900(double t1900);

struct EquatorialDelta {
    double dAlpha; // degrees
    double dDelta; // degrees
};
EquatorialDelta NutationEquatorial(double delta, double alpha, double epsilon, double t1900);
// The same with the nutation in longitude and in obliquity (seconds of arc) already known.
EquatorialDelta NutationEquatorialFrom(double delta, double alpha, double epsilon, double dPsi, double dEps);
EquatorialDelta AberrationEquatorial(double delta, double alpha, double sunLongitude, double epsilon);

struct EquatorialPlace {
    double alpha; // degrees
    double delta; // degrees
};
// alpha in hours, delta in degrees (J2000); proper motions in seconds of time and of arc a year.
EquatorialPlace StarApparentPlace(double alphaHours, double delta, double muAlpha, double muDelta, double t2000,
                                  BodyReport* report = nullptr);
void ApparentPlaceLines(double alpha, double delta, BodyReport& report);

} // namespace astro
