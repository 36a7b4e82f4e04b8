#pragma once

// Conjunctions, oppositions and greatest elongations of the planets. Planets are numbered
// 1 Mercury, 2 Venus, 3 Mars, 4 Jupiter, 5 Saturn, 6 Uranus, 7 Neptune. Event 0 is the
// inferior conjunction (Mercury, Venus) or the opposition (the others), event 1 the superior
// conjunction or the conjunction.

namespace astro {

inline constexpr int kFirstEventPlanet = 1;
inline constexpr int kLastEventPlanet = 7;

// The cycle number k of the event near the start of the year.
int PlanetEventCycle(int year, int planet, int event);
// Julian day (dynamical time) of the event of cycle k.
double PlanetEventInstant(int planet, int event, int k);

enum ElongationSide { EastElongation = 0, WestElongation = 1 };
struct ElongationResult {
    double instant;    // dynamical time
    double elongation; // degrees
};
// Greatest elongation of Mercury or Venus on the side, near the inferior conjunction of cycle k.
ElongationResult ElongationInstant(int planet, int side, int k);

} // namespace astro
