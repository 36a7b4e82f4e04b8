#include "reminders/Backup.h"

#include "core/AtomicFile.h"
#include "core/IniFile.h"
#include "platform/Drives.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kReminderFile = QStringLiteral("Tiksuno3.txt");
}

bool ReplaceWithCopy(const QString& source, const QString& target)
{
    QByteArray bytes;
    if (!QFileInfo(source).isFile() || !ReadWholeFile(source, bytes))
        return false;
    return SaveFileAtomically(target, bytes).isEmpty();
}

AutoBackupResult AutoBackupReminderFile(const QString& folder, const QString& dataFolder)
{
    QString dir = folder.trimmed();
    if (dir.isEmpty() || dir == QStringLiteral("-1"))
        return AutoBackupResult::Skipped;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // A removable volume that is not mounted is not an error: skip quietly.
    if (!DriveReady(dir))
        return AutoBackupResult::Skipped;
    if (!QDir().mkpath(dir))
        return AutoBackupResult::Skipped;
    return ReplaceWithCopy(dataFolder + kReminderFile, dir + kReminderFile) ? AutoBackupResult::Copied
                                                                            : AutoBackupResult::Failed;
}

QString RestoreSource(const QString& settingsIni, const QString& dataFolder)
{
    const IniFile ini(settingsIni);
    QString path = ini.readString(QStringLiteral("BckForm"), QStringLiteral("Backup"), QStringLiteral("-1"));
    const QString previous = dataFolder + QStringLiteral("Tiksuno3.~txt");
    if ((path.isEmpty() || path == QStringLiteral("-1")) && QFileInfo::exists(previous)) {
        path = previous;
        ini.writeString(QStringLiteral("BckForm"), QStringLiteral("Backup"), path);
    }
    return QFileInfo(path).isFile() ? path : QString();
}
