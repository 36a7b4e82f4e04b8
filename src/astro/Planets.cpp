#include "astro/Planets.h"

#include "astro/AngleFormat.h"
#include "astro/Sun.h"
#include "astro/TimeScales.h"
#include "astro/Topocentric.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace astro {

namespace {

double s(double x) { return SinDeg(x); }
double c(double x) { return CosDeg(x); }

struct Elements {
    double L, a, e, i, Omega, M;
};

// Converged Kepler iterations take a handful of rounds; the cap only stops a NaN input.
constexpr int kKeplerMaxRounds = 200;

struct RadiusLine {
    const char* label;
    double s0;
};

enum class PlanetId { Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune };

std::optional<double> Magnitude(PlanetId id, double r, double Delta, double i)
{
    const double lg = 5 * Log10(r * Delta);
    switch (id) {
    case PlanetId::Mercury:
        return -0.42 + lg + 0.038 * i - 0.000273 * i * i + 0.000002 * i * i * i;
    case PlanetId::Venus:
        return -4.4 + lg + 0.0009 * i + 0.000239 * i * i - 0.00000065 * i * i * i;
    case PlanetId::Mars:
        return -1.52 + lg + 0.016 * i;
    case PlanetId::Jupiter:
        return -9.4 + lg + 0.005 * i;
    case PlanetId::Saturn:
        return std::nullopt;
    case PlanetId::Uranus:
        return -7.19 + lg;
    case PlanetId::Neptune:
        return -6.87 + lg;
    }
    return std::nullopt;
}

std::string RadiusText(double s0, double Delta, bool cut)
{
    std::string text = FixedText(RoundToDecimals(s0 / Delta, 1), 2);
    if (cut && text.size() > 7)
        text.resize(7);
    return text + "''";
}

// The steps shared by every planet once its heliocentric place is known.
PlanetResult FinishPlanet(PlanetId id, double l, double b, double r, double t, BodyReport* report)
{
    const ApparentPlanet ap = HelioToApparent(l, b, r, t, report);
    const PlanetPhase phase = PhaseFromDistances(ap.Delta, ap.R, r);
    PlanetResult res{};
    res.alpha = ap.alpha;
    res.delta = ap.delta;
    res.parallax = ParallaxFromAU(ap.Delta);
    res.r = r;
    res.Delta = ap.Delta;
    res.R = ap.R;
    res.i = phase.i;
    res.k = phase.k;
    res.magnitude = Magnitude(id, r, ap.Delta, phase.i);
    if (report) {
        report->add("Horisontaaliparallaksi:", FixedText(res.parallax, 5) + "°");
        switch (id) {
        case PlanetId::Mercury:
            report->add("Merkuriuksen säde", RadiusText(3.36, ap.Delta, false));
            break;
        case PlanetId::Venus:
            report->add("Venuksen säde", RadiusText(8.34, ap.Delta, false));
            break;
        case PlanetId::Mars:
            report->add("Marsin säde", RadiusText(4.68, ap.Delta, false));
            break;
        case PlanetId::Jupiter:
            report->add("Ekvatoriaalinen säde:", RadiusText(98.44, ap.Delta, true));
            report->add("Napasäde:", RadiusText(92.06, ap.Delta, true));
            break;
        case PlanetId::Saturn:
            report->add("Ekvatoriaalinen säde:", RadiusText(82.73, ap.Delta, true));
            break;
        case PlanetId::Uranus:
            report->add("Uranuksen säde", RadiusText(35.02, ap.Delta, false));
            break;
        case PlanetId::Neptune:
            report->add("Neptunuksen säde", RadiusText(33.5, ap.Delta, false));
            break;
        }
        report->add("Valaistu osa:", FixedText(RoundToDecimals(phase.k, 3), 3));
        ApparentPlaceLines(res.alpha, res.delta, *report);
    }
    return res;
}

double CenturiesAt0h(double jd0) { return (jd0 - 2415020.0) / 36525.0; }

} // namespace

MeanAnomalies MeanAnomalies1900(double t)
{
    return {Norm360Signed(102.27938 + 149472.51529 * t + 0.000007 * t * t),
            Norm360Signed(212.60322 + 58517.80387 * t + 0.001286 * t * t),
            Norm360Signed(319.51913 + 19139.85475 * t + 0.000181 * t * t),
            Norm360Signed(225.32833 + 3034.69202 * t - 0.000722 * t * t),
            Norm360Signed(175.46622 + 1221.55147 * t - 0.000502 * t * t)};
}

OuterArgs JupiterSaturnArgs(double t)
{
    OuterArgs a{};
    a.nu = t / 5 + 0.1;
    const double P = 237.47555 + 3034.9061 * t;
    const double Q = 265.9165 + 1222.1139 * t;
    const double S = 243.51721 + 428.4677 * t;
    a.V = Norm360Signed(5 * Q - 2 * P);
    a.W = Norm360Signed(2 * P - 6 * Q + 3 * S);
    a.zeta = Q - P;
    a.P = Norm360Signed(P);
    a.Q = Norm360Signed(Q);
    a.S = Norm360Signed(S);
    return a;
}

OuterArgs UranusNeptuneArgs(double t)
{
    OuterArgs a = JupiterSaturnArgs(t);
    a.G = 83.76922 + 218.4901 * t;
    a.H = 2 * a.G - a.S;
    return a;
}

