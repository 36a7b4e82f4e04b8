/*
 * Runs the release script on a small made-up build tree and follows its output until an unpacked
 * program starts. Two tests look at the script alone, at what it produces and what it refuses. The
 * last one passes the script's files through a local web server, VersionCheck and UpdateRun, each
 * step working on what the one before left on disk. The programs in the tree are shell scripts
 * that write their name and folder into a marker file, which proves which one ran and where.
 * Signing needs the minisign program, and tests using a key stop without it.
 */
#include "tools/version/VersionCheck.h"
#include "tools/version/VersionNumber.h"
#include "updater/UpdateRun.h"

#include "FolderFixtures.h"
#include "MinisignTool.h"
#include "TestHttpServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

constexpr int kWaitMs = 20000;

// A build tree as the release script expects it, with small stand-ins for
// the three programs; the main program says it ran and from where.
QString fakeBuild(const TempDir& dir, const QString& marker, const QStringList& programs)
{
    const QString build = dir.file(QStringLiteral("build/"));
    // QFile creates no folders, so bin must exist before the programs are written. An existing
    // folder is fine, which lets a test call this again to add a program.
    QDir().mkpath(build + QStringLiteral("bin"));
    for (const QString& p : programs) {
        QFile f(build + QStringLiteral("bin/") + p);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\necho \"released " + p.toUtf8() + " $PWD\" > '" + QFile::encodeName(marker) + "'\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The script's source for the version when no -v is given: the first test passes none and
    // expects ProgramVersion() in the version file.
    dir.write(QStringLiteral("build/CMakeCache.txt"),
              "CMAKE_PROJECT_VERSION:STATIC=" + ProgramVersion().toUtf8() + "\n");
    return build;
}

int release(const QStringList& arguments, QByteArray* output = nullptr)
{
    // Returns the script's exit code, 0 for success; output may be left out when the text is of no
    // interest.
    return RunProgram(QStringLiteral(TIKSU_RELEASE_SCRIPT), arguments, output);
}

// The default data files the build ships.
QStringList shippedDataFiles()
{
    const QStringList patterns = {QStringLiteral("*.txt"), QStringLiteral("*.ini"), QStringLiteral("*.dat"),
                                  QStringLiteral("*.wav"), QStringLiteral("*.html")};
    QStringList files = QDir(testsupport::sourceDataFolder()).entryList(patterns, QDir::Files);
    // Matches *.txt but belongs to the build and is not shipped.
    files.removeAll(QStringLiteral("CMakeLists.txt"));
    return files;
}

} // namespace

