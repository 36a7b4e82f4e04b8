#pragma once

#include "core/Geometry.h"

#include <QString>
#include <QStringList>

#include <optional>

// Settings of the file tools: "settings.ini" in KansixFolder (the batch
// window, the copy window, the replace window); the processed-folders window
// keeps its position in the main program's "settings.ini" in DataFolder.
// Window positions are "top,left,height,width".

QString KansixSettingsPath(const QString& kansixFolder);

// The mount point of the volume that holds the path: what stands for a drive.
QString VolumeOf(const QString& path);
// The mount points a drive chooser offers: mounted, ready volumes that are
// folders (no bind-mounted files, no system or snap images), "/" first.
QStringList VolumeRoots();

// Section "MainForm".
struct KansixMainSettings {
    std::optional<WindowGeometry> geometry; // "fFiles"; the window takes top and left only
    QString drive;                          // "Drive": the chosen volume's mount point
    QString directory;                      // "Directory": the file list's folder
    QString mask;                           // "Lbls": the mask box's text
};
// The stored drive when it is ready, else the executable's volume; the stored
// folder when it exists, else the executable's folder; "*.*" when no mask
// is stored.
KansixMainSettings LoadKansixMainSettings(const QString& iniPath, const QString& exeFolder);
// Writes "fFiles" only when geometry is given (the window in its normal state).
bool SaveKansixMainSettings(const QString& iniPath, const KansixMainSettings& settings);

// Section "CopyForm": "fCopy", "Drive2", "Directory2", with the same rules.
struct CopyFormSettings {
    std::optional<WindowGeometry> geometry;
    QString drive;
    QString directory;
};
CopyFormSettings LoadCopyFormSettings(const QString& iniPath, const QString& exeFolder);
bool SaveCopyFormSettings(const QString& iniPath, const CopyFormSettings& settings);

// The other windows' position keys.
inline constexpr char kReplaceFormSection[] = "Form2"; // "fForm2", written only
inline constexpr char kReplaceFormKey[] = "fForm2";
inline constexpr char kFoldersFormSection[] = "Form1"; // "fUnit1", in DataFolder
inline constexpr char kFoldersFormKey[] = "fUnit1";