KeplerResult SolveKepler(double M, double e, double a)
{
    const double eDeg = e * 180.0 / kPi;
    double x = M;
    for (int round = 0; round < kKeplerMaxRounds; ++round) {
        const double next = x + (M + eDeg * SinDeg(x) - x) / (1 - e * CosDeg(x));
        const bool done = std::abs(next - x) < 1e-9;
        x = next;
        if (done)
            break;
    }
    const double v = Norm360Signed(2 * ArcTanDeg(std::sqrt((1 + e) / (1 - e)) * TanDeg(x / 2)) + 360);
    return {x, v, a * (1 - e * CosDeg(x))};
}

HelioPlace OrbitToHelio(double L, double v, double M, double Omega, double i)
{
    const double u = Norm360Signed(L + v - M - Omega);
    return {Norm360Signed(Omega + ArcTan2Deg(c(u), s(u) * c(i))), ArcSinDeg(s(i) * s(u))};
}

namespace {

// The Sun, the obliquity and the nutation of one instant serve every planet at that
// instant; the pair scan asks for seven in a row.
struct InstantTerms {
    double t = std::numeric_limits<double>::quiet_NaN();
    Sun1900Result sun{};
    double eps = 0, dPsi = 0, dEps = 0;
};
thread_local InstantTerms g_instant;

const InstantTerms& TermsAt(double t)
{
    if (!(g_instant.t == t)) {
        g_instant.sun = Sun1900(t);
        g_instant.eps = MeanObliquity1900(t);
        g_instant.dPsi = NutationLongitude1900(t);
        g_instant.dEps = NutationObliquity1900(t);
        g_instant.t = t;
    }
    return g_instant;
}

} // namespace

ApparentPlanet HelioToApparent(double l, double b, double r, double t, BodyReport* report)
{
    const InstantTerms& at = TermsAt(t);
    const Sun1900Result& sun = at.sun;
    const double N = r * c(b) * s(l - sun.longitude);
    const double D = r * c(b) * c(l - sun.longitude) + sun.radius;
    const double lambda = Norm360Signed(ArcTan2Deg(D, N) + sun.longitude);
    const double Delta = std::sqrt(N * N + D * D + r * r * s(b) * s(b));
    const double beta = ArcSinDeg(r * s(b) / Delta);

    const double eps = at.eps;
    double alpha = ArcTan2Deg(c(lambda), s(lambda) * c(eps) - TanDeg(beta) * s(eps));
    double delta = ArcSinDeg(s(beta) * c(eps) + c(beta) * s(eps) * s(lambda));
    const EquatorialDelta nut = NutationEquatorialFrom(delta, alpha, eps, at.dPsi, at.dEps);
    alpha += nut.dAlpha;
    delta += nut.dDelta;
    const EquatorialDelta ab = AberrationEquatorial(delta, alpha, sun.longitude, eps);
    alpha += ab.dAlpha;
    delta += ab.dDelta;
    alpha = Norm360(alpha);

    if (report) {
        report->add("Ekliptinen longitudi:", FormatDms(l));
        report->add("Ekliptinen latitudi:", FormatDms(b));
        report->add("Geosentrinen longitudi:", FormatDms(lambda));
        report->add("Geosentrinen latitudi:", FormatDms(beta));
        report->add("Etäisyys maahan:", FixedText(Delta, 4) + "  AU");
    }
    return {alpha, delta, Delta, sun.radius};
}

PlanetPhase PhaseFromDistances(double Delta, double R, double r)
{
    const double cosI = (r * r + Delta * Delta - R * R) / (2 * r * Delta);
    return {ArcCosDeg(cosI), (1 + cosI) / 2};
}

PlanetResult MercuryPlace(double t, double /*jd0*/, BodyReport* report)
{
    const double t2 = t * t;
    Elements el{178.179078 + 149474.07078 * t + 0.0003011 * t2, 0.3870986,
                0.20561421 + 0.00002046 * t - 0.00000003 * t2,  7.002881 + 0.0018608 * t - 0.0000183 * t2,
                47.145944 + 1.1852083 * t + 0.0001739 * t2,     102.27938 + 149472.51529 * t + 0.000007 * t2};
    const MeanAnomalies ma = MeanAnomalies1900(t);
    const double Me = ma.Me, Ve = ma.Ve, Ju = ma.Ju;
    const double dL = 0.00204 * c(5 * Ve - 2 * Me + 12.22) + 0.00103 * c(2 * Ve - Me - 160.692) +
                      0.00091 * c(2 * Ju - Me - 37.003) + 0.00078 * c(5 * Ve - 3 * Me + 10.137);
    const double dr = 0.000007525 * c(2 * Ju - Me + 53.013) + 0.000006802 * c(5 * Ve - 3 * Me - 259.918) +
                      0.000005457 * c(2 * Ve - 2 * Me - 71.188) + 0.000003569 * c(5 * Ve - Me - 77.75);
    el.L = Norm360Signed(el.L + dL);
    el.M = Norm360Signed(el.M);
    KeplerResult k = SolveKepler(el.M, el.e, el.a);
    k.r += dr;
    const HelioPlace hp = OrbitToHelio(el.L, k.v, el.M, el.Omega, el.i);
    return FinishPlanet(PlanetId::Mercury, hp.l, hp.b, k.r, t, report);
}

