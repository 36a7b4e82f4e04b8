/*
 * Drives the version check, the release download and the start of the updater against a local HTTP
 * server and temporary folders. Each check or download test builds a Site, turns it into a
 * VersionCheckSetup, connects to the signals and then starts the operation. The outcome is judged
 * from three sides: the signals and result values, the paths the server logged, and the files left
 * on disk. Signatures come from the real minisign program, so that test needs it installed. The
 * updater test uses no server and runs a small shell script in place of the real program.
 */
#include "tools/version/VersionCheck.h"

#include "MinisignTool.h"
#include "TestHttpServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// The longest wait for one finished signal, in milliseconds; a passing test goes on as soon as the
// signal arrives.
constexpr int kWaitMs = 15000;

// A release site on 127.0.0.1 and an installation with its data folder.
struct Site {
    TestHttpServer server;
    TempDir dir;
    // `dir` has to stay declared above these two, since members are initialised in declaration
    // order and both initialisers call it. The trailing "/" matters as well: the tests append file
    // names directly to the folder.
    QString data = dir.file(QStringLiteral("data/"));
    QString install = dir.file(QStringLiteral("install/"));

    Site()
    {
        QDir().mkpath(data);
        QDir().mkpath(install);
    }

    // The server folder is "/t3/" on the test's own port, so the version file is asked for at
    // /t3/Tiksuno3.ini and the archive at /t3/ftp/Tiksuno3.zip. An empty `key` stands for a
    // program built without a release key.
    VersionCheckSetup setup(const QString& running, UpdateMode mode, std::optional<MinisignPublicKey> key) const
    {
        VersionCheckSetup s;
        s.dataFolder = data;
        s.installFolder = install;
        s.runningVersion = running;
        s.server = {QStringLiteral("Testi"), server.url("/t3/")};
        s.mode = mode;
        s.releaseKey = key;
        return s;
    }
};

// Every file under a folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Looks at the top level and does not descend into subfolders; hidden files are included, so a
    // leftover temporary file would show. Comparing two of these maps finds added, missing and
    // changed files at once.
    QMap<QString, QByteArray> files;
    const QDir root(folder);
    for (const QFileInfo& info : root.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile f(info.filePath());
        f.open(QIODevice::ReadOnly);
        files[info.fileName()] = f.readAll();
    }
    return files;
}

QByteArray releaseBytes()
{
    // The same 300000 bytes on each call, so a failure can be repeated. The size lies between the
    // two limits used below, 1000 and 1048576. The product is taken in 64 bits because 299999 *
    // 7919 is about 2.4 thousand million, more than a 32-bit int holds. For i = 1 the byte is 7919
    // % 251 = 138.
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += char((qint64(i) * 7919) % 251);
    return bytes;
}

} // namespace

