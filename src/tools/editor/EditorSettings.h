#pragma once

#include "core/Geometry.h"

#include <QString>

// The editor's keys in "loc4.ini" of the data folder: its position in the
// clock window's section, its font in its own.
struct EditorSettings {
    std::optional<WindowGeometry> geometry; // "fEdi": 0,top,left,height,width
    QString font = QStringLiteral("MS Sans Serif");
    QString fontSize = QStringLiteral("10");
};

QString EditorSettingsPath(const QString& dataFolder);
EditorSettings ReadEditorSettings(const QString& iniPath);
// The close step's writes; the position only while the window is in its
// normal state. False when the file could not be written.
bool SaveEditorSettings(const QString& iniPath, const EditorSettings& settings, bool normalState);
