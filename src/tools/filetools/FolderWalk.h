#pragma once

#include "tools/filetools/FolderEntries.h"

#include <QSet>
#include <QString>

#include <utility>
#include <vector>

// Depth-first walk of a folder and its subfolders, one step at a time, so a
// window can let the user press "&Keskeytä" between steps. In each folder
// its files come first (in case-blind name order), then its subfolders. A
// symbolic link is never followed into a folder, and a folder already seen
// (a bind mount of its own parent) is not entered again, so the walk ends.
// Hidden files and folders, like the file list, are left out. A subfolder
// whose name is not UTF-8 is named as a step but not entered.
class FolderWalk {
public:
    struct Step {
        enum Kind { File, Folder, Done } kind = Done;
        QString folder; // the folder that holds the entry, without a trailing "/"
        FolderEntry entry;
        const QString& name() const { return entry.name; }
        QString path() const
        {
            return folder.endsWith(QLatin1Char('/')) ? folder + entry.name : folder + QLatin1Char('/') + entry.name;
        }
        // The path as the file system spells it, for naming the entry.
        QByteArray rawPath() const;
    };

    explicit FolderWalk(const QString& root);
    Step next();

private:
    struct Frame {
        QString path;
        QList<FolderEntry> entries;
        qsizetype next = 0;
    };
    bool push(const QString& path);
    std::vector<Frame> m_stack;
    QSet<std::pair<quint64, quint64>> m_seen;
};
