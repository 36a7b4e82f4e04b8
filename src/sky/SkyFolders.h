#pragma once

#include <QString>
#include <QStringList>

// The folder whose "settings.ini" the sky window, the settings window and the
// daily sky view open. It starts as the data folder; only the settings
// window's type switch points it elsewhere for the rest of the run.
QString SkySettingsFolder(); // ends with "/"
void SetSkySettingsFolder(const QString& folder);
QString SkySettingsPath(); // SkySettingsFolder() + "settings.ini"

inline const QString kPortableMarker = QStringLiteral("portable.ini");
inline const QString kReminderFileName = QStringLiteral("Tiksuno3.txt");

// The installation type shown in the settings window.
inline const QString kTypeNormal = QStringLiteral("Normal");
inline const QString kTypePortable = QStringLiteral("Portable");

struct TypeSwitchResult {
    bool done = false;
    QString newFolder;   // the new settings folder when done
    QStringList notices; // for the notification window
    QString message;     // a modal message when not done
};

// Normal to portable: writes the marker beside the program, copies the
// reminder file there (never overwriting) and names the program's folder.
TypeSwitchResult SwitchToPortable(const QString& programFolder, const QString& settingsFolder);
// Portable to normal: deletes the marker and copies the reminder file into
// the per-user folder (never overwriting).
TypeSwitchResult SwitchToNormal(const QString& programFolder, const QString& normalFolder);
// The per-user data folder of the normal type.
QString NormalDataFolder(const QString& appDataRoot);