TEST(ReleaseScript, MakesThePortableArchiveItsSignatureAndTheVersionFile)
{
    TempDir dir;
    MinisignKeyPair key(dir.file(QStringLiteral("keys/")));
    ASSERT_TRUE(key.ok()) << "the minisign program is needed (scripts/setup installs it)";
    const QString build = fakeBuild(dir, dir.file(QStringLiteral("ran.txt")),
                                    {QStringLiteral("Tiksuno3"), QStringLiteral("Tiksora"), QStringLiteral("Mittano")});

    const QString unsignedOut = dir.file(QStringLiteral("unsigned"));
    QByteArray output;
    // Without -k the script still succeeds and makes the archive and the version file, but no
    // signature.
    ASSERT_EQ(release({QStringLiteral("-b"), build, QStringLiteral("-o"), unsignedOut}, &output), 0)
        << output.constData();
    EXPECT_EQ(QDir(unsignedOut).entryList(QDir::Files),
              QStringList({QStringLiteral("Tiksuno3.ini"), QStringLiteral("Tiksuno3.zip")}));

    const QString out = dir.file(QStringLiteral("out/"));
    ASSERT_EQ(
        release({QStringLiteral("-b"), build, QStringLiteral("-o"), out, QStringLiteral("-k"), key.secretKeyPath()},
                &output),
        0)
        << output.constData();
    const QByteArray versionFile = dir.read(QStringLiteral("out/Tiksuno3.ini"));
    EXPECT_EQ(versionFile, "[Tiksuno3]\r\nVersion=" + ProgramVersion().toUtf8() + "\r\n");
    // Reads the file with the function the version check uses, so script and program must agree on
    // the format.
    EXPECT_EQ(OfferedVersionFromBytes(versionFile), ProgramVersion());

    const SignatureCheck check = VerifyMinisignFile(key.publicKey(), out + QStringLiteral("Tiksuno3.zip.minisig"),
                                                    out + QStringLiteral("Tiksuno3.zip"));
    EXPECT_TRUE(check.valid());
    EXPECT_TRUE(check.prehashed);
    EXPECT_EQ(check.trustedComment, QStringLiteral("file:Tiksuno3.zip version:") + ProgramVersion());
    // The signature is checked twice, by the program's own code above and here by the minisign
    // tool.
    EXPECT_TRUE(key.toolAccepts(out + QStringLiteral("Tiksuno3.zip"), out + QStringLiteral("Tiksuno3.zip.minisig")));

    // Unpacked, it is a whole portable installation.
    const QString unpacked = dir.file(QStringLiteral("unpacked/"));
    QDir().mkpath(unpacked);
    ReleaseExtractor extractor(unpacked);
    ASSERT_TRUE(extractor.open(out + QStringLiteral("Tiksuno3.zip")));
    // The target folder is empty, so there is nothing to keep and every entry has to be written.
    while (!extractor.atEnd())
        EXPECT_EQ(extractor.extractNext().outcome, EntryOutcome::Written);
    QStringList expected = shippedDataFiles();
    // Guards the comparison below: with a wrong source folder the expected list would be too short
    // to prove much.
    ASSERT_TRUE(expected.contains(QStringLiteral("settings.ini")));
    expected << QStringLiteral("Tiksuno3") << QStringLiteral("Tiksora") << QStringLiteral("Mittano")
             << QStringLiteral("portable.ini");
    expected.sort();
    // Hidden files are listed too, so an unwanted dot file in the archive breaks the equality.
    QStringList present = QDir(unpacked).entryList(QDir::Files | QDir::Hidden);
    present.sort();
    EXPECT_EQ(present, expected);
    for (const QString& name : shippedDataFiles()) {
        QFile source(testsupport::sourceDataFolder() + name);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        EXPECT_EQ(dir.read(QStringLiteral("unpacked/") + name), source.readAll()) << name.toStdString();
    }
    for (const QString& program : {QStringLiteral("Tiksuno3"), QStringLiteral("Tiksora"), QStringLiteral("Mittano")}) {
        // The right to execute must survive packing and unpacking, or the updater could not start
        // the program.
        EXPECT_TRUE(QFileInfo(unpacked + program).isExecutable()) << program.toStdString();
        EXPECT_EQ(dir.read(QStringLiteral("unpacked/") + program), dir.read(QStringLiteral("build/bin/") + program));
    }
}

TEST(ReleaseScript, RefusesAnIncompleteBuildOrAVersionOfOtherShape)
{
    TempDir dir;
    const QString build =
        fakeBuild(dir, dir.file(QStringLiteral("ran.txt")), {QStringLiteral("Tiksuno3"), QStringLiteral("Tiksora")});
    const QString out = dir.file(QStringLiteral("out"));
    QByteArray output;
    EXPECT_NE(release({QStringLiteral("-b"), build, QStringLiteral("-o"), out}, &output), 0);
    // The refusal has to name the program that is missing.
    EXPECT_TRUE(output.contains("Mittano")) << output.constData();

    fakeBuild(dir, dir.file(QStringLiteral("ran.txt")), {QStringLiteral("Mittano")});
    EXPECT_NE(
        release({QStringLiteral("-b"), build, QStringLiteral("-o"), out, QStringLiteral("-v"), QStringLiteral("3.4")}),
        0);
    // Checked after both refusals, so neither may leave a release file behind.
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/Tiksuno3.zip")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/Tiksuno3.ini")));
}

