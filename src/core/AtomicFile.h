#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Every rewrite of a file goes through here: a temporary file beside the
// target is written, synced to disk and renamed, and the folder synced, so a
// crash or a power cut leaves the old file or the new one whole, never an
// empty one. Returns an empty string on success, else the reason.
QString SaveFileAtomically(const QString& path, const QByteArray& bytes);
// The same with the bytes written by `write` (false when it failed), for a
// file too large to be built whole in memory first.
QString SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write);

// Reads a whole file; false when it cannot be opened.
bool ReadWholeFile(const QString& path, QByteArray& bytes);
