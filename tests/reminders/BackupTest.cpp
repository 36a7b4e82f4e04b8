#include "reminders/Backup.h"
#include "core/IniFile.h"

#include "support/TestSupport.h"

using testsupport::TempDir;

namespace {

TEST(AutoBackup, CopiesAndReplacesThePreviousCopy)
{
    TempDir data, backup;
    data.write(QStringLiteral("Tiksuno3.txt"), QByteArray("first\r\n"));
    const QString folder = backup.file(QStringLiteral("made/on/demand"));
    EXPECT_EQ(AutoBackupReminderFile(folder, data.path()), AutoBackupResult::Copied);
    data.write(QStringLiteral("Tiksuno3.txt"), QByteArray("second\r\n"));
    EXPECT_EQ(AutoBackupReminderFile(folder + QStringLiteral("/"), data.path()), AutoBackupResult::Copied);
    EXPECT_EQ(backup.read(QStringLiteral("made/on/demand/Tiksuno3.txt")), QByteArray("second\r\n"));
}

TEST(AutoBackup, SkipsQuietlyOrFails)
{
    TempDir data, backup;
    data.write(QStringLiteral("Tiksuno3.txt"), QByteArray("x"));
    EXPECT_EQ(AutoBackupReminderFile(QString(), data.path()), AutoBackupResult::Skipped);
    EXPECT_EQ(AutoBackupReminderFile(QStringLiteral("-1"), data.path()), AutoBackupResult::Skipped);
    EXPECT_EQ(AutoBackupReminderFile(QStringLiteral("/media/no-such-stick/tiksu"), data.path()),
              AutoBackupResult::Skipped);
    backup.write(QStringLiteral("file"), QByteArray());
    EXPECT_EQ(AutoBackupReminderFile(backup.file(QStringLiteral("file/sub")), data.path()), AutoBackupResult::Skipped);
    TempDir empty;
    EXPECT_EQ(AutoBackupReminderFile(backup.path(), empty.path()), AutoBackupResult::Failed);
}

TEST(Restore, OffersTheManualBackupElseThePreviousCopy)
{
    TempDir data, elsewhere;
    const QString ini = data.file(QStringLiteral("settings.ini"));
    EXPECT_TRUE(RestoreSource(ini, data.path()).isEmpty());
    data.write(QStringLiteral("Tiksuno3.~txt"), QByteArray("previous"));
    EXPECT_EQ(RestoreSource(ini, data.path()), data.file(QStringLiteral("Tiksuno3.~txt")));
    EXPECT_EQ(IniFile(ini).readString(QStringLiteral("BckForm"), QStringLiteral("Backup"), {}),
              data.file(QStringLiteral("Tiksuno3.~txt")));
    elsewhere.write(QStringLiteral("Tiksuno3.txt"), QByteArray("manual"));
    IniFile(ini).writeString(QStringLiteral("BckForm"), QStringLiteral("Backup"),
                             elsewhere.file(QStringLiteral("Tiksuno3.txt")));
    EXPECT_EQ(RestoreSource(ini, data.path()), elsewhere.file(QStringLiteral("Tiksuno3.txt")));
}

TEST(ReplaceWithCopy, MissingSourceLeavesTheTarget)
{
    TempDir dir;
    dir.write(QStringLiteral("target"), QByteArray("keep"));
    EXPECT_FALSE(ReplaceWithCopy(dir.file(QStringLiteral("absent")), dir.file(QStringLiteral("target"))));
    EXPECT_EQ(dir.read(QStringLiteral("target")), QByteArray("keep"));
    dir.write(QStringLiteral("source"), QByteArray("\x00\xFF\r\n", 4));
    EXPECT_TRUE(ReplaceWithCopy(dir.file(QStringLiteral("source")), dir.file(QStringLiteral("target"))));
    EXPECT_EQ(dir.read(QStringLiteral("target")), QByteArray("\x00\xFF\r\n", 4));
}

} // namespace
