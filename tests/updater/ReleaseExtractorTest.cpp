/*
 * Runs ReleaseExtractor against archives that TestZip builds in a temporary folder, and judges it
 * by the result of each entry and by what is on disk afterwards. The usual path is to lay out an
 * installation under target/, write r.zip beside it, open the archive, extract to the end and
 * compare folder trees or single files. FolderTree snapshots taken before and after show changes
 * that no result would report. Opening has to come before extracting, and a failed open must leave
 * the extractor at its end with an error text. The name rules are tested apart from this, by
 * calling CheckEntryName directly.
 */
#include "updater/ReleaseExtractor.h"

#include "FolderFixtures.h"
#include "TestZip.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::TempDir;

namespace {

// Results come back in archive order, one for each extractNext call, so a test can match
// results[i] with the i-th entry it added to the zip. After a failed open the extractor is already
// at its end and the list is empty.
QList<EntryResult> extractAll(ReleaseExtractor& extractor)
{
    QList<EntryResult> results;
    while (!extractor.atEnd())
        results << extractor.extractNext();
    return results;
}

bool anyTemporaryLeft(const QString& folder)
{
    // FolderTree keys are paths relative to the folder. Only the last part is compared, so a
    // leftover in a subfolder, such as sub/.tiksora-1, is found as well as one at the top.
    for (const QString& rel : FolderTree(folder).keys()) {
        if (QFileInfo(rel).fileName().startsWith(QStringLiteral(".tiksora-")))
            return true;
    }
    return false;
}

mode_t modeOf(const QString& path)
{
    // Zero-filled so that a failed lstat gives mode 0, which matches none of the expected modes.
    // lstat describes a link itself and not the file it points to.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    // The mask drops the file type but keeps the set-id and sticky bits along with the
    // permissions, so a surviving 04000 would show up in the comparison.
    return st.st_mode & 07777;
}

} // namespace

// A backslash separates parts just like a slash, and empty and "." parts are dropped:
// "./sub//./a.txt" becomes sub, a.txt, while "./" has nothing left and counts as Empty. A ".."
// part is refused wherever it stands, even in "a/..", which would not climb above the start. Only
// a whole part counts, so "..a" and "b.." are ordinary names. A drive letter makes the name
// absolute with or without a slash after it.
TEST(ReleaseExtractor, EntryNamesAreSplitAndJudged)
{
    const struct {
        const char* name;
        EntryNameProblem problem;
        QStringList parts;
    } rows[] = {
        {"Tiksuno3", EntryNameProblem::None, {QStringLiteral("Tiksuno3")}},
        {"sub/a.txt", EntryNameProblem::None, {QStringLiteral("sub"), QStringLiteral("a.txt")}},
        {"./sub//./a.txt", EntryNameProblem::None, {QStringLiteral("sub"), QStringLiteral("a.txt")}},
        {"sub\\a.txt", EntryNameProblem::None, {QStringLiteral("sub"), QStringLiteral("a.txt")}},
        {"sub/", EntryNameProblem::None, {QStringLiteral("sub")}},
        {"..a/b..", EntryNameProblem::None, {QStringLiteral("..a"), QStringLiteral("b..")}},
        {"/etc/passwd", EntryNameProblem::Absolute, {}},
        {"\\Windows\\x", EntryNameProblem::Absolute, {}},
        {"C:/x.txt", EntryNameProblem::Absolute, {}},
        {"c:x.txt", EntryNameProblem::Absolute, {}},
        {"../x", EntryNameProblem::ParentPart, {}},
        {"a/../../x", EntryNameProblem::ParentPart, {}},
        {"a/..", EntryNameProblem::ParentPart, {}},
        {"a\\..\\..\\x", EntryNameProblem::ParentPart, {}},
        {"", EntryNameProblem::Empty, {}},
        {"./", EntryNameProblem::Empty, {}},
    };
    for (const auto& row : rows) {
        QStringList parts;
        EXPECT_EQ(CheckEntryName(QString::fromLatin1(row.name), &parts), row.problem) << row.name;
        // The parts are compared for accepted names only; what the list holds after a refusal is
        // not laid down here.
        if (row.problem == EntryNameProblem::None) {
            EXPECT_EQ(parts, row.parts) << row.name;
        }
    }
}

