#include "astro/LunarEvents.h"

#include "astro/AngleFormat.h"
#include "astro/EventTerms.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace astro {

namespace {

constexpr double kPhaseEpoch = 2451550.09765;  // mean new Moon of 2000 January 6
constexpr double kSynodicMonth = 29.530588853; // days

double Powi(double x, int n)
{
    double r = 1.0;
    for (int i = 0; i < n; ++i)
        r *= x;
    return r;
}

// The mean phase, M, M', F, Omega and E of a (fractional) lunation number.
struct PhaseArgs {
    double k, t, mean, M, Mp, F, Omega, E;
};

double ArgValue(const char* name, double k, double t)
{
    for (const PhaseArgRow& r : kPhaseArgs) {
        if (std::strcmp(r.name, name) == 0)
            return r.c0 + r.ck * k + t * (r.cT + t * (r.cT2 + t * (r.cT3 + t * r.cT4)));
    }
    return 0.0;
}

PhaseArgs MeanPhase(double k)
{
    PhaseArgs a{};
    a.k = k;
    a.t = k / 1236.85;
    const double t2 = a.t * a.t;
    // The mean phase keeps the first edition's polynomial, as the almanac always has.
    a.mean = kPhaseEpoch + kSynodicMonth * k + 0.0001337 * t2 - 0.000000150 * t2 * a.t + 0.00000000073 * t2 * t2;
    a.M = Norm360(ArgValue("M", k, a.t));
    a.Mp = Norm360(ArgValue("Mp", k, a.t));
    a.F = Norm360(ArgValue("F", k, a.t));
    a.Omega = Norm360(ArgValue("Omega", k, a.t));
    a.E = 1.0 - 0.002516 * a.t - 0.0000074 * t2;
    return a;
}

// The periodic terms of one series, picked out of the table once.
const std::vector<PhaseTermRow>& PhaseSeries(const char* series)
{
    static const auto kByName = [] {
        std::array<std::vector<PhaseTermRow>, 4> s;
        static constexpr std::array<const char*, 4> kNames = {"new", "full", "quarter", "W"};
        for (const PhaseTermRow& r : kPhaseTerms)
            for (std::size_t i = 0; i < kNames.size(); ++i)
                if (std::strcmp(r.series, kNames[i]) == 0)
                    s[i].push_back(r);
        return s;
    }();
    if (std::strcmp(series, "new") == 0)
        return kByName[0];
    if (std::strcmp(series, "full") == 0)
        return kByName[1];
    if (std::strcmp(series, "quarter") == 0)
        return kByName[2];
    return kByName[3];
}

double SumSeries(const std::vector<PhaseTermRow>& rows, const PhaseArgs& a)
{
    double sum = 0.0;
    for (const PhaseTermRow& r : rows) {
        const double x = r.m * a.M + r.mp * a.Mp + r.f * a.F + r.omega * a.Omega;
        const double term = r.coef * Powi(a.E, r.ePower);
        if (std::strcmp(r.func, "sin") == 0)
            sum += term * SinDeg(x);
        else if (std::strcmp(r.func, "cos") == 0)
            sum += term * CosDeg(x);
        else
            sum += r.coef;
    }
    return sum;
}

double A1(const PhaseArgs& a) { return 299.77 + 0.107408 * a.k - 0.009173 * a.t * a.t; }

} // namespace

double MoonPhaseInstant(int k, int phase)
{
    const PhaseArgs a = MeanPhase(k + phase / 4.0);
    double jd = a.mean;
    switch (phase) {
    case NewMoon:
        jd += SumSeries(PhaseSeries("new"), a);
        break;
    case FullMoon:
        jd += SumSeries(PhaseSeries("full"), a);
        break;
    default: {
        const double w = SumSeries(PhaseSeries("W"), a);
        jd += SumSeries(PhaseSeries("quarter"), a) + (phase == FirstQuarter ? w : -w);
        break;
    }
    }
    for (const PhaseCorrectionRow& r : kPhaseCorrections)
        jd += r.coef * SinDeg(r.c0 + r.ck * a.k + r.cT2 * a.t * a.t);
    return jd;
}

