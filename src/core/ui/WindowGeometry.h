#pragma once

#include "core/Geometry.h"

#include <QString>

class QWidget;
class IniFile;

// Applies a stored "f..." key to a window; an absent, "-1" or malformed
// value keeps the designed position. Returns the stored fields when applied.
std::optional<WindowGeometry> RestoreWindowGeometry(QWidget* window, const IniFile& ini, const QString& section,
                                                    const QString& key, GeometryLayout layout);

// Writes the window's position in its layout. With normalOnly, a minimised
// or maximised window writes nothing.
bool SaveWindowGeometry(const QWidget* window, const IniFile& ini, const QString& section, const QString& key,
                        GeometryLayout layout, bool normalOnly);