// Mixes entries that try to leave the target with ordinary ones in a single archive, so that a
// refusal must neither stop the run nor spoil the entries after it.
TEST(ReleaseExtractor, HostileEntriesAreRefusedAndTheRestUnpacked)
{
    TempDir dir;
    // The trailing slash matters, because file names are appended directly to this string further
    // down.
    const QString target = dir.file(QStringLiteral("target/"));
    const QString outside = dir.file(QStringLiteral("outside/"));
    dir.write(QStringLiteral("outside/keep.txt"), "outside stays");
    dir.write(QStringLiteral("target/sub/old.txt"), "old");
    // Links already in the installation: one out of it, one within it.
    ASSERT_TRUE(QFile::link(outside, target + QStringLiteral("escape")));
    ASSERT_TRUE(QFile::link(target + QStringLiteral("sub"), target + QStringLiteral("inner")));
    // Taken before extraction and compared at the end: a new, changed or missing file in outside/
    // shows, whichever entry caused it.
    const auto outsideBefore = FolderTree(dir.file(QStringLiteral("outside")));

    // A real path inside the temporary folder, so that an extractor that obeyed it would create a
    // file in outside/ and be caught by the snapshot.
    const QString absolute = outside + QStringLiteral("abs.txt");
    TestZip zip;
    zip.file(QStringLiteral("good.txt"), "good")
        .file(absolute, "abs")
        .file(QStringLiteral("../outside/dotdot.txt"), "x")
        .file(QStringLiteral("sub/../../outside/dotdot2.txt"), "x")
        .file(QStringLiteral("..\\outside\\back.txt"), "x")
        .file(QStringLiteral("C:/outside/drive.txt"), "x")
        .file(QStringLiteral("escape/through-link.txt"), "x")
        .file(QStringLiteral("escape/deeper/folder.txt"), "x")
        .symlink(QStringLiteral("link-out"), "../outside")
        .file(QStringLiteral("link-out/after-link.txt"), "after")
        .folder(QStringLiteral("sub/"))
        .file(QStringLiteral("sub/nested.txt"), "nested")
        .file(QStringLiteral("inner/via-inner-link.txt"), "inner")
        .file(QStringLiteral("./dot/./x.txt"), "dot");
    ASSERT_TRUE(zip.write(dir.file(QStringLiteral("r.zip"))));

    ReleaseExtractor extractor(target);
    ASSERT_TRUE(extractor.open(dir.file(QStringLiteral("r.zip")))) << extractor.openError().toStdString();
    EXPECT_EQ(extractor.entryCount(), 14);
    const QList<EntryResult> results = extractAll(extractor);

    // Same order as the entries above. The pair to watch is link-out: the symbolic link is refused
    // and never made, so link-out/after-link.txt then gets a real folder of that name. Had the
    // link been created, that file would have landed in outside/.
    const EntryOutcome expected[] = {
        EntryOutcome::Written, EntryOutcome::Refused, EntryOutcome::Refused, EntryOutcome::Refused,
        EntryOutcome::Refused, EntryOutcome::Refused, EntryOutcome::Refused, EntryOutcome::Refused,
        EntryOutcome::Refused, EntryOutcome::Written, EntryOutcome::Folder,  EntryOutcome::Written,
        EntryOutcome::Written, EntryOutcome::Written,
    };
    // Must stop the test on a mismatch, since the loop below indexes the list up to 13.
    ASSERT_EQ(results.size(), 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(results[i].outcome, expected[i]) << results[i].name.toStdString();
        if (!results[i].ok()) {
            // Reported like a failed file: the name and a Finnish reason.
            EXPECT_TRUE(results[i].message.startsWith(QStringLiteral("Ei purettu: ") + results[i].name))
                << results[i].message.toStdString();
        }
    }

    EXPECT_EQ(FolderTree(dir.file(QStringLiteral("outside"))), outsideBefore);
    // In these trees a folder reads "<dir>" and a link "-> " plus its destination. The escape link
    // is still there, untouched, although entries beneath it were refused. The inner link was
    // followed because it stays within the target, so its file appears as sub/via-inner-link.txt.
    // The links were made from paths of which outside ends in a slash, while the tree shows it
    // without one, hence chopped(1).
    const QMap<QString, QByteArray> expectedTarget = {
        {QStringLiteral("good.txt"), "good"},
        {QStringLiteral("escape"), "-> " + QFile::encodeName(outside.chopped(1))},
        {QStringLiteral("inner"), "-> " + QFile::encodeName(target + QStringLiteral("sub"))},
        {QStringLiteral("link-out"), "<dir>"},
        {QStringLiteral("link-out/after-link.txt"), "after"},
        {QStringLiteral("sub"), "<dir>"},
        {QStringLiteral("sub/old.txt"), "old"},
        {QStringLiteral("sub/nested.txt"), "nested"},
        {QStringLiteral("sub/via-inner-link.txt"), "inner"},
        {QStringLiteral("dot"), "<dir>"},
        {QStringLiteral("dot/x.txt"), "dot"},
    };
    EXPECT_EQ(FolderTree(dir.file(QStringLiteral("target"))), expectedTarget);
}