PlanetResult VenusPlace(double t, double /*jd0*/, BodyReport* report)
{
    const double t2 = t * t;
    Elements el{342.767053 + 58519.21191 * t + 0.0003097 * t2,  0.7233316,
                0.00682069 - 0.00004774 * t + 0.000000091 * t2, 3.393631 + 0.0010058 * t - 0.000001 * t2,
                75.779647 + 0.89985 * t + 0.00041 * t2,         212.60322 + 58517.80387 * t + 0.001286 * t2};
    const MeanAnomalies ma = MeanAnomalies1900(t);
    const double Ve = ma.Ve, Ju = ma.Ju;
    const double E = EarthMeanAnomaly1900(t);
    const double p = 0.00077 * s(237.24 + 150.27 * t);
    el.L = Norm360Signed(el.L + p);
    el.M = Norm360Signed(el.M + p);
    KeplerResult k = SolveKepler(el.M, el.e, el.a);
    const double dL = 0.00313 * c(2 * E - 2 * Ve - 148.225) + 0.00198 * c(3 * E - 3 * Ve + 2.565) +
                      0.00136 * c(E - Ve - 119.107) + 0.00096 * c(3 * E - 2 * Ve - 135.912) +
                      0.00082 * c(Ju - Ve - 208.087);
    const double dr = 0.000022501 * c(2 * E - 2 * Ve - 58.208) + 0.000019045 * c(3 * E - 3 * Ve + 92.577) +
                      0.000006887 * c(Ju - Ve - 118.09) + 0.000005172 * c(E - Ve - 29.11) +
                      0.00000362 * c(5 * E - 4 * Ve - 104.208) + 0.000003283 * c(4 * E - 4 * Ve + 63.513) +
                      0.000003074 * c(2 * Ju - 2 * Ve - 55.167);
    el.L += dL;
    k.r += dr;
    const HelioPlace hp = OrbitToHelio(el.L, k.v, el.M, el.Omega, el.i);
    return FinishPlanet(PlanetId::Venus, hp.l, hp.b, k.r, t, report);
}

PlanetResult MarsPlace(double t, double /*jd0*/, BodyReport* report)
{
    const double t2 = t * t;
    Elements el{293.737334 + 19141.69551 * t + 0.0003107 * t2,
                1.5236883,
                0.0933129 + 0.000092064 * t - 0.000000077 * t2,
                1.850333 - 0.000675 * t + 0.0000126 * t2,
                48.786442 + 0.7709917 * t - 0.0000014 * t2 - 0.00000533 * t2 * t,
                319.51913 + 19139.85475 * t + 0.000181 * t2};
    const MeanAnomalies ma = MeanAnomalies1900(t);
    const double Ve = ma.Ve, Ma = ma.Ma, Ju = ma.Ju;
    const double E = EarthMeanAnomaly1900(t);
    const double p = -0.01133 * s(3 * Ju - 8 * Ma + 4 * E) - 0.00933 * c(3 * Ju - 8 * Ma + 4 * E);
    el.L = Norm360Signed(el.L + p);
    el.M = Norm360Signed(el.M + p);
    KeplerResult k = SolveKepler(el.M, el.e, el.a);
    const double dL =
        0.00705 * c(Ju - Ma - 48.958) + 0.00607 * c(2 * Ju - Ma - 188.35) + 0.00445 * c(2 * Ju - 2 * Ma - 191.897) +
        0.00388 * c(E - 2 * Ma + 20.495) + 0.00238 * c(E - Ma + 35.097) + 0.00204 * c(2 * E - 3 * Ma + 158.638) +
        0.00177 * c(3 * Ma - Ve - 57.602) + 0.00136 * c(2 * E - 4 * Ma + 154.093) + 0.00104 * c(Ju + 17.618);
    const double dr = 0.000053227 * c(Ju - Ma + 41.1306) + 0.000050989 * c(2 * Ju - 2 * Ma - 101.9847) +
                      0.000038278 * c(2 * Ju - Ma - 98.3292) + 0.000015996 * c(E - Ma - 55.555) +
                      0.000014764 * c(2 * E - 3 * Ma + 68.622) + 0.000008966 * c(Ju - 2 * Ma + 43.615) +
                      0.000007914 * c(3 * Ju - 2 * Ma - 139.737) + 0.000007004 * c(2 * Ju - 3 * Ma - 102.888) +
                      0.00000662 * c(E - 2 * Ma + 113.202) + 0.00000493 * c(3 * Ju - 3 * Ma - 76.243) +
                      0.000004693 * c(3 * E - 5 * Ma + 190.603) + 0.000004571 * c(2 * E - 4 * Ma + 244.702) +
                      0.000004409 * c(3 * Ju - Ma - 115.828);
    el.L += dL;
    k.r += dr;
    const HelioPlace hp = OrbitToHelio(el.L, k.v, el.M, el.Omega, el.i);
    return FinishPlanet(PlanetId::Mars, hp.l, hp.b, k.r, t, report);
}

