// Replays a harness's seed files (folders or single files given as
// arguments), so the seeds are regression tests in every build.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

// Takes the place of a fuzzer's driver: main reads each seed file and hands its bytes to the
// harness linked in under this declaration. A failed property ends the process inside that call,
// so the final count is printed only when all seeds passed. An unreadable file stops the run with
// exit code 1.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        QStringList files;
        if (QFileInfo(arg).isDir()) {
            QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
            // Directory iteration has no fixed order; sorting makes runs repeatable.
            files.sort();
        } else {
            files << arg;
        }
        for (const QString& path : files) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 1;
            }
            const QByteArray bytes = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    // Replaying nothing counts as failure, so an empty seed folder cannot pass unnoticed.
    return replayed > 0 ? 0 : 1;
}
