// Speed of the astronomy engine: the places of the bodies, the Sun's rising with its
// twilights, and one whole body-window computation.

#include "astro/BodyComputation.h"
#include "astro/Moon.h"
#include "astro/Planets.h"
#include "astro/RiseSet.h"
#include "astro/Sun.h"
#include "astro/TimeScales.h"

#include <benchmark/benchmark.h>

using namespace astro;

namespace {

constexpr double kJd0 = 2460462.5; // 2024 June 1
constexpr double kT2000 = (kJd0 + 0.5 - 2451545.0) / 36525;
constexpr double kT1900 = (kJd0 + 0.5 - 2415020.0) / 36525;

void BM_MoonPlace(benchmark::State& state)
{
    double t = kT2000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MoonPlace(t));
        t += 1e-9;
    }
}
BENCHMARK(BM_MoonPlace);

void BM_SunApparent(benchmark::State& state)
{
    double t = kT2000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SunApparent(t));
        t += 1e-9;
    }
}
BENCHMARK(BM_SunApparent);

template <PlanetResult (*Place)(double, double, BodyReport*)> void BM_Planet(benchmark::State& state)
{
    double t = kT1900;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Place(t, kJd0, nullptr));
        t += 1e-9;
    }
}
BENCHMARK(BM_Planet<MercuryPlace>)->Name("BM_MercuryPlace");
BENCHMARK(BM_Planet<VenusPlace>)->Name("BM_VenusPlace");
BENCHMARK(BM_Planet<MarsPlace>)->Name("BM_MarsPlace");
BENCHMARK(BM_Planet<JupiterPlace>)->Name("BM_JupiterPlace");
BENCHMARK(BM_Planet<SaturnPlace>)->Name("BM_SaturnPlace");
BENCHMARK(BM_Planet<UranusPlace>)->Name("BM_UranusPlace");
BENCHMARK(BM_Planet<NeptunePlace>)->Name("BM_NeptunePlace");

// The Sun's rising and setting with its three twilights from the same three places.
void BM_RiseTransitSetSun(benchmark::State& state)
{
    std::array<double, 3> alpha{}, delta{};
    for (int i = 0; i < 3; ++i) {
        const SunApparentResult s = SunApparent(kT2000 + (i - 1) / 36525.0);
        alpha[static_cast<std::size_t>(i)] = s.alpha;
        delta[static_cast<std::size_t>(i)] = s.delta;
    }
    for (auto _ : state) {
        for (double h0 : kSunAltitudes)
            benchmark::DoNotOptimize(RiseTransitSet(alpha, delta, h0, 69.2, -24.955, 60.1617, kJd0, -3));
    }
}
BENCHMARK(BM_RiseTransitSetSun);

void BM_ComputeBody(benchmark::State& state)
{
    static const char* const kNames[] = {"AURINKO", "KUU", "SATURNUS"};
    const BodyInput in{.bodyName = kNames[state.range(0)],
                       .latDeg = "60",
                       .latMin = "9.7",
                       .south = false,
                       .lonDeg = "24",
                       .lonMin = "57.3",
                       .east = true,
                       .height = "0",
                       .pressure = "1010",
                       .temperature = "10",
                       .day = 1,
                       .month = 6,
                       .year = 2024,
                       .beforeCommonEra = false,
                       .timeUT = "20:00:00",
                       .difference = "-3",
                       .deltaT = "69.2",
                       .deltaTFieldVisible = true,
                       .star = {}};
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeBody(in));
    state.SetLabel(in.bodyName);
}
BENCHMARK(BM_ComputeBody)->Arg(0)->Arg(1)->Arg(2);

} // namespace

BENCHMARK_MAIN();
