// The file tools over an 8 MB text file and a tree of 2,000 files: search,
// replace (unchanged and changed), the subfolder walk, the search in files
// over the tree (one file in a hundred holds the word) and the block copy.
#include "tools/filetools/FileOps.h"
#include "tools/filetools/KansixRun.h"
#include "tools/filetools/KansixSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class CountingSink : public KansixSink {
public:
    void clearOutput() override {}
    void outputLine(const QString&) override { ++lines; }
    void clearFolderLog() override {}
    void folderLine(const QString&) override { ++lines; }
    void notice(const QString&) override {}
    void message(const QString&, bool) override {}
    void skipped(const QString&) override { ++lines; }
    qint64 lines = 0;
};

constexpr qint64 kFileBytes = 8 * 1024 * 1024;

// Lines of Finnish text in Windows-1252, one in a hundred holding "äiti".
QByteArray textBytes()
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < kFileBytes; ++i) {
        bytes += "Rivi ";
        bytes += QByteArray::number(i);
        bytes += (i % 100 == 0) ? " jossa \xE4iti ja muuta teksti\xE4" : " tavallista p\xE4iv\xE4n teksti\xE4 abc";
        bytes += "\r\n";
    }
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

void BM_FindInFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    writeFile(path, textBytes());
    for (auto _ : state) {
        CountingSink sink;
        benchmark::DoNotOptimize(FindInFile(path, QStringLiteral("big.txt"), QStringLiteral("ÄITI"), sink));
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_FindInFile)->Unit(benchmark::kMillisecond);

void BM_ReplaceInFileUnchanged(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    writeFile(path, textBytes());
    const Replacement replacement{QStringLiteral("ei ole"), QStringLiteral("on"), false};
    for (auto _ : state)
        benchmark::DoNotOptimize(ReplaceInFile(path, replacement).status);
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_ReplaceInFileUnchanged)->Unit(benchmark::kMillisecond);

void BM_ReplaceInFileChanged(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    writeFile(path, textBytes());
    // Back and forth, so every round changes 99 lines in 100.
    const Replacement there{QStringLiteral("abc"), QStringLiteral("xyz"), false};
    const Replacement back{QStringLiteral("xyz"), QStringLiteral("abc"), false};
    bool forth = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReplaceInFile(path, forth ? there : back).status);
        forth = !forth;
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_ReplaceInFileChanged)->Unit(benchmark::kMillisecond);

void BM_SubfolderWalkFindNames(benchmark::State& state)
{
    QTemporaryDir dir;
    for (int folder = 0; folder < 40; ++folder) {
        const QString sub = dir.filePath(QStringLiteral("kansio%1/ala").arg(folder));
        QDir().mkpath(sub);
        for (int file = 0; file < 50; ++file)
            writeFile(sub + QStringLiteral("/tiedosto%1.txt").arg(file), "x");
    }
    KansixInputs in;
    in.operation = KansixOperation::FindNames;
    in.mask = QStringLiteral("*.*");
    in.searchText = QStringLiteral("tiedosto7");
    for (auto _ : state) {
        CountingSink sink;
        KansixRun run(in, dir.path(), sink);
        run.runToEnd();
        benchmark::DoNotOptimize(sink.lines);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_SubfolderWalkFindNames)->Unit(benchmark::kMillisecond);

void BM_SubfolderWalkFindInFiles(benchmark::State& state)
{
    QTemporaryDir dir;
    int n = 0;
    for (int folder = 0; folder < 40; ++folder) {
        const QString sub = dir.filePath(QStringLiteral("kansio%1/ala").arg(folder));
        QDir().mkpath(sub);
        for (int file = 0; file < 50; ++file, ++n) {
            QByteArray text;
            for (int line = 0; line < 40; ++line)
                text += "tavallista p\xE4iv\xE4n teksti\xE4 rivill\xE4 ja muuta sis\xE4lt\xF6\xE4\r\n";
            if (n % 100 == 0)
                text += "t\xE4ss\xE4 on Harvinainen sana\r\n";
            writeFile(sub + QStringLiteral("/tiedosto%1.txt").arg(file), text);
        }
    }
    KansixInputs in;
    in.operation = KansixOperation::Find;
    in.mask = QStringLiteral("*.*");
    in.searchText = QStringLiteral("harvinainen");
    for (auto _ : state) {
        CountingSink sink;
        KansixRun run(in, dir.path(), sink);
        run.runToEnd();
        if (run.matchCount() != 20)
            state.SkipWithError("the word was not found in every file that holds it");
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_SubfolderWalkFindInFiles)->Unit(benchmark::kMillisecond);

void BM_CopyIfAbsent(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("big.txt"));
    writeFile(source, textBytes());
    const QString target = dir.filePath(QStringLiteral("copy.txt"));
    int counter = 0;
    for (auto _ : state) {
        QFile::remove(target);
        benchmark::DoNotOptimize(CopyIfAbsent(source, target, counter));
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_CopyIfAbsent)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
