/*
 * Reads a zip archive through libzip and writes its entries below one target folder. open() and
 * openBytes() resolve the target, open the zip and hand it to adopt(), which lets damage()
 * test-read the entries before the archive counts as open. After that extractNext() passes one
 * index at a time to extractEntry(), which checks the name, the folders on the way down and the
 * size before it writes bytes. m_next holds the position, and m_written the bytes unpacked so far,
 * which the total limit is measured against.
 */
#include "updater/ReleaseExtractor.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct ReleaseExtractor::Archive {
    zip_t* zip = nullptr;
};

namespace {

constexpr size_t kChunk = 1 << 16;

QString refusedText(const QString& name, const QString& why)
{
    return QStringLiteral("Ei purettu: %1 (%2)").arg(name, why);
}

QString failedText(const QString& name, const QString& why)
{
    return QStringLiteral("Tiedostoa ei voi purkaa: %1 (%2)").arg(name, why);
}

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

EntryResult result(EntryOutcome outcome, const QString& name, const QString& message = {})
{
    EntryResult r;
    r.outcome = outcome;
    r.name = name;
    r.message = message;
    return r;
}

// Resolves links and dot parts. A path that does not exist gives an empty array, which inside()
// counts as outside.
QByteArray realPath(const QByteArray& path)
{
    char buffer[PATH_MAX];
    if (!::realpath(path.constData(), buffer))
        return {};
    return QByteArray(buffer);
}

bool inside(const QByteArray& path, const QByteArray& root)
{
    if (path.isEmpty())
        return false;
    // The root folder needs its own case: the prefix below would be "//", which no resolved path
    // starts with.
    if (root == "/")
        return true;
    // The slash keeps siblings apart: with root "/opt/app", "/opt/app/x" is inside and "/opt/app2"
    // is not.
    return path == root || path.startsWith(root + '/');
}

// Flushes the folder itself, since syncing a file does not cover the rename that gave it its name.
// A failure is ignored.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Unix permission bits of an entry, with write access for the owner only.
mode_t fileMode(bool haveUnixMode, quint32 unixMode)
{
    if (!haveUnixMode)
        return 0644;
    // Set-id bits drop out and the owner can always read and write: 0666 and 0444 both become
    // 0644, 04777 becomes 0755.
    return mode_t((unixMode & 0755) | 0600);
}

} // namespace

EntryNameProblem CheckEntryName(const QString& name, QStringList* parts)
{
    QStringList kept;
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return EntryNameProblem::Absolute;
    // A drive letter makes a name absolute on the system that wrote it.
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter())
        return EntryNameProblem::Absolute;
    // Both separators become one before the split, so a ".." between backslashes is found as well.
    QString normalized = name;
    normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString& part : normalized.split(QLatin1Char('/'))) {
        // Refused even where the path would stay inside, as in "a/../b".
        if (part == QStringLiteral(".."))
            return EntryNameProblem::ParentPart;
        if (part.isEmpty() || part == QStringLiteral("."))
            continue;
        kept << part;
    }
    // Names such as "./" leave no part, and extractEntry() needs a last part for the file name.
    if (kept.isEmpty())
        return EntryNameProblem::Empty;
    // Filled only on success; on a problem the caller's list stays as it was.
    if (parts)
        *parts = kept;
    return EntryNameProblem::None;
}

ReleaseExtractor::ReleaseExtractor(QString targetFolder, ExtractOptions options)
    : m_target(std::move(targetFolder)), m_options(std::move(options))
{}

ReleaseExtractor::~ReleaseExtractor()
{
    // Runs before the members are destroyed, so m_source still holds the bytes while libzip
    // closes. The handle is null when adopt() turned the archive down.
    if (m_archive) {
        if (m_archive->zip)
            zip_discard(m_archive->zip);
        delete m_archive;
    }
}

