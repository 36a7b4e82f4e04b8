#include "updater/UpdateRun.h"

#include "FolderFixtures.h"
#include "MinisignTool.h"
#include "TestZip.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// Upper limit for one run in milliseconds; the longest one here pauses for 4500 ms by itself.
constexpr int kWaitMs = 20000;

// A portable installation with an old program, and a release key.
struct Installation {
    // Declared first because the initialisers below call dir.file, and members are initialised in
    // order of declaration. It is also destroyed last. The marker and the keys lie beside the
    // installation folder and not in it, so a tree of that folder is not disturbed by a started
    // program or by key files.
    TempDir dir;
    QString folder = dir.file(QStringLiteral("Tiksuno3/"));
    QString marker = dir.file(QStringLiteral("started.txt"));
    MinisignKeyPair key{dir.file(QStringLiteral("keys/"))};

    Installation()
    {
        dir.write(QStringLiteral("Tiksuno3/portable.ini"), " \r\n");
        dir.write(QStringLiteral("Tiksuno3/settings.ini"), "[MamForm]\r\nUser=1\r\n");
        dir.write(QStringLiteral("Tiksuno3/Lueminut.txt"), "old read-me");
        WriteProgram(folder + QStringLiteral("Tiksuno3"), ProgramSaying("old", marker));
    }

    // Places the archive and, unless told otherwise, a signature by the release key.
    void placeRelease(const TestZip& zip, bool sign = true, bool legacy = false) const
    {
        // A failed ASSERT in here leaves only this function; the calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(zip.write(folder + QStringLiteral("Tiksuno3.zip")));
        if (sign) {
            ASSERT_TRUE(key.sign(folder + QStringLiteral("Tiksuno3.zip"), legacy));
        }
    }

    UpdateSetup setup(int pauseMs) const
    {
        UpdateSetup s;
        s.folder = folder;
        s.releaseKey = key.publicKey();
        s.pauseMs = pauseMs;
        return s;
    }
};

struct RunLog {
    QStringList statuses;
    QStringList failures;
    UpdateReport report;
};

// Listeners are connected before start, since the run may emit signals, finished included, before
// start returns. If the run never finishes, the failure is recorded and the report keeps its
// default values.
RunLog run(const UpdateSetup& setup)
{
    RunLog log;
    UpdateRun update(setup);
    QObject::connect(&update, &UpdateRun::statusChanged, [&log](const QString& s) { log.statuses << s; });
    QObject::connect(&update, &UpdateRun::entryFailed, [&log](const QString& s) { log.failures << s; });
    QSignalSpy finished(&update, &UpdateRun::finished);
    update.start();
    // QSignalSpy::wait waits for a further signal, so calling it after finished has already come
    // would only run into the time limit.
    if (finished.isEmpty()) {
        EXPECT_TRUE(update.isRunning());
        EXPECT_TRUE(finished.wait(kWaitMs));
    }
    if (!finished.isEmpty())
        log.report = finished.first().first().value<UpdateReport>();
    return log;
}

} // namespace

