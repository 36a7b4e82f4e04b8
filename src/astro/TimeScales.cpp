#include "astro/TimeScales.h"

#include "astro/AngleFormat.h"

#include <array>
#include <cmath>

namespace astro {

double JulianDay0(int day, int month, int year, bool beforeCommonEra)
{
    double y = beforeCommonEra ? 1.0 - year : year;
    double m = month;
    if (m < 3) {
        y -= 1;
        m += 12;
    }
    const double a = std::trunc(y / 100.0);
    const double b = 2.0 - a + std::trunc(a / 4.0);
    double jd0 = std::floor(365.25 * (y + 4716.0)) + std::trunc(30.6001 * (m + 1.0)) + day + b - 1524.5;
    // The calendar switch is tested on the Gregorian value: 1582 October 4 still counts Gregorian.
    if (jd0 < 2299149.0)
        jd0 -= b;
    return jd0;
}

JulianDay1900 JulianDayT1900(int day, int month, int year, bool beforeCommonEra, double hoursUT)
{
    const double jd0 = JulianDay0(day, month, year, beforeCommonEra);
    return {jd0, (jd0 + hoursUT / 24.0 - 2415020.0) / 36525.0, (jd0 - 2451545.0) / 36525.0};
}

JulianDay2000 JulianDayT2000(int day, int month, int year, bool beforeCommonEra, double hoursUT)
{
    const double jd0 = JulianDay0(day, month, year, beforeCommonEra);
    return {jd0, (jd0 + hoursUT / 24.0 - 2451545.0) / 36525.0};
}

namespace {

// Delta T in tenths of a second, every two years from 1620 to 2008.
// clang-format off
constexpr std::array<int, 195> kDeltaTTable = {
    1240, 1150, 1060, 980,  910,  850,  790,  740,  700,  650,  // 1620
    620,  580,  550,  530,  500,  480,  460,  440,  420,  400,  // 1640
    370,  350,  330,  310,  280,  260,  240,  220,  200,  180,  // 1660
    160,  140,  130,  120,  110,  100,  90,   90,   90,   90,   // 1680
    90,   90,   90,   90,   100,  100,  100,  100,  100,  110,  // 1700
    110,  110,  110,  110,  110,  110,  110,  120,  120,  120,  // 1720
    120,  120,  130,  130,  130,  130,  140,  140,  140,  150,  // 1740
    150,  150,  150,  160,  160,  160,  160,  160,  170,  170,  // 1760
    170,  170,  170,  170,  170,  170,  160,  160,  150,  140,  // 1780
    137,  131,  127,  125,  125,  125,  125,  125,  125,  123,  // 1800
    120,  114,  106,  96,   86,   75,   66,   60,   57,   56,   // 1820
    57,   59,   62,   65,   68,   71,   73,   75,   77,   78,   // 1840
    79,   75,   64,   54,   29,   16,   -10,  -27,  -36,  -47,  // 1860
    -54,  -52,  -55,  -56,  -58,  -59,  -62,  -64,  -61,  -47,  // 1880
    -27,  0,    26,   54,   77,   105,  134,  160,  182,  202,  // 1900
    212,  224,  235,  239,  243,  240,  239,  239,  237,  240,  // 1920
    243,  253,  262,  273,  282,  291,  300,  307,  314,  322,  // 1940
    331,  340,  350,  365,  383,  402,  422,  445,  465,  485,  // 1960
    505,  522,  538,  549,  558,  569,  583,  597,  611,  625,  // 1980
    638,  643,  646,  650,  654};                               // 2000
// clang-format on

// The interpolation stops at the pair 1994/1996; later years follow that slope.
constexpr int kDeltaTLastIndex = 187;

} // namespace

double DeltaT(double t)
{
    const double y = 2000.0 + 100.0 * t;
    if (y > 2200.0)
        return 64.8 + 123.5 * t + 32.5 * t * t;
    if (y < 948.0)
        return 2715.6 + 573.36 * t + 46.5 * t * t;
    if (y < 1620.0)
        return 50.6 + 67.5 * t + 22.5 * t * t;
    int i = static_cast<int>(std::trunc((y - 1620.0) / 2.0));
    if (i > kDeltaTLastIndex)
        i = kDeltaTLastIndex;
    const double f = y / 2.0 - i - 810.0;
    const double v0 = kDeltaTTable[static_cast<std::size_t>(i)];
    const double v1 = kDeltaTTable[static_cast<std::size_t>(i) + 1];
    return (v0 + (v1 - v0) * f) / 10.0;
}

double DeltaTRecent(int year, int month)
{
    struct Row {
        int year;
        double firstHalf;
        double secondHalf;
    };
    static constexpr Row kRows[] = {
        {2001, 64.09, 64.2}, {2002, 64.3, 64.41},  {2003, 64.47, 64.55}, {2004, 64.57, 64.65},
        {2005, 64.65, 64.8}, {2006, 64.85, 64.99}, {2007, 65.15, 65.34}, {2008, 65.45, 65.63},
        {2009, 65.7, 65.7},  {2010, 66.5, 66.5},   {2011, 67.1, 67.1},   {2012, 68.0, 68.0},
    };
    for (const Row& row : kRows) {
        if (row.year == year)
            return month <= 6 ? row.firstHalf : row.secondHalf;
    }
    return 0.0;
}

namespace {

double MeanSiderealHours(double hoursUT, double jd0, double& t)
{
    const double d = jd0 + hoursUT / 24.0 - 2451545.0;
    t = d / 36525.0;
    const double theta0 = Norm360(280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t * t * t / 38710000.0);
    return theta0 / 15.0;
}

} // namespace

SiderealTimes SiderealTime(double hoursUT, double jd0)
{
    double t = 0;
    const double mean = MeanSiderealHours(hoursUT, jd0, t);
    const NutationLowResult nut = NutationLow(t);
    const double eps = MeanObliquity2000(t) + nut.deltaEpsilon / 3600.0;
    return {mean, mean + nut.deltaPsi * CosDeg(eps) / 15.0 / 3600.0};
}

SiderealTimesNut SiderealTimeNut(double hoursUT, double jd0)
{
    double t = 0;
    const double mean = MeanSiderealHours(hoursUT, jd0, t);
    const NutationLowResult nut = NutationLow(t);
    const double eps = MeanObliquity2000(t);
    return {mean, mean + nut.deltaPsi * CosDeg(eps) / 15.0 / 3600.0, nut.deltaPsi};
}

double GreenwichHourAngle(double alphaDeg, double siderealHours)
{
    double h = siderealHours - alphaDeg / 15.0;
    if (h < 0.0)
        h += 24.0;
    return Norm360Signed(h * 15.0);
}

NutationLowResult NutationLow(double t, BodyReport* report)
{
    const double l0 = Norm360(280.4665 + 36000.7698 * t);
    const double lp = Norm360(218.3165 + 481267.8813 * t);
    const double omega = Norm360(125.04452 - 1934.136261 * t);
    const double m = Norm360(357.5291 + 35999.0503 * t - 0.0001559 * t * t - 0.00000048 * t * t * t);
    const double c = (1.9146 - 0.004817 * t - 0.000014 * t * t) * SinDeg(m) +
                     (0.019993 - 0.000101 * t) * SinDeg(2 * m) + 0.00029 * SinDeg(3 * m);
    const double sun = l0 + c;
    const double dpsi =
        -17.2 * SinDeg(omega) - 1.32 * SinDeg(2 * sun) - 0.23 * SinDeg(2 * lp) + 0.21 * SinDeg(2 * omega);
    const double deps = 9.2 * CosDeg(omega) + 0.57 * CosDeg(2 * sun) + 0.1 * CosDeg(2 * lp) - 0.09 * CosDeg(2 * omega);
    if (report) {
        report->add("Longitudinutaatio:", FixedText(dpsi, 4) + "''");
        report->add("Obliq.nutaatio:", FixedText(deps, 4) + "''");
    }
    return {sun, dpsi, deps};
}

double MeanObliquity2000(double t)
{
    return (84381.448 - 46.815 * t - 0.00059 * t * t + 0.001813 * t * t * t) / 3600.0;
}

FundamentalArgs FundamentalArgs1900(double t)
{
    return {279.6967 + 36000.7689 * t + 0.000303 * t * t, 358.4758 + 35999.0498 * t - 0.00015 * t * t,
            270.4342 + 481267.8831 * t - 0.001133 * t * t, 296.1046 + 477198.8491 * t + 0.009192 * t * t,
            259.1833 - 1934.142 * t + 0.002078 * t * t};
}

double NutationLongitude1900(double t)
{
    const FundamentalArgs a = FundamentalArgs1900(t);
    const double L = a.L, M = a.M, Lp = a.Lp, Mp = a.Mp, O = a.Omega;
    return -(17.2327 + 0.01737 * t) * SinDeg(O) - (1.2729 + 0.00013 * t) * SinDeg(2 * L) + 0.2088 * SinDeg(2 * O) -
           0.2037 * SinDeg(2 * Lp) + (0.1261 - 0.00031 * t) * SinDeg(M) + 0.0675 * SinDeg(Mp) -
           (0.0497 - 0.00012 * t) * SinDeg(2 * L + M) - 0.0342 * SinDeg(2 * Lp - O) - 0.0261 * SinDeg(2 * Lp + Mp) +
           0.0214 * SinDeg(2 * L - M) - 0.0149 * SinDeg(2 * L - 2 * Lp + Mp) + 0.0124 * SinDeg(2 * L - O) +
           0.0114 * SinDeg(2 * Lp - Mp);
}

double NutationObliquity1900(double t)
{
    const FundamentalArgs a = FundamentalArgs1900(t);
    const double L = a.L, M = a.M, Lp = a.Lp, Mp = a.Mp, O = a.Omega;
    return (9.21 + 0.00091 * t) * CosDeg(O) + (0.5522 - 0.00029 * t) * CosDeg(2 * L) - 0.0904 * CosDeg(2 * O) +
           0.0884 * CosDeg(2 * Lp) + 0.0216 * CosDeg(2 * L + M) + 0.0183 * CosDeg(2 * Lp - O) +
           0.0113 * CosDeg(2 * Lp + Mp) - 0.0093 * CosDeg(2 * L - M) - 0.0066 * CosDeg(2 * L - O);
}

double MeanObliquity1900(double t) { return 23.452294 - 0.0130125 * t - 0.00000164 * t * t + 0.000000503 * t * t * t; }

EquatorialDelta NutationEquatorial(double delta, double alpha, double eps, double t1900)
{
    return NutationEquatorialFrom(delta, alpha, eps, NutationLongitude1900(t1900), NutationObliquity1900(t1900));
}

EquatorialDelta NutationEquatorialFrom(double delta, double alpha, double eps, double dpsi, double deps)
{
    const double tanD = TanDeg(delta);
    return {((CosDeg(eps) + SinDeg(eps) * SinDeg(alpha) * tanD) * dpsi - CosDeg(alpha) * tanD * deps) / 3600.0,
            (SinDeg(eps) * CosDeg(alpha) * dpsi + SinDeg(alpha) * deps) / 3600.0};
}

EquatorialDelta AberrationEquatorial(double delta, double alpha, double sun, double eps)
{
    constexpr double kappa = 20.49;
    const double da =
        -kappa * (CosDeg(sun) * CosDeg(alpha) * CosDeg(eps) + SinDeg(sun) * SinDeg(alpha)) / CosDeg(delta) / 3600.0;
    const double dd = -kappa *
                      (CosDeg(sun) * CosDeg(eps) * (TanDeg(eps) * CosDeg(delta) - SinDeg(alpha) * SinDeg(delta)) +
                       CosDeg(alpha) * SinDeg(delta) * SinDeg(sun)) /
                      3600.0;
    return {da, dd};
}

EquatorialPlace StarApparentPlace(double alphaHours, double delta, double muAlpha, double muDelta, double t,
                                  BodyReport* report)
{
    // Proper motion.
    const double years = 100.0 * t;
    alphaHours += muAlpha * years / 3600.0;
    delta += muDelta * years / 3600.0;
    if (report) {
        report->add("Keskirektaskensio:", FormatHms(alphaHours));
        report->add("Keskideklinaatio:", FormatDms(delta));
    }

    // Precession from J2000 to the date.
    double alpha = 15.0 * alphaHours;
    const double zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t * t * t) / 3600.0;
    const double z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t * t * t) / 3600.0;
    const double theta = (2004.3109 * t - 0.42665 * t * t - 0.041833 * t * t * t) / 3600.0;
    const double A = CosDeg(delta) * SinDeg(alpha + zeta);
    const double B = CosDeg(theta) * CosDeg(delta) * CosDeg(alpha + zeta) - SinDeg(theta) * SinDeg(delta);
    const double C = SinDeg(theta) * CosDeg(delta) * CosDeg(alpha + zeta) + CosDeg(theta) * SinDeg(delta);
    if (B != 0.0) {
        alpha = ArcTanDeg(A / B) + z;
        if (B < 0.0)
            alpha += 180.0;
    } else {
        // On the 90-degree line the quotient has no value; the direction of A decides.
        alpha = ArcTan2Deg(B, A) + z;
    }
    delta = ArcSinDeg(C);
    alpha = Norm360(alpha);
    delta = Norm360Signed(delta);

    // Nutation and aberration.
    const NutationLowResult nut = NutationLow(t, report);
    const double sun = nut.sunLongitude;
    const double eps = Norm360Signed(MeanObliquity2000(t) + nut.deltaEpsilon / 3600.0);
    const double e = 0.016708617 - 0.000042037 * t - 0.0000001236 * t * t;
    const double pi = 102.93735 + 0.71953 * t + 0.00046 * t * t;
    constexpr double kappa = 20.49552;
    const double sa = SinDeg(alpha), ca = CosDeg(alpha), sd = SinDeg(delta), cd = CosDeg(delta);
    const double se = SinDeg(eps), ce = CosDeg(eps), te = TanDeg(eps);
    // At a celestial pole the right ascension has no meaning and its corrections no value.
    const bool atPole = std::abs(cd) < 1e-12;
    const double td = atPole ? 0.0 : sd / cd;
    double dAlpha1 = (ce + se * sa * td) * nut.deltaPsi - ca * td * nut.deltaEpsilon;
    const double dDelta1 = se * ca * nut.deltaPsi + sa * nut.deltaEpsilon;
    double dAlpha2 = -kappa * (ca * CosDeg(sun) * ce + sa * SinDeg(sun)) / cd +
                     e * kappa * (ca * CosDeg(pi) * ce + sa * SinDeg(pi)) / cd;
    const double dDelta2 = -kappa * (CosDeg(sun) * ce * (te * cd - sa * sd) + ca * sd * SinDeg(sun)) +
                           e * kappa * (CosDeg(pi) * ce * (te * cd - sa * sd) + ca * sd * SinDeg(pi));
    if (atPole) {
        dAlpha1 = 0.0;
        dAlpha2 = 0.0;
    }
    alpha += (dAlpha1 + dAlpha2) / 3600.0;
    delta += (dDelta1 + dDelta2) / 3600.0;
    if (report) {
        report->add("Auringon tosi longitudi:", FormatDms(Norm360(sun)));
        report->add("Maan radan eksentrisyys:", FixedText(e, 5));
        report->add("Rektaskensionutaatio:", FixedText(dAlpha1, 5) + "''");
        report->add("Deklinaationutaatio:", FixedText(dDelta1, 5) + "''");
        report->add("Rektaskensioaberraatio:", FixedText(dAlpha2, 5) + "''");
        report->add("Deklinaatioaberraatio:", FixedText(dDelta2, 5) + "''");
        ApparentPlaceLines(alpha, delta, *report);
    }
    return {alpha, delta};
}

void ApparentPlaceLines(double alpha, double delta, BodyReport& report)
{
    report.add("Näennäisrektaskensio:", FixedText(alpha, 5) + "°");
    report.add("", FormatHms(alpha / 15.0));
    report.add("Näennäisdeklinaatio:", FormatDms(delta));
}

} // namespace astro
