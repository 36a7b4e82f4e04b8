#pragma once

// Rows of the coefficient tables of the event searches, generated at build time from
// tables/*.csv (see tables/README.md for the columns). Angles are degrees, instants Julian
// days in dynamical time. Text cells keep the table's own words ("sin", "Mercury", ...).

namespace astro {

// Mean instant of an equinox or solstice: c0 + c1 Y + c2 Y^2 + c3 Y^3 + c4 Y^4. The first
// four rows serve the years before 1000, the last four the later ones.
struct SeasonMeanRow {
    const char* season;
    double c0, c1, c2, c3, c4;
};
// A cos(B + C T).
struct SeasonTermRow {
    double A, B, C;
};

// Arguments of the Moon's phases: c0 + ck k + cT T + cT2 T^2 + cT3 T^3 + cT4 T^4.
struct PhaseArgRow {
    const char* name;
    double c0, ck, cT, cT2, cT3, cT4;
};
// coef E^ePower func(m M + mp M' + f F + omega Omega), days; series "new", "full",
// "quarter" or "W".
struct PhaseTermRow {
    const char* series;
    const char* func;
    double coef;
    int ePower, m, mp, f, omega;
};
// coef sin(c0 + ck k + cT2 T^2), days.
struct PhaseCorrectionRow {
    const char* name;
    double coef, c0, ck, cT2;
};

// coef E^ePower sin(m M + mp M' + f1 F1 + omega Omega + a1 A1), days; the first two rows
// differ between a new Moon (solar eclipse) and a full Moon (lunar eclipse).
struct EclipseTermRow {
    double coefNew, coefFull;
    int ePower, m, mp, f1, omega, a1;
};
// One term of P, Q or u: coef E^ePower func(m M + mp M' + f1 F1), or a constant.
struct EclipseShadowRow {
    const char* quantity;
    const char* func;
    double coef;
    int ePower, m, mp, f1;
};

// Mean instant A + k B and mean anomaly M0 + k M1 of a conjunction or opposition.
struct PhenomenonMeanRow {
    const char* planet;
    const char* event;
    double A, B, M0, M1;
};
// (c0 + c1 T + c2 T^2) func(nM M), or func of the named extra argument, or a constant.
struct PhenomenonTermRow {
    const char* planet;
    const char* event;
    const char* func;
    int nM;
    const char* extra;
    double c0, c1, c2;
};
// Extra argument c0 + c1 T.
struct PhenomenonArgRow {
    const char* name;
    double c0, c1;
};
// As PhenomenonTermRow, for the time (days) or the size (degrees) of a greatest elongation.
struct ElongationTermRow {
    const char* planet;
    const char* side;
    const char* quantity;
    const char* func;
    int nM;
    double c0, c1, c2;
};

extern const SeasonMeanRow kSeasonMean[8];
extern const SeasonTermRow kSeasonTerms[24];
extern const PhaseArgRow kPhaseArgs[6];
extern const PhaseTermRow kPhaseTerms[81];
extern const PhaseCorrectionRow kPhaseCorrections[14];
extern const EclipseTermRow kEclipseTerms[16];
extern const EclipseShadowRow kEclipseShadow[18];
extern const PhenomenonMeanRow kPhenomenonMean[14];
extern const PhenomenonTermRow kPhenomenonTerms[136];
extern const PhenomenonArgRow kPhenomenonArgs[7];
extern const ElongationTermRow kElongationTerms[68];

} // namespace astro
