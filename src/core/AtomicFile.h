#pragma once

#include <QByteArray>
#include <QString>

// Every rewrite of a file goes through here: a temporary file beside the
// target is written, flushed and renamed, so a crash leaves the old file or
// the new one whole. Returns an empty string on success, else the reason.
QString SaveFileAtomically(const QString& path, const QByteArray& bytes);

// Reads a whole file; false when it cannot be opened.
bool ReadWholeFile(const QString& path, QByteArray& bytes);
