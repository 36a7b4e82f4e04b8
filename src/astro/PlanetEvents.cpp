#include "astro/PlanetEvents.h"

#include "astro/AngleFormat.h"
#include "astro/EventTerms.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace astro {

namespace {

constexpr std::array<const char*, 7> kPlanetNames = {"Mercury", "Venus",  "Mars",   "Jupiter",
                                                     "Saturn",  "Uranus", "Neptune"};

bool Same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

const char* EventName(int planet, int event)
{
    if (planet <= 2)
        return event == 0 ? "inferior_conjunction" : "superior_conjunction";
    return event == 0 ? "opposition" : "conjunction";
}

std::size_t PlanetIndex(int planet)
{
    return static_cast<std::size_t>(planet < kFirstEventPlanet  ? 0
                                    : planet > kLastEventPlanet ? kLastEventPlanet - 1
                                                                : planet - 1);
}

// One planet's event with its terms, picked out of the tables once.
struct EventSeries {
    PhenomenonMeanRow mean{};
    std::vector<PhenomenonTermRow> terms;
    std::vector<ElongationTermRow> elongation[2][2]; // [side][0 time, 1 size]
};

const EventSeries& Series(int planet, int event)
{
    static const auto kAll = [] {
        std::array<std::array<EventSeries, 2>, 7> all{};
        for (std::size_t p = 0; p < kPlanetNames.size(); ++p) {
            for (int ev = 0; ev < 2; ++ev) {
                EventSeries& s = all[p][static_cast<std::size_t>(ev)];
                const char* evName = EventName(static_cast<int>(p) + 1, ev);
                for (const PhenomenonMeanRow& r : kPhenomenonMean)
                    if (Same(r.planet, kPlanetNames[p]) && Same(r.event, evName))
                        s.mean = r;
                for (const PhenomenonTermRow& r : kPhenomenonTerms)
                    if (Same(r.planet, kPlanetNames[p]) && Same(r.event, evName))
                        s.terms.push_back(r);
            }
            for (const ElongationTermRow& r : kElongationTerms) {
                if (!Same(r.planet, kPlanetNames[p]))
                    continue;
                const int side = Same(r.side, "east") ? 0 : 1;
                const int quantity = Same(r.quantity, "time") ? 0 : 1;
                all[p][0].elongation[side][quantity].push_back(r);
            }
        }
        return all;
    }();
    return kAll[PlanetIndex(planet)][event == 0 ? 0 : 1];
}

double ExtraArgument(const char* name, double t)
{
    for (const PhenomenonArgRow& r : kPhenomenonArgs)
        if (Same(r.name, name))
            return r.c0 + r.c1 * t;
    return 0.0;
}

// (c0 + c1 T + c2 T^2) times sin or cos of the argument, or alone for a constant.
double Term(const char* func, double argument, double c0, double c1, double c2, double t)
{
    const double coef = c0 + t * (c1 + t * c2);
    if (Same(func, "sin"))
        return coef * SinDeg(argument);
    if (Same(func, "cos"))
        return coef * CosDeg(argument);
    return coef;
}

struct MeanEvent {
    double jde0, M, t;
};

MeanEvent MeanOf(const PhenomenonMeanRow& row, int k)
{
    const double jde0 = row.A + k * row.B;
    return {jde0, Norm360(row.M0 + k * row.M1), (jde0 - 2451545.0) / 36525.0};
}

} // namespace

int PlanetEventCycle(int year, int planet, int event)
{
    const PhenomenonMeanRow& row = Series(planet, event).mean;
    return static_cast<int>(std::trunc((365.2425 * year + 1721060.0 - row.A) / row.B));
}

double PlanetEventInstant(int planet, int event, int k)
{
    const EventSeries& s = Series(planet, event);
    const MeanEvent m = MeanOf(s.mean, k);
    double jde = m.jde0;
    for (const PhenomenonTermRow& r : s.terms) {
        const double argument = r.extra[0] != '\0' ? ExtraArgument(r.extra, m.t) : r.nM * m.M;
        jde += Term(r.func, argument, r.c0, r.c1, r.c2, m.t);
    }
    return jde;
}

ElongationResult ElongationInstant(int planet, int side, int k)
{
    const EventSeries& s = Series(planet, 0);
    const MeanEvent m = MeanOf(s.mean, k);
    const auto& rows = s.elongation[side == EastElongation ? 0 : 1];
    ElongationResult result{m.jde0, 0.0};
    for (const ElongationTermRow& r : rows[0])
        result.instant += Term(r.func, r.nM * m.M, r.c0, r.c1, r.c2, m.t);
    for (const ElongationTermRow& r : rows[1])
        result.elongation += Term(r.func, r.nM * m.M, r.c0, r.c1, r.c2, m.t);
    return result;
}

} // namespace astro
