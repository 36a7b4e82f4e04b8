// One engine pass over reminder files of 1,000 and 10,000 lines: read,
// decide, sort and atomic write, as the clock window does once a minute.
#include "core/DateUtils.h"
#include "core/TextFile.h"
#include "reminders/ReminderEngine.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class CountingActions : public AlarmActions {
public:
    void notice(const QString&) override { ++effects; }
    void sound(const QString&, const QString&) override { ++effects; }
    void run(const QString&) override { ++effects; }
    void open(const QString&) override { ++effects; }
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
                             QStringLiteral("%1%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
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

void BM_ReminderPass(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tiksuno3.txt"));
    const QDate today(2024, 6, 7);
    const QStringList lines = reminderLines(int(state.range(0)), today);
    // The same minute every time: after the first pass nothing more is due,
    // which is what nearly every pass of a real day looks like.
    const QDateTime now(today, QTime(12, 0));
    WriteTextLines(path, lines);
    ReminderEngineState engine;
    CountingActions actions;
    RunReminderPass(path, now, engine, actions);
    for (auto _ : state) {
        const PassResult r = RunReminderPass(path, now, engine, actions);
        benchmark::DoNotOptimize(r.wrote);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReminderPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
