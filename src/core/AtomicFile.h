#pragma once

#include <QByteArray>
#include <QString>

// Every rewrite of a file goes through here: a temporary file beside the
// target is written, synced to disk and renamed, and the folder synced, so a
// crash or a power cut leaves the old file or the new one whole, never an
// empty one. Returns an empty string on success, else the reason.
QString SaveFileAtomically(const QString& path, const QByteArray& bytes);

// Reads a whole file; false when it cannot be opened.
bool ReadWholeFile(const QString& path, QByteArray& bytes);