namespace {

// Jupiter's and Saturn's perturbations take their arguments at 0h of the date, so every
// instant of one date shares them. The almanac's planet-pair scan asks for every hour of a
// day: each thread keeps the last date's terms.
struct DatePerturbations {
    double dL, de, dq, da, db;
};
struct DateMemo {
    double jd0 = std::numeric_limits<double>::quiet_NaN();
    DatePerturbations terms{};
};
thread_local DateMemo g_jupiterMemo;
thread_local DateMemo g_saturnMemo;
const DatePerturbations& ForDate(double jd0, DatePerturbations (*compute)(double), DateMemo& memo)
{
    if (!(memo.jd0 == jd0)) {
        memo.terms = compute(jd0);
        memo.jd0 = jd0;
    }
    return memo.terms;
}

DatePerturbations JupiterPerturbations(double jd0)
{
    const OuterArgs g = JupiterSaturnArgs(CenturiesAt0h(jd0));
    const double nu = g.nu, Q = g.Q, V = g.V, W = g.W, z = g.zeta;
    const double dL = (0.331364 - 0.010281 * nu - 0.004692 * nu * nu) * s(V) +
                      (-0.035681 - 0.001208 * nu) * c(Q) * s(z) + (-0.033839 - 0.001125 * nu) * c(z) * s(Q) +
                      0.018472 * s(2 * z) + 0.013619 * s(z) + (0.007275 - 0.001253 * nu) * s(Q) * s(z) +
                      0.006717 * s(3 * z) - 0.006675 * c(2 * z) * c(Q) + 0.006417 * s(2 * z) * s(Q) +
                      (-0.006333 + 0.001161 * nu) * c(Q) * c(z) - 0.004261 * c(Q) * s(2 * z) -
                      0.003767 * c(2 * z) * s(Q) - 0.003567 * s(2 * Q) * s(2 * z) + 0.003342 * c(2 * Q) * c(2 * z) +
                      (0.003228 - 0.064436 * nu + 0.002075 * nu * nu) * c(V) +
                      (-0.003083 - 0.000275 * nu + 0.000489 * nu * nu) * s(2 * V) + 0.002775 * s(4 * z) -
                      0.002664 * c(3 * z) * c(Q) - 0.002572 * s(2 * Q) * s(z) + 0.002472 * s(W) +
                      0.002439 * s(3 * z) * s(Q) + 0.002178 * c(Q) + 0.002094 * c(2 * Q) * c(z);
    const double de =
        -0.0006764 * s(Q) * s(z) + 0.0006074 * c(Q) * c(z) + (0.0003606 + 0.000013 * nu - 0.0000043 * nu * nu) * s(V) +
        (0.000146 + 0.000013 * nu) * c(Q) * s(z) + (0.0001289 - 0.000058 * nu) * c(V) +
        (0.0001284 + 0.0000116 * nu) * c(z) * s(Q) - 0.000111 * s(2 * z) * s(Q) +
        (0.0001024 + 0.0000075 * nu) * c(2 * Q) * c(z) + (-0.0000997 + 0.0000108 * nu) * c(z) * s(2 * Q) +
        0.0000992 * c(2 * z) * c(Q) + (-0.0000956 + 0.0000099 * nu) * c(2 * Q) * s(z) +
        (-0.0000956 - 0.0000073 * nu) * s(2 * Q) * s(z) - 0.0000817 * c(Q) + 0.0000508 * c(3 * z) * c(Q) +
        0.000049 * c(2 * Q) * s(2 * z) + 0.000048 * c(2 * z) * s(2 * Q) + 0.0000448 * s(2 * Q) * s(2 * z) -
        0.0000437 * c(2 * Q) * c(2 * z) + 0.000023 * c(4 * z) * c(Q) + 0.0000224 * c(Q) * s(2 * z) -
        0.0000224 * s(3 * z) * s(Q) - 0.0000204 * s(Q) + 0.0000188 * c(2 * z) * s(Q) + 0.0000179 * c(2 * Q) +
        0.0000158 * c(2 * Q) * s(3 * z) + 0.0000148 * c(3 * z) * s(2 * Q) + 0.0000137 * s(2 * Q) * s(3 * z) -
        0.0000132 * c(2 * Q) * c(3 * z) + 0.0000108 * c(5 * z) * c(Q);
    const double dq =
        0.037761 * c(Q) * s(z) + 0.034036 * c(z) * s(Q) + (-0.020428 - 0.000675 * nu + 0.000197 * nu * nu) * c(V) +
        (0.007269 + 0.000672 * nu) * s(Q) * s(z) + (0.007192 - 0.003147 * nu) * s(V) - 0.006603 * c(Q) * c(z) +
        0.006158 * c(Q) * s(2 * z) + 0.005614 * c(2 * z) * s(Q) + 0.005547 * c(2 * Q) * c(z) -
        0.005356 * s(2 * Q) * s(z) + 0.004483 * c(z) * s(2 * Q) + 0.004403 * c(2 * Q) * s(z) - 0.004344 * s(Q) +
        0.002964 * c(3 * z) * s(Q) + 0.002722 * s(2 * Q) * s(2 * z) - 0.002689 * c(2 * Q) * c(2 * z) -
        0.002642 * c(2 * z) * s(2 * Q) - 0.002536 * c(2 * Q) * s(2 * z);
    const double da = 0.000693 * c(2 * z) - 0.000337 * c(Q) * c(z) + 0.000312 * c(3 * z) + 0.000299 * s(Q) * s(z) -
                      0.000263 * c(V) + 0.000205 * c(z) + 0.000204 * c(Q) * s(2 * z) + 0.000181 * c(2 * z) * s(Q) +
                      0.000147 * c(4 * z) + 0.000111 * c(Q) * s(3 * z) - 0.000111 * c(2 * z) * c(Q);
    return {dL, de, dq, da, 0.0};
}

} // namespace

PlanetResult JupiterPlace(double t, double jd0, BodyReport* report)
{
    const double t2 = t * t, t3 = t2 * t;
    Elements el{238.049257 + 3036.301986 * t + 0.0003347 * t2 - 0.00000165 * t3,
                5.202561,
                0.04833475 + 0.00016418 * t - 0.0000004676 * t2 - 0.0000000017 * t3,
                1.308736 - 0.0056961 * t + 0.0000039 * t2,
                99.443414 + 1.01053 * t + 0.00035222 * t2 - 0.00000851 * t3,
                225.32833 + 3034.69202 * t - 0.000722 * t2};
    const DatePerturbations& p = ForDate(jd0, JupiterPerturbations, g_jupiterMemo);
    const double dL = p.dL, de = p.de, dq = p.dq, da = p.da;
    el.M = el.M + dL - dq / el.e;
    el.L += dL;
    el.e += de;
    el.a += da;
    el.L = Norm360Signed(el.L);
    el.M = Norm360Signed(el.M);
    const KeplerResult k = SolveKepler(el.M, el.e, el.a);
    const HelioPlace hp = OrbitToHelio(el.L, k.v, el.M, el.Omega, el.i);
    return FinishPlanet(PlanetId::Jupiter, hp.l, hp.b, k.r, t, report);
}

