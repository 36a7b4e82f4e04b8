// One engine pass over reminder files of 1,000, 10,000 and 100,000 lines: read,
// decide, sort and atomic write, as the clock window does once a minute.
#include "core/DateUtils.h"
#include "core/TextFile.h"
#include "reminders/ReminderEngine.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

class CountingActions : public AlarmActions {
public:
    void notice(const QString&) override { ++effects; }
    void sound(const QString&, const QString&) override { ++effects; }
    bool run(const QString&) override { return ++effects > 0; }
    bool open(const QString&) override { return ++effects > 0; }
    void mail(const QString&) override { ++effects; }
    bool timeCheck() override { return false; }
    void error(const QString&) override { ++effects; }
    int effects = 0;
};

// A year's mix of dated, once-only and recurring reminders around today.
QStringList reminderLines(int count, const QDate& today)
{
    const QString words[] = {QStringLiteral("Joka päivä¤"), QStringLiteral("Arkisin"), QStringLiteral("Maanantai"),
                             QStringLiteral("Perjantai¤")};
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const QDate day = today.addDays(i % 365 - 30);
        QString dayText;
        switch (i % 4) {
        case 0:
        case 1:
            dayText = ShortDateText(day);
            break;
        case 2:
            dayText = ShortDateText(day) + QLatin1Char('*');
            break;
        default:
            dayText = words[(i / 4) % 4];
        }
        lines << QStringList{QString::number(DayNumber(day)),
                             QStringLiteral("%1%2")
                                 .arg(i % 24, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0')),
                             dayText,
                             QStringLiteral("1"),
                             QStringLiteral("bird.wav"),
                             QString(),
                             QStringLiteral("Syntymäpäivä Henkilö %1").arg(i),
                             i % 7 ? QString() : QStringLiteral("1970"),
                             QString()}
                     .join(QLatin1Char('\t'));
    }
    return lines;
}

// The usual minute: nothing is due, the sorted file needs no rewrite.
void BM_ReminderPassQuiet(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tiksuno3.txt"));
    const QDate today(2024, 6, 7);
    const QDateTime now(today, QTime(12, 0));
    WriteTextLines(path, reminderLines(int(state.range(0)), today));
    ReminderEngineState engine;
    CountingActions actions;
    RunReminderPass(path, now, engine, actions); // settles what was due
    for (auto _ : state) {
        const PassResult r = RunReminderPass(path, now, engine, actions);
        benchmark::DoNotOptimize(r.wrote);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReminderPassQuiet)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A pass that must rewrite: the file comes unsorted, as after an edit.
void BM_ReminderPassRewrite(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tiksuno3.txt"));
    const QDate today(2024, 6, 7);
    const QDateTime now(today, QTime(12, 0));
    QStringList lines = reminderLines(int(state.range(0)), today);
    ReminderEngineState engine;
    CountingActions actions;
    WriteTextLines(path, lines);
    RunReminderPass(path, now, engine, actions);
    std::reverse(lines.begin(), lines.end());
    for (auto _ : state) {
        state.PauseTiming();
        WriteTextLines(path, lines);
        state.ResumeTiming();
        const PassResult r = RunReminderPass(path, now, engine, actions);
        benchmark::DoNotOptimize(r.wrote);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReminderPassRewrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of a pass: deciding and sorting in memory, and the atomic write
// (QSaveFile: temporary file, flush to disk, rename).
void BM_DecideAndSort(benchmark::State& state)
{
    const QDate today(2024, 6, 7);
    const QStringList lines = reminderLines(int(state.range(0)), today);
    const auto ctx = ReminderPassContext::make(QDateTime(today, QTime(12, 0)));
    ReminderEngineState engine;
    CountingActions actions;
    const QStringList settled = RunReminderPassOnLines(lines, *ctx, engine, actions);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunReminderPassOnLines(settled, *ctx, engine, actions));
}
BENCHMARK(BM_DecideAndSort)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AtomicWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tiksuno3.txt"));
    const QStringList lines = reminderLines(int(state.range(0)), QDate(2024, 6, 7));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteTextLines(path, lines));
}
BENCHMARK(BM_AtomicWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
