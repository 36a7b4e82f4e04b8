#include "astro/Moon.h"

#include "astro/AngleFormat.h"
#include "astro/MoonTerms.h"
#include "astro/TimeScales.h"

#include <cmath>
#include <cstdlib>

namespace astro {

MoonArguments MoonFundamentalArgs(double t)
{
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    MoonArguments a{};
    a.Lp = Norm360(218.3164591 + 481267.88134236 * t - 0.0013268 * t2 + t3 / 538841.0 - t4 / 65194000.0);
    a.D = Norm360(297.8502042 + 445267.1115168 * t - 0.00163 * t2 + t3 / 545868.0 - t4 / 113065000.0);
    a.M = Norm360(357.5291092 + 35999.0502909 * t - 0.0001536 * t2 + t3 / 24490000.0);
    a.Mp = Norm360(134.9634114 + 477198.8676313 * t + 0.008997 * t2 + t3 / 69699.0 - t4 / 14712000.0);
    a.F = Norm360(93.2720993 + 483202.0175273 * t - 0.0034029 * t2 - t3 / 3526000.0 + t4 / 863310000.0);
    a.A1 = Norm360(119.75 + 131.849 * t);
    a.A2 = Norm360(53.09 + 479264.29 * t);
    a.A3 = Norm360(313.45 + 481266.484 * t);
    a.E = 1 - 0.002516 * t - 0.0000074 * t2;
    return a;
}

namespace {

double EccentricityFactor(int m, double e)
{
    switch (std::abs(m)) {
    case 1:
        return e;
    case 2:
        return e * e;
    default:
        return 1.0;
    }
}

} // namespace

MoonSums MoonPeriodicSums(const MoonArguments& a)
{
    MoonSums s{0, 0, 0};
    for (const MoonTermLR& term : kMoonTermsLR) {
        const double arg = term.d * a.D + term.m * a.M + term.mp * a.Mp + term.f * a.F;
        const double ef = EccentricityFactor(term.m, a.E);
        if (term.sinL != 0.0)
            s.sumL += term.sinL * ef * SinDeg(arg);
        if (term.cosR != 0.0)
            s.sumR += term.cosR * ef * CosDeg(arg);
    }
    for (const MoonTermB& term : kMoonTermsB) {
        const double arg = term.d * a.D + term.m * a.M + term.mp * a.Mp + term.f * a.F;
        s.sumB += term.sinB * EccentricityFactor(term.m, a.E) * SinDeg(arg);
    }
    s.sumL += 0.003958 * SinDeg(a.A1) + 0.001962 * SinDeg(a.Lp - a.F) + 0.000318 * SinDeg(a.A2);
    s.sumB += -0.002235 * SinDeg(a.Lp) + 0.000382 * SinDeg(a.A3) + 0.000175 * SinDeg(a.A1 - a.F) +
              0.000175 * SinDeg(a.A1 + a.F) + 0.000127 * SinDeg(a.Lp - a.Mp) - 0.000115 * SinDeg(a.Lp + a.Mp);
    return s;
}

MoonResult MoonPlace(double t, BodyReport* report)
{
    const MoonArguments a = MoonFundamentalArgs(t);
    const MoonSums s = MoonPeriodicSums(a);
    MoonResult r{};
    r.meanLongitude = a.Lp;
    r.longitude = a.Lp + s.sumL;
    r.latitude = s.sumB;
    r.distance = 385000.56 + 1000.0 * s.sumR;
    r.parallax = ArcSinDeg(6378.14 / r.distance);

    const NutationLowResult nut = NutationLow(t, report);
    r.apparentLongitude = r.longitude + nut.deltaPsi / 3600.0;
    const double eps = MeanObliquity2000(t) + nut.deltaEpsilon / 3600.0;

    r.elongation = r.longitude - nut.sunLongitude;
    if (r.longitude < nut.sunLongitude)
        r.elongation += 360.0;

    const double i = 180.0 - a.D - 6.289 * SinDeg(a.Mp) + 2.1 * SinDeg(a.M) - 1.274 * SinDeg(2 * a.D - a.Mp) -
                     0.658 * SinDeg(2 * a.D) - 0.214 * SinDeg(2 * a.Mp) - 0.11 * SinDeg(a.D);
    r.fraction = RoundToDecimals((1 + CosDeg(i)) / 2, 3);
    r.percentText = FixedText(r.fraction * 1000.0 / 10.0, 1);
    // An absurd time gives no usable angle; its phase has no number either.
    if (std::isfinite(r.elongation) && std::fabs(r.elongation) < 1e15)
        r.phaseText = std::to_string(static_cast<long long>(RoundTiesEven(r.elongation)));

    if (report) {
        report->add("Keskilongitudi:", FormatDms(a.Lp));
        report->add("Geosentrinen longitudi:", FormatDms(Norm360(r.longitude)));
        report->add("Geosentrinen latitudi:", FormatDms(r.latitude));
        report->add("Etäisyys maahan:", FixedText(r.distance, 1) + " km");
        report->add("Horisontaaliparallaksi:", FormatDms(r.parallax));
        report->add("Longitudiero:", FixedText(r.elongation, 1) + "°");
        report->add("Näennäislongitudi", FormatDms(Norm360(r.apparentLongitude)));
    }

    const double beta = r.latitude, lam = r.apparentLongitude;
    r.delta = ArcSinDeg(SinDeg(beta) * CosDeg(eps) + CosDeg(beta) * SinDeg(eps) * SinDeg(lam));
    r.alpha = ArcTan2Deg(CosDeg(lam), SinDeg(lam) * CosDeg(eps) - TanDeg(beta) * SinDeg(eps));
    if (report)
        ApparentPlaceLines(r.alpha, r.delta, *report);
    return r;
}

void MoonSemidiameterLine(double distance, double altitude, BodyReport& report)
{
    const double sinPi = 6378.14 / distance;
    const double s = 358473400.0 * (1 + sinPi * SinDeg(altitude)) / distance;
    report.add("Kuun säde:", FixedText(RoundToDecimals(s, 1), 2) + "''");
}

} // namespace astro