namespace {
DatePerturbations SaturnPerturbations(double jd0)
{
    const OuterArgs g = JupiterSaturnArgs(CenturiesAt0h(jd0));
    const double nu = g.nu, Q = g.Q, S = g.S, V = g.V, W = g.W, z = g.zeta;
    const double dL = (-0.814181 + 0.01815 * nu + 0.016714 * nu * nu) * s(V) - 0.148811 * s(z) +
                      (0.085581 + 0.002494 * nu) * c(Q) * s(z) + (0.081344 + 0.003206 * nu) * c(z) * s(Q) -
                      0.040786 * s(2 * z) + (0.025328 - 0.003117 * nu) * c(Q) * c(z) - 0.0165 * s(2 * z) * s(Q) -
                      0.015208 * s(3 * z) + 0.015019 * c(2 * z) * s(Q) + 0.014394 * c(2 * z) * c(Q) +
                      (-0.010497 + 0.160906 * nu - 0.0041 * nu * nu) * c(V) + 0.009156 * s(2 * Q) * s(2 * z) +
                      (0.008931 + 0.002728 * nu) * s(Q) * s(z) - 0.007986 * s(W) - 0.007736 * c(2 * Q) * c(2 * z) +
                      0.007581 * s(2 * V) - 0.007528 * c(2 * Q) * c(3 * S - 3 * Q) +
                      0.007525 * s(2 * Q) * s(3 * S - 3 * Q) + 0.006369 * s(2 * Q) * s(z) - 0.006339 * s(4 * z) +
                      0.006319 * c(3 * z) * c(Q) - 0.006244 * s(Q) - 0.005775 * s(3 * z) * s(Q) -
                      0.005236 * c(2 * Q) * c(z);
    const double de =
        0.0026599 * c(z) * s(Q) + (0.0013381 + 0.0001226 * nu - 0.0000253 * nu * nu) * c(V) - 0.0012696 * c(Q) * s(z) +
        0.0012415 * s(Q) + (-0.0007927 + 0.0002548 * nu + 0.0000091 * nu * nu) * s(V) - 0.0004687 * c(2 * z) * s(Q) -
        0.00042 * c(Q) * s(2 * z) + (-0.0002842 - 0.0000279 * nu) * c(2 * Q) * s(z) +
        (-0.000278 - 0.0000222 * nu) * c(z) * s(2 * Q) + (0.0002211 - 0.0000286 * nu) * s(2 * Q) * s(z) -
        0.0002208 * s(2 * Q) * s(2 * z) + (0.0002162 - 0.0000207 * nu) * c(2 * Q) * c(2 * z) +
        (0.0002022 + 0.0000263 * nu) * c(2 * z) * s(2 * Q) - 0.000187 * c(3 * z) * s(Q) +
        (-0.0001594 + 0.0000282 * nu) * c(2 * Q) * c(z) - 0.0001503 * c(Q) * s(3 * z) - 0.0000821 * c(4 * z) * s(Q) -
        0.0000619 * c(Q) * s(4 * z) - 0.0000568 * s(2 * Q) * s(3 * z) + 0.0000561 * c(2 * Q) * c(3 * z) +
        0.0000497 * c(2 * S - 2 * Q) * s(Q) - 0.000049 * c(2 * Q) + 0.0000469 * c(2 * Q) * s(3 * S - 3 * Q) +
        0.0000467 * c(3 * S - 3 * Q) * s(2 * Q) + 0.0000461 * c(Q) * s(2 * S - 2 * Q) + 0.0000412 * s(2 * z) +
        (0.000039 - 0.0000617 * nu) * s(Q) * s(z) - 0.0000382 * c(3 * z) * s(4 * Q) - 0.0000377 * c(5 * z) * s(Q) -
        0.0000376 * c(4 * Q) * s(3 * z) - 0.000035 * s(2 * Q) - 0.0000346 * s(2 * Q) * s(4 * z) +
        0.0000343 * c(2 * Q) * c(4 * z) + (-0.0000305 - 0.0000091 * nu) * c(2 * V) +
        (-0.0000282 - 0.0001306 * nu) * c(Q) * c(z) - 0.0000271 * c(3 * Q) * c(3 * z) - 0.0000268 * c(Q) * s(5 * z) +
        0.0000262 * s(3 * Q) * s(3 * z) + 0.0000248 * c(3 * z) * s(2 * Q) + (0.0000248 - 0.0000121 * nu) * s(2 * V) +
        0.0000242 * s(2 * Q) * s(3 * S - 3 * Q) - 0.0000242 * c(2 * Q) * c(3 * S - 3 * Q) +
        0.0000224 * c(2 * Q) * s(3 * z) + 0.0000208 * c(3 * Q) * c(z) - 0.0000205 * s(3 * Q) * s(z) +
        (0.0000165 - 0.0000204 * nu) * s(2 * z) * s(Q) + (0.0000163 - 0.0000611 * nu) * c(Q) +
        (0.0000128 + 0.0000226 * nu) * c(2 * Q) * s(2 * z) + (-0.0000086 + 0.000023 * nu) * c(2 * z) * c(Q);
    const double dq =
        -0.150383 * c(Q) * c(z) + (0.077108 + 0.007186 * nu - 0.001533 * nu * nu) * s(V) - 0.075825 * s(Q) * s(z) -
        0.072586 * c(Q) + (0.045803 - 0.014766 * nu - 0.000536 * nu * nu) * c(V) + 0.026897 * c(2 * z) * c(Q) -
        0.024839 * s(2 * z) * s(Q) + (0.014861 + 0.001136 * nu) * c(2 * Q) * c(z) +
        (-0.013667 + 0.001239 * nu) * c(2 * Q) * s(z) + (-0.013597 - 0.001719 * nu) * s(2 * Q) * s(z) +
        (0.013586 - 0.001375 * nu) * c(2 * z) * s(2 * Q) + (-0.013064 - 0.001628 * nu) * c(2 * Q) * c(2 * z) +
        0.011981 * c(2 * Q) * s(2 * z) + 0.010053 * c(3 * z) * c(Q) - 0.008631 * s(3 * z) * s(Q) +
        (-0.007742 + 0.001517 * nu) * c(z) * s(2 * Q) - 0.007075 * s(z);
    const double da =
        0.033629 * c(z) - 0.003081 * c(2 * z) + 0.002933 * c(V) + 0.002885 * c(Q) * c(z) - 0.002812 * s(Q) * s(z) +
        0.002206 * c(Q) * s(z) + (0.002172 + 0.000102 * nu) * c(2 * z) * c(Q) + 0.002138 * c(z) * s(Q) -
        0.00159 * c(Q) * s(2 * z) - 0.001423 * c(3 * z) + 0.001098 * s(Q) - 0.000999 * c(2 * z) * s(Q) -
        0.00089 * c(Q) - 0.000856 * c(2 * Q) * s(z) - 0.000778 * c(z) * s(2 * Q) + 0.000688 * s(2 * z) * s(Q) -
        0.000671 * c(4 * z) - 0.000647 * c(Q) * s(3 * z) - 0.000642 * c(3 * z) * s(Q) + 0.000572 * nu * s(V) +
        0.000495 * c(2 * z) * s(2 * Q) + 0.000441 * c(2 * Q) * s(2 * z) - 0.000427 * s(3 * Q) * s(z) -
        0.000427 * c(3 * Q) * c(3 * z) + 0.000398 * s(3 * Q) * s(3 * z) - 0.000393 * s(3 * z) * s(Q) +
        0.000344 * c(3 * Q) * c(z) - 0.000344 * c(Q) * s(4 * z) - 0.000325 * c(4 * z) * s(Q) - 0.00032 * c(5 * z) +
        0.000296 * c(2 * Q) * c(2 * z) + 0.000296 * c(3 * z) * c(Q) - 0.000267 * s(2 * Q) * s(2 * z) +
        0.00025 * c(3 * z) * s(2 * Q) - 0.000228 * s(4 * z) * s(Q) + 0.000211 * c(2 * Q) * c(3 * z);
    const double db = 0.002108 * s(2 * Q) * s(2 * z) - 0.002075 * c(2 * Q) * c(2 * z) + 0.001261 * c(2 * z) * s(2 * Q) +
                      0.001236 * c(2 * Q) * s(2 * z) + 0.001069 * c(Q) * c(z) + 0.000747 * c(z) * s(Q);
    return {dL, de, dq, da, db};
}

} // namespace

