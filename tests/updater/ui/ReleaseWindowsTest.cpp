#include "tools/version/VersionNumber.h"
#include "tools/version/ui/LinkLabel.h"
#include "tools/version/ui/VerForm.h"
#include "updater/ui/UpdForm.h"

#include "FolderFixtures.h"
#include "MinisignTool.h"
#include "TestHttpServer.h"
#include "TestZip.h"
#include "core/MessagePort.h"
#include "platform/session/SingleInstance.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

using testsupport::TempDir;

namespace {

constexpr int kWaitMs = 60000;

int release(const QStringList& arguments, QByteArray* output = nullptr)
{
    return RunProgram(QStringLiteral(TIKSU_RELEASE_SCRIPT), arguments, output);
}

QByteArray versionFile(const char* version) { return QByteArray("[Tiksuno3]\r\nVersion=") + version + "\r\n"; }

// The programs started along the way run on their own; the test ends each
// one it caused, by its process id, and keeps them off the real home folder.
class StartedPrograms {
public:
    explicit StartedPrograms(const QString& home) : m_oldHome(qgetenv("HOME"))
    {
        QDir().mkpath(home);
        qputenv("HOME", QFile::encodeName(home));
    }
    ~StartedPrograms()
    {
        for (qint64 pid : m_pids)
            end(pid);
        qputenv("HOME", m_oldHome);
    }
    void add(qint64 pid) { m_pids << pid; }
    static QString executable(qint64 pid) { return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(); }
    static QByteArray executableBytes(qint64 pid)
    {
        QFile f(QStringLiteral("/proc/%1/exe").arg(pid));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool running(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // "pid (name) S ...": a zombie has ended.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && line.mid(close + 2, 1) != "Z";
    }
    void end(qint64 pid)
    {
        m_pids.removeAll(pid);
        if (pid <= 0 || !running(pid))
            return;
        ::kill(pid_t(pid), SIGTERM);
        EXPECT_TRUE(QTest::qWaitFor([pid] { return !running(pid); }, 10000)) << "process " << pid << " goes on";
    }

private:
    QByteArray m_oldHome;
    QList<qint64> m_pids;
};

// Waits until a main program answers for the data folder, as a second start would ask it.
bool answersFor(const QString& dataFolder, int ms)
{
    const QString name = SingleInstance(dataFolder).serverName();
    return QTest::qWaitFor(
        [&] {
            QLocalSocket probe;
            probe.connectToServer(name);
            return probe.waitForConnected(200);
        },
        ms);
}

VersionCheckSetup portableSetup(const QString& install, const MinisignPublicKey& key)
{
    VersionCheckSetup setup;
    setup.dataFolder = setup.installFolder = install;
    setup.runningVersion = RunningVersionFromLine(CurrentVersionLine(AboutVersionText(ProgramVersion())));
    setup.releaseKey = key;
    setup.mode = UpdateModeFor(install, true);
    return setup;
}

QList<ReleaseServer> serversWith(const QString& folder)
{
    return {{QStringLiteral("Eka"), QStringLiteral("http://127.0.0.1:1/")},
            {QStringLiteral("Paikallinen"), folder},
            {QStringLiteral("Kolmas"), QStringLiteral("http://127.0.0.1:1/")}};
}

} // namespace

// The whole chain through the two windows and the real programs: a
// release of the built programs made by the release script and signed by
// minisign, served from 127.0.0.1 to a portable installation; the version
// window offers, fetches and checks it and starts the installation's
// updater; Tiksora's window checks it again, unpacks it and starts the
// unpacked main program.
TEST(ReleaseWindows, VersionWindowAndTiksoraUpdateAPortableInstallation)
{
    TempDir dir;
    MinisignKeyPair key(dir.file(QStringLiteral("keys/")));
    ASSERT_TRUE(key.ok()) << "the minisign program is needed (scripts/setup installs it)";
    StartedPrograms programs(dir.file(QStringLiteral("home/")));
    RecordingMessagePort messages;

    // A build tree of the real programs; the converter is another program's
    // work, a small stand-in takes its place in the archive.
    const QString build = dir.file(QStringLiteral("build/"));
    QDir().mkpath(build + QStringLiteral("bin"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TIKSU_MAIN_PROGRAM), build + QStringLiteral("bin/Tiksuno3")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TIKSU_UPDATER_PROGRAM), build + QStringLiteral("bin/Tiksora")));
    ASSERT_TRUE(WriteProgram(build + QStringLiteral("bin/Mittano"), "#!/bin/sh\n"));
    const QString site = dir.file(QStringLiteral("site/"));
    QByteArray output;
    ASSERT_EQ(release({QStringLiteral("-b"), build, QStringLiteral("-o"), site, QStringLiteral("-k"),
                       key.secretKeyPath(), QStringLiteral("-v"), QStringLiteral("3.4.0.0")},
                      &output),
              0)
        << output.constData();
    TestHttpServer server;
    server.serve("/t3/Tiksuno3.ini", dir.read(QStringLiteral("site/Tiksuno3.ini")));
    server.serve("/t3/ftp/Tiksuno3.zip", dir.read(QStringLiteral("site/Tiksuno3.zip")));
    server.serve("/t3/ftp/Tiksuno3.zip.minisig", dir.read(QStringLiteral("site/Tiksuno3.zip.minisig")));

    // The installation: an older main program that would only say it ran,
    // the real updater, and the user's own files.
    const QString install = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/install/");
    const QString oldRan = dir.file(QStringLiteral("old-ran.txt"));
    QDir().mkpath(install);
    dir.write(QStringLiteral("install/portable.ini"), " \r\n");
    dir.write(QStringLiteral("install/settings.ini"), "[VerForm]\r\nServer=Paikallinen\r\n");
    dir.write(QStringLiteral("install/Tiksuno3.txt"), "46000\t08:00\tMa\t1\t\t\tOma muistutus\t\t\r\n");
    ASSERT_TRUE(WriteProgram(install + QStringLiteral("Tiksuno3"), ProgramSaying("old", oldRan)));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TIKSU_UPDATER_PROGRAM), install + QStringLiteral("Tiksora")));

    // The version window, given the test's release key through its setup.
    QPointer<TVerForm> ver = new TVerForm(serversWith(server.url("/t3/")), portableSetup(install, key.publicKey()));
    ver->show();
    auto* newVersion = ver->findChild<QLabel*>(QStringLiteral("lbNewVersion"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return newVersion->isVisible(); }, kWaitMs)) << ver->statusText().toStdString();
    EXPECT_EQ(newVersion->text(), QStringLiteral("Uusi versio saatavissa 3.4.0.0"));
    auto* archiveLink = ver->findChild<LinkLabel*>(QStringLiteral("lbArchive"));
    ASSERT_TRUE(archiveLink->isVisible());
    EXPECT_EQ(archiveLink->text(), server.url("/t3/ftp/Tiksuno3.zip"));

    QList<int> gauge;
    QObject::connect(ver->findChild<QProgressBar*>(QStringLiteral("Gauge1")), &QProgressBar::valueChanged,
                     [&gauge](int v) { gauge << v; });
    QSignalSpy handedOver(ver.data(), &TVerForm::updaterStarted);
    QTest::mouseClick(archiveLink, Qt::LeftButton);
    ASSERT_TRUE(handedOver.wait(kWaitMs)) << messages.texts().join(QLatin1Char('|')).toStdString();
    const qint64 updaterPid = handedOver.first().first().toLongLong();
    programs.add(updaterPid);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_GE(gauge.size(), 2);
    EXPECT_EQ(gauge.first(), 25);
    EXPECT_EQ(gauge.last(), 100);
    QTest::qWait(0);
    EXPECT_TRUE(ver.isNull()) << "the version window closes after the handover";
    EXPECT_EQ(dir.read(QStringLiteral("install/Tiksuno3.zip")), dir.read(QStringLiteral("site/Tiksuno3.zip")));
    EXPECT_FALSE(dir.exists(QStringLiteral("install/Tiksuno3.ini")));

    // The installation's own updater was started, directly; it waits for a
    // user who is not here, so the test ends it and drives Tiksora's window.
    EXPECT_EQ(StartedPrograms::executable(updaterPid), install + QStringLiteral("Tiksora"));
    programs.end(updaterPid);

    UpdateSetup updater;
    updater.folder = install;
    updater.releaseKey = key.publicKey();
    updater.pauseMs = 20;
    TUpdForm upd(updater);
    upd.show();
    QSignalSpy done(&upd, &TUpdForm::done);
    QTest::mouseClick(upd.findChild<QPushButton*>(QStringLiteral("btLataus")), Qt::LeftButton);
    ASSERT_TRUE(!done.isEmpty() || done.wait(kWaitMs));
    const UpdateReport report = upd.report();
    programs.add(report.programPid);
    EXPECT_EQ(report.end, UpdateEnd::Unpacked);
    EXPECT_EQ(report.failed, 0);
    EXPECT_EQ(report.kept, 3); // portable.ini, settings.ini and Tiksuno3.txt are the user's
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(upd.isVisible());
    ASSERT_TRUE(report.programStarted);

    // The program that runs is the unpacked one: started from the
    // installation's file, whose bytes are the built program's and not the
    // old one's, and it answers as the main program of that portable folder.
    EXPECT_EQ(StartedPrograms::executable(report.programPid), install + QStringLiteral("Tiksuno3"));
    const QByteArray built = dir.read(QStringLiteral("build/bin/Tiksuno3"));
    EXPECT_EQ(StartedPrograms::executableBytes(report.programPid), built);
    EXPECT_EQ(dir.read(QStringLiteral("install/Tiksuno3")), built);
    EXPECT_TRUE(answersFor(install, kWaitMs));
    EXPECT_FALSE(QFileInfo::exists(oldRan));
    EXPECT_FALSE(dir.exists(QStringLiteral("install/Tiksuno3.zip")));
    programs.end(report.programPid);
    QLocalServer::removeServer(SingleInstance(install).serverName());
}

