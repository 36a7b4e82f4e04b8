/*
 * Keeps the walk as a stack of frames, one per open folder, each with its entries and the index of
 * the next one. A call of next resumes the top frame, drops it when it is used up, and pushes a
 * subfolder's frame before it returns that subfolder's step, so the folder's contents follow its
 * name.
 */
#include "tools/filetools/FolderWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

QByteArray FolderWalk::Step::rawPath() const
{
    QByteArray path = QFile::encodeName(folder);
    if (!path.endsWith('/'))
        path += '/';
    return path + entry.raw;
}

FolderWalk::FolderWalk(const QString& root) { push(QDir::cleanPath(QFileInfo(root).absoluteFilePath())); }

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
    ReadFolderEntries(path, frame.entries);
    m_stack.push_back(std::move(frame));
    return true;
}

FolderWalk::Step FolderWalk::next()
{
    while (!m_stack.empty()) {
        Frame& top = m_stack.back();
        if (top.next >= top.entries.size()) {
            m_stack.pop_back();
            continue;
        }
        // Copies: the reference to top dies with the push below.
        const Step step{top.entries[top.next].folder ? Step::Folder : Step::File, top.path, top.entries[top.next]};
        ++top.next;
        if (step.kind == Step::File || !step.entry.utf8)
            return step;
        // A folder that push refuses, being already seen or unreadable by stat, gives no step, and
        // the loop goes on to the next entry.
        if (push(step.path()))
            return step;
    }
    return {};
}
