#include "core/IniFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using testsupport::TempDir;

namespace {

TEST(IniFile, NamesAreCaseBlindAndValuesTrimmed)
{
    TempDir dir;
    dir.write(QStringLiteral("s.ini"), QByteArray("[MamForm]\r\nfAm = 0,10,20,300 \r\nUtc=1\r\n"));
    const IniFile ini(dir.file(QStringLiteral("s.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("mamform"), QStringLiteral("FAM"), QStringLiteral("-1")),
              QStringLiteral("0,10,20,300"));
    EXPECT_TRUE(ini.readFlag(QStringLiteral("MAMFORM"), QStringLiteral("utc")));
    EXPECT_EQ(ini.readString(QStringLiteral("MamForm"), QStringLiteral("Sound"), QStringLiteral("-1")),
              QStringLiteral("-1"));
    EXPECT_EQ(ini.readString(QStringLiteral("Other"), QStringLiteral("Utc"), QStringLiteral("x")), QStringLiteral("x"));
}

TEST(IniFile, MissingFileGivesDefaultsAndFirstWriteCreatesIt)
{
    TempDir dir;
    const IniFile ini(dir.file(QStringLiteral("new.ini")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("A"), QStringLiteral("b"), -1), -1);
    ASSERT_TRUE(ini.writeString(QStringLiteral("MamForm"), QStringLiteral("Max"), QStringLiteral("5")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("TimeForm"), QStringLiteral("TimeServer"), QStringLiteral("x")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("MamForm"), QStringLiteral("Sound"), QStringLiteral("Qtc.wav")));
    EXPECT_EQ(dir.read(QStringLiteral("new.ini")),
              QByteArray("[MamForm]\r\nMax=5\r\nSound=Qtc.wav\r\n\r\n[TimeForm]\r\nTimeServer=x\r\n"));
}

TEST(IniFile, MalformedLinesAreSkippedAndKept)
{
    TempDir dir;
    const QByteArray garbage("\x01\xFF junk line\r\n");
    dir.write(QStringLiteral("g.ini"),
              QByteArray("; comment\r\n") + garbage + "[MamForm]\r\n=novalue\r\nno equals here\r\nMarks=abc\r\n");
    const IniFile ini(dir.file(QStringLiteral("g.ini")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("MamForm"), QStringLiteral("Marks"), 19), 19);
    EXPECT_FALSE(ini.valueExists(QStringLiteral("MamForm"), QString()));
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("MamForm"), QStringLiteral("Marks"), 25));
    const QByteArray after = dir.read(QStringLiteral("g.ini"));
    EXPECT_TRUE(after.contains(garbage)) << after.toStdString();
    EXPECT_TRUE(after.contains("no equals here\r\n"));
    EXPECT_TRUE(after.contains("=novalue\r\n"));
    EXPECT_TRUE(after.contains("Marks=25\r\n"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("MamForm"), QStringLiteral("Marks"), 19), 25);
}

TEST(IniFile, NewKeyJoinsItsSectionBeforeTheNext)
{
    TempDir dir;
    dir.write(QStringLiteral("k.ini"), QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"));
    const IniFile ini(dir.file(QStringLiteral("k.ini")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("3")));
    EXPECT_EQ(dir.read(QStringLiteral("k.ini")), QByteArray("[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"));
    EXPECT_EQ(ini.readSectionKeys(QStringLiteral("A")), (QStringList{QStringLiteral("x"), QStringLiteral("z")}));
    ASSERT_TRUE(ini.deleteKey(QStringLiteral("A"), QStringLiteral("X")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("A"), QStringLiteral("x")));
}

// A key written twice reads as its first line; deleting it takes both, so
// that the second does not come to light (a folder "removed" from a history
// came back so).
TEST(IniFile, DeletingAKeyWrittenTwiceTakesEveryLineOfIt)
{
    TempDir dir;
    dir.write(QStringLiteral("k.ini"), QByteArray("[A]\r\n0=first\r\nb=1\r\n0=second\r\n[B]\r\n0=other\r\n"));
    const IniFile ini(dir.file(QStringLiteral("k.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("0"), {}), QStringLiteral("first"));
    ASSERT_TRUE(ini.deleteKey(QStringLiteral("A"), QStringLiteral("0")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("A"), QStringLiteral("0")));
    EXPECT_EQ(dir.read(QStringLiteral("k.ini")), QByteArray("[A]\r\nb=1\r\n[B]\r\n0=other\r\n"));
}

TEST(IniFile, ValuesKeepCommasAndNordicLetters)
{
    TempDir dir;
    const IniFile ini(dir.file(QStringLiteral("c.ini")));
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("OrbistoForm"), QStringLiteral("Place"), QStringLiteral("Hämeenlinna, FI")));
    EXPECT_EQ(ini.readString(QStringLiteral("OrbistoForm"), QStringLiteral("Place"), {}),
              QStringLiteral("Hämeenlinna, FI"));
    EXPECT_TRUE(dir.read(QStringLiteral("c.ini")).contains("H\xE4meenlinna, FI"));
}

// A huge file reads as empty, in one look at its size, and is never written over.
TEST(IniFile, FileOverTheLimitGivesDefaultsAndIsKept)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("settings.ini"));
    QByteArray big("[MamForm]\r\nUtc=1\r\n");
    big.append(QByteArray(50 * 1024 * 1024, 'x'));
    dir.write(QStringLiteral("settings.ini"), big);
    const IniFile ini(path);
    EXPECT_EQ(ini.state(), IniFile::State::TooLarge);
    EXPECT_FALSE(ini.readFlag(QStringLiteral("MamForm"), QStringLiteral("Utc")));
    EXPECT_FALSE(ini.writeString(QStringLiteral("MamForm"), QStringLiteral("Utc"), QStringLiteral("0")));
    EXPECT_EQ(QFileInfo(path).size(), big.size());
    EXPECT_FALSE(SettingsFileProblem(path).isEmpty());
}

TEST(IniFile, FolderInItsPlaceIsNeitherReadNorReplaced)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("settings.ini"));
    ASSERT_TRUE(QDir().mkpath(path));
    const IniFile ini(path);
    EXPECT_EQ(ini.state(), IniFile::State::Folder);
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("-1")), QStringLiteral("-1"));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// A parse is reused only while the file is the same: a change made by
// another program is seen at the next read.
TEST(IniFile, ChangesMadeOutsideAreSeen)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("s.ini"));
    dir.write(QStringLiteral("s.ini"), QByteArray("[A]\r\nb=1\r\n"));
    const IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("b"), {}), QStringLiteral("1"));
    // The same size, written in place.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(7);
    f.write("2");
    f.close();
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("b"), {}), QStringLiteral("2"));
    ASSERT_TRUE(ini.writeString(QStringLiteral("A"), QStringLiteral("c"), QStringLiteral("3")));
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("A"), QStringLiteral("c"), {}), QStringLiteral("3"));
    QFile::remove(path);
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("-1")), QStringLiteral("-1"));
}

// A UTF-8 settings file stays UTF-8 when a key is written.
TEST(IniFile, KeepsTheFormOfTheFile)
{
    TempDir dir;
    dir.write(QStringLiteral("u.ini"), QByteArray("[MamForm]\nFile=/home/s\xC3\xA4\xC3\xA4/muistio.txt\n"));
    const IniFile ini(dir.file(QStringLiteral("u.ini")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("MamForm"), QStringLiteral("Utc"), QStringLiteral("1")));
    EXPECT_EQ(dir.read(QStringLiteral("u.ini")),
              QByteArray("[MamForm]\nFile=/home/s\xC3\xA4\xC3\xA4/muistio.txt\nUtc=1\n"));
}

} // namespace
