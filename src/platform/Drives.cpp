/*
 * Judges the volume a path belongs to, even when the path does not exist yet, by climbing to its
 * nearest existing ancestor and asking QStorageInfo about that. The folder size is a separate sum
 * over directory entries.
 */
#include "platform/Drives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

QString NearestExistingFolder(const QString& path)
{
    QFileInfo info(path);
    QString p = info.absoluteFilePath();
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        const QString parent = QFileInfo(p).path();
        // The root is its own parent; without this stop the loop would not end there.
        if (parent == p)
            break;
        p = parent;
    }
    return p;
}

bool DiskInDrive(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QStorageInfo volume(NearestExistingFolder(path));
    return volume.isValid() && volume.isReady() && volume.bytesTotal() > 0;
}

bool DriveReady(const QString& path, bool* noDisk)
{
    if (noDisk)
        *noDisk = false;
    // An unusable path leaves noDisk false: it says nothing about a medium.
    if (path.isEmpty() || QDir::isRelativePath(path))
        return false;
    const QStorageInfo volume(NearestExistingFolder(path));
    if (!volume.isValid())
        return false;
    bool ready = volume.isReady() && volume.bytesTotal() > 0;
    // Removable media are mounted below these folders; a path there that
    // still lies on the system volume means the medium is not in.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const char* base : {"/media/", "/run/media/", "/mnt/"}) {
        // With nothing mounted, "/media/usb/x" climbs to a folder on "/", whose volume is ready;
        // the drive is still reported as not ready.
        if (clean.startsWith(QLatin1String(base)) && volume.rootPath() == QStringLiteral("/"))
            ready = false;
    }
    if (noDisk)
        *noDisk = !ready;
    return ready;
}

qint64 FolderSizeKB(const QString& folder)
{
    const QDir dir(folder);
    qint64 sum = 0;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries)
        if (entry.size() > 0)
            sum += entry.size();
    // Rounds down: 1999 bytes give 1.
    return sum / 1000;
}
