#include "clock/MamSettings.h"
#include "core/Geometry.h"
#include "core/IniFile.h"

#include "support/TestSupport.h"

using testsupport::TempDir;

namespace {

const ScreenMetrics k96{1280, 1024, 96};
const ScreenMetrics k120{1280, 1024, 120};

TEST(Geometry, ParsesEachLayoutAndRejectsGarbage)
{
    auto g = ParseGeometry(QStringLiteral("0,10,20,300,400"), GeometryLayout::ConstTopLeftHeightWidth);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->top, 10);
    EXPECT_EQ(g->left, 20);
    EXPECT_EQ(*g->height, 300);
    EXPECT_EQ(*g->width, 400);
    g = ParseGeometry(QStringLiteral("5,6"), GeometryLayout::TopLeft);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->left, 6);
    EXPECT_FALSE(g->height);
    for (const char* bad : {"-1", "", "abc", "0,x,5,6", "0,1", "0,1,2,3.5"})
        EXPECT_FALSE(ParseGeometry(QString::fromLatin1(bad), GeometryLayout::ConstTopLeftHeight)) << bad;
    WindowGeometry w{3, 4, 5, 6};
    EXPECT_EQ(FormatGeometry(w, GeometryLayout::OrbistoTopLeft), QStringLiteral("1,3,4"));
    EXPECT_EQ(FormatGeometry(w, GeometryLayout::TopLeftHeightWidth), QStringLiteral("3,4,5,6"));
    EXPECT_EQ(FormatGeometry(w, GeometryLayout::ConstTopLeftHeight), QStringLiteral("0,3,4,5"));
}

TEST(MamSettings, FirstStartIsTopRightWithMinimumHeight)
{
    TempDir dir;
    const MamSettings s96 = ReadMamSettings(dir.file(QStringLiteral("settings.ini")), k96);
    EXPECT_EQ(s96.top, 0);
    EXPECT_EQ(s96.left, 1280 - 116);
    EXPECT_EQ(s96.height, 205);
    EXPECT_EQ(s96.listLineWidth, 19);
    EXPECT_EQ(s96.listLineLimit, 51);
    EXPECT_EQ(s96.sound, QStringLiteral("lbSound"));
    EXPECT_EQ(s96.maxCount, QStringLiteral("5"));
    EXPECT_EQ(s96.mcolor, QStringLiteral("clBtnFace"));
    EXPECT_EQ(s96.tcolor, QStringLiteral("clBlack"));
    EXPECT_EQ(s96.file, QStringLiteral("lbFile"));
    const MamSettings s120 = ReadMamSettings(dir.file(QStringLiteral("settings.ini")), k120);
    EXPECT_EQ(s120.left, 1280 - 138);
    EXPECT_EQ(s120.height, 230);
    EXPECT_EQ(s120.listLineLimit, 40);
}

TEST(MamSettings, PositionCorrectionAndFallbacks)
{
    TempDir dir;
    dir.write(QStringLiteral("settings.ini"), QByteArray("[MamForm]\r\nfAm=0,100,5000,300\r\nMarks=0\r\nLines=0\r\n"));
    const MamSettings s = ReadMamSettings(dir.file(QStringLiteral("settings.ini")), k96);
    EXPECT_EQ(s.top, 100);
    EXPECT_EQ(s.left, 1280 - 116);
    EXPECT_EQ(s.height, 300);
    EXPECT_EQ(s.listLineWidth, 19);
    EXPECT_EQ(s.listLineLimit, 51);

    dir.write(QStringLiteral("settings.ini"), QByteArray("[MamForm]\r\nfAm=zero,one,two\r\nMarks=x\r\nLines=y\r\n"));
    const MamSettings bad = ReadMamSettings(dir.file(QStringLiteral("settings.ini")), k96);
    EXPECT_EQ(bad.left, 1280 - 116); // the designed place
    EXPECT_EQ(bad.height, 205);
    EXPECT_EQ(bad.listLineWidth, 19);
    EXPECT_EQ(bad.listLineLimit, 51);
}

TEST(MamSettings, CloseWritesMinimumHeightAndNoOpenHeight)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("settings.ini"));
    MamCloseState st;
    st.top = 7;
    st.left = 900;
    st.height = 200;
    st.sound = QStringLiteral("lbSound");
    st.maxCount = QStringLiteral("5");
    st.mcolor = QStringLiteral("clBtnFace");
    st.tcolor = QStringLiteral("clBlack");
    st.file = QStringLiteral("lbFile");
    ASSERT_TRUE(WriteMamSettings(path, k96, st));
    const IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("MamForm"), QStringLiteral("fAm"), {}), QStringLiteral("0,7,900,205"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("MamForm"), QStringLiteral("Height")));
    EXPECT_EQ(ini.readString(QStringLiteral("MamForm"), QStringLiteral("OnTop"), {}), QStringLiteral("0"));

    st.height = 600;
    ASSERT_TRUE(WriteMamSettings(path, k120, st));
    EXPECT_EQ(ini.readInteger(QStringLiteral("MamForm"), QStringLiteral("Height"), -1), 600);
    st.height = 230;
    st.openHeight = 700;
    ASSERT_TRUE(WriteMamSettings(path, k120, st));
    EXPECT_EQ(ini.readInteger(QStringLiteral("MamForm"), QStringLiteral("Height"), -1), 700);
}

} // namespace
