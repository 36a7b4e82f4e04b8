#include "tools/backupcopier/CopyNewerFiles.h"

#include "core/TextUtils.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Paths are kept as the bytes the file system gives, so a name that is not
// valid UTF-8 (an old Latin-1 name, say) is still found and copied; names are
// decoded only to match them and to show them.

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

QByteArray encodedFolder(const QString& text)
{
    QString t = text;
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return QFile::encodeName(t);
}

QString reasonText(int err)
{
    switch (err) {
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

// mkdir -p on bytes; 0 or the errno of the failing step.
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

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes and reports the close's own error: a delayed write error shows here.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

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

// Copies the bytes of src into dst; copy_file_range where the kernel and the
// file systems allow it, else read and write.
bool copyBytes(int src, int dst, CopyError& error)
{
    bool useRange = true;
    for (;;) {
        if (useRange) {
            const ssize_t n = ::copy_file_range(src, nullptr, dst, nullptr, size_t(1) << 30, 0);
            if (n > 0)
                continue;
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
        const ssize_t n = ::read(src, buffer, sizeof buffer);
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
    }
}

// A copy written whole to a temporary file beside its target, waiting for
// its rename. Its descriptor stays open until the batch is on the disk.
struct Staged {
    QByteArray temp;
    QByteArray target;
    int fd = -1;
    dev_t device = 0;
};

// The copy goes to a temporary file beside the target and is renamed over it
// only when whole, so a broken run never leaves a torn copy under the real name.
bool stageCopy(const QByteArray& source, const QByteArray& folder, const QByteArray& name, Staged& staged,
               CopyError& error)
{
    Fd src(::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (src.get() < 0) {
        error = {Stage::ReadSource, errno};
        return false;
    }
    struct stat st;
    if (::fstat(src.get(), &st) != 0) {
        error = {Stage::ReadSource, errno};
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = {Stage::ReadSource, EINVAL};
        return false;
    }
    // Hidden, and short enough for the longest name the file system takes.
    QByteArray temp = folder + '.' + name.left(200) + ".~XXXXXX";
    Fd dst(::mkostemp(temp.data(), O_CLOEXEC));
    if (dst.get() < 0) {
        error = {Stage::WriteCopy, errno};
        return false;
    }
    struct stat made;
    if (!copyBytes(src.get(), dst.get(), error) || ::fstat(dst.get(), &made) != 0) {
        if (error.err == 0)
            error = {Stage::WriteCopy, errno};
        dst.reset();
        ::unlink(temp.constData());
        return false;
    }
    // Permission bits and times are kept where the file system can hold them;
    // a stick formatted for another system takes neither, and the copy stands.
    mode_t mode = st.st_mode & 0777;
    if ((st.st_mode & S_ISUID) && st.st_uid == ::geteuid())
        mode |= S_ISUID;
    if ((st.st_mode & S_ISGID) && st.st_gid == ::getegid())
        mode |= S_ISGID;
    (void)::fchmod(dst.get(), mode);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    (void)::futimens(dst.get(), times);
    staged.temp = temp;
    staged.target = folder + name;
    staged.device = made.st_dev;
    staged.fd = dst.release();
    return true;
}

// Copies are renamed in batches: one flush of each destination volume puts a
// whole batch on the disk before any of its renames, at a fraction of the
// cost of flushing every file alone.
constexpr size_t kBatchFiles = 64;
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
    std::atomic<bool>* cancel = nullptr;
    Exclusions exclusions;
    QByteArray destRoot;
    bool destKnown = false;
    dev_t destDev = 0;
    ino_t destIno = 0;

    std::vector<Folder> pending; // a stack: the next folder is at the back
    Folder current;
    std::vector<FileEntry> files;
    size_t nextFile = 0;
    QByteArray madeFolder; // the destination folder known to exist
    std::vector<std::pair<Staged, CopyLine>> staged;
    qint64 stagedBytes = 0;
    CopyTotals totals;
    bool finished = false;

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
        current = folder;
        files.clear();
        nextFile = 0;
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
            const QByteArray name(e->d_name);
            if (name == "." || name == "..")
                continue;
            FileEntry entry{name, QFile::decodeName(name), {}};
            if (::fstatat(fd, e->d_name, &entry.st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(entry.st.st_mode)) {
                if (job.subfolders && !isDestinationRoot(entry.st))
                    subfolders.push_back(std::move(entry));
                continue;
            }
            if (S_ISLNK(entry.st.st_mode)) {
                // Only a link to a file counts; a link to a folder is never entered.
                if (::fstatat(fd, e->d_name, &entry.st, 0) != 0 || !S_ISREG(entry.st.st_mode))
                    continue;
            } else if (!S_ISREG(entry.st.st_mode)) {
                continue;
            }
            if (MaskMatches(job.mask, entry.shownName))
                files.push_back(std::move(entry));
        }
        ::closedir(dir);
        auto byName = [](const FileEntry& a, const FileEntry& b) { return nameLess(a.shownName, b.shownName); };
        std::sort(files.begin(), files.end(), byName);
        std::sort(subfolders.begin(), subfolders.end(), byName);
        for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
            pending.push_back({folder.path + it->name + '/', folder.relative + it->name + '/'});
    }

    void handleFile(CopyWalk& walk, const FileEntry& file)
    {
        if (exclusions.excludes(file.shownName))
            return;
        const QByteArray folder = destRoot + current.relative;
        const QByteArray target = folder + file.name;
        const qint64 sourceMSecs = msecsOf(file.st.st_mtim);
        struct stat dst;
        if (::lstat(target.constData(), &dst) == 0 && !SourceIsNewer(sourceMSecs, msecsOf(dst.st_mtim)))
            return;

        CopyLine line;
        line.path = QFile::decodeName(target);
        line.sourceTime = QDateTime::fromMSecsSinceEpoch(sourceMSecs);
        line.size = qint64(file.st.st_size);
        CopyError error;
        bool ok = true;
        if (madeFolder != folder) {
            if (const int err = makePath(folder)) {
                error = {Stage::MakeFolder, err};
                ok = false;
            } else {
                madeFolder = folder;
            }
        }
        Staged copy;
        if (ok)
            ok = stageCopy(current.path + file.name, folder, file.name, copy, error);
        if (!ok) {
            // Kept in the batch so that the list stays in the walk's order.
            line.ok = false;
            line.failure = failureText(error.stage, error.err);
        }
        stagedBytes += line.size;
        staged.emplace_back(std::move(copy), std::move(line));
        if (!job.durable || staged.size() >= kBatchFiles || stagedBytes >= kBatchBytes)
            commit(walk);
    }

    // Puts the waiting copies on the disk, then renames each over its target.
    void commit(CopyWalk& walk)
    {
        std::vector<std::pair<dev_t, int>> flushed; // volume and the flush's error
        for (auto& [copy, line] : staged) {
            if (copy.fd < 0) {
                emitLine(walk, line);
                continue;
            }
            int err = 0;
            if (job.durable) {
                const dev_t device = copy.device;
                auto it =
                    std::find_if(flushed.begin(), flushed.end(), [device](const auto& f) { return f.first == device; });
                if (it == flushed.end())
                    it = flushed.insert(flushed.end(), {copy.device, ::syncfs(copy.fd) == 0 ? 0 : errno});
                err = it->second;
            }
            if (::close(copy.fd) != 0 && err == 0)
                err = errno;
            Stage stage = Stage::WriteCopy;
            if (err == 0 && ::rename(copy.temp.constData(), copy.target.constData()) != 0) {
                err = errno;
                stage = Stage::ReplaceCopy;
            }
            if (err != 0) {
                ::unlink(copy.temp.constData());
                line.ok = false;
                line.failure = failureText(stage, err);
            } else {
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
        for (auto& entry : staged) {
            if (entry.first.fd < 0)
                continue;
            ::close(entry.first.fd);
            ::unlink(entry.first.temp.constData());
        }
        staged.clear();
    }
};

CopyWalk::CopyWalk(const CopyJob& job, std::atomic<bool>* cancel) : d(std::make_unique<State>())
{
    d->job = job;
    d->cancel = cancel;
    d->exclusions = Exclusions::parse(job.exclusions);
    d->destRoot = encodedFolder(job.destination);
    d->pending.push_back({encodedFolder(job.source), QByteArray()});
}

CopyWalk::~CopyWalk() { d->discard(); }

bool CopyWalk::finished() const { return d->finished; }

const CopyTotals& CopyWalk::totals() const { return d->totals; }

bool CopyWalk::step()
{
    if (d->finished)
        return false;
    if (d->cancel && d->cancel->load()) {
        d->commit(*this);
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
