// What one keystroke costs: the conversions window recomputing a family, and
// the converter program listing a value in all 48 volume units.
#include "converter/EuroConversions.h"
#include "converter/MittanoModel.h"
#include "tools/units/UnitConversions.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ConversionsWindowFamily(benchmark::State& state)
{
    const auto family = UnitFamily(state.range(0));
    const QString input = QStringLiteral("1234.5");
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertUnits(family, 0, input));
}
BENCHMARK(BM_ConversionsWindowFamily)->DenseRange(0, 7);

void BM_ConverterProgramVolumeList(benchmark::State& state)
{
    AcquireEuroFamily();
    const UnitRegistry& registry = ProgramRegistry();
    const QList<NamedId> types = FamilyTypes(registry, *registry.findFamily("Volume"));
    const QLocale locale(QLocale::Finnish, QLocale::Finland);
    for (auto _ : state)
        benchmark::DoNotOptimize(ResultLines(registry, types, 3, QStringLiteral("1234,5"), locale));
    ReleaseEuroFamily();
}
BENCHMARK(BM_ConverterProgramVolumeList);

void BM_ConverterProgramTabsAndTypes(benchmark::State& state)
{
    AcquireEuroFamily();
    const UnitRegistry& registry = ProgramRegistry();
    for (auto _ : state) {
        for (const NamedId& tab : FamilyTabs(registry))
            benchmark::DoNotOptimize(FamilyTypes(registry, tab.id));
    }
    ReleaseEuroFamily();
}
BENCHMARK(BM_ConverterProgramTabsAndTypes);

} // namespace

BENCHMARK_MAIN();
