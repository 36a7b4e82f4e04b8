// The editor's whole-memo commands on a large file (20,000 lines, about
// 850,000 characters): the marks on and off, a search that runs to the end, the INI code
// lines, and the save with its backup copy; and the egg timer's second.
#include "tools/editor/EditorFile.h"
#include "tools/editor/EditorText.h"
#include "tools/eggtimer/EggTimer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString bigMemo(int lines)
{
    QStringList out;
    for (int i = 0; i < lines; ++i) {
        if (i % 10 == 9)
            out << QString();
        else
            out << QStringLiteral("f%1=0,%2,\tkenttä\t%3 äöå rivin loppu tekstiä").arg(i).arg(i % 97).arg(i * 7);
    }
    return out.join(QLatin1Char('\n'));
}

const QString& memo()
{
    static const QString text = bigMemo(20'000);
    return text;
}

void BM_ShowMarks(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ShowMarks(memo()));
    state.SetBytesProcessed(state.iterations() * memo().size() * 2);
}
BENCHMARK(BM_ShowMarks)->Unit(benchmark::kMillisecond);

void BM_RemoveMarks(benchmark::State& state)
{
    const QString shown = ShowMarks(memo());
    for (auto _ : state)
        benchmark::DoNotOptimize(RemoveMarks(shown));
    state.SetBytesProcessed(state.iterations() * shown.size() * 2);
}
BENCHMARK(BM_RemoveMarks)->Unit(benchmark::kMillisecond);

void BM_FindNothing(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FindNext(memo(), QStringLiteral("EI LÖYDY"), 0));
    state.SetBytesProcessed(state.iterations() * memo().size() * 2);
}
BENCHMARK(BM_FindNothing)->Unit(benchmark::kMillisecond);

void BM_IniCodeLines(benchmark::State& state)
{
    const QStringList lines = memo().split(QLatin1Char('\n'));
    for (auto _ : state)
        benchmark::DoNotOptimize(IniCodeLines(lines));
}
BENCHMARK(BM_IniCodeLines)->Unit(benchmark::kMillisecond);

void BM_SaveWithBackup(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/iso.txt");
    SaveEditorFile(path, memo());
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveEditorFile(path, memo()).saved);
}
BENCHMARK(BM_SaveWithBackup)->Unit(benchmark::kMillisecond);

class StillClock : public EggClock {
public:
    Duration now() const override { return Duration(0); }
    bool sleepFor(Duration, const std::function<bool()>&) override { return true; }
};

void BM_EggStopwatchSecond(benchmark::State& state)
{
    StillClock clock;
    EggTimer timer(clock, {});
    timer.setVisible(true);
    timer.Start();
    for (auto _ : state)
        timer.Tick();
    benchmark::DoNotOptimize(timer.total());
}
BENCHMARK(BM_EggStopwatchSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