// Tells a rename from an in-place write by holding on to the old file in two ways. A rename puts a
// new file under the name and leaves the old one's content alone; an in-place write would change
// what both the descriptor and the second name show.
TEST(ReleaseExtractor, FilesAreReplacedByRenameNeverWrittenInPlace)
{
    TempDir dir;
    const QString target = dir.file(QStringLiteral("target/"));
    dir.write(QStringLiteral("target/Tiksora"), "running updater");
    dir.write(QStringLiteral("victim.txt"), "not ours");
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("victim.txt")), target + QStringLiteral("pointer.txt")));
    // The running updater: an open descriptor and a second name of the same file.
    const int running = ::open(QFile::encodeName(target + QStringLiteral("Tiksora")).constData(), O_RDONLY);
    ASSERT_GE(running, 0);
    // The hard link lies outside the target, so extraction has no reason to touch that name; its
    // content can change only through the shared file.
    ASSERT_EQ(::link(QFile::encodeName(target + QStringLiteral("Tiksora")).constData(),
                     QFile::encodeName(dir.file(QStringLiteral("Tiksora.same"))).constData()),
              0);

    TestZip zip;
    // The modes are chosen to be cut down: 0755 passes unchanged, 04777 must lose its set-user-id
    // bit and the write bits of group and others, and 0666 has write bits to lose but no execute
    // bit to keep.
    zip.file(QStringLiteral("Tiksora"), "new updater", 0755)
        .file(QStringLiteral("Tiksuno3"), "new program", 04777)
        .file(QStringLiteral("data.txt"), "data", 0666)
        .file(QStringLiteral("pointer.txt"), "replaces the link");
    ASSERT_TRUE(zip.write(dir.file(QStringLiteral("r.zip"))));
    ReleaseExtractor extractor(target);
    ASSERT_TRUE(extractor.open(dir.file(QStringLiteral("r.zip"))));
    for (const EntryResult& r : extractAll(extractor))
        EXPECT_EQ(r.outcome, EntryOutcome::Written) << r.message.toStdString();

    EXPECT_EQ(dir.read(QStringLiteral("target/Tiksora")), QByteArray("new updater"));
    char buffer[64] = {};
    // "running updater" is 15 bytes long, while the new content has 11, so a truncated and
    // rewritten file would give another count. pread reads from offset 0 whatever the descriptor's
    // position. The zero-filled buffer ends the text for the comparison on the next line.
    EXPECT_EQ(::pread(running, buffer, sizeof buffer, 0), ssize_t(15));
    EXPECT_EQ(QByteArray(buffer), QByteArray("running updater"));
    ::close(running);
    EXPECT_EQ(dir.read(QStringLiteral("Tiksora.same")), QByteArray("running updater"));
    // Modes: executables stay executable; set-id bits and write access for others go.
    EXPECT_EQ(modeOf(target + QStringLiteral("Tiksora")), mode_t(0755));
    // 04777 without 04000 and 0022 is 0755; in the same way 0666 without 0022 is 0644.
    EXPECT_EQ(modeOf(target + QStringLiteral("Tiksuno3")), mode_t(0755));
    EXPECT_EQ(modeOf(target + QStringLiteral("data.txt")), mode_t(0644));
    // A link at an entry's place is replaced, not followed.
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("pointer.txt")).isSymLink());
    EXPECT_EQ(dir.read(QStringLiteral("target/pointer.txt")), QByteArray("replaces the link"));
    EXPECT_EQ(dir.read(QStringLiteral("victim.txt")), QByteArray("not ours"));
    EXPECT_FALSE(anyTemporaryLeft(target));
}

