/*
 * Checks the rules that decide which version is newer, which server is asked and whether an
 * installation may update itself. The functions under test take texts, bytes, lists or file paths,
 * so no network or event loop is needed. Most cases stand in tables whose rows are run one by one,
 * and the failing input is printed with the failure. The tests that touch settings or folders work
 * in a temporary folder of their own. What the build sets for its servers is read from the
 * program, so those tests hold for builds with and without addresses.
 */
#include "tools/version/VersionNumber.h"
#include "tools/version/Installation.h"
#include "tools/version/ReleaseServers.h"

#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using testsupport::TempDir;

TEST(VersionNumber, PartsAreJoinedWithoutSeparators)
{
    const struct {
        const char* text;
        double expected; // < 0: no number
    } rows[] = {
        {"3.0.1.5", 3015},   {"3.0.2.0", 3020},
        {"3.0.10.0", 30100}, {"3.1.0.0", 3100},
        {"3.3.0.1", 3301},   {"v3.3.0.1 beta", 3301},
        {"3.3.0.1.9", 3301}, {"3..1", 31},
        {"10", 10},          {"", -1},
        {"beta", -1},        {"...", -1},
    };
    for (const auto& row : rows) {
        const auto number = VersionNumber(QString::fromLatin1(row.text));
        if (row.expected < 0) {
            EXPECT_FALSE(number.has_value()) << row.text;
        } else {
            // An assertion, since the next line dereferences the optional. Comparing doubles
            // exactly is right here, because whole numbers of this size are held without rounding.
            ASSERT_TRUE(number.has_value()) << row.text;
            EXPECT_EQ(*number, row.expected) << row.text;
        }
    }
}

// The comparison is strict, so an equal version is no offer. If either side gives no number the
// answer is false: an error page never counts as newer, and neither does any offer to a program
// whose own version is unknown.
TEST(VersionNumber, NewerOnlyWhenTheNumberIsGreater)
{
    const struct {
        const char* offered;
        const char* running;
        bool newer;
    } rows[] = {
        {"3.0.2.0", "3.0.1.5", true},                                  // 3020 against 3015
        {"3.0.1.5", "3.0.2.0", false},  {"3.3.0.1", "3.3.0.1", false}, // equal versions
        {"3.0.10.0", "3.1.0.0", true},                                 // 30100 against 3100: the parts are concatenated
        {"3.1.0.0", "3.0.10.0", false}, {"<html>", "3.3.0.1", false},  // an error page is no offer
        {"3.3.0.2", "", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(row.offered), QString::fromLatin1(row.running)), row.newer)
            << row.offered << " vs " << row.running;
}

TEST(VersionNumber, TextsOfTheAboutBoxAndTheVersionWindow)
{
    // The text makes a round trip: the version goes into the about text, from there into the line
    // of the version window, and back out of that line. A change to the wording of one step has to
    // keep the next able to read it.
    EXPECT_EQ(ProgramVersion(), QStringLiteral("3.3.0.1"));
    EXPECT_EQ(*VersionNumber(ProgramVersion()), 3301);
    const QString about = AboutVersionText(ProgramVersion());
    EXPECT_EQ(about, QStringLiteral("Version: 3.3.0.1"));
    const QString line = CurrentVersionLine(about);
    EXPECT_EQ(line, QStringLiteral("Nykyinen versio 3.3.0.1"));
    EXPECT_EQ(RunningVersionFromLine(line), QStringLiteral("3.3.0.1"));
    // A version of three parts is filled up to four with a zero.
    EXPECT_EQ(AboutVersionText(QStringLiteral("1.0.2")), QStringLiteral("Version: 1.0.2.0"));
}

