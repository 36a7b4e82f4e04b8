#include "core/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace {
// After a rename the folder's entry is what a power cut may lose.
void SyncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

QString SaveFileAtomically(const QString& path, const QByteArray& bytes)
{
    return SaveFileAtomically(path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

QString SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const auto fail = [&file] {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    };
    if (!write(file) || !file.flush())
        return fail();
    // The new bytes reach the disk before the rename makes them the file.
    if (::fsync(file.handle()) != 0)
        return fail();
    if (!file.commit())
        return file.errorString();
    SyncFolderOf(path);
    return {};
}

bool ReadWholeFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}
