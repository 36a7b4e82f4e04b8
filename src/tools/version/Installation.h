#pragma once

#include "tools/version/Minisign.h"

#include <QString>

#include <optional>

// Who updates this installation. Only a portable installation (a folder the
// user owns and can write, with "portable.ini") replaces its own files; an
// installed copy is updated by the system's package tools; a build without
// the release key cannot tell a real release from a forged one.
enum class UpdateMode { SelfUpdate, PackageManaged, NoReleaseKey };

UpdateMode UpdateModeFor(const QString& exeFolder, bool haveReleaseKey);

// The Finnish note shown instead of a download; empty for SelfUpdate.
QString UpdateModeNote(UpdateMode mode);

// The project's release key, fixed when the program was built; nothing when
// the build was given none (or a malformed one).
std::optional<MinisignPublicKey> BuiltInReleaseKey();
