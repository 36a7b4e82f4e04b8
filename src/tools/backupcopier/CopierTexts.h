#pragma once

#include "tools/backupcopier/CopyNewerFiles.h"

#include <QDateTime>
#include <QString>

#include <functional>

// Texts of the backup copier window and its checks.

// "d.M.yyyy hh:mm:ss", the date-time text the history and the list keep.
QString DateTimeText(const QDateTime& local);
// The same text of a moment given in milliseconds since 1970, in local time.
QString LocalDateTimeText(qint64 msecs);
// Reads the text above, also without seconds or without the clock part;
// invalid when it cannot be read.
QDateTime ParseDateTimeText(const QString& text);
// The clock part of a date-time text: what follows its first space.
QString ClockPartOf(const QString& dateTimeText);

// "Sunnuntai" .. "Lauantai".
QString FinnishWeekday(const QDate& date);

// A list line: the destination file, three spaces and the source's time; a
// failed copy ends with three spaces and its note.
QString CopyLineText(const CopyLine& line);

// "512 KB", "1.5 MB", "2.0 GB" from thousands of bytes, one decimal rounded
// with ties to even.
QString CopiedSizeText(qint64 kb);

struct CopySummary {
    QString counter; // the counter label under the list
    QString elapsed; // the elapsed-time label
};
// The counter: the files copied and their size, and the failures when any.
CopySummary ShowCopySummary(const CopyTotals& totals, qint64 elapsedMSecs);

// The checks of "&Kopioi" before the walk: the empty box, the destination's
// volume and the source folder. Empty when the run may start.
QString CheckCopyInputs(const QString& source, const QString& destination);

QString WithTrailingSlash(const QString& folder);

// The mount point of the volume that holds a path (an existing parent stands
// in for a folder not yet made); empty when there is none.
QString VolumeMountPoint(const QString& path);
using MountPointLookup = std::function<QString(const QString& path)>;

struct SamePathResult {
    QString destination; // the new destination text
    QString error;       // a message instead, when not empty
};
// "S&ama polku": the destination mirrors the source's path. A source inside
// the home folder loses the home folder, any other its leading "/"; the result
// starts at the mount point of the destination's volume, or at the
// destination's first folder when that lies on the system volume. A
// destination that is not an absolute path gives the relative path alone.
SamePathResult SamePath(const QString& source, const QString& destination, const QString& homeFolder,
                        const MountPointLookup& mountPointOf = VolumeMountPoint);
