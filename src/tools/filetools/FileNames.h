#pragma once

#include <QString>

// New names for the renaming operations, and the rename itself.

// Lower case with the Finnish letters (A-Z, Å, Ä, Ö, Ü).
QString LowerName(const QString& name);
// The whole name lower-cased, then its first letter upper-cased.
QString CapitalizeName(const QString& name);

struct NameReplacement {
    bool matched = false; // the name holds the old text with the same letter case
    QString newName;      // every occurrence, in any letter case, replaced
};
// An empty old text matches nothing.
NameReplacement ReplaceInName(const QString& name, const QString& oldText, const QString& newText);

// A name that stays in its folder: not empty, not "." or "..", no "/" or NUL.
bool IsPlainFileName(const QString& name);

enum class RenameResult { Renamed, TargetExists, Failed };
// Renames without ever replacing an existing file, also where two processes
// race for the name. A change of letter case only on a file system that
// ignores case goes through a temporary name.
RenameResult RenameNoReplace(const QString& from, const QString& to);