// Releases that must not take: a tampered archive, an unsigned one, one
// signed by another key, and one signed by the release key whose entries all
// try to leave the installation. Through the version window and again
// through Tiksora (which never trusts the caller) nothing on disk changes
// outside the download.
TEST(ReleaseWindows, HostileReleasesChangeNothingOutsideTheDownload)
{
    enum class Hostile { Tampered, Unsigned, OtherKey, ZipSlip };
    const struct {
        const char* what;
        Hostile kind;
    } rows[] = {
        {"tampered archive", Hostile::Tampered},
        {"unsigned archive", Hostile::Unsigned},
        {"another key's signature", Hostile::OtherKey},
        {"zip-slip archive", Hostile::ZipSlip},
    };
    const QStringList downloads = {QStringLiteral("install/Tiksuno3.zip"),
                                   QStringLiteral("install/Tiksuno3.zip.minisig"),
                                   QStringLiteral("install/Tiksuno3.ini")};
    const auto withoutDownloads = [&downloads](QMap<QString, QByteArray> tree) {
        for (const QString& name : downloads)
            tree.remove(name);
        return tree;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        MinisignKeyPair ours(dir.file(QStringLiteral("keys/ours/")));
        MinisignKeyPair other(dir.file(QStringLiteral("keys/other/")));
        ASSERT_TRUE(ours.ok() && other.ok()) << "the minisign program is needed (scripts/setup installs it)";
        RecordingMessagePort messages;
        const QString install = dir.file(QStringLiteral("install/"));
        dir.write(QStringLiteral("install/portable.ini"), " \r\n");
        dir.write(QStringLiteral("install/settings.ini"), "[VerForm]\r\nServer=Paikallinen\r\n");
        dir.write(QStringLiteral("install/Tiksuno3.txt"), "46000\t08:00\tMa\t1\t\t\tOma muistutus\t\t\r\n");
        dir.write(QStringLiteral("outside.txt"), "outside");

        // What the server publishes.
        TestZip zip;
        if (row.kind == Hostile::ZipSlip) {
            zip.file(QStringLiteral("../outside.txt"), "overwritten")
                .file(dir.file(QStringLiteral("absolute.txt")), "absolute")
                .file(QStringLiteral("sub/../../escape.txt"), "escaped")
                .symlink(QStringLiteral("up"), "..");
        } else {
            // Stored, so that the changed byte lies in a file's content, not in the archive's structure.
            zip.stored()
                .file(QStringLiteral("Tiksuno3"), "#!/bin/sh\n", 0755)
                .file(QStringLiteral("Lueminut.txt"), "new read-me");
        }
        const QString published = dir.file(QStringLiteral("published/Tiksuno3.zip"));
        QDir().mkpath(dir.file(QStringLiteral("published")));
        ASSERT_TRUE(zip.write(published));
        if (row.kind != Hostile::Unsigned) {
            ASSERT_TRUE((row.kind == Hostile::OtherKey ? other : ours).sign(published, false));
        }
        QByteArray archive = dir.read(QStringLiteral("published/Tiksuno3.zip"));
        if (row.kind == Hostile::Tampered) {
            const qsizetype at = archive.indexOf("new read-me");
            ASSERT_GT(at, 0);
            archive[at] = 'N';
        }
        TestHttpServer server;
        server.serve("/t3/Tiksuno3.ini", versionFile("3.4.0.0"));
        server.serve("/t3/ftp/Tiksuno3.zip", archive);
        if (row.kind != Hostile::Unsigned)
            server.serve("/t3/ftp/Tiksuno3.zip.minisig", dir.read(QStringLiteral("published/Tiksuno3.zip.minisig")));

        const auto before = FolderTree(dir.path());
        {
            QPointer<TVerForm> ver =
                new TVerForm(serversWith(server.url("/t3/")), portableSetup(install, ours.publicKey()));
            ver->show();
            auto* archiveLink = ver->findChild<LinkLabel*>(QStringLiteral("lbArchive"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return archiveLink->isVisible(); }, kWaitMs));
            QTest::mouseClick(archiveLink, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.texts().isEmpty(); }, kWaitMs));
            if (row.kind == Hostile::ZipSlip) {
                // Signed by the release key, it is handed over; there is no updater here.
                EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Ohjelmaa ei löydy: Tiksora")});
            } else {
                EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Osoite ei ole kelvollinen")});
                EXPECT_EQ(ver->statusText(), QStringLiteral("Ei onnistu"));
                EXPECT_FALSE(dir.exists(QStringLiteral("install/Tiksuno3.zip")));
                EXPECT_FALSE(dir.exists(QStringLiteral("install/Tiksuno3.zip.minisig")));
            }
            delete ver.data();
        }
        EXPECT_EQ(withoutDownloads(FolderTree(dir.path())), withoutDownloads(before));
        messages.clear();

        // Tiksora on its own, with the archive and signature as published.
        QFile::remove(install + QStringLiteral("Tiksuno3.zip"));
        QFile::remove(install + QStringLiteral("Tiksuno3.zip.minisig"));
        const auto beforeUpdater = FolderTree(dir.path());
        dir.write(QStringLiteral("install/Tiksuno3.zip"), archive);
        if (row.kind != Hostile::Unsigned)
            dir.write(QStringLiteral("install/Tiksuno3.zip.minisig"),
                      dir.read(QStringLiteral("published/Tiksuno3.zip.minisig")));
        TUpdForm upd(UpdateSetup{install, ours.publicKey(), 0});
        upd.show();
        QSignalSpy done(&upd, &TUpdForm::done);
        QTest::mouseClick(upd.findChild<QPushButton*>(QStringLiteral("btLataus")), Qt::LeftButton);
        ASSERT_TRUE(!done.isEmpty() || done.wait(kWaitMs));
        const UpdateReport report = upd.report();
        EXPECT_EQ(report.written, 0);
        if (row.kind == Hostile::ZipSlip) {
            EXPECT_EQ(report.end, UpdateEnd::Unpacked);
            EXPECT_EQ(report.failed, 4);
            EXPECT_EQ(messages.texts().size(), 4);
        } else {
            EXPECT_EQ(report.end, UpdateEnd::Rejected);
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Tiksuno3.zip ei läpäissyt aitoustarkistusta")));
            // The rejected download is deleted.
            EXPECT_EQ(FolderTree(dir.path()), beforeUpdater);
        }
        EXPECT_EQ(withoutDownloads(FolderTree(dir.path())), withoutDownloads(before));
        EXPECT_EQ(dir.read(QStringLiteral("outside.txt")), QByteArray("outside"));
    }
}