// Covers entries with acceptable names that still cannot be unpacked. They count as Failed, not
// Refused, and carry a different message prefix.
TEST(ReleaseExtractor, OversizedEntriesAndEntriesInTheWayFailAndLeaveTheOldFile)
{
    TempDir dir;
    const QString target = dir.file(QStringLiteral("target/"));
    dir.write(QStringLiteral("target/big.bin"), "old big");
    dir.write(QStringLiteral("target/plain"), "a file");

    TestZip zip;
    zip.stored()
        .file(QStringLiteral("big.bin"), QByteArray(5000, 'b'))
        .file(QStringLiteral("plain/under-a-file.txt"), "x")
        .file(QStringLiteral("after.txt"), "after");
    ASSERT_TRUE(zip.write(dir.file(QStringLiteral("r.zip"))));
    // Read back from the written file, so that both ways of opening below get the same archive.
    const QByteArray bytes = dir.read(QStringLiteral("r.zip"));

    ExtractOptions options;
    // big.bin holds 5000 bytes and so exceeds the limit of 4096; the other entries are far below
    // it.
    options.maxEntryBytes = 4096;
    // Both passes use the same target. On the second one after.txt already exists from the first
    // and must still be reported as Written, and the two old files must have survived twice.
    for (const bool fromBytes : {false, true}) {
        SCOPED_TRACE(fromBytes ? "opened from bytes" : "opened from the file");
        ReleaseExtractor extractor(target, options);
        ASSERT_TRUE(fromBytes ? extractor.openBytes(bytes) : extractor.open(dir.file(QStringLiteral("r.zip"))));
        const QList<EntryResult> results = extractAll(extractor);
        ASSERT_EQ(results.size(), 3);
        EXPECT_EQ(results[0].outcome, EntryOutcome::Failed);
        // target/plain is a regular file, so no folder of that name can be made for the entry. The
        // file must not be removed to make room.
        EXPECT_EQ(results[1].outcome, EntryOutcome::Failed);
        EXPECT_EQ(results[2].outcome, EntryOutcome::Written);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(results[i].message.startsWith(QStringLiteral("Tiedostoa ei voi purkaa: ") + results[i].name))
                << results[i].message.toStdString();
        }
        EXPECT_EQ(dir.read(QStringLiteral("target/big.bin")), QByteArray("old big"));
        EXPECT_EQ(dir.read(QStringLiteral("target/plain")), QByteArray("a file"));
        EXPECT_EQ(dir.read(QStringLiteral("target/after.txt")), QByteArray("after"));
        EXPECT_FALSE(anyTemporaryLeft(target));
    }
}

// An archive that does not read whole is refused before anything is written:
// a damaged entry in the middle, an archive cut short anywhere.
TEST(ReleaseExtractor, AnArchiveThatDoesNotReadWholeUnpacksNothing)
{
    TempDir dir;
    TestZip zip;
    zip.stored()
        .file(QStringLiteral("first.txt"), "new first")
        .file(QStringLiteral("corrupt.txt"), "PAYLOAD-corrupt-PAYLOAD")
        .file(QStringLiteral("after.txt"), "new after");
    ASSERT_TRUE(zip.write(dir.file(QStringLiteral("r.zip"))));
    const QByteArray whole = dir.read(QStringLiteral("r.zip"));
    QByteArray damaged = whole;
    // The payload can be found only because the entries are stored uncompressed. The assertion
    // stops the test before a result of -1 would be used as an index.
    const qsizetype at = damaged.indexOf("PAYLOAD-corrupt");
    ASSERT_GE(at, 0);
    damaged[at] = 'X'; // the stored checksum no longer matches

    // The loop below stays under whole.size(), so the intact archive is never among the rows; its
    // first cut is 0 bytes, an empty file.
    QList<QPair<QString, QByteArray>> rows = {{QStringLiteral("damaged entry"), damaged}};
    // Cut at every 7th byte: the end record, the directory, the entries' data, their headers.
    for (qsizetype size = 0; size < whole.size(); size += 7)
        rows << qMakePair(QStringLiteral("cut to %1 bytes").arg(size), whole.left(size));
    int written = 0;
    for (const auto& [what, bytes] : rows) {
        SCOPED_TRACE(what.toStdString());
        const QString target = dir.file(QStringLiteral("target/"));
        // Each row begins with a fresh target holding only the old first.txt, so a file left by
        // one row cannot hide or cause a difference in the next.
        QDir(target).removeRecursively();
        dir.write(QStringLiteral("target/first.txt"), "old first");
        dir.write(QStringLiteral("r.zip"), bytes);
        const auto before = FolderTree(target);
        for (const bool fromBytes : {false, true}) {
            ReleaseExtractor extractor(target);
            const bool opened =
                fromBytes ? extractor.openBytes(bytes) : extractor.open(dir.file(QStringLiteral("r.zip")));
            EXPECT_FALSE(opened) << fromBytes;
            EXPECT_FALSE(extractor.openError().isEmpty());
            EXPECT_TRUE(extractor.atEnd());
            // Runs only if an archive opened against expectation. It then unpacks to the end and
            // counts the written files, so the total after the loop shows whether a wrongly
            // accepted archive also reached the disk.
            while (opened && !extractor.atEnd())
                written += extractor.extractNext().outcome == EntryOutcome::Written ? 1 : 0;
            EXPECT_EQ(FolderTree(target), before);
        }
    }
    EXPECT_EQ(written, 0);

    ReleaseExtractor extractor(dir.file(QStringLiteral("target/")));
    EXPECT_FALSE(extractor.openBytes(damaged));
    // The damaged entry is the second of three and is named in the error. The sound first.txt
    // before it must not be unpacked either, which requires the contents to be read through while
    // opening.
    EXPECT_EQ(extractor.openError(), QStringLiteral("Zip-tiedosto on vioittunut (corrupt.txt); mitään ei purettu"));
}