TEST(VersionNumber, OfferedVersionIsTheFirstWordOfTheVersionKey)
{
    const struct {
        QByteArray file;
        const char* offered;
    } rows[] = {
        {"[Tiksuno3]\r\nVersion=3.0.2.0\r\n", "3.0.2.0"},
        {"[Tiksuno3]\r\nVersion=3.0.10.0 (10.3.2026) uusi\r\n", "3.0.10.0"},
        {"\xEF\xBB\xBF[tiksuno3]\nversion = 3.4.0.0\n", "3.4.0.0"}, // BOM, LF, other case, blanks
        {"[Muu]\r\nVersion=9.9.9.9\r\n[Tiksuno3]\r\nVersion=3.1.0.0\r\n", "3.1.0.0"},
        {"[Muu]\r\nVersion=9.9.9.9\r\n", ""},
        {"[Tiksuno3]\r\nVersio=3.1.0.0\r\n", ""},
        {"<html><body>404</body></html>", ""},
        {QByteArray("\0\x01[Tiksuno3\xFF", 11), ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(OfferedVersionFromBytes(row.file), QString::fromLatin1(row.offered)) << row.file.constData();
}

// A built-in server is set whole (a name and a folder) or not at all; no
// placeholder host stands in for one the build did not set.
TEST(ReleaseServers, BuiltInServersGiveTheFourAddresses)
{
    // The list has three places even when the build fills none; settings and choice refer to
    // servers by their place in it.
    const QList<ReleaseServer> servers = BuiltInReleaseServers();
    ASSERT_EQ(servers.size(), 3);
    for (const ReleaseServer& s : servers) {
        EXPECT_EQ(s.name.isEmpty(), s.folder.isEmpty());
        EXPECT_FALSE(s.folder.contains(QStringLiteral("example.org"))) << s.folder.toStdString();
        if (s.folder.isEmpty())
            continue;
        // Normalising a built-in folder must change nothing. It then already ends in "/", which
        // the addresses below rely on, as they are formed by plain joining.
        EXPECT_EQ(NormalizedServerFolder(s.folder), s.folder) << s.folder.toStdString();
        EXPECT_EQ(s.pageAddress(), s.folder + QStringLiteral("vdown.htm"));
        EXPECT_EQ(s.downloadFolder(), s.folder + QStringLiteral("ftp/"));
        EXPECT_EQ(s.archiveAddress(), s.folder + QStringLiteral("ftp/Tiksuno3.zip"));
        EXPECT_EQ(s.versionFileAddress(), s.folder + QStringLiteral("Tiksuno3.ini"));
    }
}

TEST(ReleaseServers, SettingsReplaceNamesAndFoldersButOnlyWithWebAddresses)
{
    TempDir dir;
    const QString ini = dir.file(QStringLiteral("settings.ini"));
    // Only the first server is given usable values, and its folder lacks the final "/", which is
    // added. A file: or ftp: folder and a name of mere blanks are passed over, and the built-in
    // value stays.
    dir.write(QStringLiteral("settings.ini"), "[VerForm]\r\nName1=Oma\r\nFolder1=http://127.0.0.1:8080/t3\r\n"
                                              "Folder2=file:///etc/\r\nName3=  \r\nFolder3=ftp://x.example.org/\r\n");
    const QList<ReleaseServer> builtIn = BuiltInReleaseServers();
    const QList<ReleaseServer> servers = ReleaseServers(ini);
    ASSERT_EQ(servers.size(), 3);
    EXPECT_EQ(servers[0].name, QStringLiteral("Oma"));
    EXPECT_EQ(servers[0].folder, QStringLiteral("http://127.0.0.1:8080/t3/"));
    EXPECT_EQ(servers[1].name, builtIn[1].name);
    EXPECT_EQ(servers[1].folder, builtIn[1].folder);
    EXPECT_EQ(servers[2].name, builtIn[2].name);
    EXPECT_EQ(servers[2].folder, builtIn[2].folder);

    // Blanks around the address are trimmed, and the scheme is recognised in either case but kept
    // as written. Anything that is not http or https, or has no host, gives an empty folder.
    const struct {
        const char* text;
        const char* folder;
    } folders[] = {
        {"https://a.example.org/x", "https://a.example.org/x/"},
        {" HTTP://a.example.org/ ", "HTTP://a.example.org/"},
        {"https:///nohost/", ""},
        {"javascript:alert(1)", ""},
        {"/var/www/", ""},
        {"", ""},
    };
    for (const auto& f : folders)
        EXPECT_EQ(NormalizedServerFolder(QString::fromLatin1(f.text)), QString::fromLatin1(f.folder)) << f.text;
}

// A server given only by its folder in settings.ini is named after its host;
// an unset one has neither name nor folder, and is never the one asked.
TEST(ReleaseServers, UnsetServersAreNeverChosenAndAFolderAloneNamesItsServer)
{
    TempDir dir;
    const QString ini = dir.file(QStringLiteral("settings.ini"));
    dir.write(QStringLiteral("settings.ini"), "[VerForm]\r\nFolder3=https://lataus.example.net/t3\r\n");
    const QList<ReleaseServer> servers = ReleaseServers(ini);
    ASSERT_EQ(servers.size(), 3);
    // The expected name depends on the build: a built-in name stays in force, and the host is used
    // where there is none.
    const QString builtInName = BuiltInReleaseServers()[2].name;
    EXPECT_EQ(servers[2].name, builtInName.isEmpty() ? QStringLiteral("lataus.example.net") : builtInName);
    EXPECT_EQ(servers[2].folder, QStringLiteral("https://lataus.example.net/t3/"));
    EXPECT_TRUE(AnyServerSet(servers));

    // With no server set the index is still a valid one, the middle place. With just the third set
    // the choice moves there, both for an empty stored name and for a stored "A" that matches
    // nobody.
    const QList<ReleaseServer> unset = {{}, {}, {}};
    EXPECT_FALSE(AnyServerSet(unset));
    EXPECT_EQ(ServerChoiceIndex(unset, QString()), 1);
    const QList<ReleaseServer> third = {{}, {}, {QStringLiteral("C"), QStringLiteral("https://c.example.net/")}};
    EXPECT_EQ(ServerChoiceIndex(third, QString()), 2);
    EXPECT_EQ(ServerChoiceIndex(third, QStringLiteral("A")), 2);
}

TEST(ReleaseServers, ChoiceIsTheFirstOrThirdByNameElseTheSecond)
{
    const QList<ReleaseServer> servers = {
        {QStringLiteral("A"), {}}, {QStringLiteral("B"), {}}, {QStringLiteral("C"), {}}};
    // Names are compared exactly, so "a" does not find "A". An unknown or empty name ends at the
    // second place, the same as "B".
    const struct {
        const char* stored;
        int index;
    } rows[] = {{"A", 0}, {"B", 1}, {"C", 2}, {"", 1}, {"a", 1}, {"D", 1}};
    for (const auto& row : rows)
        EXPECT_EQ(ServerChoiceIndex(servers, QString::fromLatin1(row.stored)), row.index) << row.stored;

    TempDir dir;
    const QString ini = dir.file(QStringLiteral("settings.ini"));
    // The settings file does not exist yet: reading gives an empty name, and storing creates the
    // file. The last check fixes its form, section, key and CRLF line ends.
    EXPECT_EQ(StoredServerChoice(ini), QString());
    ASSERT_TRUE(StoreServerChoice(ini, QStringLiteral("C")));
    EXPECT_EQ(StoredServerChoice(ini), QStringLiteral("C"));
    EXPECT_TRUE(dir.read(QStringLiteral("settings.ini")).contains("[VerForm]\r\nServer=C\r\n"));
}

TEST(Installation, OnlyAPortableFolderOfTheUsersOwnUpdatesItself)
{
    TempDir dir;
    // The marker file, a folder the user can write and a key are all needed for SelfUpdate. The
    // first two come before the key: without either of them the mode is PackageManaged even when a
    // key is there, and NoReleaseKey is left for a folder that lacks just the key.
    const struct {
        const char* folder;
        bool marker;
        bool ours;
        bool key;
        UpdateMode mode;
    } rows[] = {
        {"portable/", true, true, true, UpdateMode::SelfUpdate},
        {"portable-nokey/", true, true, false, UpdateMode::NoReleaseKey},
        {"installed/", false, true, true, UpdateMode::PackageManaged},
        {"system/", true, false, true, UpdateMode::PackageManaged},
    };
    for (const auto& row : rows) {
        const QString folder = dir.file(QString::fromLatin1(row.folder));
        // The marker holds nothing but blanks, so it is its presence that counts and not its
        // content.
        if (row.marker)
            dir.write(QString::fromLatin1(row.folder) + QStringLiteral("portable.ini"), " \r\n");
        else
            dir.write(QString::fromLatin1(row.folder) + QStringLiteral("Tiksuno3"), "x");
        if (!row.ours) {
            // A folder the user cannot write: another owner for root, no write bit otherwise.
            const QByteArray path = QFile::encodeName(folder);
            // Root may write regardless of the permission bits, so for root it takes another owner
            // to make the folder foreign.
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
            }
            ASSERT_EQ(::chmod(path.constData(), 0555), 0);
        }
        // The write permission is given back straight after this check, since a file cannot be
        // deleted from a folder without it.
        EXPECT_EQ(UpdateModeFor(folder, row.key), row.mode) << row.folder;
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
    EXPECT_TRUE(UpdateModeNote(UpdateMode::SelfUpdate).isEmpty());
    EXPECT_TRUE(UpdateModeNote(UpdateMode::PackageManaged).contains(QStringLiteral("pakettityökaluilla")));
}