// The whole chain without windows: a release made by the script and signed
// by minisign, served from 127.0.0.1, found by the check, downloaded and
// verified, then verified again, unpacked and started by the updater.
TEST(ReleaseChain, CheckDownloadVerifyUnpackAndStartTheUnpackedProgram)
{
    TempDir dir;
    MinisignKeyPair key(dir.file(QStringLiteral("keys/")));
    ASSERT_TRUE(key.ok());
    const QString marker = dir.file(QStringLiteral("ran.txt"));
    const QString build =
        fakeBuild(dir, marker, {QStringLiteral("Tiksuno3"), QStringLiteral("Tiksora"), QStringLiteral("Mittano")});
    const QString site = dir.file(QStringLiteral("site/"));
    // The version given with -v replaces the one in the build tree. It must be newer than
    // ProgramVersion(), or the check below would offer nothing.
    ASSERT_EQ(release({QStringLiteral("-b"), build, QStringLiteral("-o"), site, QStringLiteral("-k"),
                       key.secretKeyPath(), QStringLiteral("-v"), QStringLiteral("3.4.0.0")}),
              0);
    TestHttpServer server;
    server.serve("/t3/Tiksuno3.ini", dir.read(QStringLiteral("site/Tiksuno3.ini")));
    // The archive is reached through a redirect, so the download has to follow it, while the
    // signature comes from the original address.
    server.redirect("/t3/ftp/Tiksuno3.zip", "/mirror/Tiksuno3.zip");
    server.serve("/mirror/Tiksuno3.zip", dir.read(QStringLiteral("site/Tiksuno3.zip")));
    server.serve("/t3/ftp/Tiksuno3.zip.minisig", dir.read(QStringLiteral("site/Tiksuno3.zip.minisig")));

    // A portable installation of the running version with the user's own files.
    const QString install = dir.file(QStringLiteral("install/"));
    dir.write(QStringLiteral("install/portable.ini"), " \r\n");
    dir.write(QStringLiteral("install/settings.ini"), "[VerForm]\r\nServer=Testi\r\n");
    dir.write(QStringLiteral("install/Tiksuno3.txt"), "46000\t08:00\tMa\t1\t\t\tOma muistutus\t\t\r\n");
    // This text is no script, so a line in the marker file can only come from the unpacked
    // program.
    dir.write(QStringLiteral("install/Tiksuno3"), "old program");
    // Lies beside the install folder; the end of the test checks that unpacking did not touch it.
    dir.write(QStringLiteral("outside.txt"), "outside");

    VersionCheckSetup setup;
    setup.dataFolder = install;
    setup.installFolder = install;
    setup.runningVersion = RunningVersionFromLine(CurrentVersionLine(AboutVersionText(ProgramVersion())));
    setup.server = {QStringLiteral("Testi"), server.url("/t3/")};
    setup.releaseKey = key.publicKey();
    // Worked out from the folder and the key, not set by hand, so the rule that permits updating
    // is part of the chain.
    setup.mode = UpdateModeFor(install, setup.releaseKey.has_value());
    ASSERT_EQ(setup.mode, UpdateMode::SelfUpdate);
    VersionCheck check(setup);

    // The spy must exist before the check starts, or an early signal would be lost.
    QSignalSpy checked(&check, &VersionCheck::checkFinished);
    check.CheckVersion();
    ASSERT_TRUE(checked.wait(kWaitMs));
    // The first argument of the first signal.
    const auto offer = checked.first().first().value<VersionCheckResult>();
    EXPECT_EQ(offer.newVersionLine, QStringLiteral("Uusi versio saatavissa 3.4.0.0"));
    ASSERT_TRUE(offer.archiveOffered);

    QSignalSpy downloaded(&check, &VersionCheck::downloadFinished);
    ASSERT_TRUE(check.DownloadRelease());
    ASSERT_TRUE(downloaded.wait(kWaitMs));
    ASSERT_TRUE(downloaded.first().first().value<ReleaseDownloadResult>().ok);
    // The updater is given only the folder, so the archive has to lie there under this name.
    EXPECT_EQ(dir.read(QStringLiteral("install/Tiksuno3.zip")), dir.read(QStringLiteral("site/Tiksuno3.zip")));

    UpdateSetup updater;
    updater.folder = install;
    updater.releaseKey = key.publicKey();
    updater.pauseMs = 0;
    UpdateRun run(updater);
    QSignalSpy unpacked(&run, &UpdateRun::finished);
    run.start();
    // The run may finish inside start(). wait() notices only later signals, so one already
    // recorded is looked for first.
    ASSERT_TRUE(!unpacked.isEmpty() || unpacked.wait(kWaitMs));
    const auto report = unpacked.first().first().value<UpdateReport>();
    EXPECT_EQ(report.end, UpdateEnd::Unpacked);
    EXPECT_EQ(report.failed, 0);
    EXPECT_EQ(report.kept, 3); // settings.ini, Tiksuno3.txt and portable.ini are the user's
    EXPECT_TRUE(report.programStarted);
    // The shell's $PWD has no slash at its end, so the one in install is cut off: ".../install/"
    // becomes ".../install".
    EXPECT_EQ(WaitForLine(marker), "released Tiksuno3 " + QFile::encodeName(install.chopped(1)) + "\n");
    EXPECT_EQ(dir.read(QStringLiteral("install/settings.ini")), QByteArray("[VerForm]\r\nServer=Testi\r\n"));
    EXPECT_EQ(dir.read(QStringLiteral("install/Tiksuno3.txt")),
              QByteArray("46000\t08:00\tMa\t1\t\t\tOma muistutus\t\t\r\n"));
    EXPECT_EQ(dir.read(QStringLiteral("outside.txt")), QByteArray("outside"));
    // The archive is removed once it is unpacked.
    EXPECT_FALSE(dir.exists(QStringLiteral("install/Tiksuno3.zip")));
}