EclipseElementsResult EclipseElements(double k)
{
    const PhaseArgs a = MeanPhase(k);
    if (std::fabs(SinDeg(a.F)) >= 0.36)
        return {a.mean, 0.0, 2.0};
    const bool full = k - std::floor(k) > 0.25;
    const double F1 = a.F - 0.02665 * SinDeg(a.Omega);
    const double a1 = A1(a);
    double instant = a.mean;
    for (const EclipseTermRow& r : kEclipseTerms) {
        const double x = r.m * a.M + r.mp * a.Mp + r.f1 * F1 + r.omega * a.Omega + r.a1 * a1;
        instant += (full ? r.coefFull : r.coefNew) * Powi(a.E, r.ePower) * SinDeg(x);
    }
    double P = 0.0, Q = 0.0, u = 0.0;
    for (const EclipseShadowRow& r : kEclipseShadow) {
        const double x = r.m * a.M + r.mp * a.Mp + r.f1 * F1;
        const double term = r.coef * Powi(a.E, r.ePower);
        double value = r.coef; // "const"
        if (std::strcmp(r.func, "sin") == 0)
            value = term * SinDeg(x);
        else if (std::strcmp(r.func, "cos") == 0)
            value = term * CosDeg(x);
        switch (r.quantity[0]) {
        case 'P':
            P += value;
            break;
        case 'Q':
            Q += value;
            break;
        default:
            u += value;
            break;
        }
    }
    const double W = std::fabs(CosDeg(F1));
    const double gamma = std::fabs((P * CosDeg(F1) + Q * SinDeg(F1)) * (1.0 - 0.0048 * W));
    return {instant, u, gamma};
}

// Both searches begin a lunation before the one whose mean phase falls at jd, so an eclipse
// in the first days after jd is never passed over, and take the first one strictly after it.
EclipseEvent NextSolarEclipse(double jd)
{
    double k = std::floor((jd - kPhaseEpoch) / kSynodicMonth) - 1.0;
    EclipseElementsResult e{};
    for (;; k += 1.0) {
        e = EclipseElements(k);
        if (e.gamma < 1.5433 + e.u && e.instant > jd)
            break;
    }
    EclipseEvent ev{e.instant, EclipsePartial, 0.0};
    if (e.gamma < 0.9972) {
        if (e.u < 0.0)
            ev.type = EclipseTotal;
        else if (e.u > 0.0047)
            ev.type = EclipseAnnular;
        else
            ev.type = e.u < 0.00464 * std::sqrt(1.0 - e.gamma * e.gamma) ? EclipseAnnularTotal : EclipseAnnular;
    } else if (e.gamma < 0.9972 + std::fabs(e.u)) {
        // Non-central: the shadow cone's sign alone says total or annular.
        ev.type = e.u < 0.0 ? EclipseNonCentralTotal : EclipseNonCentralAnnular;
    } else {
        ev.magnitude = (1.5433 + e.u - e.gamma) / (0.5461 + 2.0 * e.u);
    }
    return ev;
}

EclipseEvent NextLunarEclipse(double jd)
{
    double k = std::floor((jd - kPhaseEpoch) / kSynodicMonth - 0.5) - 1.0 + 0.5;
    for (;; k += 1.0) {
        const EclipseElementsResult e = EclipseElements(k);
        double m = (1.0128 - e.u - e.gamma) / 0.545;
        int type = EclipseTotal;
        if (m < 0.0) {
            m = (1.5573 + e.u - e.gamma) / 0.545;
            type = EclipsePenumbral;
        }
        if (m <= 0.0 || e.instant <= jd)
            continue;
        if (type == EclipseTotal && e.gamma >= 0.4678 - e.u)
            type = EclipsePartial;
        return {e.instant, type, m};
    }
}

} // namespace astro
