/*
 * Helpers for the updater tests: one records a folder as a map that can be compared, the others
 * make a small shell program, write it as an executable and wait for the line it leaves in its
 * marker file.
 */
#include "FolderFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

QMap<QString, QByteArray> FolderTree(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString rel = QDir(folder).relativeFilePath(path);
        // Asked before isDir(), which follows links and would record a link to a folder as a plain
        // folder.
        if (info.isSymLink()) {
            entries[rel] = "-> " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isDir()) {
            entries[rel] = "<dir>";
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            entries[rel] = f.readAll();
        }
    }
    return entries;
}

QByteArray ProgramSaying(const QByteArray& who, const QString& marker)
{
    return "#!/bin/sh\necho \"" + who + " $PWD\" > '" + QFile::encodeName(marker) + "'\n";
}

bool WriteProgram(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray WaitForLine(const QString& path, int ms)
{
    for (int waited = 0; waited < ms; waited += 25) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            // The shell creates the file before echo fills it, so the newline marks a finished
            // write.
            if (bytes.endsWith('\n'))
                return bytes;
        }
        QThread::msleep(25);
    }
    return {};
}
