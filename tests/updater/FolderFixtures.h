#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Every entry under a folder, links as links: relative path -> content,
// "<dir>" or "-> " and the link's target. Two trees compare equal only when
// nothing under the folder changed.
QMap<QString, QByteArray> FolderTree(const QString& folder);

// A shell script that writes who it is and the folder it was started in.
QByteArray ProgramSaying(const QByteArray& who, const QString& marker);

// Writes an executable file.
bool WriteProgram(const QString& path, const QByteArray& bytes);

// The file's bytes once it holds a whole line; empty when none came in time.
QByteArray WaitForLine(const QString& path, int ms = 5000);
