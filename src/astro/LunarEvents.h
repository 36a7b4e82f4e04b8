#pragma once

// Instants of the Moon's phases and the solar and lunar eclipses. A lunation number k counts
// from the new Moon of 2000 January 6: whole for a new Moon, with .5 for a full Moon.

namespace astro {

enum MoonPhaseKind { NewMoon = 0, FirstQuarter = 1, FullMoon = 2, LastQuarter = 3 };

// Julian day (dynamical time) of the phase of lunation k.
double MoonPhaseInstant(int k, int phase);

struct EclipseElementsResult {
    double instant; // of greatest eclipse, dynamical time
    double u;       // radius of the umbral cone in the fundamental plane, Earth radii
    double gamma;   // least distance of the shadow axis from the Earth's centre, >= 0
};
// No eclipse at this lunation gives u = 0 and gamma = 2.
EclipseElementsResult EclipseElements(double k);

// Solar: 1 total, 2 annular, 3 annular-total, 4 non-central total, 5 non-central annular,
// 6 partial. Lunar: 1 total, 6 partial, 7 penumbral.
enum EclipseType {
    EclipseTotal = 1,
    EclipseAnnular = 2,
    EclipseAnnularTotal = 3,
    EclipseNonCentralTotal = 4,
    EclipseNonCentralAnnular = 5,
    EclipsePartial = 6,
    EclipsePenumbral = 7
};

struct EclipseEvent {
    double instant;   // dynamical time
    int type;         // EclipseType
    double magnitude; // partial solar: greatest magnitude; lunar: umbral or penumbral; else 0
};

// The first eclipse whose instant lies strictly after jd (dynamical time).
EclipseEvent NextSolarEclipse(double jd);
EclipseEvent NextLunarEclipse(double jd);

} // namespace astro