TEST(UpdateRun, ThreeFilesArePausedOverReplacedAndTheNewProgramStarted)
{
    Installation inst;
    ASSERT_TRUE(inst.key.ok()) << "the minisign program is needed (scripts/setup installs it)";
    TestZip zip;
    zip.file(QStringLiteral("Tiksuno3"), ProgramSaying("new", inst.marker), 0755)
        .file(QStringLiteral("Lueminut.txt"), "new read-me")
        .file(QStringLiteral("Mittano"), "#!/bin/sh\n", 0755);
    inst.placeRelease(zip);

    QElapsedTimer clock;
    clock.start();
    const RunLog log = run(inst.setup(1500)); // the updater's own pause
    // Three entries at 1500 ms each make 4500 ms. Only the lower bound is checked, since a busy
    // machine may take longer.
    EXPECT_GE(clock.elapsed(), 4500);

    EXPECT_EQ(log.report.end, UpdateEnd::Unpacked);
    EXPECT_EQ(log.report.written, 3);
    EXPECT_EQ(log.report.failed, 0);
    // The same text once for each entry written, three in all; the status does not name the single
    // files.
    EXPECT_EQ(log.statuses, QStringList(3, QStringLiteral("Tiksuno3.zip purettu zip-tiedostosta")));
    EXPECT_TRUE(log.failures.isEmpty());
    EXPECT_TRUE(log.report.programFound);
    EXPECT_TRUE(log.report.programStarted);
    EXPECT_TRUE(log.report.messages.isEmpty());
    // The program that started is the unpacked one, in the installation folder.
    EXPECT_EQ(WaitForLine(inst.marker), "new " + QFile::encodeName(inst.folder.chopped(1)) + "\n");
    EXPECT_EQ(inst.dir.read(QStringLiteral("Tiksuno3/Lueminut.txt")), QByteArray("new read-me"));
    // With no failed entries both the archive and its signature are removed.
    EXPECT_FALSE(inst.dir.exists(QStringLiteral("Tiksuno3/Tiksuno3.zip")));
    EXPECT_FALSE(inst.dir.exists(QStringLiteral("Tiksuno3/Tiksuno3.zip.minisig")));
}

TEST(UpdateRun, MissingArchiveChangesNothing)
{
    Installation inst;
    // Covers the whole temporary folder and not just the installation, so the marker file of a
    // wrongly started program would count as a change too.
    const auto before = FolderTree(inst.dir.path());
    const RunLog log = run(inst.setup(0));
    EXPECT_EQ(log.report.end, UpdateEnd::ArchiveMissing);
    EXPECT_FALSE(log.report.programStarted);
    EXPECT_TRUE(log.report.messages.isEmpty());
    // Gives a program started by mistake time to write its marker before the trees are compared.
    QThread::msleep(300);
    EXPECT_EQ(FolderTree(inst.dir.path()), before);
}

// Each row breaks the authenticity check in one way; all must end the same, with one message,
// nothing unpacked and the old program started.
TEST(UpdateRun, ArchiveThatFailsItsCheckIsDeletedAndTheOldProgramStarted)
{
    Installation inst;
    ASSERT_TRUE(inst.key.ok());
    MinisignKeyPair other(inst.dir.file(QStringLiteral("other/")));
    ASSERT_TRUE(other.ok());
    enum class Fault { Tampered, Unsigned, OtherKey, CommentChanged, NoKeyBuiltIn };
    const struct {
        const char* what;
        Fault fault;
    } rows[] = {
        {"tampered", Fault::Tampered},
        {"unsigned", Fault::Unsigned},
        {"another key", Fault::OtherKey},
        {"trusted comment changed", Fault::CommentChanged},
        {"updater built without a key", Fault::NoKeyBuiltIn},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Otherwise WaitForLine could read the line left by the previous row's program.
        QFile::remove(inst.marker);
        // Taken before the download is placed, so the equality checked after the run also demands
        // that the archive and signature are gone.
        const auto before = FolderTree(inst.folder);
        TestZip zip;
        zip.file(QStringLiteral("Tiksuno3"), ProgramSaying("new", inst.marker), 0755)
            .file(QStringLiteral("../escaped.txt"), "x");
        const QString archive = inst.folder + QStringLiteral("Tiksuno3.zip");
        // Two of the faults go without the release key's signature: Unsigned gets none at all, and
        // OtherKey is signed just below by the second key pair.
        inst.placeRelease(zip, row.fault != Fault::Unsigned && row.fault != Fault::OtherKey);
        if (row.fault == Fault::OtherKey) {
            ASSERT_TRUE(other.sign(archive, false));
        }
        if (row.fault == Fault::Tampered) {
            // Appended after signing, so the signature is genuine but belongs to bytes that are
            // one shorter.
            QFile f(archive);
            f.open(QIODevice::Append);
            f.write("!");
        }
        if (row.fault == Fault::CommentChanged) {
            QByteArray sig = inst.dir.read(QStringLiteral("Tiksuno3/Tiksuno3.zip.minisig"));
            // Puts an extra digit in front of the time stamp. The archive still matches its
            // signature; it is the second signature in the file, the one covering the trusted
            // comment, that no longer fits.
            sig.replace("trusted comment: timestamp:", "trusted comment: timestamp:1");
            inst.dir.write(QStringLiteral("Tiksuno3/Tiksuno3.zip.minisig"), sig);
        }
        UpdateSetup setup = inst.setup(0);
        // Here the archive is properly signed, and only the updater lacks the key to check it
        // with.
        if (row.fault == Fault::NoKeyBuiltIn)
            setup.releaseKey.reset();

        const RunLog log = run(setup);
        EXPECT_EQ(log.report.end, UpdateEnd::Rejected);
        ASSERT_EQ(log.report.messages.size(), 1);
        EXPECT_TRUE(log.report.messages[0].startsWith(QStringLiteral("Tiksuno3.zip ei läpäissyt aitoustarkistusta")))
            << log.report.messages[0].toStdString();
        // A build without the key says so, not that someone else signed the archive.
        EXPECT_EQ(log.report.messages[0].contains(QStringLiteral("ei ole asennettu julkaisujen tarkistusavainta")),
                  row.fault == Fault::NoKeyBuiltIn);
        EXPECT_EQ(log.report.messages[0].contains(QStringLiteral("vieraalla avaimella")), row.fault == Fault::OtherKey);
        EXPECT_EQ(log.report.written, 0);
        // Nothing unpacked, the download gone, the rest as it was.
        EXPECT_EQ(FolderTree(inst.folder), before);
        EXPECT_FALSE(inst.dir.exists(QStringLiteral("escaped.txt")));
        EXPECT_TRUE(log.report.programStarted);
        EXPECT_EQ(WaitForLine(inst.marker).left(4), QByteArray("old "));
    }
}

