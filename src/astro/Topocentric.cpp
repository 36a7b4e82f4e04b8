#include "astro/Topocentric.h"

#include "astro/AngleFormat.h"
#include "astro/TimeScales.h"

#include <cmath>
#include <limits>

namespace astro {

namespace {
constexpr double kPolarRatio = 0.9966471868221030856;
constexpr double kEquatorRadiusM = 6378140.0;
} // namespace

double Refraction(double t, double p, double h)
{
    if (h + 5.11 == 0.0 || 273.0 + t == 0.0)
        return 0.0;
    const double arg = h + 10.3 / (h + 5.11);
    // Just above -5.11 the argument runs off to 90 degrees and the tangent with it.
    const double tangent = TanDeg(arg);
    if (tangent == 0.0)
        return 0.0;
    return (p / 1010.0) * (1.02 / tangent) * (283.0 / (273.0 + t));
}

HorizontalPlace EquatorialToHorizontal(double lat, double lon, double t, double p, double delta, double gha)
{
    double H = Norm360Signed(gha - lon);
    if (H < 0.0)
        H += 360.0;
    const double h = ArcSinDeg(SinDeg(lat) * SinDeg(delta) + CosDeg(lat) * CosDeg(delta) * CosDeg(H));
    const double denominator = CosDeg(lat) * CosDeg(h);
    double A = 0.0;
    if (std::abs(denominator) > 1e-12) {
        A = ArcCosDeg((SinDeg(delta) - SinDeg(h) * SinDeg(lat)) / denominator);
        if (SinDeg(H) > 0.0)
            A = 360.0 - A;
    } else {
        // At a pole or with the body in the zenith the quotient has no value; the direction
        // of the hour angle still gives one (north through east).
        A = Norm360(ArcTan2Deg(CosDeg(H) * SinDeg(lat) - TanDeg(delta) * CosDeg(lat), SinDeg(H)) + 180.0);
    }
    return {h, A, Refraction(t, p, h) / 60.0, H};
}

ObserverTermsResult ObserverTerms(double lat, double height)
{
    const double u = ArcTanDeg(kPolarRatio * TanDeg(lat));
    return {kPolarRatio * SinDeg(u) + (height / kEquatorRadiusM) * SinDeg(lat),
            CosDeg(u) + (height / kEquatorRadiusM) * CosDeg(lat)};
}

namespace {

// One place and one instant serve every body the pair scan asks for in a row.
struct SiderealMemo {
    double hoursUT = std::numeric_limits<double>::quiet_NaN(), jd0 = 0, apparent = 0;
};
struct ObserverMemo {
    double lat = std::numeric_limits<double>::quiet_NaN(), height = 0;
    ObserverTermsResult terms{};
};
thread_local SiderealMemo g_sidereal;
thread_local ObserverMemo g_observer;

double ApparentSidereal(double hoursUT, double jd0)
{
    if (!(g_sidereal.hoursUT == hoursUT && g_sidereal.jd0 == jd0)) {
        g_sidereal.apparent = SiderealTimeNut(hoursUT, jd0).apparent;
        g_sidereal.hoursUT = hoursUT;
        g_sidereal.jd0 = jd0;
    }
    return g_sidereal.apparent;
}

const ObserverTermsResult& ObserverAt(double lat, double height)
{
    if (!(g_observer.lat == lat && g_observer.height == height)) {
        g_observer.terms = ObserverTerms(lat, height);
        g_observer.lat = lat;
        g_observer.height = height;
    }
    return g_observer.terms;
}

} // namespace

TopocentricPlace TopocentricRaDec(double parallax, double lon, double lat, double height, double hoursUT, double jd0,
                                  double alpha, double delta)
{
    const double theta = ApparentSidereal(hoursUT, jd0);
    const ObserverTermsResult& o = ObserverAt(lat, height);
    const double H0 = 15.0 * theta - lon - alpha;
    const double sinPi = SinDeg(parallax);
    const double denominator = CosDeg(delta) - o.rhoCosPhi * sinPi * CosDeg(H0);
    const double dAlpha = ArcTanDeg(-o.rhoCosPhi * sinPi * SinDeg(H0) / denominator);
    const double deltaP = ArcTanDeg((SinDeg(delta) - o.rhoSinPhi * sinPi) * CosDeg(dAlpha) / denominator);
    return {Norm360(alpha + dAlpha), deltaP};
}

double ParallaxFromAU(double distanceAU) { return ArcSinDeg(SinDeg(8.794 / 3600.0) / distanceAU); }

double HorizonDip(double height)
{
    // Below sea level there is no sea horizon to dip.
    if (height <= 0.0)
        return 0.0;
    return 0.97 * std::sqrt(3.28084 * height);
}

SextantCorrectionsResult SextantCorrections(double height, double t, double p)
{
    double factor = 1.0;
    if (t != 10.0 || p != 1010.0)
        factor = (t + 273.0 == 0.0) ? 0.0 : 0.28 * p / (t + 273.0);
    return {-HorizonDip(height) / 60.0, factor};
}

double RefractionApparent(double h, double f)
{
    if (h + 4.4 == 0.0)
        return 0.0;
    const double tangent = TanDeg(h + 7.31 / (h + 4.4));
    if (tangent == 0.0)
        return 0.0;
    return f * 0.0167 / tangent;
}

} // namespace astro
