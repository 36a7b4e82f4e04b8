#pragma once

#include <QString>

// Copies of the reminder file: the automatic copy at close and the manual
// backup and restore of the backup window.

enum class AutoBackupResult { Skipped, Copied, Failed };

// Copies dataFolder/Tiksuno3.txt into `folder`, replacing the previous copy.
// A folder whose volume is not mounted, or that cannot be made, is skipped
// without a word.
AutoBackupResult AutoBackupReminderFile(const QString& folder, const QString& dataFolder);

// Replaces `target` with a byte copy of `source`; false when the source is
// missing or the copy fails. The target is replaced atomically, so a failed
// copy leaves the previous target whole.
bool ReplaceWithCopy(const QString& source, const QString& target);

// The restore window's source: the last manual backup, or the editor's
// previous copy when none was taken (then remembered as the manual path).
QString RestoreSource(const QString& settingsIni, const QString& dataFolder);
