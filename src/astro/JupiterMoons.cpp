#include "astro/JupiterMoons.h"

#include "astro/AngleFormat.h"
#include "astro/TimeScales.h"

#include <algorithm>
#include <cmath>

namespace astro {

JupiterMoonCoordinates JupiterMoonsLow(double jd0, double hoursTD)
{
    const double d = jd0 + hoursTD / 24.0 - 2451545.0;
    const double V = Norm360(172.74 + 0.00111588 * d);
    const double M = Norm360(357.529 + 0.9856003 * d);
    const double N = Norm360(20.02 + 0.0830853 * d + 0.329 * SinDeg(V));
    const double J = Norm360(66.115 + 0.9025179 * d - 0.329 * SinDeg(V));

    const double A = 1.915 * SinDeg(M) + 0.020 * SinDeg(2.0 * M);
    const double B = 5.555 * SinDeg(N) + 0.168 * SinDeg(2.0 * N);
    const double K = J + A - B;

    const double R = 1.00014 - 0.01671 * CosDeg(M) - 0.00014 * CosDeg(2.0 * M);
    const double r = 5.20872 - 0.25208 * CosDeg(N) - 0.00611 * CosDeg(2.0 * N);
    const double delta = std::abs(std::sqrt(r * r + R * R - 2.0 * r * R * CosDeg(K)));
    const double psi = ArcSinDeg(R * SinDeg(K) / delta);

    const double lambda = 34.35 + 0.083091 * d + 0.329 * SinDeg(V) + B;
    const double DS = 3.12 * SinDeg(lambda + 42.8);
    const double DE =
        DS - 2.22 * SinDeg(psi) * CosDeg(lambda + 22.0) - 1.3 * (r - delta) / delta * SinDeg(lambda - 100.5);

    // Light time from Jupiter, in days.
    const double t = d - delta / 173.0;
    double u1 = Norm360(163.8067 + 203.4058643 * t + psi - B);
    double u2 = Norm360(358.4108 + 101.2916334 * t + psi - B);
    double u3 = Norm360(5.7129 + 50.2345179 * t + psi - B);
    double u4 = Norm360(224.8151 + 21.4879801 * t + psi - B);
    const double G = Norm360(331.18 + 50.310482 * t);
    const double H = Norm360(87.40 + 21.569231 * t);

    // The mutual perturbations take the uncorrected arguments.
    const double twice12 = 2.0 * (u1 - u2);
    const double twice23 = 2.0 * (u2 - u3);
    u1 += 0.473 * SinDeg(twice12);
    u2 += 1.065 * SinDeg(twice23);
    u3 += 0.165 * SinDeg(G);
    u4 += 0.841 * SinDeg(H);
    const std::array<double, 4> radius = {5.9073 - 0.0244 * CosDeg(twice12), 9.3991 - 0.0882 * CosDeg(twice23),
                                          14.9924 - 0.0216 * CosDeg(G), 26.3699 - 0.1935 * CosDeg(H)};
    const std::array<double, 4> u = {u1, u2, u3, u4};

    JupiterMoonCoordinates out;
    for (std::size_t i = 0; i < 4; ++i) {
        out.x[i] = radius[i] * SinDeg(u[i]);
        out.y[i] = -radius[i] * CosDeg(u[i]) * SinDeg(DE);
    }
    return out;
}

JupiterInstant JupiterInstantOf(int day, int month, int year, bool beforeCommonEra, double hoursUT)
{
    const JulianDay2000 first = JulianDayT2000(day, month, year, beforeCommonEra, hoursUT);
    const double hoursTD = hoursUT + DeltaT(first.t2000) / 3600.0;
    const JulianDay2000 jd = JulianDayT2000(day, month, year, beforeCommonEra, hoursTD);
    return {jd.jd0, hoursTD};
}

int JupiterPictureScale(int width) { return std::clamp(width / 100, 1, 100); }

namespace {

std::string CoordinateText(double v) { return FixedText(RoundToDecimals(v, 2), 2).substr(0, 6); }

} // namespace

JupiterMoonTexts DrawJupiterMoons(const JupiterMoonCoordinates& moons, bool telescope, int width, JupiterCanvas& canvas)
{
    JupiterMoonTexts out;
    out.memo = {"Jos X-koordinaatin itseisarvo >25 satelliitti on kuvattu ikään kuin arvo olisi 25, koska muuten "
                "satelliitti ei mahtuisi kuvaan.",
                "1 = Io", "2 = Europa", "3 = Ganymedes", "4 = Callisto"};

    const int s = JupiterPictureScale(width);
    canvas.disk({52 * s, 30 * s, 62 * s, 40 * s}, kJupiterDisk, kJupiterOutline, 2);

    for (std::size_t i = 0; i < 4; ++i) {
        out.x[i] = CoordinateText(moons.x[i]);
        out.y[i] = CoordinateText(moons.y[i]);

        // A coordinate that is no number at all (absurd dates) is drawn on the centre line.
        double x = std::isfinite(moons.x[i]) ? moons.x[i] : 0.0;
        if (std::abs(x) > kJupiterDrawLimit)
            x = std::copysign(kJupiterDrawLimit, x);
        double y = std::isfinite(moons.y[i]) ? std::clamp(moons.y[i], -kJupiterDrawLimit, kJupiterDrawLimit) : 0.0;
        if (!telescope) {
            x = -x;
            y = -y;
        }
        // Shifted 5 s pixels away from the disk's centre lines; a moon on a centre line
        // (also a negated zero) goes left of it and below it.
        const double shiftX = x >= 0.0 ? -5.0 * s : 5.0 * s;
        const double shiftY = y >= 0.0 ? 5.0 * s : -5.0 * s;
        const int px = static_cast<int>(RoundTiesEven(57.0 * s - 2.0 * s * x + shiftX));
        const int py = static_cast<int>(RoundTiesEven(35.0 * s + 2.0 * s * y + shiftY));
        out.px[i] = px;
        out.py[i] = py;
        canvas.text({px, py}, std::to_string(i + 1), kJupiterDigit);
    }
    return out;
}

} // namespace astro
