#include "tools/backupcopier/CopyNewerFiles.h"

#include "core/TextUtils.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

// Paths are kept as the bytes the file system gives, so a name that is not
// valid UTF-8 (an old Latin-1 name, say) is still found and copied; names are
// decoded only to match them and to show them.
//
// Below the destination root every folder is opened from its parent without
// following a link, and every copy is made, checked and renamed relative to
// its folder's descriptor: a link planted in the destination tree can never
// lead a copy outside it.

namespace {

QChar folded(QChar c) { return c.toCaseFolded(); }

// "*" and "?" against a whole name.
bool globMatches(QStringView mask, QStringView name)
{
    qsizetype m = 0, n = 0, starM = -1, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            starM = m++;
            starN = n;
        } else if (m < mask.size() && (mask[m] == QLatin1Char('?') || folded(mask[m]) == folded(name[n]))) {
            ++m;
            ++n;
        } else if (starM >= 0) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

qint64 msecsOf(const struct timespec& t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; }

// Whether the two-second step of a time has not ended yet (or lies ahead).
bool stepNotOver(const struct timespec& t)
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return floorDiv(msecsOf(t), 2000) >= floorDiv(msecsOf(now), 2000);
}

QByteArray encodedFolder(const QString& text)
{
    QString t = text;
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return QFile::encodeName(t);
}

// Not an errno: a symbolic link stands where the copy goes.
constexpr int kLinkAtTarget = -1;

QString reasonText(int err)
{
    switch (err) {
    case kLinkAtTarget:
        return QStringLiteral("kohteessa on symbolinen linkki");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("levy on täynnä");
    case EACCES:
    case EPERM:
        return QStringLiteral("ei käyttöoikeutta");
    case EROFS:
        return QStringLiteral("levy on kirjoitussuojattu");
    case ENOENT:
        return QStringLiteral("tiedostoa tai kansiota ei enää ole");
    case EISDIR:
        return QStringLiteral("kohteessa on samanniminen kansio");
    case ENOTDIR:
        return QStringLiteral("polussa on tiedosto kansion paikalla");
    case ELOOP:
        return QStringLiteral("polussa on symbolinen linkki");
    case ENAMETOOLONG:
        return QStringLiteral("nimi on liian pitkä");
    case EIO:
        return QStringLiteral("laitteen luku- tai kirjoitusvirhe");
    case ENODEV:
    case ENXIO:
        return QStringLiteral("laitetta ei ole");
    case EINVAL:
        return QStringLiteral("ei tavallinen tiedosto");
    default:
        return QStringLiteral("järjestelmän virhe %1").arg(err);
    }
}

enum class Stage { ReadFolder, ReadSource, MakeFolder, WriteCopy, ReplaceCopy };

QString failureText(Stage stage, int err)
{
    QString what;
    switch (stage) {
    case Stage::ReadFolder:
        what = QStringLiteral("kansiota ei voi lukea");
        break;
    case Stage::ReadSource:
        what = QStringLiteral("tiedostoa ei voi lukea");
        break;
    case Stage::MakeFolder:
        what = QStringLiteral("kohdekansiota ei voi luoda");
        break;
    case Stage::WriteCopy:
        what = QStringLiteral("kopiota ei voi kirjoittaa");
        break;
    case Stage::ReplaceCopy:
        what = QStringLiteral("vanhaa kopiota ei voi korvata");
        break;
    }
    return QStringLiteral("EI KOPIOITU: %1 (%2)").arg(what, reasonText(err));
}

