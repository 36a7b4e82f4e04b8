#pragma once

// Instants of the equinoxes and solstices.

namespace astro {

enum Season { MarchEquinox = 0, JuneSolstice = 1, SeptemberEquinox = 2, DecemberSolstice = 3 };

// Julian day (dynamical time) of the season of the astronomical year.
double SeasonInstant(int year, int season);

} // namespace astro
