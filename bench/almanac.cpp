// Speed of the almanac's year run: the partial mode (seasons, eclipses, planetary events,
// Moon phases, Easter) and the total mode with the planet-pair scan of the whole year,
// about 64,000 planet positions. The daily sky view runs the total mode at start.

#include "sky/Almanac.h"

#include <benchmark/benchmark.h>

namespace {

AlmanacRequest Request(bool total)
{
    AlmanacRequest r;
    r.year = 2024;
    r.difference = -2;
    r.total = total;
    r.place = DefaultPlace();
    return r;
}

void BM_AlmanacPartial(benchmark::State& state)
{
    const AlmanacRequest request = Request(false);
    for (auto _ : state) {
        AlmanacRun run = BuildAlmanac(request);
        benchmark::DoNotOptimize(ShowEvents(run));
    }
}
BENCHMARK(BM_AlmanacPartial)->Unit(benchmark::kMillisecond);

void BM_AlmanacTotal(benchmark::State& state)
{
    const AlmanacRequest request = Request(true);
    for (auto _ : state) {
        AlmanacRun run = BuildAlmanac(request);
        benchmark::DoNotOptimize(ShowEvents(run));
    }
}
BENCHMARK(BM_AlmanacTotal)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
