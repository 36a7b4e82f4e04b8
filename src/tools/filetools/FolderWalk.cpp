#include "tools/filetools/FolderWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

FolderWalk::FolderWalk(const QString& root)
{
    QString path = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    push(path);
}

bool FolderWalk::push(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const std::pair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
    if (m_seen.contains(id))
        return false;
    m_seen.insert(id);

    Frame frame;
    frame.path = path;
    const QDir dir(path);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            if (!entry.isSymLink())
                frame.folders << entry.fileName();
        } else if (entry.isFile()) {
            frame.files << entry.fileName();
        }
    }
    m_stack.push_back(std::move(frame));
    return true;
}

FolderWalk::Step FolderWalk::next()
{
    while (!m_stack.empty()) {
        Frame& top = m_stack.back();
        if (top.file < top.files.size())
            return {Step::File, top.path, top.files[top.file++]};
        if (top.folder < top.folders.size()) {
            const QString name = top.folders[top.folder++];
            // Copies: the reference to top dies with the push below.
            const Step step{Step::Folder, top.path, name};
            if (push(step.path()))
                return step;
            continue;
        }
        m_stack.pop_back();
    }
    return {};
}