bool ReleaseExtractor::prepareTarget()
{
    // Kept in resolved form because inside() compares plain prefixes: a target reached through a
    // link would not match its own resolved subfolders.
    m_targetReal = realPath(QFile::encodeName(m_target));
    struct stat st {};
    if (m_targetReal.isEmpty() || ::stat(m_targetReal.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        m_openError = QStringLiteral("Kohdekansiota ei ole: ") + m_target;
        return false;
    }
    return true;
}

// Every entry read to its end: libzip checks each one's size and checksum
// as the last bytes come. Empty when the whole archive reads.
QString ReleaseExtractor::damage() const
{
    zip_t* zip = m_archive->zip;
    std::vector<char> buffer(kChunk);
    for (qint64 i = 0; i < m_count; ++i) {
        const char* rawName = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = rawName ? QString::fromUtf8(rawName) : QStringLiteral("#%1").arg(i + 1);
        zip_stat_t info;
        zip_stat_init(&info);
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE))
            return name;
        // An entry past the bounds is refused when its turn comes; it is not unpacked here either.
        if (info.size > zip_uint64_t(m_options.maxEntryBytes))
            continue;
        zip_file_t* entry = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!entry)
            return name;
        zip_uint64_t total = 0;
        zip_int64_t n = 0;
        // Stops once an entry gives more than its stated size. With a size of 10 and a first chunk
        // of 12, total is 12 and the comparison below reports the entry.
        while ((n = zip_fread(entry, buffer.data(), kChunk)) > 0 && total <= info.size)
            total += zip_uint64_t(n);
        zip_fclose(entry);
        if (n < 0 || total != info.size)
            return name;
    }
    return {};
}

bool ReleaseExtractor::adopt(zip_t* zip, const QString& name)
{
    // Owns the handle from here on. One extractor serves one archive: m_archive stays set even
    // when the archive is turned down, so a later open() returns false at once.
    m_archive = new Archive{zip};
    m_count = zip_get_num_entries(zip, 0);
    const QString damaged = m_count < 0 ? name : damage();
    if (m_count > 0 && damaged.isEmpty())
        return true;
    zip_discard(zip);
    m_archive->zip = nullptr;
    // An archive of nothing is no release either (a file cut to nothing reads as one).
    m_openError = m_count == 0 ? QStringLiteral("Zip-tiedostossa ei ole yhtään tiedostoa")
                               : QStringLiteral("Zip-tiedosto on vioittunut (%1); mitään ei purettu").arg(damaged);
    m_count = 0;
    return false;
}

bool ReleaseExtractor::open(const QString& zipPath)
{
    if (m_archive || !prepareTarget())
        return false;
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    if (!zip) {
        m_openError = QStringLiteral("Zip-tiedostoa ei voi avata: ") + zipPath;
        return false;
    }
    return adopt(zip, zipPath);
}

bool ReleaseExtractor::openBytes(const QByteArray& bytes)
{
    if (m_archive || !prepareTarget())
        return false;
    // Held before the source is made, because libzip reads straight from this buffer while the
    // archive is open.
    m_source = bytes;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which belongs to m_source.
    zip_source_t* source = zip_source_buffer_create(m_source.constData(), zip_uint64_t(m_source.size()), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!zip) {
        // An opened archive owns its source; after a failed open it is still ours to free.
        if (source)
            zip_source_free(source);
        m_openError = QStringLiteral("Zip-tiedostoa ei voi avata");
        return false;
    }
    return adopt(zip, QString());
}

EntryResult ReleaseExtractor::extractNext()
{
    if (!m_archive || !m_archive->zip || atEnd())
        return result(EntryOutcome::Failed, QString(), QStringLiteral("Zip-tiedosto ei ole auki"));
    // The position moves on before the outcome is known, so a failed entry is passed over, not
    // tried again.
    return extractEntry(m_next++);
}