// Signed as it is, but not whole (cut short when it was published, or damaged
// inside): nothing is unpacked, Tiksora says so, and the old program runs on.
TEST(UpdateRun, ASignedArchiveThatDoesNotReadWholeUnpacksNothing)
{
    Installation inst;
    ASSERT_TRUE(inst.key.ok());
    TestZip zip;
    zip.stored()
        .file(QStringLiteral("Lueminut.txt"), "new read-me")
        .file(QStringLiteral("Tiksuno3"), ProgramSaying("new", inst.marker), 0755)
        .file(QStringLiteral("Mittano"), "#!/bin/sh\n", 0755);
    const QString archive = inst.folder + QStringLiteral("Tiksuno3.zip");
    // Written to the installation only to get its bytes, then removed again, so that the snapshots
    // in the loop do not include it.
    ASSERT_TRUE(zip.write(archive));
    const QByteArray whole = inst.dir.read(QStringLiteral("Tiksuno3/Tiksuno3.zip"));
    QFile::remove(archive);
    QByteArray damaged = whole;
    damaged[damaged.indexOf("#!/bin/sh")] = '!';
    const struct {
        const char* what;
        QByteArray bytes;
    } rows[] = {
        {"directory cut off", whole.left(whole.size() - 30)},
        {"cut after the first file", whole.left(whole.indexOf("new read-me") + 20)},
        {"the last file damaged", damaged},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QFile::remove(inst.marker);
        const auto before = FolderTree(inst.folder);
        inst.dir.write(QStringLiteral("Tiksuno3/Tiksuno3.zip"), row.bytes);
        // The broken bytes themselves are signed, so the authenticity check passes and the run
        // gets as far as opening the archive. That is why the end is Unreadable and not Rejected.
        ASSERT_TRUE(inst.key.sign(archive, false));

        const RunLog log = run(inst.setup(0));
        EXPECT_EQ(log.report.end, UpdateEnd::Unreadable);
        EXPECT_EQ(log.report.written, 0);
        EXPECT_EQ(log.report.failed, 0);
        ASSERT_EQ(log.report.messages.size(), 1);
        EXPECT_TRUE(log.report.messages[0].startsWith(QStringLiteral("Tiksuno3.zip: Zip-tiedosto")))
            << log.report.messages[0].toStdString();
        // The one message is also the only status shown, word for word.
        EXPECT_EQ(log.statuses, log.report.messages);
        // Nothing unpacked, the broken download gone, the old program started again.
        EXPECT_EQ(FolderTree(inst.folder), before);
        EXPECT_EQ(inst.dir.read(QStringLiteral("Tiksuno3/Lueminut.txt")), QByteArray("old read-me"));
        EXPECT_TRUE(log.report.programStarted);
        EXPECT_EQ(WaitForLine(inst.marker).left(4), QByteArray("old "));
    }
}

