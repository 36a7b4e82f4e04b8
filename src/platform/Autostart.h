#pragma once

#include <QString>

// Starting the program at login through the desktop's autostart folder
// ($XDG_CONFIG_HOME/autostart, by default ~/.config/autostart), which every
// XDG desktop reads.

// The autostart folder, with a trailing "/".
QString AutostartFolder();

// The entry of the launcher `name` ("tiksuno3" for tiksuno3.desktop).
QString AutostartEntryPath(const QString& name);

// True when the entry exists and is not hidden (a hidden entry is the
// desktop's way of switching one off).
bool AutostartEnabled(const QString& name);
// The same for an entry's text: false only when its main group says Hidden=true.
bool AutostartEntryActive(const QByteArray& entry);

// Writes the entry, starting `program` (an absolute path), or removes it.
// Returns an empty string on success, else the reason in Finnish.
QString SetAutostart(const QString& name, bool on, const QString& program);

// The Exec value that starts `program` with no arguments, quoted and
// escaped as desktop entries require.
QString AutostartExecValue(const QString& program);