EntryResult ReleaseExtractor::extractEntry(qint64 index)
{
    zip_t* zip = m_archive->zip;
    const char* rawName = zip_get_name(zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
    const QString name = rawName ? QString::fromUtf8(rawName) : QString();
    if (!rawName)
        return result(EntryOutcome::Failed, name,
                      failedText(QStringLiteral("#%1").arg(index + 1), QStringLiteral("nimeä ei voi lukea")));

    QStringList parts;
    switch (CheckEntryName(name, &parts)) {
    case EntryNameProblem::None:
        break;
    case EntryNameProblem::Empty:
        return result(EntryOutcome::Refused, name, refusedText(name, QStringLiteral("tyhjä nimi")));
    case EntryNameProblem::Absolute:
        return result(EntryOutcome::Refused, name, refusedText(name, QStringLiteral("absoluuttinen polku")));
    case EntryNameProblem::ParentPart:
        return result(EntryOutcome::Refused, name, refusedText(name, QStringLiteral("polussa on \"..\"")));
    }

    // For entries made on Unix the upper 16 bits of the attributes are the file mode, type bits
    // included: 0120777 is a symbolic link, 0100644 a plain file. If libzip sets nothing, the
    // zeros mean no Unix mode.
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(zip, zip_uint64_t(index), 0, &system, &attributes);
    const bool haveUnixMode = system == ZIP_OPSYS_UNIX && (attributes >> 16) != 0;
    const quint32 unixMode = attributes >> 16;
    if (haveUnixMode && S_ISLNK(unixMode))
        return result(EntryOutcome::Refused, name, refusedText(name, QStringLiteral("symbolinen linkki")));
    const bool isFolder = name.endsWith(QLatin1Char('/')) || (haveUnixMode && S_ISDIR(unixMode));

    // Only names of a single part qualify: with "settings.ini" on the list, "./settings.ini" can
    // be kept too, while "docs/settings.ini" is unpacked.
    if (!isFolder && parts.size() == 1 && m_options.keepWhenPresent.contains(parts[0], Qt::CaseInsensitive)) {
        // The program finds its files by a case-blind name, so "Settings.INI" is the user's "settings.ini".
        const QStringList present = QDir(m_target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        if (present.contains(parts[0], Qt::CaseInsensitive))
            return result(EntryOutcome::Kept, name, QStringLiteral("Säilytetty: ") + parts[0]);
    }

    // Walk down from the target, creating folders, and refuse any step that a
    // symbolic link would take outside it.
    QByteArray folder = m_targetReal;
    // The last part of a file entry is the file itself: "a/b/c.txt" walks a and b, and so does the
    // folder entry "a/b/".
    const qsizetype folderParts = isFolder ? parts.size() : parts.size() - 1;
    for (qsizetype i = 0; i < folderParts; ++i) {
        const QByteArray step = folder + '/' + QFile::encodeName(parts[i]);
        struct stat st {};
        // lstat shows a link as a link; stat would follow it and hide it from the check below.
        if (::lstat(step.constData(), &st) != 0) {
            // Only a missing step is created. EEXIST means something else made it in the meantime,
            // and the second lstat tells what it is.
            if (errno != ENOENT || (::mkdir(step.constData(), 0755) != 0 && errno != EEXIST))
                return result(EntryOutcome::Failed, name, failedText(name, errnoText(errno)));
            if (::lstat(step.constData(), &st) != 0)
                return result(EntryOutcome::Failed, name, failedText(name, errnoText(errno)));
        }
        if (S_ISLNK(st.st_mode)) {
            // A link that stays inside is followed, and the walk goes on from its resolved path. A
            // dangling link resolves to nothing and is refused.
            const QByteArray resolved = realPath(step);
            if (!inside(resolved, m_targetReal))
                return result(EntryOutcome::Refused, name,
                              refusedText(name, QStringLiteral("symbolinen linkki veisi kohdekansion ulkopuolelle")));
            folder = resolved;
        } else if (S_ISDIR(st.st_mode)) {
            folder = step;
        } else {
            return result(EntryOutcome::Failed, name,
                          failedText(name, QStringLiteral("polussa on tiedosto kansion paikalla")));
        }
    }
    if (!inside(realPath(folder), m_targetReal))
        return result(EntryOutcome::Refused, name,
                      refusedText(name, QStringLiteral("symbolinen linkki veisi kohdekansion ulkopuolelle")));
    if (isFolder)
        return result(EntryOutcome::Folder, name);

    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE))
        return result(EntryOutcome::Failed, name, failedText(name, QStringLiteral("vioittunut tiedosto")));
    // Clamped, since a size above LLONG_MAX would turn negative and slip under both limits.
    const qint64 declared = info.size > zip_uint64_t(LLONG_MAX) ? LLONG_MAX : qint64(info.size);
    // Subtracting avoids a sum that could overflow. With the default limits and 1800 MiB written,
    // 248 MiB remain, so an entry of 300 MiB fails although one entry may have 512 MiB.
    if (declared > m_options.maxEntryBytes || declared > m_options.maxTotalBytes - m_written)
        return result(EntryOutcome::Failed, name, failedText(name, QStringLiteral("liian suuri")));

    const QByteArray finalPath = folder + '/' + QFile::encodeName(parts.last());
    // rename() cannot put a file over a folder, so that case ends here with its own message. A
    // link at this name is not followed: rename() replaces the link itself.
    struct stat existing {};
    if (::lstat(finalPath.constData(), &existing) == 0 && S_ISDIR(existing.st_mode))
        return result(EntryOutcome::Failed, name,
                      failedText(name, QStringLiteral("samanniminen kansio on jo olemassa")));

    zip_file_t* entry = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!entry)
        return result(EntryOutcome::Failed, name, failedText(name, QString::fromUtf8(zip_strerror(zip))));
    // Placed in the destination folder so that the rename stays within one file system. mkstemp
    // fills in the X's, and temp then names the file for rename and unlink.
    QByteArray temp = folder + "/.tiksora-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        // Saved first, as zip_fclose may change errno.
        const int error = errno;
        zip_fclose(entry);
        return result(EntryOutcome::Failed, name, failedText(name, errnoText(error)));
    }
    QString problem;
    std::vector<char> buffer(kChunk);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entry, buffer.data(), kChunk);
        if (n < 0) {
            problem = QStringLiteral("vioittunut tiedosto");
            break;
        }
        if (n == 0)
            break;
        total += n;
        // Checked before the write, so the file never grows past the size that was held against
        // the limits.
        if (total > declared) {
            problem = QStringLiteral("vioittunut tiedosto");
            break;
        }
        for (zip_int64_t done = 0; done < n;) {
            const ssize_t w = ::write(fd, buffer.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                problem = errnoText(errno);
                break;
            }
            done += w;
        }
        // The break above leaves only the write loop; the problem text ends the reading too.
        if (!problem.isEmpty())
            break;
    }
    zip_fclose(entry);
    if (problem.isEmpty() && total != declared)
        problem = QStringLiteral("vioittunut tiedosto");
    // mkstemp creates the file for the owner alone, hence the mode change. The data must reach the
    // disk before the rename, or a crash could leave the final name on an incomplete file.
    if (problem.isEmpty() && (::fchmod(fd, fileMode(haveUnixMode, unixMode)) != 0 || ::fsync(fd) != 0))
        problem = errnoText(errno);
    if (::close(fd) != 0 && problem.isEmpty())
        problem = errnoText(errno);
    if (problem.isEmpty() && ::rename(temp.constData(), finalPath.constData()) != 0)
        problem = errnoText(errno);
    if (!problem.isEmpty()) {
        ::unlink(temp.constData());
        return result(EntryOutcome::Failed, name, failedText(name, problem));
    }
    syncFolder(folder);
    // Only files renamed into place count towards the total limit.
    m_written += total;
    return result(EntryOutcome::Written, name);
}
