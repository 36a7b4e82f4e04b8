#include "core/IniFile.h"
#include "sky/ObservingPlace.h"
#include "sky/SkyFolders.h"

#include "support/TestSupport.h"

using testsupport::TempDir;

namespace {

QString orbisto(const IniFile& ini, const char* key)
{
    return ini.readString(kOrbistoSection, QString::fromLatin1(key), QStringLiteral("-1"));
}

TEST(ScreenLayout, KindFromDpiAndWidth)
{
    const struct {
        double dpi;
        int width;
        int kind;
    } cases[] = {{96, 1920, 1}, {96, 1001, 1}, {96, 1000, 0}, {100.4, 800, 0}, {101, 800, 2}, {120, 1920, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(ScreenKind(c.dpi, c.width), c.kind) << c.dpi << " " << c.width;
}

TEST(ScreenLayout, DefaultPositionsByKind)
{
    const struct {
        int kind;
        const char* values[7];
    } cases[] = {
        {2, {"2", "1,0,2", "0,-1,424", "0,-2,426", "0,-1,424", "0,-1,254", "1,21,1"}},
        {1, {"1", "1,-1,3", "0,-1,349", "0,2,394", "0,-2,348", "0,43,4", "1,21,1"}},
        {0, {"1", "1,-1,3", "0,-1,349", "0,2,394", "0,-2,348", "0,43,4", "1,21,1"}},
    };
    const char* keys[] = {"ResFonts", "fOrbisto", "fPlanet", "fJupiter", "fAlmanac", "fStarf", "fIdentify"};
    for (const auto& c : cases) {
        TempDir dir;
        const IniFile ini(dir.file(QStringLiteral("settings.ini")));
        ASSERT_TRUE(WriteLayoutDefaults(ini, c.kind));
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(orbisto(ini, keys[i]), QString::fromLatin1(c.values[i])) << c.kind << " " << keys[i];
    }
}

TEST(ScreenLayout, TheDefaultPlacesAreKnownFromThePlacesAUserLeft)
{
    const char* keys[] = {"fOrbisto", "fPlanet", "fJupiter", "fAlmanac", "fStarf", "fIdentify"};
    for (const int kind : {0, 1, 2}) {
        TempDir dir;
        const IniFile ini(dir.file(QStringLiteral("settings.ini")));
        ASSERT_TRUE(WriteLayoutDefaults(ini, kind));
        for (const char* key : keys)
            EXPECT_TRUE(LayoutDefaults(QString::fromLatin1(key)).contains(orbisto(ini, key))) << kind << " " << key;
    }
    EXPECT_FALSE(LayoutDefaults(QStringLiteral("fPlanet")).contains(QStringLiteral("0,100,200")));
    // The kind 2 place of one window is no default of another.
    EXPECT_FALSE(LayoutDefaults(QStringLiteral("fStarf")).contains(QStringLiteral("0,-1,424")));
    EXPECT_TRUE(LayoutDefaults(QStringLiteral("fUnknown")).isEmpty());
}

TEST(ScreenLayout, DefaultsAreWrittenWhenTheKindIsNewOrNeverSet)
{
    TempDir dir;
    const IniFile ini(dir.file(QStringLiteral("settings.ini")));
    const QString moved = QStringLiteral("0,100,200");
    const auto moveBodyWindow = [&] { ini.writeString(kOrbistoSection, QStringLiteral("fPlanet"), moved); };

    // No "ResFonts": the defaults, without "NewSet".
    CheckScreenLayout(ini, 1);
    EXPECT_EQ(orbisto(ini, "fPlanet"), QStringLiteral("0,-1,349"));
    EXPECT_EQ(orbisto(ini, "NewSet"), QStringLiteral("-1"));
    // Same kind, never marked: once more, now with "NewSet".
    moveBodyWindow();
    CheckScreenLayout(ini, 1);
    EXPECT_EQ(orbisto(ini, "fPlanet"), QStringLiteral("0,-1,349"));
    EXPECT_EQ(orbisto(ini, "NewSet"), QStringLiteral("1"));
    // From then on the user's positions stay.
    moveBodyWindow();
    CheckScreenLayout(ini, 1);
    EXPECT_EQ(orbisto(ini, "fPlanet"), moved);
    // Another kind of screen brings its own defaults.
    CheckScreenLayout(ini, 2);
    EXPECT_EQ(orbisto(ini, "fPlanet"), QStringLiteral("0,-1,424"));
    EXPECT_EQ(orbisto(ini, "ResFonts"), QStringLiteral("2"));
    // A kind-0 screen is stored as "1", so it gets the defaults at every start.
    CheckScreenLayout(ini, 0);
    moveBodyWindow();
    CheckScreenLayout(ini, 0);
    EXPECT_EQ(orbisto(ini, "fPlanet"), QStringLiteral("0,-1,349"));
}

TEST(PlaceKeys, WrittenAsTypedAndReadBack)
{
    TempDir dir;
    const IniFile ini(dir.file(QStringLiteral("settings.ini")));
    EXPECT_FALSE(ReadPlaceKeys(ini).hasPlace());
    ObservingPlace p;
    p.place = QStringLiteral("Tromsø");
    p.latDeg = QStringLiteral("69");
    p.latMin = QStringLiteral("abc");
    p.north = false;
    p.lonDeg = QString();
    p.lonMin = QStringLiteral("57.3");
    p.west = true;
    p.height = QStringLiteral("12");
    p.pressure = QStringLiteral("1013.5");
    p.temperature = QStringLiteral("-5");
    p.difference = QStringLiteral("+1");
    ASSERT_TRUE(WritePlaceKeys(ini, p));
    const StoredPlaceKeys k = ReadPlaceKeys(ini);
    EXPECT_TRUE(k.hasPlace());
    EXPECT_EQ(k.place, p.place);
    EXPECT_EQ(k.latMin, QStringLiteral("abc"));
    EXPECT_EQ(k.lonDeg, QString());
    EXPECT_EQ(k.latPos, QStringLiteral("S"));
    EXPECT_EQ(k.lonPos, QStringLiteral("W"));
    EXPECT_EQ(k.dif, QStringLiteral("+1"));
    EXPECT_EQ(k.temp, QStringLiteral("-5"));
    EXPECT_EQ(k.pressure, QStringLiteral("1013.5"));
    EXPECT_EQ(k.delta, QStringLiteral("-1"));
}

class TypeSwitch : public ::testing::Test {
protected:
    QString program() const { return root.path() + QStringLiteral("prog/"); }
    QString normal() const { return root.path() + QStringLiteral("home/Pirkom/Tiksuno3/"); }
    QByteArray read(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    TempDir root;
};

TEST_F(TypeSwitch, ToPortableKeepsAReminderFileAlreadyThere)
{
    root.write(QStringLiteral("prog/Tiksuno3.txt"), "ohjelman oma\r\n");
    root.write(QStringLiteral("data/Tiksuno3.txt"), "datan\r\n");
    const TypeSwitchResult r = SwitchToPortable(program(), root.path() + QStringLiteral("data"));
    ASSERT_TRUE(r.done);
    EXPECT_EQ(read(program() + QStringLiteral("portable.ini")), QByteArray(" \r\n"));
    EXPECT_EQ(read(program() + QStringLiteral("Tiksuno3.txt")), QByteArray("ohjelman oma\r\n"));
    EXPECT_EQ(r.newFolder, program());
    EXPECT_EQ(r.notices, (QStringList{QStringLiteral("Tehty ohjelma ´portable.ini´"),
                                      QStringLiteral("Tiksuno3.txt kopioitu hakemistoon ") + program()}));
}

TEST_F(TypeSwitch, ToPortableCopiesTheReminderFile)
{
    root.write(QStringLiteral("prog/portable.ini"), "vanha");
    root.write(QStringLiteral("data/Tiksuno3.txt"), "datan\r\n");
    ASSERT_TRUE(SwitchToPortable(program(), root.path() + QStringLiteral("data/")).done);
    EXPECT_EQ(read(program() + QStringLiteral("Tiksuno3.txt")), QByteArray("datan\r\n"));
    EXPECT_EQ(read(program() + QStringLiteral("portable.ini")), QByteArray(" \r\n"));
}

TEST_F(TypeSwitch, ToPortableWhereTheMarkerCannotBeWrittenSaysSoAndChangesNothing)
{
    // A "folder" that is a plain file: nothing can be written into it, whoever runs the test.
    root.write(QStringLiteral("prog"), "tiedosto");
    root.write(QStringLiteral("data/Tiksuno3.txt"), "datan\r\n");
    const TypeSwitchResult r = SwitchToPortable(program(), root.path() + QStringLiteral("data/"));
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.notices.isEmpty());
    EXPECT_EQ(r.message, QStringLiteral("´portable.ini´ ei voi luoda hakemistoon ") + program());
    EXPECT_EQ(read(root.file(QStringLiteral("prog"))), QByteArray("tiedosto"));
}

TEST_F(TypeSwitch, ToNormalDeletesTheMarkerAndCopiesWithoutOverwriting)
{
    root.write(QStringLiteral("prog/portable.ini"), " \r\n");
    root.write(QStringLiteral("prog/Tiksuno3.txt"), "ohjelman\r\n");
    const TypeSwitchResult r = SwitchToNormal(program(), normal());
    ASSERT_TRUE(r.done);
    EXPECT_FALSE(QFileInfo::exists(program() + QStringLiteral("portable.ini")));
    EXPECT_EQ(read(normal() + QStringLiteral("Tiksuno3.txt")), QByteArray("ohjelman\r\n"));
    EXPECT_EQ(r.newFolder, normal());
    EXPECT_EQ(r.notices,
              (QStringList{QStringLiteral("´portable.ini´  poistettu Tiksuno3.txt kopioitu hakemistoon "), normal()}));

    root.write(QStringLiteral("prog/portable.ini"), " \r\n");
    root.write(QStringLiteral("prog/Tiksuno3.txt"), "uudempi\r\n");
    ASSERT_TRUE(SwitchToNormal(program(), normal()).done);
    EXPECT_EQ(read(normal() + QStringLiteral("Tiksuno3.txt")), QByteArray("ohjelman\r\n"));
}

TEST_F(TypeSwitch, ToNormalWithoutTheMarker)
{
    const TypeSwitchResult r = SwitchToNormal(program(), normal());
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, QStringLiteral("´portable.ini´  ei löydy"));
    EXPECT_FALSE(QFileInfo::exists(normal()));
}

TEST(SkySettingsFolder, AlwaysEndsWithASlash)
{
    SetSkySettingsFolder(QStringLiteral("/tmp/x"));
    EXPECT_EQ(SkySettingsFolder(), QStringLiteral("/tmp/x/"));
    EXPECT_EQ(SkySettingsPath(), QStringLiteral("/tmp/x/settings.ini"));
    SetSkySettingsFolder(QStringLiteral("/tmp/y/"));
    EXPECT_EQ(SkySettingsFolder(), QStringLiteral("/tmp/y/"));
}

} // namespace
