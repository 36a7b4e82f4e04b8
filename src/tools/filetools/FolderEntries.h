#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The names of a folder as the file system keeps them: bytes, which need not
// be UTF-8. A name that is not UTF-8 cannot be reached through its decoded
// text, so the file tools carry the bytes to name such a file when they pass it by.

struct FolderEntry {
    QByteArray raw;      // the name's own bytes
    QString name;        // decoded; lossy when utf8 is false
    bool utf8 = true;    // raw is valid UTF-8, so name leads back to the file
    bool folder = false; // a real subfolder (a link to a folder is neither)
    bool link = false;   // a symbolic link to a file
};

// The files (regular files and links to them) and the subfolders of a folder,
// hidden names left out: files first, then folders, each in case-blind name
// order. False when the folder cannot be read.
bool ReadFolderEntries(const QString& folder, QList<FolderEntry>& entries);

bool IsUtf8Name(const QByteArray& raw);

// A name or a path for a result line. Shown as it is unless it holds a
// control character (a newline would split the line) or bytes that are not
// UTF-8; then it is quoted, with C escapes for those and for '"' and '\'.
QString ShownName(const QByteArray& raw);
QString ShownName(const QString& name);

// Names sort case-blind; names that differ only in case keep a fixed order.
bool NameLess(const QString& a, const QString& b);
