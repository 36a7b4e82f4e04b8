#pragma once

// The planet-pair scan as the almanac ran it before it looked only where an approach can be:
// every hourly sample of the year, all seven planets at each. The tests hold the quicker
// search to its answers, sample for sample.

#include "sky/PlanetPairs.h"

PairApproaches HourlyPairScan(const PairSampleGrid& grid, const PlaceNumbers& place);
