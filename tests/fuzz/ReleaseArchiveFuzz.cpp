// A release archive of any content, unpacked into a scratch folder: nothing
// lands beside the folder, no link is made inside it, every entry that is
// not unpacked says why, and an archive that does not read whole writes
// nothing at all.
#include "FuzzSupport.h"

#include "updater/ReleaseExtractor.h"
#include "updater/UpdateRun.h"

#include <QDirIterator>
#include <QFileInfo>

namespace {

// Each input is unpacked as an archive into an emptied target folder with a marker file beside it,
// and the disk is then searched for anything that strayed. The process id in the root path keeps
// harnesses running side by side apart. The root outlives a single input, so target and marker are
// set up again before each extraction.
QString scratchRoot()
{
    return QDir::tempPath() + QStringLiteral("/tiksu-fuzz-%1-release/").arg(QCoreApplication::applicationPid());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString root = scratchRoot();
    const QString target = root + QStringLiteral("target/");
    const QString outside = root + QStringLiteral("outside.txt");
    // Leftovers of an earlier input would fail the check on a refused archive. The mkpath call
    // also creates the root, which the marker file needs.
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    QFile marker(outside);
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        marker.write("outside");
    // Closing flushes the buffered text, so the marker is complete on disk before the extractor
    // runs.
    marker.close();

    ExtractOptions options = ReleaseExtractOptions();
    options.maxEntryBytes = 1 << 20;
    options.maxTotalBytes = 4 << 20;
    ReleaseExtractor extractor(target, options);
    if (extractor.openBytes(fuzz::Bytes(data, size))) {
        while (!extractor.atEnd()) {
            const EntryResult entry = extractor.extractNext();
            if (!entry.ok() && entry.message.isEmpty())
                fuzz::Fail("an entry was left out without a reason");
        }
    } else {
        if (extractor.openError().isEmpty())
            fuzz::Fail("an archive was refused without a reason");
        if (!QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System))
            fuzz::Fail("an archive that was refused wrote something");
    }

    // QDir sorts by name unless told otherwise, so the expected list must stay in alphabetical
    // order.
    if (QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System) !=
        QStringList({QStringLiteral("outside.txt"), QStringLiteral("target")}))
        fuzz::Fail("something was written beside the target folder");
    QFile check(outside);
    if (!check.open(QIODevice::ReadOnly) || check.readAll() != "outside")
        fuzz::Fail("a file beside the target folder was changed");
    // With QDir::System, links that point nowhere are listed too; they would otherwise be missed.
    QDirIterator it(target, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (QFileInfo(it.next()).isSymLink())
            fuzz::Fail("a symbolic link was unpacked");
    }
    QDir(target).removeRecursively();
    return 0;
}