PlanetResult SaturnPlace(double t, double jd0, BodyReport* report)
{
    const double t2 = t * t, t3 = t2 * t;
    Elements el{266.564377 + 1223.509884 * t + 0.0003245 * t2 - 0.0000058 * t3,
                9.554747,
                0.05589232 - 0.0003455 * t - 0.000000728 * t2 + 0.00000000074 * t3,
                2.492519 - 0.0039189 * t - 0.00001549 * t2 + 0.00000004 * t3,
                112.790414 + 0.8731951 * t - 0.00015218 * t2 - 0.00000531 * t3,
                175.46622 + 1221.55147 * t - 0.000502 * t2};
    const DatePerturbations& p = ForDate(jd0, SaturnPerturbations, g_saturnMemo);
    const double dL = p.dL, de = p.de, dq = p.dq, da = p.da, db = p.db;
    el.M = el.M + dL - dq / el.e;
    el.L += dL;
    el.e += de;
    el.a += da;
    el.L = Norm360Signed(el.L);
    el.M = Norm360Signed(el.M);
    const KeplerResult k = SolveKepler(el.M, el.e, el.a);
    HelioPlace hp = OrbitToHelio(el.L, k.v, el.M, el.Omega, el.i);
    hp.b += db;
    return FinishPlanet(PlanetId::Saturn, hp.l, hp.b, k.r, t, report);
}

