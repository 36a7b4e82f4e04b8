/*
 * Runs the copier on real temporary folder trees and checks both what it reports and what ends up
 * on disk. A typical case fills a source and a destination, sets modification times by hand,
 * builds a job with jobFor and hands it to runCopy, which gathers the callback's lines into lists
 * that can be compared with expected names. Times are set explicitly because the choice to copy
 * rests on them, and several cases run the same job again to see that nothing, or just the right
 * file, is copied. Where the stopping point matters, the tests drive CopyWalk one step at a time
 * instead. The folder listings include hidden names, so a temporary copy left behind makes a test
 * fail.
 */
#include "tools/backupcopier/CopyNewerFiles.h"
#include "tools/backupcopier/CopierTexts.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::TempDir;

namespace {

// An even second, so that +1 s stays within its two-second step.
constexpr qint64 kBase = 1700000000000;

// Gives the access time and the modification time the same value, on the name itself and not on
// what a link points to. The milliseconds are split into seconds and nanoseconds: kBase + 123
// becomes 1700000000 s and 123000000 ns. The value must not be negative, as the remainder would
// then be no valid nanosecond count. The assertion leaves only this helper, so a test goes on
// after a failure here.
void setMTime(const QString& path, qint64 msecs)
{
    struct timespec times[2];
    times[0].tv_sec = msecs / 1000;
    times[0].tv_nsec = (msecs % 1000) * 1000000;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << path.toStdString();
}

// Reads the time of the name itself, a link included, and cuts it to whole milliseconds so that it
// compares directly with a value given to setMTime. A path that cannot be examined gives -1, which
// no time used here equals.
qint64 mtimeOf(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// What one run reported. A failed file stands in lines as well as in failedPaths, so lines.size()
// is copies plus failures. The two failure lists grow together: the same index in both means the
// same file.
struct Outcome {
    CopyTotals totals;
    QStringList lines;       // destination paths relative to the destination root
    QStringList failures;    // the failure notes, in order
    QStringList failedPaths; // relative like lines
};

Outcome runCopy(CopyJob job)
{
    Outcome run;
    // The slash makes the prefix end at a folder boundary and keeps it out of the result: with the
    // root "/t/backup/" the path "/t/backup/sub/b.txt" becomes "sub/b.txt".
    const QString root = WithTrailingSlash(job.destination);
    run.totals = CopyNewerFiles(job, [&](const CopyLine& line) {
        // A path outside the destination is kept whole. The line for an unreadable source folder
        // needs this, since it names the source.
        const QString rel = line.path.startsWith(root) ? line.path.mid(root.size()) : line.path;
        run.lines << rel;
        if (!line.ok) {
            run.failures << line.failure;
            run.failedPaths << rel;
        }
    });
    return run;
}

// The destination is a subfolder that is not created here, so a run starts without it unless the
// test writes something below it first. The job only names the folders: both TempDir objects must
// outlive every run of it.
CopyJob jobFor(const TempDir& source, const TempDir& dest, const QString& destSub = QStringLiteral("backup"))
{
    CopyJob job;
    job.source = source.path();
    job.destination = dest.file(destSub);
    return job;
}

// Every name of a folder, hidden ones included: a leftover temporary file shows here.
QStringList namesIn(const QString& folder)
{
    // QDir::System is needed to list broken links and pipes, which Qt leaves out otherwise. A
    // folder that does not exist gives an empty list, so an empty result alone does not show that
    // the folder is there.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The rows fix how the text is read: "|" parts it, empty parts exclude nothing, and case counts,
// so ".bak" leaves D.BAK alone. A part need not be a whole ending, as ".~" drops a.~pas and "BAK"
// drops D.BAK, but "c." does not drop c.txt although the name begins with it.
TEST(CopyNewerFiles, ExclusionTextDecidesWhichFilesAreConsidered)
{
    struct Row {
        const char* exclusions;
        QStringList copied;
    };
    const Row rows[] = {
        {".~|.bak", {QStringLiteral("c.txt"), QStringLiteral("D.BAK")}},
        {".bak", {QStringLiteral("a.~pas"), QStringLiteral("c.txt"), QStringLiteral("D.BAK")}},
        {"|.bak", {QStringLiteral("a.~pas"), QStringLiteral("c.txt"), QStringLiteral("D.BAK")}},
        {".~|", {QStringLiteral("b.bak"), QStringLiteral("c.txt"), QStringLiteral("D.BAK")}},
        {"", {QStringLiteral("a.~pas"), QStringLiteral("b.bak"), QStringLiteral("c.txt"), QStringLiteral("D.BAK")}},
        {".~|.bak|c.", {QStringLiteral("c.txt"), QStringLiteral("D.BAK")}},
        {"BAK", {QStringLiteral("a.~pas"), QStringLiteral("b.bak"), QStringLiteral("c.txt")}},
    };
    for (const Row& row : rows) {
        // Prints the row's text with any expectation that fails below, which would otherwise show
        // just the shared line of the loop.
        SCOPED_TRACE(row.exclusions);
        TempDir source, dest;
        for (const char* name : {"a.~pas", "b.bak", "c.txt", "D.BAK"})
            source.write(QLatin1String(name), QByteArray("x"));
        CopyJob job = jobFor(source, dest);
        job.exclusions = QLatin1String(row.exclusions);
        const Outcome run = runCopy(job);
        EXPECT_EQ(run.lines, row.copied);
        QStringList onDisk = namesIn(job.destination);
        // namesIn sorts by case, which would put D.BAK before a.~pas. The rows are written in the
        // case-blind order of the walk, so the listing is sorted that way before the two are
        // compared.
        std::sort(onDisk.begin(), onDisk.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        EXPECT_EQ(onDisk, row.copied);
    }
}

// "*.*" takes names without a point too, and an empty mask takes every name. Otherwise the mask
// must cover the whole name: "*.txt" refuses a.txt.bak, and its point is literal, so atxt fails.
// "?" stands for exactly one character, so "a?.doc" refuses a.doc. The texts are read as UTF-8
// because one row checks that case is ignored for Ä and Ö as well.
TEST(CopyNewerFiles, MaskReadsWildcardsCaseBlind)
{
    struct Row {
        const char* mask;
        const char* name;
        bool matches;
    };
    const Row rows[] = {
        {"*.*", "Makefile", true},     {"*.*", "a.txt", true},        {"*.*", ".hidden", true},
        {"*.txt", "A.TXT", true},      {"*.txt", "a.txt.bak", false}, {"*.txt", "atxt", false},
        {"a?.doc", "ab.doc", true},    {"a?.doc", "a.doc", false},    {"raportti*.*", "raportti", true},
        {"*", "x.y.z", true},          {"", "anything", true},        {"ÄÖ*.txt", "äö1.txt", true},
        {"*.jp*g", "kuva.JPEG", true}, {"*.jp*g", "kuva.png", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MaskMatches(QString::fromUtf8(row.mask), QString::fromUtf8(row.name)), row.matches)
            << row.mask << " " << row.name;
}

// What counts is the two-second step a time falls in, not the distance between two times. kBase is
// a multiple of 2000 ms, so offsets 0 to 1999 share a step: a source 1999 ms later is not copied.
// Offsets 1000 and 2000 lie in different steps, so there one second is enough.
TEST(CopyNewerFiles, TimeStampsCompareAtTwoSecondPrecision)
{
    struct Row {
        const char* what;
        qint64 source;      // offset from kBase, ms
        qint64 destination; // offset, or -1: no copy yet
        bool copied;
    };
    const Row rows[] = {
        {"no copy yet", 0, -1, true},
        {"same time", 0, 0, false},
        {"one second later in the same two-second step", 1000, 0, false},
        {"just under two seconds later", 1999, 0, false},
        {"two seconds later", 2000, 0, true},
        {"one second later across a step", 2000, 1000, true},
        {"older source", 0, 5000, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir source, dest;
        source.write(QStringLiteral("f.txt"), QByteArray("new contents"));
        setMTime(source.file(QStringLiteral("f.txt")), kBase + row.source);
        // For -1 nothing is written, so the backup folder itself is missing as well as the file.
        if (row.destination >= 0) {
            dest.write(QStringLiteral("backup/f.txt"), QByteArray("old"));
            setMTime(dest.file(QStringLiteral("backup/f.txt")), kBase + row.destination);
        }
        const Outcome run = runCopy(jobFor(source, dest));
        EXPECT_EQ(run.totals.copied, row.copied ? 1 : 0);
        EXPECT_EQ(dest.read(QStringLiteral("backup/f.txt")), row.copied ? QByteArray("new contents") : "old");
        // The copy gets the source's exact time, not the start of its step. That holds here
        // because the step of kBase ended long ago; a source written just now is treated
        // otherwise, as a later test shows.
        if (row.copied) {
            EXPECT_EQ(mtimeOf(dest.file(QStringLiteral("backup/f.txt"))), kBase + row.source);
        }
    }
}

// The first run puts the source's time on the copy, and that is what keeps the second run from
// copying. Moving the source 60 s on brings exactly one more copy, after which the two are level
// again. A file that needs no copy gives no line at all.
TEST(CopyNewerFiles, EqualCopyStaysAndTouchedSourceIsCopiedOnceMore)
{
    TempDir source, dest;
    source.write(QStringLiteral("kirje.txt"), QByteArray("first"));
    setMTime(source.file(QStringLiteral("kirje.txt")), kBase);
    const CopyJob job = jobFor(source, dest);
    EXPECT_EQ(runCopy(job).lines, QStringList{QStringLiteral("kirje.txt")});
    EXPECT_TRUE(runCopy(job).lines.isEmpty());

    source.write(QStringLiteral("kirje.txt"), QByteArray("second"));
    setMTime(source.file(QStringLiteral("kirje.txt")), kBase + 60000);
    EXPECT_EQ(runCopy(job).lines, QStringList{QStringLiteral("kirje.txt")});
    EXPECT_EQ(dest.read(QStringLiteral("backup/kirje.txt")), QByteArray("second"));
    EXPECT_TRUE(runCopy(job).lines.isEmpty());
}

TEST(CopyNewerFiles, RecreatesTheTreeWithMissingParentsTimesAndPermissions)
{
    TempDir source, dest;
    source.write(QStringLiteral("top.txt"), QByteArray("t"));
    source.write(QStringLiteral("a/x.sh"), QByteArray("#!/bin/sh\n"));
    source.write(QStringLiteral("a/b/c/deep.txt"), QByteArray("deep"));
    source.write(QStringLiteral("A-first/y.txt"), QByteArray("y"));
    source.write(QStringLiteral("kuvat.2024/kuva.jpg"), QByteArray("jpg"));
    ::chmod(QFile::encodeName(source.file(QStringLiteral("a/x.sh"))).constData(), 0750);
    ::chmod(QFile::encodeName(source.file(QStringLiteral("top.txt"))).constData(), 0640);
    // The odd 123 ms shows that the time is carried over to the millisecond and not rounded to a
    // second.
    setMTime(source.file(QStringLiteral("a/b/c/deep.txt")), kBase + 123);

    // None of the three destination levels exists, so the run has to create the whole path.
    CopyJob job = jobFor(source, dest, QStringLiteral("made/on/demand"));
    Outcome run = runCopy(job);
    // A folder's files come before its subfolders, names in order whatever
    // their case; a folder with a point in its name is a folder, never a line.
    const QStringList expected{QStringLiteral("top.txt"), QStringLiteral("a/x.sh"), QStringLiteral("a/b/c/deep.txt"),
                               QStringLiteral("A-first/y.txt"), QStringLiteral("kuvat.2024/kuva.jpg")};
    EXPECT_EQ(run.lines, expected);
    for (const QString& rel : expected)
        EXPECT_EQ(dest.read(QStringLiteral("made/on/demand/") + rel), source.read(rel)) << rel.toStdString();
    EXPECT_EQ(QFileInfo(dest.file(QStringLiteral("made/on/demand/kuvat.2024"))).isDir(), true);

    // The mask drops the file type bits: a plain file with mode 0100750 then compares as 0750.
    auto mode = [](const QString& path) {
        struct stat st;
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    EXPECT_EQ(mode(dest.file(QStringLiteral("made/on/demand/a/x.sh"))), 0750u);
    EXPECT_EQ(mode(dest.file(QStringLiteral("made/on/demand/top.txt"))), 0640u);
    EXPECT_EQ(mtimeOf(dest.file(QStringLiteral("made/on/demand/a/b/c/deep.txt"))), kBase + 123);

    // A fresh destination, because files already copied to the first one could be up to date and
    // give no line. The listing after the run also shows that no empty subfolders are made when
    // subfolders is off.
    TempDir flatDest;
    job = jobFor(source, flatDest);
    job.subfolders = false;
    EXPECT_EQ(runCopy(job).lines, QStringList{QStringLiteral("top.txt")});
    EXPECT_EQ(namesIn(job.destination), QStringList{QStringLiteral("top.txt")});
}

// Each file's size is divided by 1000 and cut before it is added. Two files of 1999 bytes give 1 +
// 1 = 2, where their sum of 3998 would give 3; 2500, 999 and 1000 give 2 + 0 + 1 = 3, where the
// sum would give 4. An empty file adds nothing to the size but still counts as copied.
TEST(CopyNewerFiles, CountsThousandsOfBytesPerFileTruncated)
{
    struct Row {
        QList<int> sizes;
        qint64 kb;
    };
    const Row rows[] = {
        {{999, 10, 0}, 0},
        {{1000}, 1},
        {{1999, 1999}, 2},
        {{2500, 999, 1000}, 3},
    };
    for (const Row& row : rows) {
        TempDir source, dest;
        for (int i = 0; i < row.sizes.size(); ++i)
            source.write(QStringLiteral("f%1").arg(i), QByteArray(row.sizes[i], 'k'));
        const Outcome run = runCopy(jobFor(source, dest));
        EXPECT_EQ(run.totals.copied, row.sizes.size());
        EXPECT_EQ(run.totals.copiedKB, row.kb);
    }
}

TEST(CopyNewerFiles, NeverEntersALinkedFolderAndCopiesALinkedFileAsAFile)
{
    TempDir source, dest, outside;
    outside.write(QStringLiteral("secret.txt"), QByteArray("outside"));
    source.write(QStringLiteral("c.txt"), QByteArray("real"));
    source.write(QStringLiteral("sub/d.txt"), QByteArray("d"));
    auto link = [](const QString& target, const QString& at) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
    };
    // The target is resolved from "sub", so "up" leads back to the source root. A walk that
    // entered it would find sub/up/sub/up and so on.
    link(QStringLiteral(".."), source.file(QStringLiteral("sub/up")));       // a loop
    link(outside.path(), source.file(QStringLiteral("elsewhere")));          // a folder outside
    link(QStringLiteral("c.txt"), source.file(QStringLiteral("alias.txt"))); // a file
    link(QStringLiteral("missing"), source.file(QStringLiteral("dangling.txt")));
    // An ordinary open for reading waits until someone writes to a pipe, so a copier that tried to
    // read this one would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(source.file(QStringLiteral("pipe.txt"))).constData(), 0600), 0);

    const Outcome run = runCopy(jobFor(source, dest));
    // The dangling link and the pipe give neither a copy nor a failure line: they are passed over
    // in silence, as the linked folders are.
    EXPECT_EQ(run.lines,
              (QStringList{QStringLiteral("alias.txt"), QStringLiteral("c.txt"), QStringLiteral("sub/d.txt")}));
    EXPECT_EQ(run.totals.failed, 0);
    const QFileInfo alias(dest.file(QStringLiteral("backup/alias.txt")));
    EXPECT_FALSE(alias.isSymLink());
    EXPECT_EQ(dest.read(QStringLiteral("backup/alias.txt")), QByteArray("real"));
    EXPECT_FALSE(dest.exists(QStringLiteral("backup/elsewhere")));
    EXPECT_FALSE(dest.exists(QStringLiteral("backup/sub/up")));
}

// If the backup folder were walked as part of the source, each run would copy the backup into
// itself one level deeper. The second run is the harder check, since the folder then exists and
// holds files from the start.
TEST(CopyNewerFiles, DestinationInsideTheSourceIsNotWalked)
{
    TempDir source, unused;
    source.write(QStringLiteral("a.txt"), QByteArray("a"));
    source.write(QStringLiteral("kansio/b.txt"), QByteArray("b"));
    // Moves the files' times out of the present step. A file written just now would get a copy
    // with an earlier time, and the second run below would copy it again.
    testsupport::AgeTree(source.path());
    CopyJob job;
    job.source = source.path();
    job.destination = source.file(QStringLiteral("kansio/varmuus"));
    const Outcome first = runCopy(job);
    EXPECT_EQ(first.lines, (QStringList{QStringLiteral("a.txt"), QStringLiteral("kansio/b.txt")}));
    EXPECT_FALSE(source.exists(QStringLiteral("kansio/varmuus/kansio/varmuus")));
    EXPECT_TRUE(runCopy(job).lines.isEmpty());
}

TEST(CopyNewerFiles, KeepsNamesThatAreNotUtf8)
{
    TempDir source, dest;
    // The byte 0xE9 begins a sequence in UTF-8 that the point after it breaks. The file is
    // therefore made and checked through raw bytes and system calls, without passing its name
    // through a QString.
    const QByteArray name("caf\xe9.txt"); // Latin-1, not valid UTF-8
    // Nothing is put between the folder and the name, so this relies on source.path() ending in a
    // slash.
    const QByteArray path = QFile::encodeName(source.path()) + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "latin", 5), 5);
    ::close(fd);
    const Outcome run = runCopy(jobFor(source, dest));
    EXPECT_EQ(run.totals.copied, 1);
    EXPECT_EQ(run.totals.failed, 0);
    // The copy must carry the very same bytes in its name: a replacement character in place of
    // 0xE9 would make the stat below fail.
    const QByteArray copy = QFile::encodeName(dest.file(QStringLiteral("backup/"))) + name;
    struct stat st;
    EXPECT_EQ(::stat(copy.constData(), &st), 0);
    EXPECT_EQ(st.st_size, 5);
    // The temporary folders cannot remove a name they cannot decode.
    ::unlink(copy.constData());
    ::unlink(path.constData());
}

TEST(CopyNewerFiles, CancelStopsBeforeTheNextFile)
{
    TempDir source, dest;
    for (int i = 1; i <= 5; ++i)
        source.write(QStringLiteral("sub/f%1.txt").arg(i), QByteArray(1500, 'x'));
    // Without the batched flush every copy is its own batch, listed at once.
    CopyJob job = jobFor(source, dest);
    job.durable = false;
    std::atomic<bool> cancel{true}; // a run starts with the flag cleared
    int seen = 0;
    const CopyTotals totals = CopyNewerFiles(
        job,
        [&](const CopyLine&) {
            // The second line sets the flag while the run is still inside the callback, and the
            // third file is then not begun. Each file of 1500 bytes counts as 1, hence the 2 in
            // copiedKB.
            if (++seen == 2)
                cancel = true;
        },
        &cancel);
    EXPECT_TRUE(totals.cancelled);
    EXPECT_EQ(totals.copied, 2);
    EXPECT_EQ(totals.copiedKB, 2);
    EXPECT_EQ(namesIn(dest.file(QStringLiteral("backup/sub"))),
              (QStringList{QStringLiteral("f1.txt"), QStringLiteral("f2.txt")}));

    // In steps, as a window's event loop runs it: a step reads a folder or
    // copies a file; the copies of a batch cut short by a cancel are kept and listed.
    TempDir dest2;
    // Declared before the walk because the walk is given its address and must not outlive it.
    std::atomic<bool> flag{false};
    CopyWalk walk(jobFor(source, dest2), &flag);
    QStringList lines;
    walk.onLine = [&](const CopyLine& line) { lines << QFileInfo(line.path).fileName(); };
    for (int i = 0; i < 4; ++i) // the top folder, "sub", two files
        ASSERT_TRUE(walk.step());
    // This job keeps the default for durable, so both copies are made but still wait in their
    // batch, and nothing has been reported.
    EXPECT_TRUE(lines.isEmpty());
    flag = true;
    // The step that sees the flag copies nothing more. It completes the waiting batch, so the two
    // copies get their real names and their lines, and then reports the end by returning false.
    EXPECT_FALSE(walk.step());
    EXPECT_TRUE(walk.finished());
    EXPECT_EQ(lines, (QStringList{QStringLiteral("f1.txt"), QStringLiteral("f2.txt")}));
    EXPECT_EQ(namesIn(dest2.file(QStringLiteral("backup/sub"))), lines);
    EXPECT_TRUE(walk.totals().cancelled);
}

// Destroying an unfinished walk discards the copies of its open batch, whereas a cancel, as in the
// test before, keeps them.
TEST(CopyNewerFiles, AbandonedWalkLeavesNoTemporaryFiles)
{
    TempDir source, dest;
    source.write(QStringLiteral("a.txt"), QByteArray("a"));
    source.write(QStringLiteral("b.txt"), QByteArray("b"));
    {
        CopyWalk walk(jobFor(source, dest));
        // Three steps read the top folder and copy the two files. No step has reported the end
        // yet, so the batch is still open when the block closes.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(walk.step());
        EXPECT_EQ(namesIn(dest.file(QStringLiteral("backup"))).size(), 2); // two copies waiting for their names
    }
    EXPECT_TRUE(namesIn(dest.file(QStringLiteral("backup"))).isEmpty());
}

// Each row spoils one file out of three. The run must still give three lines and copy the other
// two, and the size counts those alone: 2000 and 4000 bytes give 2 + 4 = 6, without the 3000 of
// the failed file.
TEST(CopyNewerFiles, FailedCopyIsListedWithItsReasonAndNotCounted)
{
    struct Row {
        const char* what;
        // Called after the three source files are written, so a row may change or remove them. A
        // plain function pointer is enough because the lambdas capture nothing.
        void (*arrange)(const TempDir& source, const TempDir& dest);
        const char* failed; // relative destination path
        const char* note;
        bool needsNonRoot;
    };
    const Row rows[] = {
        {"a folder stands where the copy goes",
         [](const TempDir&, const TempDir& dest) {
             QDir().mkpath(dest.file(QStringLiteral("backup/b.txt")));
             // A folder made just now would be later than the source's kBase. Dated 100 s before
             // it, the folder cannot make the source look up to date, so the copy is attempted.
             setMTime(dest.file(QStringLiteral("backup/b.txt")), kBase - 100000);
         },
         "b.txt", "EI KOPIOITU: vanhaa kopiota ei voi korvata (kohteessa on samanniminen kansio)", false},
        {"a file stands where a folder is needed",
         [](const TempDir& source, const TempDir& dest) {
             // The file moves from the top folder into "sub" with its size unchanged, so the
             // counts expected below hold for this row too.
             source.write(QStringLiteral("sub/b.txt"), QByteArray(3000, 'b'));
             QFile::remove(source.file(QStringLiteral("b.txt")));
             dest.write(QStringLiteral("backup/sub"), QByteArray("in the way"));
         },
         "sub/b.txt", "EI KOPIOITU: kohdekansiota ei voi luoda (polussa on tiedosto kansion paikalla)", false},
        {"the source cannot be read",
         [](const TempDir& source, const TempDir&) {
             ::chmod(QFile::encodeName(source.file(QStringLiteral("b.txt"))).constData(), 0);
         },
         "b.txt", "EI KOPIOITU: tiedostoa ei voi lukea (ei käyttöoikeutta)", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsNonRoot && ::geteuid() == 0)
            continue; // root reads every file
        TempDir source, dest;
        source.write(QStringLiteral("a.txt"), QByteArray(2000, 'a'));
        source.write(QStringLiteral("b.txt"), QByteArray(3000, 'b'));
        setMTime(source.file(QStringLiteral("b.txt")), kBase);
        source.write(QStringLiteral("c.txt"), QByteArray(4000, 'c'));
        row.arrange(source, dest);
        const Outcome run = runCopy(jobFor(source, dest));
        EXPECT_EQ(run.failedPaths, QStringList{QLatin1String(row.failed)});
        EXPECT_EQ(run.failures, QStringList{QString::fromUtf8(row.note)});
        EXPECT_EQ(run.lines.size(), 3);
        EXPECT_EQ(run.totals.copied, 2);
        EXPECT_EQ(run.totals.failed, 1);
        EXPECT_EQ(run.totals.copiedKB, 6);
        EXPECT_EQ(dest.read(QStringLiteral("backup/c.txt")), QByteArray(4000, 'c'));
        EXPECT_EQ(ShowCopySummary(run.totals, 0).counter,
                  QStringLiteral("2 tiedostoa kopioitu, kaikkiaan  6 KB, 1 kopiointi epäonnistui"));
        // The failed copy leaves no temporary file behind.
        for (const QString& name : namesIn(dest.file(QStringLiteral("backup"))))
            EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
    }
}

// The hard link and the old copy are two names of one file. Writing into that file would change
// what both names read; putting a new file in its place changes only kirja.txt and leaves "old
// text" under the other name.
TEST(CopyNewerFiles, NewerCopyReplacesTheOldOneWholeThroughARename)
{
    TempDir source, dest;
    source.write(QStringLiteral("sub/kirja.txt"), QByteArray("new text"));
    setMTime(source.file(QStringLiteral("sub/kirja.txt")), kBase + 10000);
    dest.write(QStringLiteral("backup/sub/kirja.txt"), QByteArray("old text"));
    setMTime(dest.file(QStringLiteral("backup/sub/kirja.txt")), kBase);
    // A second name of the old copy shows whether it was written in place.
    const QByteArray oldPath = QFile::encodeName(dest.file(QStringLiteral("backup/sub/kirja.txt")));
    // Lies outside the backup folder, so it does not disturb the listing of backup/sub at the end.
    const QByteArray keptPath = QFile::encodeName(dest.file(QStringLiteral("old-link")));
    ASSERT_EQ(::link(oldPath.constData(), keptPath.constData()), 0);

    const Outcome run = runCopy(jobFor(source, dest));
    EXPECT_EQ(run.totals.copied, 1);
    EXPECT_EQ(dest.read(QStringLiteral("backup/sub/kirja.txt")), QByteArray("new text"));
    EXPECT_EQ(dest.read(QStringLiteral("old-link")), QByteArray("old text"));
    EXPECT_EQ(namesIn(dest.file(QStringLiteral("backup/sub"))), QStringList{QStringLiteral("kirja.txt")});
}

// A source that cannot be read at all gives one failure line and a count of one, not a quiet run
// with nothing to do. The line carries the source folder with a slash at its end, as there is no
// destination file to name.
TEST(CopyNewerFiles, UnreadableSourceFolderIsAFailureLine)
{
    TempDir dest;
    CopyJob job;
    job.source = dest.file(QStringLiteral("no-such-folder"));
    job.destination = dest.file(QStringLiteral("backup"));
    const Outcome run = runCopy(job);
    EXPECT_EQ(run.totals.failed, 1);
    EXPECT_EQ(run.totals.copied, 0);
    // Stops the test here if the list is empty, since the lines below read its first element.
    ASSERT_EQ(run.failures.size(), 1);
    EXPECT_EQ(run.failures[0],
              QStringLiteral("EI KOPIOITU: kansiota ei voi lukea (tiedostoa tai kansiota ei enää ole)"));
    EXPECT_EQ(run.failedPaths[0], job.source + QLatin1Char('/'));
}

// A file that changed while it was read is read once more, and only once. If the second pass is
// disturbed too, the file is listed as failed but its copy stays, with a time that makes the next
// run take it again.
TEST(CopyNewerFiles, ASourceThatChangesWhileCopiedIsCopiedAgainOrFails)
{
    const struct {
        const char* what;
        int changes; // passes after which another program writes to the source
        bool ok;
    } rows[] = {
        {"left alone", 0, true},
        {"written to once", 1, true},
        {"written to while copied again", 2, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir source, dest;
        source.write(QStringLiteral("loki.txt"), QByteArray(3000, 'a'));
        setMTime(source.file(QStringLiteral("loki.txt")), kBase);
        CopyJob job = jobFor(source, dest);
        int passes = 0;
        // Plays the other program. Passes count from 0, so with changes = 1 the source is written
        // to after pass 0 and left alone after pass 1.
        job.afterPass = [&](const QString& path, int pass) {
            ++passes;
            if (pass >= row.changes)
                return;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(QByteArray(500, char('b' + pass)));
            file.close();
            // Each pass gets a time of its own, 10 s and then 20 s after kBase, so a change shows
            // in the time as well as in the size.
            setMTime(path, kBase + 10000 * (pass + 1));
        };
        const Outcome run = runCopy(job);
        // One pass when nothing changes, otherwise two: changes = 2 gives min(3, 2) = 2, so there
        // is no third try.
        EXPECT_EQ(passes, std::min(row.changes + 1, 2));
        EXPECT_EQ(run.lines, QStringList{QStringLiteral("loki.txt")});
        const QString copy = dest.file(QStringLiteral("backup/loki.txt"));
        // Read after the run, because the hook has moved the source's time on since the start.
        const qint64 sourceTime = mtimeOf(source.file(QStringLiteral("loki.txt")));
        if (row.ok) {
            EXPECT_TRUE(run.failures.isEmpty());
            EXPECT_EQ(run.totals.copied, 1);
            // One change makes the file 3500 bytes, which counts as 3: the size reported is that
            // of the second pass, not of both together.
            EXPECT_EQ(run.totals.copiedKB, qint64(3000 + 500 * row.changes) / 1000);
            EXPECT_EQ(dest.read(QStringLiteral("backup/loki.txt")), source.read(QStringLiteral("loki.txt")));
            EXPECT_EQ(mtimeOf(copy), sourceTime);
            continue;
        }
        EXPECT_EQ(run.failures, QStringList{QStringLiteral("EI KOPIOITU EHJÄNÄ: muuttui kopioinnin aikana")});
        EXPECT_EQ(run.totals.copied, 0);
        EXPECT_EQ(run.totals.failed, 1);
        EXPECT_EQ(run.totals.copiedKB, 0);
        // The copy stands, but never with the source's time: the next run copies it.
        EXPECT_TRUE(SourceIsNewer(sourceTime, mtimeOf(copy)));
        // The source is quiet from here on, so the next run copies it whole and the one after that
        // finds nothing to do.
        job.afterPass = {};
        const Outcome next = runCopy(job);
        EXPECT_EQ(next.lines, QStringList{QStringLiteral("loki.txt")});
        EXPECT_TRUE(next.failures.isEmpty());
        EXPECT_EQ(dest.read(QStringLiteral("backup/loki.txt")), source.read(QStringLiteral("loki.txt")));
        EXPECT_EQ(mtimeOf(copy), sourceTime);
        EXPECT_TRUE(runCopy(job).lines.isEmpty());
    }
}

// A source written again after its copy but within the same two-second step of
// time is no newer than a copy with its time: such a copy gets a time a step
// earlier, so the next run copies the source again. (A source whose step has
// ended keeps its own time on the copy: the other tests age their trees.)
TEST(CopyNewerFiles, ASourceWrittenAgainInTheStepOfItsCopyIsCopiedAgain)
{
    TempDir source, dest;
    source.write(QStringLiteral("loki.txt"), QByteArray("ensimmäinen"));
    // The time is left as the file system set it. An older time, set by hand as elsewhere, would
    // belong to a step that has ended, and the copy would simply keep it.
    const qint64 written = mtimeOf(source.file(QStringLiteral("loki.txt")));
    CopyJob job = jobFor(source, dest);
    const Outcome first = runCopy(job);
    ASSERT_EQ(first.lines, QStringList{QStringLiteral("loki.txt")});
    EXPECT_TRUE(first.failures.isEmpty());
    const QString copy = dest.file(QStringLiteral("backup/loki.txt"));
    EXPECT_TRUE(SourceIsNewer(written, mtimeOf(copy)));

    // Written again with a time in the same step as before.
    source.write(QStringLiteral("loki.txt"), QByteArray("toinen"));
    // The second write may fall in a later step, which would be reason enough to copy. Putting the
    // first time back leaves the earlier time of the copy as the one thing that can bring the file
    // into this run.
    setMTime(source.file(QStringLiteral("loki.txt")), written);
    EXPECT_EQ(runCopy(job).lines, QStringList{QStringLiteral("loki.txt")});
    EXPECT_EQ(dest.read(QStringLiteral("backup/loki.txt")), QByteArray("toinen"));
}

// A link below the destination root is refused wherever it stands: as the file, as its folder or
// higher up. The file that would pass through it fails with a note, the link stays a link, and
// ok.txt is still copied.
TEST(CopyNewerFiles, NeverWritesThroughALinkInTheDestination)
{
    struct Row {
        const char* what;
        const char* sourceFile; // relative to the source
        const char* link;       // placed below the destination root ...
        const char* target;     // ... pointing here, relative to the outside folder ("" = the folder itself)
        const char* note;
    };
    const Row rows[] = {
        {"a linked folder where a subfolder goes", "sub/f.txt", "sub", "",
         "EI KOPIOITU: kohdekansiota ei voi luoda (polussa on symbolinen linkki)"},
        {"a linked folder higher up", "a/b/f.txt", "a", "",
         "EI KOPIOITU: kohdekansiota ei voi luoda (polussa on symbolinen linkki)"},
        {"a link to a file where the copy goes", "f.txt", "f.txt", "f.txt",
         "EI KOPIOITU: vanhaa kopiota ei voi korvata (kohteessa on symbolinen linkki)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir source, dest, outside;
        source.write(QLatin1String(row.sourceFile), QByteArray(2000, 'n'));
        source.write(QStringLiteral("ok.txt"), QByteArray(1000, 'o'));
        outside.write(QStringLiteral("f.txt"), QByteArray("outside"));
        outside.write(QStringLiteral("b/f.txt"), QByteArray("outside"));
        // The outside files are 1000 s older than kBase, so a copier that followed the link would
        // find the source newer and overwrite them, which the contents checked below would show.
        setMTime(outside.file(QStringLiteral("f.txt")), kBase - 1000000);
        setMTime(outside.file(QStringLiteral("b/f.txt")), kBase - 1000000);
        // The folder must be there before a link can be placed in it.
        QDir().mkpath(dest.file(QStringLiteral("backup")));
        const QString at = dest.file(QStringLiteral("backup/") + QLatin1String(row.link));
        const QString to = outside.file(QLatin1String(row.target));
        ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()), 0);

        // The copied count is not checked in these rounds: ok.txt was written just now, so its
        // copy may have an earlier time and be made again in the second round.
        for (int round = 0; round < 2; ++round) { // the same each time: never quietly up to date
            const Outcome run = runCopy(jobFor(source, dest));
            EXPECT_EQ(run.failedPaths, QStringList{QLatin1String(row.sourceFile)});
            EXPECT_EQ(run.failures, QStringList{QString::fromUtf8(row.note)});
            EXPECT_EQ(run.totals.failed, 1);
            EXPECT_EQ(outside.read(QStringLiteral("f.txt")), QByteArray("outside"));
            EXPECT_EQ(outside.read(QStringLiteral("b/f.txt")), QByteArray("outside"));
            // The names are checked as well as the contents, so a temporary file or a new copy
            // made behind the link would show too.
            EXPECT_EQ(namesIn(outside.path()), (QStringList{QStringLiteral("b"), QStringLiteral("f.txt")}));
            EXPECT_EQ(namesIn(outside.file(QStringLiteral("b"))), QStringList{QStringLiteral("f.txt")});
            EXPECT_TRUE(QFileInfo(at).isSymLink());
        }
        EXPECT_EQ(dest.read(QStringLiteral("backup/ok.txt")), QByteArray(1000, 'o'));
    }

    // The destination root is the user's choice: a link there is followed.
    TempDir source, dest, real;
    source.write(QStringLiteral("sub/f.txt"), QByteArray("via the root"));
    ASSERT_EQ(::symlink(QFile::encodeName(real.path()).constData(),
                        QFile::encodeName(dest.file(QStringLiteral("root"))).constData()),
              0);
    CopyJob job = jobFor(source, dest, QStringLiteral("root"));
    EXPECT_EQ(runCopy(job).lines, QStringList{QStringLiteral("sub/f.txt")});
    EXPECT_EQ(real.read(QStringLiteral("sub/f.txt")), QByteArray("via the root"));
}

// Leftovers are known by their names alone: a leading point, some name, ".~" and then exactly six
// letters or digits. The run removes such files from the destination folders and does not copy one
// that stands in the source.
TEST(CopyNewerFiles, RemovesTheTemporaryFilesAKilledRunLeft)
{
    TempDir source, dest;
    source.write(QStringLiteral("a.txt"), QByteArray("a"));
    source.write(QStringLiteral("sub/b.txt"), QByteArray("b"));
    source.write(QStringLiteral(".c.txt.~Qw12Er"), QByteArray("a temporary copy in the source"));
    testsupport::AgeTree(source.path());
    // What a killed run leaves, beside names that only look alike.
    const QStringList stale{QStringLiteral("backup/.a.txt.~Ab12Cd"), QStringLiteral("backup/.x.~000000"),
                            QStringLiteral("backup/sub/.b.txt.~zzZZ99")};
    // Each name misses the pattern in one way: one character after ".~", five characters, no
    // leading point, and a hyphen among the six.
    const QStringList kept{QStringLiteral("backup/.notes.~x"), QStringLiteral("backup/.a.txt.~Ab12C"),
                           QStringLiteral("backup/a.txt.~Ab12Cd"), QStringLiteral("backup/.y.~Ab-2Cd")};
    for (const QString& name : stale + kept)
        dest.write(name, QByteArray("left over"));
    // The name fits the pattern, but it is a folder, and only files are removed.
    QDir().mkpath(dest.file(QStringLiteral("backup/.kansio.~Ab12Cd")));
    CopyJob job = jobFor(source, dest);
    job.exclusions = QString(); // the source's temporary name is not excluded by its ".~"

    const Outcome run = runCopy(job);
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("a.txt"), QStringLiteral("sub/b.txt")}));
    for (const QString& name : stale)
        EXPECT_FALSE(dest.exists(name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(dest.exists(name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dest.file(QStringLiteral("backup/.kansio.~Ab12Cd"))).isDir());

    // While another run writes in a folder, its temporary files there are alive.
    source.write(QStringLiteral("a.txt"), QByteArray("newer"));
    // One minute ahead here and two minutes further down, so that a.txt is newer than its copy in
    // both runs and there is something to copy.
    setMTime(source.file(QStringLiteral("a.txt")), QDateTime::currentMSecsSinceEpoch() + 60000);
    dest.write(QStringLiteral("backup/.d.txt.~Ab12Cd"), QByteArray("alive"));
    const int other = ::open(QFile::encodeName(dest.file(QStringLiteral("backup"))).constData(), O_RDONLY);
    ASSERT_GE(other, 0);
    // A flock belongs to the open file and not to the process, so this shared lock on the folder
    // works against the run below just as one held by another program would. The run still copies
    // a.txt but leaves the temporary file alone.
    ASSERT_EQ(::flock(other, LOCK_SH), 0);
    EXPECT_EQ(runCopy(job).lines, QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(dest.read(QStringLiteral("backup/.d.txt.~Ab12Cd")), QByteArray("alive"));
    ::close(other);
    // The lock went with the close above, so the next run takes the same file for a leftover and
    // removes it.
    source.write(QStringLiteral("a.txt"), QByteArray("newest"));
    setMTime(source.file(QStringLiteral("a.txt")), QDateTime::currentMSecsSinceEpoch() + 120000);
    EXPECT_EQ(runCopy(job).lines, QStringList{QStringLiteral("a.txt")});
    EXPECT_FALSE(dest.exists(QStringLiteral("backup/.d.txt.~Ab12Cd")));
}

} // namespace
