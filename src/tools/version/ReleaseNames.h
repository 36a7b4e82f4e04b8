#pragma once

#include <QString>

// Names and bounds shared by the version check, the release script and the updater.
namespace ReleaseNames {
inline QString mainProgram() { return QStringLiteral("Tiksuno3"); }
inline QString updaterProgram() { return QStringLiteral("Tiksora"); }
inline QString archive() { return QStringLiteral("Tiksuno3.zip"); }
inline QString signatureSuffix() { return QStringLiteral(".minisig"); }
inline QString versionFile() { return QStringLiteral("Tiksuno3.ini"); }
inline QString versionSection() { return QStringLiteral("Tiksuno3"); }
inline QString versionKey() { return QStringLiteral("Version"); }
// Largest release archive fetched or unpacked.
inline constexpr qint64 maxArchiveBytes = 256LL * 1024 * 1024;
} // namespace ReleaseNames