namespace {

// One term of a perturbation series: (c0 + c1·ν + c2·ν²) · f(x) · g(y), where
// x and y are whole multiples of the series' four base angles.
enum class Trig : std::uint8_t { One, Sin, Cos };
struct Wave {
    Trig f = Trig::One;
    std::array<std::int8_t, 4> k{};
};
struct Term {
    double c0, c1, c2;
    Wave a, b;
};

constexpr Wave Sin(std::int8_t k0, std::int8_t k1 = 0, std::int8_t k2 = 0, std::int8_t k3 = 0)
{
    return {Trig::Sin, {k0, k1, k2, k3}};
}
constexpr Wave Cos(std::int8_t k0, std::int8_t k1 = 0, std::int8_t k2 = 0, std::int8_t k3 = 0)
{
    return {Trig::Cos, {k0, k1, k2, k3}};
}

double WaveAt(const Wave& w, const std::array<double, 4>& angles)
{
    if (w.f == Trig::One)
        return 1.0;
    double x = 0.0;
    for (std::size_t i = 0; i < angles.size(); ++i)
        if (w.k[i] != 0)
            x += w.k[i] * angles[i];
    return w.f == Trig::Sin ? s(x) : c(x);
}

template <std::size_t N>
double SumSeries(const std::array<Term, N>& terms, double nu, const std::array<double, 4>& angles)
{
    double sum = 0.0;
    for (const Term& t : terms)
        sum += (t.c0 + t.c1 * nu + t.c2 * nu * nu) * WaveAt(t.a, angles) * WaveAt(t.b, angles);
    return sum;
}

// Uranus and Neptune: elements as cubic polynomials of the centuries since
// 1900 at 0h, long-period terms over (H, W), short-period terms over (G, P, Q, S).
template <std::size_t A, std::size_t B, std::size_t E, std::size_t D, std::size_t L, std::size_t Lb, std::size_t R>
struct OuterPlanetTables {
    std::array<std::array<double, 4>, 6> elements; // L, a, e, i, Omega, M
    std::array<Term, A> longA;
    std::array<Term, B> longB;
    std::array<Term, E> longE;
    std::array<Term, D> longA2; // semi-major axis
    std::array<Term, L> shortL;
    std::array<Term, Lb> shortB;
    std::array<Term, R> shortR;
};

constexpr Wave kOne{};
// Short-period angles as multiples of G, P, Q and S.
constexpr std::array<std::int8_t, 4> kTheta{1, 0, 0, -1}; // G - S
constexpr std::array<std::int8_t, 4> kEta{0, 0, -1, 1};   // S - Q
constexpr std::array<std::int8_t, 4> kZeta{0, -1, 0, 1};  // S - P

constexpr Wave Multiple(Trig f, std::array<std::int8_t, 4> k, std::int8_t times = 1)
{
    for (auto& x : k)
        x = std::int8_t(x * times);
    return {f, k};
}

constexpr OuterPlanetTables<5, 3, 3, 1, 10, 8, 13> kUranus{
    {{{244.19747, 429.863546, 0.000316, -0.0000006},
      {19.21814, 0, 0, 0},
      {0.0463444, -0.00002658, 0.000000077, 0},
      {0.772464, 0.0006253, 0.0000395, 0},
      {73.477111, 0.4986678, 0.0013117, 0},
      {72.64878, 428.37911, 0.000079, 0}}},
    {{{0.864319, -0.001583, 0, Sin(1), kOne},
      {0.082222, -0.006833, 0, Cos(1), kOne},
      {0.036017, 0, 0, Sin(2), kOne},
      {-0.003019, 0, 0, Cos(2), kOne},
      {0.008122, 0, 0, Sin(0, 1), kOne}}},
    {{{0.120303, 0, 0, Sin(1), kOne}, {0.019472, -0.000947, 0, Cos(1), kOne}, {0.006197, 0, 0, Sin(2), kOne}}},
    {{{-0.0003349, 0.0000163, 0, Sin(1), kOne}, {0.0020981, 0, 0, Cos(1), kOne}, {0.0001311, 0, 0, Cos(2), kOne}}},
    {{{-0.003825, 0, 0, Cos(1), kOne}}},
    {{{0.010122, -0.000988, 0, Sin(0, 0, -1, 2), kOne},
      {-0.038581, 0.002031, -0.00191, Cos(0, 0, -1, 2), kOne},
      {0.034964, -0.001038, 0.000868, Cos(0, 0, -1, 3), kOne},
      {0.005594, 0, 0, Sin(3, 0, 0, -2), kOne},
      {-0.014808, 0, 0, Multiple(Trig::Sin, kZeta), kOne},
      {-0.005794, 0, 0, Multiple(Trig::Sin, kEta), kOne},
      {0.002347, 0, 0, Multiple(Trig::Cos, kEta), kOne},
      {0.009872, 0, 0, Multiple(Trig::Sin, kTheta), kOne},
      {0.008803, 0, 0, Multiple(Trig::Sin, kTheta, 2), kOne},
      {-0.004308, 0, 0, Multiple(Trig::Sin, kTheta, 3), kOne}}},
    {{{0.000458, 0, 0, Multiple(Trig::Sin, kEta), Sin(0, 0, 0, 1)},
      {-0.000642, 0, 0, Multiple(Trig::Cos, kEta), Sin(0, 0, 0, 1)},
      {-0.000517, 0, 0, Multiple(Trig::Cos, kTheta, 4), Sin(0, 0, 0, 1)},
      {-0.000347, 0, 0, Multiple(Trig::Sin, kEta), Cos(0, 0, 0, 1)},
      {-0.000853, 0, 0, Multiple(Trig::Cos, kEta), Cos(0, 0, 0, 1)},
      {-0.000517, 0, 0, Multiple(Trig::Sin, kEta, 4), Cos(0, 0, 0, 1)},
      {0.000403, 0, 0, Multiple(Trig::Cos, kTheta, 2), Sin(0, 0, 0, 2)},
      {0.000403, 0, 0, Multiple(Trig::Sin, kTheta, 2), Cos(0, 0, 0, 2)}}},
    {{{-0.025948, 0, 0, kOne, kOne},
      {0.004985, 0, 0, Multiple(Trig::Cos, kZeta), kOne},
      {0.00123, 0, 0, Cos(0, 0, 0, 1), kOne},
      {0.003354, 0, 0, Multiple(Trig::Cos, kEta), kOne},
      {0.005795, 0, 0, Cos(0, 0, 0, 1), Multiple(Trig::Sin, kEta)},
      {-0.001165, 0, 0, Sin(0, 0, 0, 1), Multiple(Trig::Sin, kEta)},
      {0.001388, 0, 0, Cos(0, 0, 0, 2), Multiple(Trig::Sin, kEta)},
      {0.001351, 0, 0, Cos(0, 0, 0, 1), Multiple(Trig::Cos, kEta)},
      {0.005702, 0, 0, Sin(0, 0, 0, 1), Multiple(Trig::Cos, kEta)},
      {0.001388, 0, 0, Sin(0, 0, 0, 2), Multiple(Trig::Cos, kEta)},
      {0.000904, 0, 0, Multiple(Trig::Cos, kTheta, 2), kOne},
      {0.000894, 0, 0, Multiple(Trig::Cos, kTheta), kOne},
      {-0.000894, 0, 0, Multiple(Trig::Cos, kTheta, 3), kOne}}},
};

constexpr OuterPlanetTables<3, 4, 4, 3, 5, 2, 5> kNeptune{
    {{{84.457994, 219.885914, 0.0003205, -0.0000006},
      {30.10957, 0, 0, 0},
      {0.00899704, 0.00000633, -0.000000002, 0},
      {1.779242, -0.0095436, -0.0000091, 0},
      {130.681389, 1.098935, 0.00024987, -0.000004718},
      {37.73063, 218.46134, -0.00007, 0}}},
    {{{-0.589833, 0.001089, 0, Sin(1), kOne}, {-0.056094, 0.004658, 0, Cos(1), kOne}, {-0.024286, 0, 0, Sin(2), kOne}}},
    {{{0.024039, 0, 0, Sin(1), kOne},
      {-0.025303, 0, 0, Cos(1), kOne},
      {0.006206, 0, 0, Sin(2), kOne},
      {-0.005992, 0, 0, Cos(2), kOne}}},
    {{{0.0004389, 0, 0, Sin(1), kOne},
      {0.0001129, 0, 0, Sin(2), kOne},
      {0.0004262, 0, 0, Cos(1), kOne},
      {0.0001089, 0, 0, Cos(2), kOne}}},
    {{{-0.000817, 0, 0, Sin(1), kOne}, {0.008189, 0, 0, Cos(1), kOne}, {0.000781, 0, 0, Cos(2), kOne}}},
    {{{-0.009556, 0, 0, Sin(1, -1), kOne},
      {-0.005178, 0, 0, Sin(1, 0, -1), kOne},
      {0.002572, 0, 0, Multiple(Trig::Sin, kTheta, 2), kOne},
      {-0.002972, 0, 0, Multiple(Trig::Cos, kTheta, 2), Sin(1)},
      {-0.002833, 0, 0, Multiple(Trig::Sin, kTheta, 2), Cos(1)}}},
    {{{0.000336, 0, 0, Multiple(Trig::Cos, kTheta, 2), Sin(1)},
      {0.000364, 0, 0, Multiple(Trig::Sin, kTheta, 2), Cos(1)}}},
    {{{-0.040596, 0, 0, kOne, kOne},
      {0.004992, 0, 0, Cos(1, -1), kOne},
      {0.002744, 0, 0, Cos(1, 0, -1), kOne},
      {0.002044, 0, 0, Multiple(Trig::Cos, kTheta), kOne},
      {0.001051, 0, 0, Multiple(Trig::Cos, kTheta, 2), kOne}}},
};

double Cubic(const std::array<double, 4>& k, double t) { return k[0] + k[1] * t + k[2] * t * t + k[3] * t * t * t; }

template <typename Tables>
PlanetResult OuterPlanetPlace(const Tables& tab, PlanetId id, double t, double jd0, BodyReport* report)
{
    const double tp = CenturiesAt0h(jd0);
    Elements el{Cubic(tab.elements[0], tp), Cubic(tab.elements[1], tp), Cubic(tab.elements[2], tp),
                Cubic(tab.elements[3], tp), Cubic(tab.elements[4], tp), Cubic(tab.elements[5], tp)};
    {
        const OuterArgs g = UranusNeptuneArgs(tp);
        const std::array<double, 4> longAngles{g.H, g.W, 0.0, 0.0};
        const double A = SumSeries(tab.longA, g.nu, longAngles);
        const double B = SumSeries(tab.longB, g.nu, longAngles);
        el.L += A;
        el.M = el.M + A - B / el.e;
        el.e += SumSeries(tab.longE, g.nu, longAngles);
        el.a += SumSeries(tab.longA2, g.nu, longAngles);
    }
    const KeplerResult k = SolveKepler(el.M, el.e, el.a);
    el.L = Norm360Signed(el.L);
    el.M = Norm360Signed(el.M);
    HelioPlace hp = OrbitToHelio(el.L, k.v, el.M, el.Omega, el.i);

    const OuterArgs g = UranusNeptuneArgs(t);
    const std::array<double, 4> shortAngles{g.G, g.P, g.Q, g.S};
    hp.l += SumSeries(tab.shortL, g.nu, shortAngles);
    hp.b += SumSeries(tab.shortB, g.nu, shortAngles);
    const double r = k.r + SumSeries(tab.shortR, g.nu, shortAngles);
    return FinishPlanet(id, hp.l, hp.b, r, t, report);
}

} // namespace

PlanetResult UranusPlace(double t, double jd0, BodyReport* report)
{
    return OuterPlanetPlace(kUranus, PlanetId::Uranus, t, jd0, report);
}

PlanetResult NeptunePlace(double t, double jd0, BodyReport* report)
{
    return OuterPlanetPlace(kNeptune, PlanetId::Neptune, t, jd0, report);
}

} // namespace astro
