// The backup copier on a tree of 10,000 small files: a first copy into an
// empty destination and a second run with nothing to copy, beside `rsync -a`
// on the same tree in the same run.
#include "tools/backupcopier/CopyNewerFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;

// 10 folders of 10 subfolders, 100 files of 100 to 4,000 bytes in each subfolder.
const QString& sourceTree()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        const QString path = dir.path() + QStringLiteral("/lahde/");
        for (int f = 0; f < kFolders; ++f) {
            const QString folder = path + QStringLiteral("kansio%1/ala%2/").arg(f / 10).arg(f % 10);
            QDir().mkpath(folder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                QFile file(folder + QStringLiteral("tiedosto%1.txt").arg(i));
                file.open(QIODevice::WriteOnly);
                file.write(QByteArray(100 + (f * kFilesPerFolder + i) * 37 % 3900, 'x'));
            }
        }
        return path;
    }();
    return root;
}

QString scratchFolder(const char* name)
{
    static QTemporaryDir dir;
    return dir.path() + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('/');
}

CopyJob jobInto(const QString& destination, bool durable)
{
    CopyJob job;
    job.source = sourceTree();
    job.destination = destination;
    job.durable = durable;
    return job;
}

void rsync(benchmark::State& state, const QString& destination)
{
    const int code = QProcess::execute(QStringLiteral("rsync"), {QStringLiteral("-a"), sourceTree(), destination});
    if (code != 0)
        state.SkipWithError("rsync failed");
}

// Arg 1: copies are flushed to the disk before their renames (the program's way); 0: not.
void BM_CopyTree(benchmark::State& state)
{
    const QString dest = scratchFolder("kopio");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dest).removeRecursively();
        state.ResumeTiming();
        const CopyTotals totals = CopyNewerFiles(jobInto(dest, state.range(0) != 0));
        if (totals.copied != kFolders * kFilesPerFolder)
            state.SkipWithError("not every file was copied");
    }
}
BENCHMARK(BM_CopyTree)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_NothingToCopy(benchmark::State& state)
{
    const QString dest = scratchFolder("ajan-tasalla");
    CopyNewerFiles(jobInto(dest, false));
    for (auto _ : state) {
        const CopyTotals totals = CopyNewerFiles(jobInto(dest, true));
        if (totals.copied != 0)
            state.SkipWithError("a file was copied again");
    }
}
BENCHMARK(BM_NothingToCopy)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_RsyncCopyTree(benchmark::State& state)
{
    const QString dest = scratchFolder("rsync-kopio");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dest).removeRecursively();
        state.ResumeTiming();
        rsync(state, dest);
    }
}
BENCHMARK(BM_RsyncCopyTree)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RsyncNothingToCopy(benchmark::State& state)
{
    const QString dest = scratchFolder("rsync-ajan-tasalla");
    rsync(state, dest);
    for (auto _ : state)
        rsync(state, dest);
}
BENCHMARK(BM_RsyncNothingToCopy)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sourceTree();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
