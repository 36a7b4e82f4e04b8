#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Depth-first walk of a folder and its subfolders, one step at a time, so a
// window can let the user press "&Keskeytä" between steps. In each folder
// its files come first (in case-blind name order), then its subfolders. A
// symbolic link is never followed into a folder, and a folder already seen
// (a bind mount of its own parent) is not entered again, so the walk ends.
// Hidden files and folders, like the file list, are left out.
class FolderWalk {
public:
    struct Step {
        enum Kind { File, Folder, Done } kind = Done;
        QString folder; // the folder that holds the entry, without a trailing "/"
        QString name;   // the file's or subfolder's own name
        QString path() const
        {
            return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
        }
    };

    explicit FolderWalk(const QString& root);
    Step next();

private:
    struct Frame {
        QString path;
        QStringList files;
        QStringList folders;
        qsizetype file = 0;
        qsizetype folder = 0;
    };
    bool push(const QString& path);
    std::vector<Frame> m_stack;
    QSet<std::pair<quint64, quint64>> m_seen;
};
