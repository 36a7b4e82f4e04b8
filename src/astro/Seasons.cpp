#include "astro/Seasons.h"

#include "astro/AngleFormat.h"
#include "astro/EventTerms.h"

namespace astro {

double SeasonInstant(int year, int season)
{
    // Two polynomials: one centred on the year 0 for the years before 1000, one on 2000.
    const bool early = year < 1000;
    const SeasonMeanRow& row = kSeasonMean[(early ? 0 : 4) + season];
    const double y = early ? year / 1000.0 : (year - 2000) / 1000.0;
    const double mean = row.c0 + y * (row.c1 + y * (row.c2 + y * (row.c3 + y * row.c4)));

    const double t = (mean - 2451545.0) / 36525.0;
    const double w = 35999.373 * t - 2.47;
    const double dLambda = 1.0 + 0.0334 * CosDeg(w) + 0.0007 * CosDeg(2.0 * w);
    double s = 0.0;
    for (const SeasonTermRow& term : kSeasonTerms)
        s += term.A * CosDeg(term.B + term.C * t);
    return mean + 0.00001 * s / dLambda;
}

} // namespace astro
