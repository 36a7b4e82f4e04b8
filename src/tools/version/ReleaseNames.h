#pragma once

#include <QString>

// File names shared by the version check, the release script and the updater.
namespace ReleaseNames {
inline QString mainProgram() { return QStringLiteral("Tiksuno3"); }
inline QString updaterProgram() { return QStringLiteral("Tiksora"); }
inline QString archive() { return QStringLiteral("Tiksuno3.zip"); }
inline QString signatureSuffix() { return QStringLiteral(".minisig"); }
inline QString versionFile() { return QStringLiteral("Tiksuno3.ini"); }
inline QString versionSection() { return QStringLiteral("Tiksuno3"); }
inline QString versionKey() { return QStringLiteral("Version"); }
} // namespace ReleaseNames
