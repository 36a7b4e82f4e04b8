#include "core/AppFolders.h"
#include "core/MessagePort.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

using testsupport::TempDir;

namespace {

TEST(AppFolders, PortableMarkerBesideTheExecutableWins)
{
    TempDir exe, appData, docs;
    FolderSet normal = ResolveFolders(exe.path(), appData.path(), docs.path());
    EXPECT_FALSE(normal.portable);
    EXPECT_EQ(normal.dataFolder, appData.path() + QStringLiteral("Pirkom/Tiksuno3/"));
    EXPECT_EQ(normal.documentsFolder, docs.path() + QStringLiteral("Pirkom/Tiksuno3/"));
    EXPECT_EQ(normal.kansixFolder, appData.path() + QStringLiteral("Pirkom/Kansix/"));

    exe.write(QStringLiteral("portable.ini"), QByteArray());
    FolderSet portable = ResolveFolders(exe.path().chopped(1), appData.path(), docs.path());
    EXPECT_TRUE(portable.portable);
    EXPECT_EQ(portable.dataFolder, exe.path());
    EXPECT_EQ(portable.documentsFolder, exe.path());
    EXPECT_FALSE(QDir(appData.path() + QStringLiteral("Pirkom")).exists());
}

class FirstStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        FolderSet f;
        f.dataFolder = data.path();
        SetFolders(f);
        SetDefaultSourceFolders({source.path()});
    }
    void TearDown() override { SetDefaultSourceFolders({}); }
    TempDir data, source;
};

TEST_F(FirstStart, CopiesAllSixThenOnlyAMissingPlaceList)
{
    for (const QString& name : DefaultFileNames())
        source.write(name, name.toLatin1());
    RecordingMessagePort messages;
    CopyDefaultFiles();
    for (const QString& name : DefaultFileNames())
        EXPECT_EQ(data.read(name), name.toLatin1()) << name.toStdString();

    // A later start: the reminder file exists, so nothing is copied again...
    data.write(QStringLiteral("settings.ini"), QByteArray("[MamForm]\r\nUtc=1\r\n"));
    QFile::remove(data.file(QStringLiteral("rahix.ini")));
    QFile::remove(data.file(QStringLiteral("Positiot.txt")));
    CopyDefaultFiles();
    EXPECT_EQ(data.read(QStringLiteral("settings.ini")), QByteArray("[MamForm]\r\nUtc=1\r\n"));
    EXPECT_FALSE(data.exists(QStringLiteral("rahix.ini")));
    // ...except the place list when it alone is missing.
    EXPECT_TRUE(data.exists(QStringLiteral("Positiot.txt")));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(FirstStart, EmptySourceCopiesNothingSilently)
{
    RecordingMessagePort messages;
    CopyDefaultFiles();
    EXPECT_TRUE(QDir(data.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(FirstStart, FailedCopyShowsTheMessage)
{
    source.write(QStringLiteral("rahix.ini"), QByteArray("x"));
    data.write(QStringLiteral("blocker"), QByteArray()); // a file where a folder should be
    FolderSet f;
    f.dataFolder = data.file(QStringLiteral("blocker/"));
    SetFolders(f);
    RecordingMessagePort messages;
    EXPECT_FALSE(CopyDefaultFile(QStringLiteral("rahix.ini")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Tiedoston kopiointivirhe")});
}

TEST_F(FirstStart, DataFolderThatIsAFileIsNamedOnceNotACopyError)
{
    for (const QString& name : DefaultFileNames())
        source.write(name, name.toLatin1());
    data.write(QStringLiteral("Tiksuno3"), QByteArray("not a folder"));
    FolderSet f;
    f.dataFolder = data.file(QStringLiteral("Tiksuno3/"));
    SetFolders(f);
    RecordingMessagePort messages;
    CopyDefaultFiles();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QStringList problems = StartupFileProblems();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("Datakansion paikalla on tiedosto eikä kansio: ")));
    EXPECT_TRUE(problems[0].contains(data.file(QStringLiteral("Tiksuno3"))));
    EXPECT_EQ(data.read(QStringLiteral("Tiksuno3")), QByteArray("not a folder"));
}

TEST_F(FirstStart, SettingsFilesTheProgramCannotUseAreNamedAtStart)
{
    QDir().mkpath(data.file(QStringLiteral("loc4.ini"))); // a folder in its place
    data.write(QStringLiteral("settings.ini"), QByteArray(2 * 1024 * 1024, 'x'));
    const QStringList problems = StartupFileProblems();
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].contains(data.file(QStringLiteral("settings.ini"))));
    EXPECT_TRUE(problems[0].contains(QStringLiteral("liian suuri")));
    EXPECT_TRUE(problems[1].contains(data.file(QStringLiteral("loc4.ini"))));
    EXPECT_TRUE(problems[1].contains(QStringLiteral("paikalla on kansio")));
}

TEST_F(FirstStart, DataFilesAreFoundByACaseBlindName)
{
    data.write(QStringLiteral("Qtc.wav"), QByteArray("RIFF"));
    EXPECT_EQ(FindDataFile(QStringLiteral("qtc.WAV")), data.file(QStringLiteral("Qtc.wav")));
    EXPECT_TRUE(FindDataFile(QStringLiteral("nothing-like-this.wav")).isEmpty());
    EXPECT_TRUE(FindDataFile(QStringLiteral("../Qtc.wav")).isEmpty());
}

TEST(ShippedDefaults, EveryFirstStartFileShips)
{
    const QString folder = testsupport::sourceDataFolder();
    for (const QString& name : DefaultFileNames()) {
        EXPECT_TRUE(QFileInfo::exists(folder + name)) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Lueminut.txt")));
}

} // namespace

namespace {
// Every shipped place reads as name=deg_min_N,deg_min_E,difference.
TEST(ShippedDefaults, PlaceListLinesAreWellFormed)
{
    const TextFileContent places = ReadTextFile(testsupport::sourceDataFolder() + QStringLiteral("Positiot.txt"));
    ASSERT_TRUE(places.ok);
    ASSERT_GT(places.lines.size(), 200);
    EXPECT_EQ(places.lines.first(), QStringLiteral("Helsinki=60_9.7_N,24_57.3_E,-2"));
    const QRegularExpression form(
        QStringLiteral(R"(^([^=]{1,20})=(\d{1,2})_(\d{1,2}\.\d)_[NS],(\d{1,3})_(\d{1,2}\.\d)_[EW],[+-]?\d+(\.\d+)?$)"));
    QSet<QString> names;
    for (const QString& line : places.lines) {
        const auto m = form.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        EXPECT_LE(m.captured(2).toInt(), 90) << line.toStdString();
        EXPECT_LT(m.captured(3).toDouble(), 60.0) << line.toStdString();
        EXPECT_LE(m.captured(4).toInt(), 180) << line.toStdString();
        EXPECT_LT(m.captured(5).toDouble(), 60.0) << line.toStdString();
        EXPECT_FALSE(names.contains(LowerCaseFi(m.captured(1)))) << "twice: " << line.toStdString();
        names.insert(LowerCaseFi(m.captured(1)));
    }
}
} // namespace