// An entry is kept only when its name is on the keep list and the file is already there.
// Tiksuno3.txt is listed but absent, so the default is written; Lisenssi.txt is present but not
// listed, so it is replaced.
TEST(ReleaseExtractor, UsersFilesAreKeptAndAnythingElseReplaced)
{
    TempDir dir;
    const QString target = dir.file(QStringLiteral("target/"));
    dir.write(QStringLiteral("target/settings.ini"), "users settings");
    dir.write(QStringLiteral("target/Lisenssi.txt"), "old licence");
    TestZip zip;
    zip.file(QStringLiteral("Settings.INI"), "default settings")
        .file(QStringLiteral("Tiksuno3.txt"), "default reminders")
        .file(QStringLiteral("Lisenssi.txt"), "new licence")
        .file(QStringLiteral("sub/settings.ini"), "not at the top");
    ASSERT_TRUE(zip.write(dir.file(QStringLiteral("r.zip"))));
    ExtractOptions options;
    options.keepWhenPresent = {QStringLiteral("settings.ini"), QStringLiteral("Tiksuno3.txt")};
    ReleaseExtractor extractor(target, options);
    ASSERT_TRUE(extractor.open(dir.file(QStringLiteral("r.zip"))));
    const QList<EntryResult> results = extractAll(extractor);
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(results[0].outcome, EntryOutcome::Kept);
    // The entry is called Settings.INI, while both the list and the disk have settings.ini: the
    // match ignores case, and the message uses the archive's spelling.
    EXPECT_EQ(results[0].message, QStringLiteral("Säilytetty: Settings.INI"));
    EXPECT_EQ(results[1].outcome, EntryOutcome::Written);
    EXPECT_EQ(dir.read(QStringLiteral("target/settings.ini")), QByteArray("users settings"));
    EXPECT_EQ(dir.read(QStringLiteral("target/Tiksuno3.txt")), QByteArray("default reminders"));
    EXPECT_EQ(dir.read(QStringLiteral("target/Lisenssi.txt")), QByteArray("new licence"));
    EXPECT_EQ(dir.read(QStringLiteral("target/sub/settings.ini")), QByteArray("not at the top"));
}

TEST(ReleaseExtractor, WhatIsNotAnArchiveIsNotOpened)
{
    TempDir dir;
    dir.write(QStringLiteral("target/x"), "x");
    // Begins with the signature of a zip entry header but has no directory at the end, so looking
    // at the first bytes alone would take it for an archive.
    dir.write(QStringLiteral("not.zip"), "PK\x03\x04 but nothing more");
    const struct {
        const char* what;
        QString target;
        QString archive;
    } rows[] = {
        {"not a zip", dir.file(QStringLiteral("target/")), dir.file(QStringLiteral("not.zip"))},
        {"no archive", dir.file(QStringLiteral("target/")), dir.file(QStringLiteral("none.zip"))},
        {"no target", dir.file(QStringLiteral("missing/")), dir.file(QStringLiteral("not.zip"))},
    };
    for (const auto& row : rows) {
        ReleaseExtractor extractor(row.target);
        EXPECT_FALSE(extractor.open(row.archive)) << row.what;
        EXPECT_FALSE(extractor.openError().isEmpty()) << row.what;
        // Being at the end after a failed open is what makes a plain extraction loop harmless.
        EXPECT_TRUE(extractor.atEnd());
    }
    ReleaseExtractor fromBytes(dir.file(QStringLiteral("target/")));
    // The length is given because the data starts with a null byte; without it QByteArray would
    // stop there and the test would pass an empty array. Two escaped bytes and the seven letters
    // of "garbage" make 9.
    EXPECT_FALSE(fromBytes.openBytes(QByteArray("\x00\x01garbage", 9)));
}
