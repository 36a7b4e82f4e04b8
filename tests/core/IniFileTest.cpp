#include "core/IniFile.h"

#include "support/TestSupport.h"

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

} // namespace