TEST(VersionCheck, CheckTellsWhetherANewerVersionIsOffered)
{
    // The check fetches no archive, so these rows depend on whether a key is present and not on
    // which key it is.
    const std::optional<MinisignPublicKey> someKey = MinisignPublicKey{};
    const struct {
        const char* what;
        QByteArray versionFile; // empty: the server has none
        const char* running;
        UpdateMode mode;
        bool key;
        CheckOutcome outcome;
        const char* status;
        const char* resultLine;
        const char* newVersionLine;
        bool archiveOffered;
    } rows[] = {
        {"3015 against 3020", "[Tiksuno3]\r\nVersion=3.0.2.0\r\n", "3.0.1.5", UpdateMode::SelfUpdate, true,
         CheckOutcome::Newer, "Uusi versio saatavissa ", "", "Uusi versio saatavissa 3.0.2.0", true},
        {"equal versions", "[Tiksuno3]\r\nVersion=3.3.0.1 vakaa\r\n", "3.3.0.1", UpdateMode::SelfUpdate, true,
         CheckOutcome::NoNewer, "Ei uutta ohjelmaversiota", "Ei uutta ohjelmaversiota", "", false},
        {"30100 against 3100", "[Tiksuno3]\r\nVersion=3.0.10.0\r\n", "3.1.0.0", UpdateMode::SelfUpdate, true,
         CheckOutcome::Newer, "Uusi versio saatavissa ", "", "Uusi versio saatavissa 3.0.10.0", true},
        {"older offered", "[Tiksuno3]\r\nVersion=3.0.0.0\r\n", "3.3.0.1", UpdateMode::SelfUpdate, true,
         CheckOutcome::NoNewer, "Ei uutta ohjelmaversiota", "Ei uutta ohjelmaversiota", "", false},
        {"no version file", "", "3.3.0.1", UpdateMode::SelfUpdate, true, CheckOutcome::NoConnection,
         "Yhteyttä ei saatu", "", "", false},
        {"an error page served as the file", "<html>Huolto</html>", "3.3.0.1", UpdateMode::SelfUpdate, true,
         CheckOutcome::UnreadableVersion, "Palvelimen versiotiedosto ei kelpaa", "Palvelimen versiotiedosto ei kelpaa",
         "", false},
        {"installed by the package tools", "[Tiksuno3]\r\nVersion=3.4.0.0\r\n", "3.3.0.1", UpdateMode::PackageManaged,
         true, CheckOutcome::Newer, "Uusi versio saatavissa ",
         "Tämä asennus päivitetään järjestelmän pakettityökaluilla.", "Uusi versio saatavissa 3.4.0.0", false},
        {"portable but built without a key", "[Tiksuno3]\r\nVersion=3.4.0.0\r\n", "3.3.0.1", UpdateMode::SelfUpdate,
         false, CheckOutcome::Newer, "Uusi versio saatavissa ",
         "Tähän ohjelmaan ei ole asennettu julkaisujen tarkistusavainta; hae uusi versio verkkosivulta.",
         "Uusi versio saatavissa 3.4.0.0", false},
    };
    // Each row gets a new Site, so the request log and both folders start out empty.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Site site;
        if (!row.versionFile.isEmpty())
            site.server.serve("/t3/Tiksuno3.ini", row.versionFile);
        VersionCheck check(site.setup(QString::fromLatin1(row.running), row.mode, row.key ? someKey : std::nullopt));
        // The spy and the status listener are attached before the check starts, so that no early
        // signal is missed.
        QSignalSpy finished(&check, &VersionCheck::checkFinished);
        QStringList statuses;
        QObject::connect(&check, &VersionCheck::statusChanged, [&statuses](const QString& s) { statuses << s; });

        check.CheckVersion();
        ASSERT_TRUE(finished.wait(kWaitMs));
        // The first emission and its first argument, unpacked from the QVariant that the spy
        // stores.
        const auto result = finished.first().first().value<VersionCheckResult>();
        EXPECT_EQ(result.outcome, row.outcome);
        // The whole list is compared, so exactly two texts may appear: the one naming the server
        // and then the outcome.
        EXPECT_EQ(statuses, QStringList({QStringLiteral("Yhdistetään ") + site.server.url("/t3/"),
                                         QString::fromUtf8(row.status)}));
        EXPECT_EQ(result.statusText, QString::fromUtf8(row.status));
        EXPECT_EQ(result.resultLine, QString::fromUtf8(row.resultLine));
        EXPECT_EQ(result.newVersionLine, QString::fromUtf8(row.newVersionLine));
        EXPECT_EQ(result.archiveOffered, row.archiveOffered);
        // One request and no more: a check must not start fetching the archive or its signature.
        EXPECT_EQ(site.server.requests(), QList<QByteArray>{"/t3/Tiksuno3.ini"});
        // Whatever the server delivered is kept in the data folder, the unreadable error page
        // included; when the server has no such file, none is left there.
        EXPECT_EQ(QFile::exists(site.data + QStringLiteral("Tiksuno3.ini")), !row.versionFile.isEmpty());
        EXPECT_TRUE(snapshot(site.install).isEmpty());
    }
}

