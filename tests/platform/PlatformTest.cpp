/*
 * Checks the conversion of toolkit colour texts to RGB numbers, and the questions about drives and
 * folder sizes against the real file system.
 */
#include "platform/Drives.h"
#include "platform/ToolkitColor.h"

#include "support/TestSupport.h"

using testsupport::TempDir;

namespace {

TEST(ToolkitColor, NamesHexAndNumbers)
{
    EXPECT_EQ(ToolkitColorRgb(QStringLiteral("clBlack")), 0x000000u);
    EXPECT_EQ(ToolkitColorRgb(QStringLiteral("CLRED")), 0xFF0000u);
    EXPECT_EQ(ToolkitColorRgb(QStringLiteral("clBtnFace")), 0xF0F0F0u);
    EXPECT_EQ(ToolkitColorRgb(QStringLiteral("$000080FF")), 0xFF8000u); // $00BBGGRR
    // A decimal number has the same byte order: 255 is $000000FF, whose lowest byte is red, so the
    // result is 0xFF0000.
    EXPECT_EQ(ToolkitColorRgb(QStringLiteral("255")), 0xFF0000u);
    EXPECT_FALSE(ToolkitColorRgb(QStringLiteral("clNoSuchColour")));
    EXPECT_FALSE(ToolkitColorRgb(QStringLiteral("$zz")));
}

TEST(Drives, MountedVolumesAreReady)
{
    TempDir dir;
    // Starts as the opposite of the expected value, so the check proves that DriveReady() writes
    // it.
    bool noDisk = true;
    EXPECT_TRUE(DriveReady(dir.path(), &noDisk));
    EXPECT_FALSE(noDisk);
    EXPECT_TRUE(DiskInDrive(dir.path()));
    // A folder not yet made belongs to the volume of its parent.
    EXPECT_TRUE(DriveReady(dir.file(QStringLiteral("not/yet/made"))));
    EXPECT_FALSE(DriveReady(QStringLiteral("relative/path")));
    // A removable medium that is not mounted.
    noDisk = false;
    EXPECT_FALSE(DriveReady(QStringLiteral("/media/no-such-stick/backup/"), &noDisk));
    EXPECT_TRUE(noDisk);
    EXPECT_FALSE(DriveReady(QString()));
}

TEST(Drives, FolderSizeCountsFilesOnly)
{
    TempDir dir;
    dir.write(QStringLiteral("a.bin"), QByteArray(1500, 'a'));
    dir.write(QStringLiteral("b.bin"), QByteArray(600, 'b'));
    dir.write(QStringLiteral("sub/c.bin"), QByteArray(5000, 'c'));
    // 1500 + 600 = 2100 bytes make 2 whole KB. Counting the subfolder would give 7100 bytes and 6.
    EXPECT_EQ(FolderSizeKB(dir.path()), 2);
}

} // namespace
