#pragma once

// Mercury to Neptune by the analytic theory referred to 1900: osculating elements with
// periodic perturbations, Kepler's equation and the reduction to the Earth with the 1900 Sun.

#include "astro/BodyReport.h"

#include <optional>

namespace astro {

struct PlanetResult {
    double alpha;                    // apparent right ascension, degrees
    double delta;                    // apparent declination, degrees
    double parallax;                 // horizontal parallax, degrees
    double r;                        // heliocentric distance, AU
    double Delta;                    // distance from the Earth, AU
    double R;                        // Sun-Earth distance of Sun1900, AU
    double i;                        // phase angle, degrees
    double k;                        // illuminated fraction
    std::optional<double> magnitude; // none for Saturn
};

// T is T1900 of the universal-time instant, jd0 the Julian day of 0h of the date. With a
// report the planet's lines are appended; the magnitude field is the caller's, from the result.
PlanetResult MercuryPlace(double t1900, double jd0, BodyReport* report = nullptr);
PlanetResult VenusPlace(double t1900, double jd0, BodyReport* report = nullptr);
PlanetResult MarsPlace(double t1900, double jd0, BodyReport* report = nullptr);
PlanetResult JupiterPlace(double t1900, double jd0, BodyReport* report = nullptr);
PlanetResult SaturnPlace(double t1900, double jd0, BodyReport* report = nullptr);
PlanetResult UranusPlace(double t1900, double jd0, BodyReport* report = nullptr);
PlanetResult NeptunePlace(double t1900, double jd0, BodyReport* report = nullptr);

// Shared steps.
struct MeanAnomalies {
    double Me, Ve, Ma, Ju, Sa;
};
MeanAnomalies MeanAnomalies1900(double t1900);

struct OuterArgs {
    double nu, P, Q, S, V, W, zeta; // Jupiter and Saturn
    double G, H;                    // Uranus and Neptune
};
OuterArgs JupiterSaturnArgs(double t1900);
OuterArgs UranusNeptuneArgs(double t1900);

struct KeplerResult {
    double x; // eccentric anomaly, degrees
    double v; // true anomaly, [0, 360)
    double r; // radius vector
};
KeplerResult SolveKepler(double M, double e, double a);

struct HelioPlace {
    double l; // heliocentric longitude
    double b; // heliocentric latitude
};
HelioPlace OrbitToHelio(double L, double v, double M, double Omega, double i);

struct ApparentPlanet {
    double alpha, delta; // apparent, alpha in [0, 360)
    double Delta;        // AU
    double R;            // AU
};
ApparentPlanet HelioToApparent(double l, double b, double r, double t1900, BodyReport* report = nullptr);

struct PlanetPhase {
    double i; // phase angle, degrees
    double k; // illuminated fraction
};
PlanetPhase PhaseFromDistances(double Delta, double R, double r);

} // namespace astro
