#include "core/SettingsFiles.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

FolderSet folders(const QString& data, const QString& kansix)
{
    FolderSet f;
    f.dataFolder = data;
    f.documentsFolder = data + QStringLiteral("docs/");
    f.kansixFolder = kansix;
    return f;
}

TEST(SettingsFiles, EveryFileLiesInItsFolder)
{
    SettingsFiles files;
    files.setFolders(folders(QStringLiteral("/home/u/.local/share/Pirkom/Tiksuno3"),
                             QStringLiteral("/home/u/.local/share/Pirkom/Kansix")));
    EXPECT_EQ(files.dataFolder(), QStringLiteral("/home/u/.local/share/Pirkom/Tiksuno3/"));
    EXPECT_EQ(files.mainPath(), QStringLiteral("/home/u/.local/share/Pirkom/Tiksuno3/settings.ini"));
    EXPECT_EQ(files.rahixPath(), QStringLiteral("/home/u/.local/share/Pirkom/Tiksuno3/rahix.ini"));
    EXPECT_EQ(files.skyPath(), files.mainPath());
    EXPECT_EQ(files.kansixPath(), QStringLiteral("/home/u/.local/share/Pirkom/Kansix/settings.ini"));
    EXPECT_EQ(files.main().path(), files.mainPath());
    EXPECT_EQ(files.sky().path(), files.skyPath());
}

// The settings window's type switch moves the sky tools' file for the rest of the run;
// the other files stay; a new data folder (another run's layout) brings it back.
TEST(SettingsFiles, TheSkyFileMovesOnlyWhenTheTypeIsSwitched)
{
    SettingsFiles files;
    files.setFolders(folders(QStringLiteral("/data/"), QStringLiteral("/kansix/")));
    QStringList moved;
    QObject::connect(&files, &SettingsFiles::skyFolderMoved, [&](const QString& folder) { moved << folder; });
    files.moveSkyFolder(QStringLiteral("/opt/tiksuno3"));
    EXPECT_EQ(files.skyPath(), QStringLiteral("/opt/tiksuno3/settings.ini"));
    EXPECT_EQ(files.mainPath(), QStringLiteral("/data/settings.ini"));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.front(), QStringLiteral("/opt/tiksuno3/"));
    files.moveSkyFolder(QStringLiteral("/opt/tiksuno3/"));
    EXPECT_EQ(moved.size(), 1); // no move, no signal
    files.moveSkyFolder(QStringLiteral("/data"));
    EXPECT_EQ(files.skyFolder(), QStringLiteral("/data/"));
    files.moveSkyFolder(QStringLiteral("/elsewhere/"));
    files.setDataFolder(QStringLiteral("/data2"));
    EXPECT_EQ(files.skyPath(), QStringLiteral("/data2/settings.ini"));
}

TEST(SettingsFiles, AnInstalledInstanceServesTheRunAndTakesOverTheFolders)
{
    Settings().setFolders(folders(QStringLiteral("/before/"), QStringLiteral("/k/")));
    {
        SettingsFiles program;
        InstallSettingsFiles(&program);
        EXPECT_EQ(&Settings(), &program);
        EXPECT_EQ(program.dataFolder(), QStringLiteral("/before/"));
        program.setDataFolder(QStringLiteral("/after/"));
        EXPECT_EQ(Settings().mainPath(), QStringLiteral("/after/settings.ini"));
    }
    // Gone with its owner: the default serves again.
    EXPECT_EQ(Settings().dataFolder(), QStringLiteral("/before/"));
    Settings().setFolders({});
}

} // namespace
