#include "astro/Sun.h"

#include "astro/AngleFormat.h"
#include "astro/TimeScales.h"

namespace astro {

SunGeometricResult SunGeometric(double t, BodyReport* report)
{
    const double l0 = Norm360(280.46645 + 36000.76983 * t + 0.0003032 * t * t);
    const double m = Norm360(357.5291 + 35999.0503 * t - 0.0001559 * t * t - 0.00000048 * t * t * t);
    const double c = (1.9146 - 0.004817 * t - 0.000014 * t * t) * SinDeg(m) +
                     (0.019993 - 0.000101 * t) * SinDeg(2 * m) + 0.00029 * SinDeg(3 * m);
    const double sun = l0 + c;
    const double e = 0.016708617 - 0.000042037 * t - 0.0000001236 * t * t;
    const double r = 1.000001018 * (1 - e * e) / (1 + e * CosDeg(m + c));
    if (report) {
        report->add("Geom. keskilongitudi:", FormatDms(l0));
        report->add("Auringon tosi longitudi:", FixedText(sun, 5) + "°");
        report->add("", FormatDms(Norm360(sun)));
        report->add("Auringon sädevektori:", FixedText(r, 6) + "  AU");
        report->add("Auringon säde:", FixedText(RoundToDecimals(959.63 / r, 1), 2) + "''");
    }
    return {sun, r};
}

SunApparentResult SunApparent(double t, BodyReport* report)
{
    const SunGeometricResult geo = SunGeometric(t, report);
    const double omega = Norm360(125.04 - 1934.136 * t);
    const double lambda = geo.longitude - 0.00569 - 0.00478 * SinDeg(omega);
    const double eps0 = MeanObliquity2000(t);
    const double eps = eps0 + 0.00256 * CosDeg(omega);
    const double delta = ArcSinDeg(SinDeg(eps) * SinDeg(lambda));
    const double alpha = ArcTan2Deg(CosDeg(lambda), CosDeg(eps) * SinDeg(lambda));
    if (report) {
        report->add("Omega:", FixedText(omega, 4) + "°");
        // The mean obliquity is shown, although the place uses the corrected one.
        report->add("Ekliptikan kaltevuus:", FixedText(eps0, 4) + "°");
        report->add("Näennäislongitudi:", FixedText(lambda, 5));
        report->add("", FormatDms(Norm360(lambda)));
        report->add("Näennäisrektaskensio:", FormatHms(alpha / 15.0));
        report->add("Näennäisdeklinaatio:", FormatDms(delta));
    }
    return {alpha, delta, 8.794 / (3600.0 * geo.radius)};
}

double EarthMeanAnomaly1900(double t)
{
    return Norm360Signed(358.47583 + 35999.04975 * t - 0.00015 * t * t - 0.0000033 * t * t * t);
}

Sun1900Result Sun1900(double t)
{
    const double a = Norm360Signed(153.23 + 22518.7541 * t);
    const double b = Norm360Signed(216.57 + 45037.5082 * t);
    const double cp = Norm360Signed(312.69 + 32964.3577 * t);
    const double d = Norm360Signed(350.74 + 445267.1142 * t - 0.00144 * t * t);
    const double e = 231.19 + 20.2 * t;
    const double h = Norm360Signed(353.4 + 65928.7155 * t);
    const double dl =
        0.00134 * CosDeg(a) + 0.00154 * CosDeg(b) + 0.002 * CosDeg(cp) + 0.00179 * SinDeg(d) + 0.00178 * SinDeg(e);
    const double dr = 0.00000543 * SinDeg(a) + 0.00001575 * SinDeg(b) + 0.00001627 * SinDeg(cp) +
                      0.00003076 * CosDeg(d) + 0.00000927 * SinDeg(h);
    const double l = Norm360Signed(279.69668 + 36000.76892 * t + 0.0003025 * t * t + dl);
    const double m = EarthMeanAnomaly1900(t);
    const double c = (1.91946 - 0.004789 * t - 0.000014 * t * t) * SinDeg(m) + (0.020094 - 0.0001 * t) * SinDeg(2 * m) +
                     0.000293 * SinDeg(3 * m);
    const double ecc = 0.01675104 - 0.0000418 * t - 0.000000126 * t * t;
    const double r = 1.0000002 * (1 - ecc * ecc) / (1 + ecc * CosDeg(m + c)) + dr;
    return {l + c, r};
}

} // namespace astro