// mkdir -p on bytes; 0 or the errno of the failing step. Only for the
// destination root, which the user chose, links and all.
int makePath(const QByteArray& path)
{
    struct stat st;
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const QByteArray part = path.left(i);
        if (part.endsWith('/'))
            continue;
        if (::mkdir(part.constData(), 0777) == 0)
            continue;
        const int err = errno;
        if (::stat(part.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        return err == EEXIST ? ENOTDIR : err;
    }
    return 0;
}

// The subfolder `name` of `parent`, made when asked and missing; never through
// a link. 0 or the errno, ELOOP when a link stands there.
int openSubfolder(int parent, const char* name, bool create, int& fd)
{
    for (int attempt = 0;; ++attempt) {
        fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            return 0;
        const int err = errno;
        if (err == ENOENT && create && attempt == 0) {
            if (::mkdirat(parent, name, 0777) == 0 || errno == EEXIST)
                continue;
            return errno;
        }
        if (err == ELOOP || err == ENOTDIR) {
            struct stat st;
            if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                return S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? err : ENOTDIR;
        }
        return err;
    }
}

// The temporary name of a copy: "." + name + ".~" + six letters or digits.
constexpr qsizetype kTempTail = 8; // ".~XXXXXX"

bool isOwnTempName(const char* name, size_t size)
{
    if (size < 2 + kTempTail || name[0] != '.' || name[size - kTempTail] != '.' || name[size - kTempTail + 1] != '~')
        return false;
    for (size_t i = size - 6; i < size; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// What umask leaves of a new file's permission bits, read without changing the
// mask (another thread may be making files). All bits when it cannot be read:
// then every copy gets its bits set explicitly.
mode_t processUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    return 07777;
}

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

struct CopyError {
    Stage stage = Stage::WriteCopy;
    int err = 0;
};

// Copies `size` bytes of src into dst: copy_file_range where the kernel and the
// file systems allow it, else read and write. A source that ends early or
// grows shows in its size afterwards; the copy does not chase it.
bool copyBytes(int src, int dst, qint64 size, CopyError& error)
{
    bool useRange = true;
    qint64 left = size;
    while (left > 0) {
        if (useRange) {
            const ssize_t n = ::copy_file_range(src, nullptr, dst, nullptr, size_t(left), 0);
            if (n > 0) {
                left -= n;
                continue;
            }
            if (n == 0)
                return true;
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EPERM ||
                errno == ETXTBSY) {
                // Nothing was moved by the failed call: carry on with plain reads.
                useRange = false;
                continue;
            }
            error = {errno == EIO || errno == EBADF ? Stage::ReadSource : Stage::WriteCopy, errno};
            return false;
        }
        char buffer[1 << 16];
        const ssize_t n = ::read(src, buffer, size_t(std::min<qint64>(left, qint64(sizeof buffer))));
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = {Stage::ReadSource, errno};
            return false;
        }
        if (!writeAll(dst, buffer, n)) {
            error = {Stage::WriteCopy, errno};
            return false;
        }
        left -= n;
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// A destination folder opened for this walk. While the walk writes there it
// holds a shared lock on it, which tells another run that the temporary files
// in it are alive.
struct DestFolder {
    int fd = -1;
    dev_t device = 0;
    bool prepared = false;
    DestFolder() = default;
    DestFolder(const DestFolder&) = delete;
    DestFolder& operator=(const DestFolder&) = delete;
    ~DestFolder()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
using DestFolderPtr = std::shared_ptr<DestFolder>;

// Removes the temporary files a killed run left in a folder no other run is
// writing to.
void removeStaleTemps(int folder)
{
    const int copy = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0)
        return;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return;
    }
    while (const struct dirent* e = ::readdir(dir)) {
        if (!isOwnTempName(e->d_name, strlen(e->d_name)))
            continue;
        struct stat st;
        if (::fstatat(folder, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(folder, e->d_name, 0);
    }
    ::closedir(dir);
}

void prepareFolder(DestFolder& folder)
{
    folder.prepared = true;
    if (::flock(folder.fd, LOCK_EX | LOCK_NB) == 0) {
        removeStaleTemps(folder.fd);
        ::flock(folder.fd, LOCK_SH);
    } else if (errno == EWOULDBLOCK) {
        // Another run writes here: its temporary files are not stale.
        while (::flock(folder.fd, LOCK_SH) != 0 && errno == EINTR) {
        }
    }
    // Where the file system has no locks, nothing is removed.
}

// A copy written whole to a temporary file beside its target, waiting for
// the batch's flush and its rename.
struct Staged {
    DestFolderPtr folder;
    QByteArray temp;
    QByteArray name;
};

// Copies are renamed in batches: one flush of each destination volume puts a
// whole batch on the disk before any of its renames, at a fraction of the
// cost of flushing every file alone. The first batches are small, so that
// the list starts moving at once; each is twice the one before.
constexpr size_t kFirstBatchFiles = 16;
constexpr size_t kBatchFiles = 1024;
constexpr qint64 kBatchBytes = qint64(64) << 20;

struct Folder {
    QByteArray path;     // ends with "/"
    QByteArray relative; // below the top source folder; empty or ends with "/"
};

struct FileEntry {
    QByteArray name;
    QString shownName;
    struct stat st;
};

bool nameLess(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

Exclusions Exclusions::parse(const QString& text)
{
    Exclusions e;
    if (!text.contains(QLatin1Char('|'))) {
        e.first = text;
    } else {
        e.first = ExtractFields(text, QStringLiteral("|"), 1, 1);
        e.second = ExtractFields(text, QStringLiteral("|"), 2, 1);
    }
    return e;
}

bool Exclusions::excludes(const QString& name) const
{
    return (!first.isEmpty() && name.contains(first)) || (!second.isEmpty() && name.contains(second));
}

bool MaskMatches(const QString& mask, const QString& name)
{
    if (mask.isEmpty())
        return true;
    if (globMatches(mask, name))
        return true;
    if (mask.endsWith(QStringLiteral(".*")) && !name.contains(QLatin1Char('.')))
        return globMatches(QStringView(mask).chopped(2), name);
    return false;
}

bool SourceIsNewer(qint64 sourceMSecs, qint64 destinationMSecs)
{
    return floorDiv(sourceMSecs, 2000) > floorDiv(destinationMSecs, 2000);
}

struct CopyWalk::State {
    CopyJob job;
    std::function<bool()> cancelled;
    Exclusions exclusions;
    QByteArray destRoot;
    bool destKnown = false;
    dev_t destDev = 0;
    ino_t destIno = 0;
    mode_t umask = 07777;
    QRandomGenerator random{QRandomGenerator::securelySeeded()};

    std::vector<Folder> pending; // a stack: the next folder is at the back
    Folder current;
    DIR* currentDir = nullptr; // the source folder whose files are being handled
    std::vector<FileEntry> files;
    size_t nextFile = 0;

    // The destination folder of the current source folder: looked up once.
    bool destLooked = false;
    DestFolderPtr dest;
    int destError = 0; // why there is none: ENOENT (not made yet) or a failure

    std::vector<std::pair<Staged, CopyLine>> staged;
    qint64 stagedBytes = 0;
    size_t batchFiles = kFirstBatchFiles;
    CopyTotals totals;
    bool finished = false;

    ~State()
    {
        discard();
        closeSource();
    }

    void closeSource()
    {
        if (currentDir)
            ::closedir(currentDir);
        currentDir = nullptr;
    }

    void emitLine(CopyWalk& walk, const CopyLine& line)
    {
        if (line.ok)
            ++totals.copied;
        else
            ++totals.failed;
        if (walk.onLine)
            walk.onLine(line);
    }

    bool isDestinationRoot(const struct stat& st)
    {
        if (!destKnown) {
            struct stat root;
            if (::stat(destRoot.constData(), &root) != 0)
                return false;
            destKnown = true;
            destDev = root.st_dev;
            destIno = root.st_ino;
        }
        return st.st_dev == destDev && st.st_ino == destIno;
    }

    void readFolder(const Folder& folder)
    {
        closeSource();
        current = folder;
        files.clear();
        nextFile = 0;
        destLooked = false;
        dest.reset();
        destError = 0;
        DIR* dir = ::opendir(folder.path.constData());
        if (!dir) {
            const int err = errno;
            CopyLine line;
            line.path = QFile::decodeName(folder.path);
            line.ok = false;
            line.failure = failureText(Stage::ReadFolder, err);
            staged.emplace_back(Staged{}, std::move(line));
            return;
        }
        const int fd = ::dirfd(dir);
        std::vector<FileEntry> subfolders;
        while (struct dirent* e = ::readdir(dir)) {
            const size_t size = strlen(e->d_name);
            if ((size == 1 && e->d_name[0] == '.') || (size == 2 && e->d_name[0] == '.' && e->d_name[1] == '.'))
                continue;
            // A copy of a killed run is never a file of the source.
            if (isOwnTempName(e->d_name, size))
                continue;
            FileEntry entry{QByteArray(e->d_name, qsizetype(size)), QString(), {}};
            if (::fstatat(fd, e->d_name, &entry.st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(entry.st.st_mode)) {
                if (job.subfolders && !isDestinationRoot(entry.st)) {
                    entry.shownName = QFile::decodeName(entry.name);
                    subfolders.push_back(std::move(entry));
                }
                continue;
            }
            if (S_ISLNK(entry.st.st_mode)) {
                // Only a link to a file counts; a link to a folder is never entered.
                if (::fstatat(fd, e->d_name, &entry.st, 0) != 0 || !S_ISREG(entry.st.st_mode))
                    continue;
            } else if (!S_ISREG(entry.st.st_mode)) {
                continue;
            }
            entry.shownName = QFile::decodeName(entry.name);
            if (MaskMatches(job.mask, entry.shownName))
                files.push_back(std::move(entry));
        }
        currentDir = dir;
        auto byName = [](const FileEntry& a, const FileEntry& b) { return nameLess(a.shownName, b.shownName); };
        std::sort(files.begin(), files.end(), byName);
        std::sort(subfolders.begin(), subfolders.end(), byName);
        for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
            pending.push_back({folder.path + it->name + '/', folder.relative + it->name + '/'});
    }

    // Opens the destination root, made with its parents when missing.
    int openRoot(bool create, int& fd)
    {
        fd = ::open(destRoot.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
            return 0;
        if (errno != ENOENT || !create)
            return errno;
        if (const int err = makePath(destRoot))
            return err;
        fd = ::open(destRoot.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return fd >= 0 ? 0 : errno;
    }

    // The current folder's destination, one folder at a time from the root.
    void lookUpDestination(bool create)
    {
        destLooked = true;
        dest.reset();
        int fd = -1;
        destError = openRoot(create, fd);
        const QList<QByteArray> parts = current.relative.split('/');
        for (const QByteArray& part : parts) {
            if (destError != 0 || part.isEmpty())
                continue;
            int child = -1;
            destError = openSubfolder(fd, part.constData(), create, child);
            ::close(fd);
            fd = child;
        }
        if (destError != 0) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        struct stat st;
        dest = std::make_shared<DestFolder>();
        dest->fd = fd;
        dest->device = ::fstat(fd, &st) == 0 ? st.st_dev : 0;
    }

    QByteArray tempNameFor(const QByteArray& name)
    {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        // Hidden, and short enough for the longest name the file system takes.
        QByteArray temp = '.' + name.left(200) + ".~";
        for (int i = 0; i < 6; ++i)
            temp += letters[random.bounded(int(sizeof letters) - 1)];
        return temp;
    }

    // Copies the file to a temporary file beside its target. A source that
    // changes while it is read is read once more; when it changes again the
    // copy stays, but with a time older than the source's, so that the next
    // run copies it again.
    bool stageCopy(const FileEntry& file, Staged& out, CopyLine& line, CopyError& error)
    {
        const int src =
            ::openat(::dirfd(currentDir), file.name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (src < 0) {
            error = {Stage::ReadSource, errno};
            return false;
        }
        mode_t mode = file.st.st_mode & 0777;
        if ((file.st.st_mode & S_ISUID) && file.st.st_uid == ::geteuid())
            mode |= S_ISUID;
        if ((file.st.st_mode & S_ISGID) && file.st.st_gid == ::getegid())
            mode |= S_ISGID;
        QByteArray temp;
        int dst = -1;
        for (int attempt = 0; attempt < 100 && dst < 0; ++attempt) {
            temp = tempNameFor(file.name);
            dst = ::openat(dest->fd, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (dst < 0 && errno != EEXIST)
                break;
        }
        if (dst < 0) {
            error = {Stage::WriteCopy, errno};
            ::close(src);
            return false;
        }
        const auto fail = [&](CopyError why) {
            error = why;
            ::close(src);
            ::close(dst);
            ::unlinkat(dest->fd, temp.constData(), 0);
            return false;
        };

        struct stat before = file.st;
        struct stat after;
        bool unchanged = false;
        for (int pass = 0; pass < 2 && !unchanged; ++pass) {
            if (pass > 0) {
                before = after;
                if (::lseek(src, 0, SEEK_SET) != 0)
                    return fail({Stage::ReadSource, errno});
                if (::ftruncate(dst, 0) != 0 || ::lseek(dst, 0, SEEK_SET) != 0)
                    return fail({Stage::WriteCopy, errno});
            }
            if (!copyBytes(src, dst, qint64(before.st_size), error))
                return fail(error);
            if (job.afterPass)
                job.afterPass(QFile::decodeName(current.path + file.name), pass);
            if (::fstat(src, &after) != 0)
                return fail({Stage::ReadSource, errno});
            unchanged = sameFile(before, after);
        }
        ::close(src);
        // Permission bits and times are kept where the file system can hold
        // them; a stick formatted for another system takes neither, and the copy stands.
        if (mode & umask)
            (void)::fchmod(dst, mode);
        struct timespec times[2] = {before.st_atim, before.st_mtim};
        // One two-second step before the older of the two times seen: never current.
        const auto stampBefore = [&] {
            const qint64 older = std::min(msecsOf(before.st_mtim), msecsOf(after.st_mtim));
            const qint64 stamp = (floorDiv(older, 2000) - 1) * 2000;
            times[1] = {time_t(floorDiv(stamp, 1000)), 0};
        };
        if (!unchanged) {
            stampBefore();
            line.ok = false;
            line.failure = QStringLiteral("EI KOPIOITU EHJÄNÄ: muuttui kopioinnin aikana");
        } else if (stepNotOver(before.st_mtim)) {
            // Times are compared in two-second steps: a write later in the step that is
            // still going on would leave the source no newer than a copy with its time.
            // Such a copy is whole, but the next run looks at it again.
            stampBefore();
        }
        (void)::futimens(dst, times);
        if (::close(dst) != 0) {
            error = {Stage::WriteCopy, errno};
            ::unlinkat(dest->fd, temp.constData(), 0);
            return false;
        }
        out.folder = dest;
        out.temp = temp;
        out.name = file.name;
        return true;
    }

    void handleFile(CopyWalk& walk, const FileEntry& file)
    {
        if (exclusions.excludes(file.shownName))
            return;
        if (!destLooked)
            lookUpDestination(false);
        bool linkInTheWay = false;
        if (dest) {
            struct stat existing;
            if (::fstatat(dest->fd, file.name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
                // A link where the copy goes is left as it is: it was put there on purpose.
                if (S_ISLNK(existing.st_mode))
                    linkInTheWay = true;
                else if (!SourceIsNewer(msecsOf(file.st.st_mtim), msecsOf(existing.st_mtim)))
                    return;
            }
        }

        CopyLine line;
        line.path = QFile::decodeName(destRoot + current.relative + file.name);
        line.sourceTime = QDateTime::fromMSecsSinceEpoch(msecsOf(file.st.st_mtim), Qt::UTC);
        line.size = qint64(file.st.st_size);
        CopyError error;
        bool ok = true;
        if (!dest && destError == ENOENT)
            lookUpDestination(true);
        if (!dest) {
            error = {Stage::MakeFolder, destError};
            ok = false;
        } else if (linkInTheWay) {
            error = {Stage::ReplaceCopy, kLinkAtTarget};
            ok = false;
        }
        Staged copy;
        if (ok) {
            if (!dest->prepared)
                prepareFolder(*dest);
            ok = stageCopy(file, copy, line, error);
        }
        if (!ok) {
            // Kept in the batch so that the list stays in the walk's order.
            line.ok = false;
            line.failure = failureText(error.stage, error.err);
        }
        stagedBytes += line.size;
        staged.emplace_back(std::move(copy), std::move(line));
        if (!job.durable || staged.size() >= batchFiles || stagedBytes >= kBatchBytes) {
            commit(walk);
            batchFiles = std::min(batchFiles * 2, kBatchFiles);
        }
    }

    // Puts the waiting copies on the disk, then renames each over its target.
    void commit(CopyWalk& walk)
    {
        std::vector<std::pair<dev_t, int>> flushed; // volume and the flush's error
        for (auto& [copy, line] : staged) {
            if (!copy.folder) {
                emitLine(walk, line);
                continue;
            }
            int err = 0;
            if (job.durable) {
                const dev_t device = copy.folder->device;
                auto it =
                    std::find_if(flushed.begin(), flushed.end(), [device](const auto& f) { return f.first == device; });
                if (it == flushed.end())
                    it = flushed.insert(flushed.end(), {device, ::syncfs(copy.folder->fd) == 0 ? 0 : errno});
                err = it->second;
            }
            Stage stage = Stage::WriteCopy;
            const int dir = copy.folder->fd;
            if (err == 0 && ::renameat(dir, copy.temp.constData(), dir, copy.name.constData()) != 0) {
                err = errno;
                stage = Stage::ReplaceCopy;
            }
            if (err != 0) {
                ::unlinkat(dir, copy.temp.constData(), 0);
                line.ok = false;
                line.failure = failureText(stage, err);
            } else if (line.ok) {
                totals.copiedKB += line.size / 1000;
            }
            emitLine(walk, line);
        }
        staged.clear();
        stagedBytes = 0;
    }

    // A walk left before its end leaves no temporary files.
    void discard()
    {
        for (auto& entry : staged)
            if (entry.first.folder)
                ::unlinkat(entry.first.folder->fd, entry.first.temp.constData(), 0);
        staged.clear();
    }
};

CopyWalk::CopyWalk(const CopyJob& job, std::atomic<bool>* cancel)
    : CopyWalk(job, cancel ? std::function<bool()>([cancel] { return cancel->load(); }) : std::function<bool()>())
{}

CopyWalk::CopyWalk(const CopyJob& job, std::function<bool()> cancelled) : d(std::make_unique<State>())
{
    d->job = job;
    d->cancelled = std::move(cancelled);
    d->exclusions = Exclusions::parse(job.exclusions);
    d->destRoot = encodedFolder(job.destination);
    d->umask = processUmask();
    d->pending.push_back({encodedFolder(job.source), QByteArray()});
}

CopyWalk::~CopyWalk() = default;

bool CopyWalk::finished() const { return d->finished; }

const CopyTotals& CopyWalk::totals() const { return d->totals; }

bool CopyWalk::step()
{
    if (d->finished)
        return false;
    if (d->cancelled && d->cancelled()) {
        d->commit(*this);
        d->closeSource();
        d->totals.cancelled = true;
        d->finished = true;
        return false;
    }
    if (d->nextFile < d->files.size()) {
        d->handleFile(*this, d->files[d->nextFile++]);
        return true;
    }
    if (d->pending.empty()) {
        d->commit(*this);
        d->closeSource();
        d->finished = true;
        return false;
    }
    const Folder folder = d->pending.back();
    d->pending.pop_back();
    d->readFolder(folder);
    return true;
}

CopyTotals CopyNewerFiles(const CopyJob& job, const CopyLineSink& onLine, std::atomic<bool>* cancel)
{
    if (cancel)
        cancel->store(false);
    CopyWalk walk(job, cancel);
    walk.onLine = onLine;
    while (walk.step()) {
    }
    return walk.totals();
}
