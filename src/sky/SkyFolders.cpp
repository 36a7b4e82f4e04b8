#include "sky/SkyFolders.h"

#include "core/AtomicFile.h"
#include "core/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString withSlash(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// A quoted file name as the notices write it: ´portable.ini´
QString accented(const QString& name) { return QChar(0x00B4) + name + QChar(0x00B4); }

// Copies a file unless the target exists; a failed copy is not reported.
void copyWithoutOverwrite(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to) || !QFileInfo(from).isFile())
        return;
    QFile::copy(from, to);
}
} // namespace

// The run's settings files own the sky folder; these name it for the sky tools.
QString SkySettingsFolder() { return Settings().skyFolder(); }
void SetSkySettingsFolder(const QString& folder) { Settings().moveSkyFolder(withSlash(folder)); }
QString SkySettingsPath() { return Settings().skyPath(); }

QString NormalDataFolder(const QString& appDataRoot)
{
    return withSlash(appDataRoot) + QStringLiteral("Pirkom/Tiksuno3/");
}

TypeSwitchResult SwitchToPortable(const QString& programFolder, const QString& settingsFolder)
{
    TypeSwitchResult r;
    const QString folder = withSlash(programFolder);
    // An installation folder without write access cannot become portable:
    // say so rather than announcing a switch that did not happen.
    if (!SaveFileAtomically(folder + kPortableMarker, QByteArray(" \r\n")).isEmpty()) {
        r.message = accented(kPortableMarker) + QStringLiteral(" ei voi luoda hakemistoon ") + folder;
        return r;
    }
    copyWithoutOverwrite(withSlash(settingsFolder) + kReminderFileName, folder + kReminderFileName);
    r.done = true;
    r.newFolder = folder;
    r.notices << QStringLiteral("Tehty ohjelma ") + accented(kPortableMarker)
              << kReminderFileName + QStringLiteral(" kopioitu hakemistoon ") + folder;
    return r;
}

TypeSwitchResult SwitchToNormal(const QString& programFolder, const QString& normalFolder)
{
    TypeSwitchResult r;
    const QString folder = withSlash(programFolder);
    const QString marker = folder + kPortableMarker;
    if (!QFileInfo::exists(marker)) {
        r.message = accented(kPortableMarker) + QStringLiteral(" ") + QStringLiteral(" ei löydy");
        return r;
    }
    if (!QFile::remove(marker)) {
        r.message = accented(kPortableMarker) + QStringLiteral(" ei voi poistaa hakemistosta ") + folder;
        return r;
    }
    const QString target = withSlash(normalFolder);
    // The per-user folder may not exist yet when the program has always been portable.
    QDir().mkpath(target);
    copyWithoutOverwrite(folder + kReminderFileName, target + kReminderFileName);
    r.done = true;
    r.newFolder = target;
    r.notices << accented(kPortableMarker) + QStringLiteral(" ") + QStringLiteral(" poistettu") + QStringLiteral(" ") +
                     kReminderFileName + QStringLiteral(" kopioitu hakemistoon ")
              << target;
    return r;
}
