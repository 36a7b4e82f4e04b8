#pragma once

// From a geocentric right ascension and declination to what an observer sees at one place:
// parallax, hour angle, altitude and azimuth, refraction; and the sextant corrections.
// Longitudes are positive to the west.

namespace astro {

// Refraction in minutes of arc for the true altitude h; 0 at the two singular altitudes and
// at -273 degrees Celsius, where the formula divides by zero.
double Refraction(double temperature, double pressure, double h);

struct HorizontalPlace {
    double altitude;       // degrees, without refraction
    double azimuth;        // from north through east, degrees
    double refraction;     // degrees
    double localHourAngle; // [0, 360)
};
HorizontalPlace EquatorialToHorizontal(double latitude, double longitude, double temperature, double pressure,
                                       double delta, double greenwichHourAngle);

struct ObserverTermsResult {
    double rhoSinPhi;
    double rhoCosPhi;
};
ObserverTermsResult ObserverTerms(double latitude, double height);

struct TopocentricPlace {
    double alpha; // [0, 360)
    double delta;
};
TopocentricPlace TopocentricRaDec(double parallax, double longitude, double latitude, double height, double hoursUT,
                                  double jd0, double alpha, double delta);

double ParallaxFromAU(double distanceAU);
// Dip of the sea horizon in minutes of arc; 0 at or below sea level.
double HorizonDip(double height);

struct SextantCorrectionsResult {
    double dip;              // degrees, negative
    double refractionFactor; // exactly 1 at 10 degrees Celsius and 1010 mb
};
SextantCorrectionsResult SextantCorrections(double height, double temperature, double pressure);
// Refraction of an observed altitude, degrees; 0 at the singular altitude -4.4.
double RefractionApparent(double h, double factor);

} // namespace astro
