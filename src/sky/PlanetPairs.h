#pragma once

// The almanac's planet pairs: for each of the 21 pairs of planets, the hourly sample of the
// year at which the two stand closest together in the observing place's sky (the altitude
// difference plus the azimuth difference), when that is below 3 degrees.
//
// The answer is the one an hour-by-hour scan of the whole year gives, sample for sample and
// bit for bit, but only the days that could hold the closest approach are computed hour by
// hour: the planets' places on the celestial sphere change slowly, and their angular
// separation there is a lower bound of the sky distance, so the separation at a few instants
// with bounds on the planets' motion rules out most of the year.

#include "sky/Almanac.h"

#include <array>
#include <optional>

inline constexpr int kPlanetPairCount = 21;
// Pairs closer than this are listed.
inline constexpr double kPairLimit = 3.0;

// The hourly samples of a year's scan: sample (day, hour) for day 0 .. days - 1 and hour
// 1 .. 25 lies at start + day + (difference + hour) / 24 (UT Julian day); a sample outside
// [start, end) belongs to another year and is skipped. The 25th hour of a day and the first
// of the next are the same instant, computed twice as the rows have always been.
struct PairSampleGrid {
    double start = 0;      // local midnight opening the year, UT Julian day
    double end = 0;        // the one opening the next year
    double difference = 0; // UT minus local time, hours
    int days() const { return static_cast<int>(end - start + 1e-9); }
    double sample(int day, int hour) const
    {
        const double d = start + day;
        return d + (difference + hour) / 24.0;
    }
    bool inYear(double sample) const { return !(sample < start || sample >= end); }
};

// Planets by the engine's numbers 1 Mercury .. 7 Neptune; each pair is named first, second.
struct PlanetPair {
    int first, second;
};
const std::array<PlanetPair, kPlanetPairCount>& PlanetPairs();

struct PairApproach {
    bool found = false;
    double distance = 0; // degrees, below kPairLimit
    double sample = 0;   // UT Julian day of the sample
};
using PairApproaches = std::array<PairApproach, kPlanetPairCount>;

struct PairSearchOptions {
    // Only approaches at samples in [from, to] are wanted (the daily sky view lists two days):
    // a pair whose closest approach of the year lies elsewhere is left not found.
    std::optional<std::pair<double, double>> span;
    // Parts of the scan done, out of the days of the year, each day once and in order.
    AlmanacProgress progress;
    AlmanacCancel cancel;
};

// Empty when cancelled (cancelled is then set).
PairApproaches FindClosestApproaches(const PairSampleGrid& grid, const PlaceNumbers& place,
                                     const PairSearchOptions& options, bool* cancelled = nullptr);