TEST(VersionCheck, DownloadKeepsOnlyAnArchiveSignedByTheReleaseKey)
{
    // The pairs are made once for the whole table, and their folder outlives the loop because each
    // signing reads the secret key from it.
    TempDir keys;
    MinisignKeyPair ours(keys.file(QStringLiteral("ours/")));
    MinisignKeyPair other(keys.file(QStringLiteral("other/")));
    ASSERT_TRUE(ours.ok() && other.ok()) << "the minisign program is needed (scripts/setup installs it)";

    enum class Sign { None, Ours, OursLegacy, Other };
    // `ok` is the verdict on the download; `archiveFetched` tells how far it got. The unsigned row
    // is the one where the archive is not even requested, which shows that the signature is asked
    // for first. In the row with the 1000-byte bound the archive is requested, but its 300000
    // bytes are over the limit.
    const struct {
        const char* what;
        Sign sign;
        bool tamper;
        bool editComment;
        qint64 maxBytes;
        bool ok;
        bool archiveFetched;
    } rows[] = {
        {"signed (prehashed)", Sign::Ours, false, false, 1 << 20, true, true},
        {"signed (legacy)", Sign::OursLegacy, false, false, 1 << 20, true, true},
        {"tampered archive", Sign::Ours, true, false, 1 << 20, false, true},
        {"unsigned archive", Sign::None, false, false, 1 << 20, false, false},
        {"another key's signature", Sign::Other, false, false, 1 << 20, false, true},
        {"trusted comment changed", Sign::Ours, false, true, 1 << 20, false, true},
        {"archive over the size bound", Sign::Ours, false, false, 1000, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Site site;
        // What the release server publishes.
        const QString published = site.dir.file(QStringLiteral("published.zip"));
        const QByteArray archive = releaseBytes();
        site.dir.write(QStringLiteral("published.zip"), archive);
        // Signing is done on the untouched archive; the rows that spoil something do so
        // afterwards, on the copy that is served.
        if (row.sign != Sign::None) {
            const MinisignKeyPair& signer = row.sign == Sign::Other ? other : ours;
            ASSERT_TRUE(signer.sign(published, row.sign == Sign::OursLegacy, QStringLiteral("version:3.4.0.0")));
            QByteArray sig = site.dir.read(QStringLiteral("published.zip.minisig"));
            // The replacement has the same length and leaves the signature of the archive itself
            // valid. What no longer matches is minisign's second signature, the one that covers
            // the trusted comment.
            if (row.editComment)
                sig.replace("version:3.4.0.0", "version:9.4.0.0");
            site.server.serve("/t3/ftp/Tiksuno3.zip.minisig", sig);
        }
        QByteArray served = archive;
        // Flips a single bit of one byte. `served` detaches from `archive` on this write, so
        // `archive` still holds the signed bytes for the comparison at the end.
        if (row.tamper)
            served[1000] = char(served[1000] ^ 0x20);
        site.server.serve("/t3/ftp/Tiksuno3.zip", served);

        // The installation, with a stale archive of an earlier attempt.
        site.dir.write(QStringLiteral("install/Tiksuno3"), "program");
        site.dir.write(QStringLiteral("install/settings.ini"), "[VerForm]\r\n");
        // Taken before the stale archive is written. A failed download has to bring the folder
        // back to this state, so the comparison also proves that the old archive was removed.
        const auto before = snapshot(site.install);
        site.dir.write(QStringLiteral("install/Tiksuno3.zip"), "stale");

        VersionCheckSetup setup = site.setup(QStringLiteral("3.3.0.1"), UpdateMode::SelfUpdate, ours.publicKey());
        // Set before the VersionCheck is constructed, as the object is given the setup at that
        // point.
        setup.archiveLimits.maxBytes = row.maxBytes;
        VersionCheck check(setup);
        QSignalSpy finished(&check, &VersionCheck::downloadFinished);
        QList<int> gauge;
        QStringList statuses;
        QObject::connect(&check, &VersionCheck::gaugeChanged, [&gauge](int g) { gauge << g; });
        QObject::connect(&check, &VersionCheck::statusChanged, [&statuses](const QString& s) { statuses << s; });

        ASSERT_TRUE(check.DownloadRelease());
        // No event loop has run since the first call, so that transfer is still under way and the
        // second call has to be refused.
        EXPECT_FALSE(check.DownloadRelease()); // one transfer at a time
        ASSERT_TRUE(finished.wait(kWaitMs));
        const auto result = finished.first().first().value<ReleaseDownloadResult>();
        EXPECT_EQ(result.ok, row.ok) << result.reason.toStdString();
        ASSERT_FALSE(gauge.isEmpty());
        EXPECT_EQ(gauge.first(), 25);
        const QString connecting = QStringLiteral("Yhdistetään ") + site.server.url("/t3/ftp/");
        EXPECT_EQ(statuses.first(), connecting);
        // Read from the server's log, not from the result, so it shows what was really asked for.
        EXPECT_EQ(site.server.requests().contains("/t3/ftp/Tiksuno3.zip"), row.archiveFetched);
        const auto after = snapshot(site.install);
        // On success the folder gains exactly two files, the archive and its signature. The gauge
        // climbs from 25 to 100 without ever stepping back.
        if (row.ok) {
            EXPECT_EQ(gauge.last(), 100);
            EXPECT_TRUE(std::is_sorted(gauge.begin(), gauge.end()));
            EXPECT_EQ(statuses.last(), connecting + QStringLiteral("[Tiksuno3.zip]"));
            EXPECT_TRUE(result.message.isEmpty());
            auto expected = before;
            expected[QStringLiteral("Tiksuno3.zip")] = archive;
            expected[QStringLiteral("Tiksuno3.zip.minisig")] = site.dir.read(QStringLiteral("published.zip.minisig"));
            EXPECT_EQ(after, expected);
        } else {
            // Failure puts the gauge back to 0. The user's message is the same for each failing
            // row, while `reason` carries a detail that must not be empty.
            EXPECT_EQ(gauge.last(), 0);
            EXPECT_EQ(statuses.last(), QStringLiteral("Ei onnistu"));
            EXPECT_EQ(result.message, QStringLiteral("Osoite ei ole kelvollinen"));
            EXPECT_FALSE(result.reason.isEmpty());
            // Nothing of the failed download stays, the stale archive neither.
            EXPECT_EQ(after, before);
        }
    }
}

// No server set: no request to anyone, and a status that says so instead of
// "Yhteyttä ei saatu".
TEST(VersionCheck, WithoutAServerNothingIsAsked)
{
    // One Site serves both modes, so the two checks after the loop cover everything that either
    // pass did.
    Site site;
    for (const UpdateMode mode : {UpdateMode::PackageManaged, UpdateMode::SelfUpdate}) {
        VersionCheckSetup setup = site.setup(QStringLiteral("3.3.0.1"), mode, MinisignPublicKey{});
        // setup() filled in the test server; this takes it out again while that server keeps
        // listening, so a request that still went to it would be logged.
        setup.server = ReleaseServer{};
        VersionCheck check(setup);
        QSignalSpy finished(&check, &VersionCheck::checkFinished);
        QStringList statuses;
        QObject::connect(&check, &VersionCheck::statusChanged, [&statuses](const QString& s) { statuses << s; });
        check.CheckVersion();
        // The signal may be emitted inside CheckVersion() itself. wait() sees only emissions that
        // come after it is called, so the spy is looked at first.
        ASSERT_TRUE(!finished.isEmpty() || finished.wait(kWaitMs));
        const auto result = finished.first().first().value<VersionCheckResult>();
        EXPECT_EQ(result.outcome, CheckOutcome::NoServer);
        EXPECT_EQ(statuses, QStringList{QStringLiteral("Päivityspalvelinta ei ole asetettu")});
        // A package-managed installation still gets its note about the package tools; a
        // self-updating one has nothing to add.
        EXPECT_EQ(result.resultLine,
                  mode == UpdateMode::PackageManaged ? UpdateModeNote(UpdateMode::PackageManaged) : QString());
        EXPECT_FALSE(result.archiveOffered);
        EXPECT_FALSE(check.DownloadRelease());
    }
    EXPECT_TRUE(site.server.requests().isEmpty());
    EXPECT_TRUE(snapshot(site.data).isEmpty());
}

TEST(VersionCheck, OnlyASelfUpdatingInstallationWithAKeyDownloads)
{
    Site site;
    // Each row fails one condition. The first two show that having a key is not enough when the
    // mode forbids it, the last that the mode is not enough without a key.
    const struct {
        UpdateMode mode;
        bool key;
    } rows[] = {{UpdateMode::PackageManaged, true}, {UpdateMode::NoReleaseKey, true}, {UpdateMode::SelfUpdate, false}};
    for (const auto& row : rows) {
        VersionCheck check(site.setup(QStringLiteral("3.3.0.1"), row.mode,
                                      row.key ? std::optional<MinisignPublicKey>(MinisignPublicKey{}) : std::nullopt));
        EXPECT_FALSE(check.DownloadRelease());
    }
    EXPECT_TRUE(site.server.requests().isEmpty());
}

TEST(VersionCheck, UpdaterIsStartedDirectlyFromTheInstallationFolder)
{
    TempDir dir;
    // A folder name a shell would take apart; without a shell it is only a name.
    const QString install = dir.file(QStringLiteral("my install; touch shell-ran/"));
    const QString data = dir.file(QStringLiteral("data/"));
    QDir().mkpath(install);
    QDir().mkpath(data);
    const QString marker = dir.file(QStringLiteral("started.txt"));
    // The script writes its working folder and its argument count to the marker file. The quotes
    // keep the marker's path in one piece for the script's own shell.
    const QByteArray script = "#!/bin/sh\necho \"$PWD $#\" > '" + QFile::encodeName(marker) + "'\n";

    // A missing file and one without the execute bit give the same message; a file that may be
    // executed but cannot be run gives another. The \x7f stands in a literal of its own because
    // the E of "ELF" is a hex digit and would be read as part of the escape.
    const struct {
        const char* what;
        QByteArray updater; // empty: none
        bool executable;
        bool started;
        const char* message;
    } rows[] = {
        {"missing", "", false, false, "Ohjelmaa ei löydy: Tiksora"},
        {"not executable", script, false, false, "Ohjelmaa ei löydy: Tiksora"},
        {"not a program",
         "\x7f"
         "ELF broken",
         true, false, "Tiedostoa ei voi aukaista"},
        {"a program", script, true, true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears what the row before left, so that the missing updater is really missing and an
        // old marker cannot pass for a new start.
        QFile::remove(install + QStringLiteral("Tiksora"));
        QFile::remove(marker);
        // The file has to be closed before StartUpdater() runs, which the end of this block sees
        // to: Linux refuses to execute a file that is still open for writing.
        if (!row.updater.isEmpty()) {
            QFile f(install + QStringLiteral("Tiksora"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(row.updater);
            f.setPermissions(row.executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                            : QFile::ReadOwner | QFile::WriteOwner);
        }
        // An empty version file is put in place for each row. It has to be gone after a successful
        // start and still there after a failed one.
        QFile versionFile(data + QStringLiteral("Tiksuno3.ini"));
        ASSERT_TRUE(versionFile.open(QIODevice::WriteOnly));
        versionFile.close();

        const UpdaterStartResult result = StartUpdater(install, data);
        EXPECT_EQ(result.started, row.started);
        EXPECT_EQ(result.message, QString::fromUtf8(row.message));
        EXPECT_EQ(QFile::exists(data + QStringLiteral("Tiksuno3.ini")), !row.started);
        if (row.started) {
            QByteArray seen;
            // The updater runs on its own, so its marker is polled for, at most 200 * 25 ms = 5 s.
            // The shell creates the file before echo fills it, so an empty read counts as not yet
            // there. The folder it reports has no trailing "/", hence chopped(1) below.
            for (int i = 0; i < 200 && seen.isEmpty(); ++i) {
                QThread::msleep(25);
                QFile f(marker);
                if (f.open(QIODevice::ReadOnly))
                    seen = f.readAll();
            }
            // Run in the installation folder, without arguments.
            EXPECT_EQ(seen, QFile::encodeName(install.chopped(1)) + " 0\n");
        }
    }
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("shell-ran"))));
    EXPECT_FALSE(QFile::exists(install + QStringLiteral("shell-ran")));
}