// The six entries divide into three refused, settings.ini kept and two written. Refusals count as
// failed in the report, and each also comes through entryFailed.
TEST(UpdateRun, RefusedEntriesAreReportedAndTheRestGoOn)
{
    Installation inst;
    ASSERT_TRUE(inst.key.ok());
    inst.dir.write(QStringLiteral("outside/keep.txt"), "outside");
    const auto outsideBefore = FolderTree(inst.dir.file(QStringLiteral("outside")));
    TestZip zip;
    zip.file(QStringLiteral("../outside/keep.txt"), "overwritten!")
        .file(inst.dir.file(QStringLiteral("outside/abs.txt")), "absolute")
        .symlink(QStringLiteral("out"), "../outside")
        .file(QStringLiteral("Lueminut.txt"), "new read-me")
        .file(QStringLiteral("settings.ini"), "[MamForm]\r\n")
        .file(QStringLiteral("Tiksuno3"), ProgramSaying("new", inst.marker), 0644); // lost its execute bit
    // Uses the legacy kind of signature, which must be accepted too; the other runs in these tests
    // use the default kind.
    inst.placeRelease(zip, true, true);

    const RunLog log = run(inst.setup(0));
    EXPECT_EQ(log.report.end, UpdateEnd::Unpacked);
    EXPECT_EQ(log.report.failed, 3);
    EXPECT_EQ(log.report.kept, 1);
    EXPECT_EQ(log.report.written, 2);
    // Failures come in archive order, so index 2 is the symbolic link.
    ASSERT_EQ(log.failures.size(), 3);
    EXPECT_TRUE(log.failures[0].contains(QStringLiteral("../outside/keep.txt")));
    EXPECT_EQ(log.failures[2], QStringLiteral("Ei purettu: out (symbolinen linkki)"));
    EXPECT_EQ(FolderTree(inst.dir.file(QStringLiteral("outside"))), outsideBefore);
    EXPECT_EQ(inst.dir.read(QStringLiteral("Tiksuno3/Lueminut.txt")), QByteArray("new read-me"));
    // The user's file still has its User=1 line, which the archive's version lacks.
    EXPECT_EQ(inst.dir.read(QStringLiteral("Tiksuno3/settings.ini")), QByteArray("[MamForm]\r\nUser=1\r\n"));
    // Some entries failed: the archive stays for another try.
    EXPECT_TRUE(inst.dir.exists(QStringLiteral("Tiksuno3/Tiksuno3.zip")));
    // The unpacked main program cannot run.
    EXPECT_TRUE(log.report.programFound);
    EXPECT_FALSE(log.report.programStarted);
    // Lueminut.txt and the program were both replaced, so there is no old program to fall back on,
    // and the report says that the new version does not work.
    EXPECT_EQ(log.report.messages, QStringList{QStringLiteral("Uusi versio ei toimi")});
}

// The exact text is expected, so this line has to change together with the updater's version.
TEST(UpdateRun, VersionIsTheUpdatersOwn) { EXPECT_EQ(UpdaterVersion(), QStringLiteral("1.0.2.1")); }
