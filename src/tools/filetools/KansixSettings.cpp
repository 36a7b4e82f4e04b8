/*
 * Loads and saves the settings of the batch window and the copy window, and finds the mounted
 * volumes that stand for drives. Both windows go through loadPlace and savePlace with their own
 * section and key names, so the fallbacks and the order of writing are the same for both. Loading
 * checks the stored drive and folder against the system as it is now, while saving writes the
 * values as given.
 */
#include "tools/filetools/KansixSettings.h"

#include "core/IniFile.h"
#include "platform/Drives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <iterator>

namespace {

struct Place {
    QString drive;
    QString directory;
};

Place loadPlace(const IniFile& ini, const QString& section, const QString& driveKey, const QString& dirKey,
                const QString& exeFolder)
{
    Place p;
    const QString drive = ini.readString(section, driveKey, QString());
    // Drive and folder are checked apart from each other: a drive that is not ready falls back to
    // the executable's volume while a stored folder that still exists is kept, so the two need not
    // belong together.
    p.drive = DriveReady(drive) ? drive : VolumeOf(exeFolder);
    const QString dir = ini.readString(section, dirKey, QString());
    p.directory = (!dir.isEmpty() && QFileInfo(dir).isDir()) ? dir : QDir::cleanPath(exeFolder);
    return p;
}

bool savePlace(const IniFile& ini, const QString& section, const QString& driveKey, const QString& dirKey,
               const QString& geometryKey, const QString& drive, const QString& directory,
               const std::optional<WindowGeometry>& geometry)
{
    bool ok = ini.writeString(section, driveKey, drive);
    // The write stands left of "&& ok" so that it is tried even after an earlier one failed; the
    // result is true only when all of them succeeded.
    ok = ini.writeString(section, dirKey, directory) && ok;
    if (geometry)
        ok = ini.writeString(section, geometryKey, FormatGeometry(*geometry, GeometryLayout::TopLeftHeightWidth)) && ok;
    return ok;
}

const QString kMain = QStringLiteral("MainForm");
const QString kCopy = QStringLiteral("CopyForm");

} // namespace

QString KansixSettingsPath(const QString& kansixFolder)
{
    return kansixFolder.endsWith(QLatin1Char('/')) ? kansixFolder + QStringLiteral("settings.ini")
                                                   : kansixFolder + QStringLiteral("/settings.ini");
}

QString VolumeOf(const QString& path)
{
    const QStorageInfo volume(path);
    return volume.isValid() ? volume.rootPath() : QStringLiteral("/");
}

QStringList VolumeRoots()
{
    static const char* const kSystem[] = {"/proc", "/sys", "/dev", "/run", "/snap", "/boot"};
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // The list already holds "/", so the contains test drops the root volume itself as well as
        // a mount point that is reported twice.
        if (!volume.isValid() || !volume.isReady() || !QFileInfo(root).isDir() || roots.contains(root) ||
            volume.fileSystemType() == "squashfs")
            continue;
        // Removable media are mounted below /run/media; the rest of /run is the system's.
        const bool system = std::any_of(std::begin(kSystem), std::end(kSystem), [&](const char* base) {
            const QString b = QString::fromLatin1(base);
            // The added slash keeps the match to whole folder names: "/boot/efi" counts as below
            // "/boot", but "/bootdisk" does not.
            return root == b || root.startsWith(b + QLatin1Char('/'));
        });
        if (system && !root.startsWith(QStringLiteral("/run/media/")))
            continue;
        roots << root;
    }
    // Sorting starts after the first element, so "/" keeps its place; the list is never empty
    // here, so begin() + 1 is valid.
    std::sort(roots.begin() + 1, roots.end());
    return roots;
}

KansixMainSettings LoadKansixMainSettings(const QString& iniPath, const QString& exeFolder)
{
    const IniFile ini(iniPath);
    KansixMainSettings s;
    s.geometry =
        ParseGeometry(ini.readString(kMain, QStringLiteral("fFiles"), QString()), GeometryLayout::TopLeftHeightWidth);
    const Place place = loadPlace(ini, kMain, QStringLiteral("Drive"), QStringLiteral("Directory"), exeFolder);
    s.drive = place.drive;
    s.directory = place.directory;
    // Asking whether the key exists keeps a mask that was stored empty apart from one never
    // stored; only the latter becomes "*.*".
    s.mask = ini.valueExists(kMain, QStringLiteral("Lbls")) ? ini.readString(kMain, QStringLiteral("Lbls"), QString())
                                                            : QStringLiteral("*.*");
    return s;
}

bool SaveKansixMainSettings(const QString& iniPath, const KansixMainSettings& s)
{
    const IniFile ini(iniPath);
    bool ok = savePlace(ini, kMain, QStringLiteral("Drive"), QStringLiteral("Directory"), QStringLiteral("fFiles"),
                        s.drive, s.directory, s.geometry);
    return ini.writeString(kMain, QStringLiteral("Lbls"), s.mask) && ok;
}

CopyFormSettings LoadCopyFormSettings(const QString& iniPath, const QString& exeFolder)
{
    const IniFile ini(iniPath);
    CopyFormSettings s;
    s.geometry =
        ParseGeometry(ini.readString(kCopy, QStringLiteral("fCopy"), QString()), GeometryLayout::TopLeftHeightWidth);
    const Place place = loadPlace(ini, kCopy, QStringLiteral("Drive2"), QStringLiteral("Directory2"), exeFolder);
    s.drive = place.drive;
    s.directory = place.directory;
    return s;
}

bool SaveCopyFormSettings(const QString& iniPath, const CopyFormSettings& s)
{
    return savePlace(IniFile(iniPath), kCopy, QStringLiteral("Drive2"), QStringLiteral("Directory2"),
                     QStringLiteral("fCopy"), s.drive, s.directory, s.geometry);
}
