/*
 * Checks that window settings survive a trip through the ini file and that unusable values are
 * replaced. The first test loads from a missing file and then from one with dead paths, and both
 * times expects the program's folder and its volume. The second saves both settings structs into
 * one ini file, reads the raw geometry text, and loads the structs back. The path helper, the
 * loaders and the savers all work on the same path, so each save must leave the other form's
 * section intact.
 */
#include "tools/filetools/KansixSettings.h"

#include "core/IniFile.h"

#include "support/TestSupport.h"

#include <QDir>

using testsupport::TempDir;
using namespace Qt::StringLiterals;

namespace {

TEST(KansixSettings, MissingOrStaleValuesFallBackToTheProgramsFolder)
{
    TempDir exe, data;
    const QString ini = KansixSettingsPath(data.path());
    const KansixMainSettings fresh = LoadKansixMainSettings(ini, exe.path());
    EXPECT_FALSE(fresh.geometry.has_value());
    EXPECT_EQ(fresh.directory, QDir::cleanPath(exe.path()));
    // The drive always follows the folder that was really chosen, so a fallback folder brings its
    // own volume with it.
    EXPECT_EQ(fresh.drive, VolumeOf(exe.path()));
    EXPECT_EQ(fresh.mask, u"*.*"_s);

    // A drive letter from another system and a folder that is gone.
    data.write(u"settings.ini"_s, "[MainForm]\r\nDrive=C\r\nDirectory=/no/such/folder\r\nLbls=\r\n"
                                  "[CopyForm]\r\nDrive2=D\r\nDirectory2=/no/such/either\r\nfCopy=bad\r\n");
    const KansixMainSettings stale = LoadKansixMainSettings(ini, exe.path());
    EXPECT_EQ(stale.directory, QDir::cleanPath(exe.path()));
    EXPECT_EQ(stale.drive, VolumeOf(exe.path()));
    EXPECT_EQ(stale.mask, QString()); // an empty mask stays: selection mode
    const CopyFormSettings copy = LoadCopyFormSettings(ini, exe.path());
    EXPECT_EQ(copy.directory, QDir::cleanPath(exe.path()));
    // Text that does not parse as four numbers, here "bad", gives no geometry at all rather than a
    // partly filled one.
    EXPECT_FALSE(copy.geometry.has_value());
}

TEST(KansixSettings, SavedValuesComeBack)
{
    TempDir exe, data, work;
    const QString ini = KansixSettingsPath(data.path());
    KansixMainSettings main;
    main.geometry = WindowGeometry{10, 20, 300, 400};
    main.drive = VolumeOf(work.path());
    main.directory = QDir::cleanPath(work.path());
    main.mask = u"*.bat;*.cmd"_s;
    ASSERT_TRUE(SaveKansixMainSettings(ini, main));
    CopyFormSettings copy{WindowGeometry{1, 2, 3, 4}, main.drive, main.directory};
    ASSERT_TRUE(SaveCopyFormSettings(ini, copy));

    // The stored order is top, left, height, width, so 10,20,300,400 means y 10, x 20, 300 high
    // and 400 wide.
    EXPECT_EQ(IniFile(ini).readString(u"MainForm"_s, u"fFiles"_s, {}), u"10,20,300,400"_s);
    const KansixMainSettings back = LoadKansixMainSettings(ini, exe.path());
    ASSERT_TRUE(back.geometry.has_value());
    EXPECT_EQ(back.geometry->top, 10);
    EXPECT_EQ(back.geometry->left, 20);
    EXPECT_EQ(back.drive, main.drive);
    EXPECT_EQ(back.directory, main.directory);
    EXPECT_EQ(back.mask, main.mask);
    const CopyFormSettings copyBack = LoadCopyFormSettings(ini, exe.path());
    EXPECT_EQ(IniFile(ini).readString(u"CopyForm"_s, u"fCopy"_s, {}), u"1,2,3,4"_s);
    EXPECT_EQ(copyBack.directory, main.directory);
    ASSERT_TRUE(copyBack.geometry.has_value());
    EXPECT_EQ(*copyBack.geometry->width, 4);

    // A window not in its normal state keeps the stored position.
    main.geometry.reset();
    main.mask = u"*.txt"_s;
    ASSERT_TRUE(SaveKansixMainSettings(ini, main));
    EXPECT_EQ(IniFile(ini).readString(u"MainForm"_s, u"fFiles"_s, {}), u"10,20,300,400"_s);
    EXPECT_EQ(LoadKansixMainSettings(ini, exe.path()).mask, u"*.txt"_s);
}

} // namespace
