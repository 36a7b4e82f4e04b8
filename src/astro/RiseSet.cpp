#include "astro/RiseSet.h"

#include "astro/AngleFormat.h"
#include "astro/TimeScales.h"

#include <cmath>

namespace astro {

namespace {

// The shrinking-step rule ends the refinement; the cap only guards against NaN input.
constexpr int kMaxRefineRounds = 100;

double Interpolate(const std::array<double, 3>& y, double n)
{
    const double a = y[1] - y[0];
    const double b = y[2] - y[1];
    const double c = b - a;
    return y[1] + (n / 2.0) * (a + b + n * c);
}

struct RefineInput {
    std::array<double, 3> alpha;
    std::array<double, 3> delta;
    double theta0, h0, deltaT, longitude, latitude;
};

double Refine(const RefineInput& in, double m, bool transit)
{
    double limit = 1.0;
    for (int round = 0; round < kMaxRefineRounds; ++round) {
        const double theta = Norm360Signed(in.theta0 + 360.985647 * m);
        const double n = m + in.deltaT / 86400.0;
        const double alpha = Interpolate(in.alpha, n);
        double H = Norm360Signed(theta - in.longitude - alpha);
        if (H > 180.0)
            H -= 360.0;
        if (H < -180.0)
            H += 360.0;
        double dm = 0.0;
        if (transit) {
            dm = -H / 360.0;
        } else {
            const double delta = Norm360Signed(Interpolate(in.delta, n));
            const double h =
                ArcSinDeg(SinDeg(in.latitude) * SinDeg(delta) + CosDeg(in.latitude) * CosDeg(delta) * CosDeg(H));
            // sin H = 0 gives an infinite or undefined step: it is not applied and ends the rounds.
            dm = (h - in.h0) / (360.0 * CosDeg(delta) * CosDeg(in.latitude) * SinDeg(H));
        }
        const double size = std::abs(dm);
        if (size < limit)
            m += dm;
        if (size < 0.0002 || !(size < limit))
            break;
        limit = size;
    }
    return m;
}

double IntoDay(double m)
{
    if (m < 0.0)
        return m + 1.0;
    if (m > 1.0)
        return m - 1.0;
    return m;
}

// Follows the event of the local calendar date: one that falls before 0h UT moves a day back.
double LocalDayRule(double m, double diff)
{
    if (LocalClockHour(24.0 * m, diff) + diff < 0.0)
        return m - 1.0;
    return m;
}

} // namespace

RiseTransitSetResult RiseTransitSet(const std::array<double, 3>& alphaIn, const std::array<double, 3>& delta, double h0,
                                    double deltaT, double longitude, double latitude, double jd0, double diff)
{
    std::array<double, 3> alpha = alphaIn;
    alpha[0] = alpha[1] + Norm180(alpha[0] - alpha[1]);
    alpha[2] = alpha[1] + Norm180(alpha[2] - alpha[1]);

    const double theta0 = Norm360Signed(15.0 * SiderealTime(0.0, jd0).apparent);
    const double cosH0 = (SinDeg(h0) - SinDeg(latitude) * SinDeg(delta[1])) / (CosDeg(latitude) * CosDeg(delta[1]));
    double m0 = (alpha[1] + longitude - theta0) / 360.0;
    if (m0 < 0.0)
        m0 += 1.0;

    RiseTransitSetResult res{};
    double m1 = 0.0, m2 = 0.0;
    if (cosH0 < -1.0) {
        res.text = kAlwaysUp;
        m1 = m0 - 0.5;
        m2 = m0 + 0.5;
    } else if (!(cosH0 <= 1.0)) { // above 1, or undefined
        res.text = kNeverRises;
        m1 = m0;
        m2 = m0;
    } else {
        const double H0 = ArcCosDeg(cosH0);
        m1 = m0 - H0 / 360.0;
        m2 = m0 + H0 / 360.0;
    }
    if (m1 < 0.0)
        m1 += 1.0;
    if (m2 > 1.0)
        m2 -= 1.0;

    if (res.text.empty()) {
        m1 = LocalDayRule(m1, diff);
        m2 = LocalDayRule(m2, diff);
        const RefineInput in{alpha, delta, theta0, h0, deltaT, longitude, latitude};
        m0 = Refine(in, m0, true);
        m1 = Refine(in, m1, false);
        m2 = Refine(in, m2, false);
    }
    res.m0 = IntoDay(m0);
    res.m1 = res.text.empty() ? IntoDay(m1) : 0.0;
    res.m2 = IntoDay(m2);
    return res;
}

} // namespace astro
