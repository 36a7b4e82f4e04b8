#include "tools/filetools/FileOps.h"

#include "core/DateUtils.h"
#include "core/TextUtils.h"
#include "tools/filetools/FileNames.h"
#include "tools/filetools/KansixSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString fileSuffix(const QString& shown) { return QStringLiteral("  (") + shown + QLatin1Char(')'); }

// One line through the replace rule; out gets the line's bytes when given.
ReplaceStatus replaceLine(const RawLine& raw, LineCodec& codec, const Replacement& replacement, QByteArray* out,
                          QStringList& changed)
{
    const QString text = codec.decode(raw.bytes);
    QString replaced;
    if (!ReplaceInLine(text, replacement, replaced)) {
        if (out)
            out->append(raw.bytes).append(raw.end);
        return ReplaceStatus::Unchanged;
    }
    // Only a line that reads back to its own bytes may be re-encoded, so
    // nothing outside the replaced text can change.
    bool backOk = false;
    bool newOk = false;
    const QByteArray back = codec.encode(text, &backOk);
    const QByteArray bytes = codec.encode(replaced, &newOk);
    if (!backOk || !newOk || back != raw.bytes)
        return ReplaceStatus::Unencodable;
    changed << replaced;
    if (out)
        out->append(bytes).append(raw.end);
    return ReplaceStatus::Changed;
}

// Feeds the lines of a buffer or a file through the rule.
class Replacer {
public:
    Replacer(const TextProbe& probe, const Replacement& replacement, QByteArray* out)
        : m_codec(probe.encoding), m_replacement(replacement), m_out(out)
    {
        if (m_out && probe.bom)
            m_out->append("\xEF\xBB\xBF");
    }
    bool line(const RawLine& raw)
    {
        const ReplaceStatus s = replaceLine(raw, m_codec, m_replacement, m_out, changed);
        if (s == ReplaceStatus::Unencodable)
            status = s;
        else if (s == ReplaceStatus::Changed)
            status = ReplaceStatus::Changed;
        return status != ReplaceStatus::Unencodable;
    }

    ReplaceStatus status = ReplaceStatus::Unchanged;
    QStringList changed;

private:
    LineCodec m_codec;
    const Replacement& m_replacement;
    QByteArray* m_out;
};

struct FilePass {
    bool ok = false;
    ReplaceStatus status = ReplaceStatus::Unchanged;
    QStringList changed;
};

// Reads the file through the rule; with a writer, the new bytes go to it in
// pieces so that memory stays small whatever the file's size.
FilePass runFile(const QString& path, const TextProbe& probe, const Replacement& replacement,
                 const std::function<bool(const QByteArray&)>& write = {})
{
    QByteArray out;
    Replacer replacer(probe, replacement, write ? &out : nullptr);
    bool writeOk = true;
    const bool read = ForEachRawLine(path, probe, [&](const RawLine& line) {
        if (!replacer.line(line))
            return false;
        if (write && out.size() >= 64 * 1024) {
            writeOk = write(out);
            out.clear();
        }
        return writeOk;
    });
    if (write && writeOk && !out.isEmpty())
        writeOk = write(out);
    return {read && writeOk, replacer.status, replacer.changed};
}

} // namespace

QString PrintableLine(const QString& text)
{
    const auto dropped = [](QChar c) { return (c.unicode() < 32 && c != QLatin1Char('\t')) || c.unicode() == 127; };
    if (std::none_of(text.begin(), text.end(), dropped))
        return text;
    QString out = text;
    out.removeIf(dropped);
    return out;
}

namespace {

// Letter case folded byte by byte, as LowerCaseFi folds the decoded text: A-Z
// and the capitals Å, Ä, Ö and Ü. In UTF-8 those four differ from their small
// letters in the second byte only; folding that byte wherever it stands finds
// a few other letters too, which costs a decode and loses nothing.
struct FoldTable {
    unsigned char map[256];
    explicit FoldTable(bool utf8)
    {
        for (int b = 0; b < 256; ++b)
            map[b] = static_cast<unsigned char>(b);
        for (int b = 'A'; b <= 'Z'; ++b)
            map[b] = static_cast<unsigned char>(b + 32);
        for (unsigned char capital : {0xC5, 0xC4, 0xD6, 0xDC}) // Å Ä Ö Ü
            map[utf8 ? capital - 0x40 : capital] = static_cast<unsigned char>((utf8 ? capital - 0x40 : capital) + 0x20);
    }
};

const FoldTable& foldFor(bool utf8)
{
    static const FoldTable cp1252(false);
    static const FoldTable utf8Table(true);
    return utf8 ? utf8Table : cp1252;
}

QByteArray folded(const QByteArray& bytes, const FoldTable& table)
{
    QByteArray out = bytes;
    for (char& c : out)
        c = char(table.map[static_cast<unsigned char>(c)]);
    return out;
}

// Whether the folded bytes of data hold the folded needle.
bool holdsFolded(const char* data, qsizetype size, const QByteArray& needle, const FoldTable& table)
{
    const qsizetype n = needle.size();
    if (n == 0)
        return true;
    if (size < n)
        return false;
    const auto* hay = reinterpret_cast<const unsigned char*>(data);
    const auto* want = reinterpret_cast<const unsigned char*>(needle.constData());
    // The bytes the first one can be, found with memchr.
    unsigned char firsts[4];
    int count = 0;
    for (int b = 0; b < 256 && count < 4; ++b)
        if (table.map[b] == want[0])
            firsts[count++] = static_cast<unsigned char>(b);
    const unsigned char* end = hay + size - n + 1;
    const unsigned char* next[4];
    for (int k = 0; k < count; ++k)
        next[k] = static_cast<const unsigned char*>(std::memchr(hay, firsts[k], size_t(end - hay)));
    for (;;) {
        int at = -1;
        for (int k = 0; k < count; ++k)
            if (next[k] && (at < 0 || next[k] < next[at]))
                at = k;
        if (at < 0)
            return false;
        const unsigned char* p = next[at];
        qsizetype j = 1;
        while (j < n && table.map[p[j]] == want[j])
            ++j;
        if (j == n)
            return true;
        next[at] = p + 1 < end ? static_cast<const unsigned char*>(std::memchr(p + 1, firsts[at], size_t(end - p - 1)))
                               : nullptr;
    }
}

// Whether a text file holds a control byte that its shown lines drop, so
// that the text may lie across it; a binary file (one with a NUL) keeps its
// control bytes in the compared lines.
bool mayHideText(const char* data, qsizetype size)
{
    if (std::memchr(data, 0, size_t(size)))
        return false;
    constexpr quint64 kHigh = 0x8080808080808080ull;
    const auto control = [](unsigned char b) { return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F; };
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 w;
        std::memcpy(&w, data + i, 8);
        const quint64 del = w ^ 0x7F7F7F7F7F7F7F7Full;
        // A byte below 0x20, or a DEL, somewhere in the word: look closer.
        if (((w - 0x2020202020202020ull) & ~w & kHigh) == 0 && ((del - 0x0101010101010101ull) & ~del & kHigh) == 0)
            continue;
        for (int k = 0; k < 8; ++k)
            if (control(static_cast<unsigned char>(data[i + k])))
                return true;
    }
    for (; i < size; ++i)
        if (control(static_cast<unsigned char>(data[i])))
            return true;
    return false;
}

// Files up to this size are read whole; larger ones are looked at in chunks
// and read again only when they may hold the text.
constexpr qsizetype kWholeFile = 4 << 20;

// Reads an open file whole; false on a read error. Asking for one byte more
// than its size finds its end with the same read.
bool readAll(int fd, qint64 size, QByteArray& bytes)
{
    if (bytes.capacity() < qsizetype(size) + 1)
        bytes.reserve(qsizetype(size) + 1 + 64 * 1024);
    bytes.resize(qsizetype(size) + 1);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        have += got;
        // A read of a regular file that comes short past its size is its end.
        if (got == 0 || (have >= size && have < bytes.size()))
            break;
    }
    bytes.truncate(have);
    return true;
}

// The search's rule over a file's lines, given whole or line by line.
class LineFinder {
public:
    LineFinder(const QString& needle, const QString& shown, const TextProbe& probe, KansixSink& sink)
        : m_needle(needle), m_shown(shown), m_binary(probe.hasNul), m_sink(sink)
    {}
    bool line(const TextLine& line)
    {
        if (m_binary) {
            // The "lines" of a binary file are noise: it is named once when it holds the text.
            m_holds = LowerCaseFi(line.text).contains(m_needle);
            return !m_holds;
        }
        const QString text = PrintableLine(line.text);
        if (LowerCaseFi(text).contains(m_needle)) {
            m_sink.outputLine(text);
            m_sink.outputLine(fileSuffix(m_shown));
            ++m_found;
        }
        return true;
    }
    int finish()
    {
        if (!m_binary)
            return m_found;
        if (m_holds)
            m_sink.outputLine(QStringLiteral("Binääritiedosto, jossa merkkijono on") + fileSuffix(m_shown));
        return m_holds ? 1 : 0;
    }

private:
    const QString& m_needle;
    const QString& m_shown;
    bool m_binary;
    KansixSink& m_sink;
    bool m_holds = false;
    int m_found = 0;
};

} // namespace

FileSearch::FileSearch(const QString& searchText) : m_needle(LowerCaseFi(searchText))
{
    m_utf8 = folded(m_needle.toUtf8(), foldFor(true));
    bool lossless = false;
    const QByteArray cp1252 = ToCp1252(m_needle, &lossless);
    m_inCp1252 = lossless;
    if (lossless)
        m_cp1252 = folded(cp1252, foldFor(false));
}

bool FileSearch::mayHold(const char* data, qsizetype size, const TextProbe* probe) const
{
    // Dropped control bytes could join the text across them: such a file is read line by line.
    if (probe && probe->hasControl && !probe->hasNul)
        return true;
    const bool utf8 = !probe || probe->encoding == TextEncoding::Utf8;
    const bool cp1252 = !probe || probe->encoding == TextEncoding::Windows1252;
    return (utf8 && holdsFolded(data, size, m_utf8, foldFor(true))) ||
           (cp1252 && m_inCp1252 && holdsFolded(data, size, m_cp1252, foldFor(false)));
}

int FileSearch::find(const QString& path, const QString& shown, KansixSink& sink) const
{
    if (m_needle.isEmpty())
        return 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return 0;
    struct stat st {};
    // Only regular files: a FIFO or a device would block or never end.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return 0;
    }
    if (st.st_size <= kWholeFile) {
        // One buffer for the whole search: most files need no more than a look.
        QByteArray& bytes = m_buffer;
        const bool read = readAll(fd, st.st_size, bytes);
        ::close(fd);
        if (!read)
            return 0;
        // Most files are passed here, after a look at their bytes alone.
        if (!mayHold(bytes.constData(), bytes.size(), nullptr) && !mayHideText(bytes.constData(), bytes.size()))
            return 0;
        const TextProbe probe = ProbeText(bytes);
        LineFinder lines(m_needle, shown, probe, sink);
        LineSplitter splitter(probe.bom);
        LineCodec codec(probe.encoding);
        qint64 number = 0;
        const auto onLine = [&](const RawLine& raw) {
            return lines.line(TextLine{++number, raw, codec.decode(raw.bytes)});
        };
        if (splitter.feed(bytes.constData(), bytes.size(), onLine))
            splitter.finish(onLine);
        return lines.finish();
    }
    // A large file: one look in chunks (the text may straddle two of them),
    // then, only when it may hold the text, its lines.
    TextProber prober;
    bool may = false;
    const qsizetype overlap = std::max(m_utf8.size(), m_cp1252.size());
    QByteArray chunk;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return 0;
        }
        if (got == 0)
            break;
        prober.feed(buffer.constData(), got);
        if (!may) {
            chunk.append(buffer.constData(), got);
            may = mayHold(chunk.constData(), chunk.size(), nullptr);
            chunk = chunk.right(overlap);
        }
    }
    ::close(fd);
    const TextProbe probe = prober.result();
    if (!may && !(probe.hasControl && !probe.hasNul))
        return 0;
    LineFinder lines(m_needle, shown, probe, sink);
    ForEachLine(path, probe, [&](const TextLine& line) { return lines.line(line); });
    return lines.finish();
}

int FindInFile(const QString& path, const QString& shown, const QString& searchText, KansixSink& sink)
{
    return FileSearch(searchText).find(path, shown, sink);
}

bool ReplaceInLine(const QString& line, const Replacement& replacement, QString& replaced)
{
    if (replacement.oldText.isEmpty() || replacement.oldText == replacement.newText ||
        !line.contains(replacement.oldText, Qt::CaseSensitive))
        return false;
    replaced = line;
    replaced.replace(replacement.oldText, replacement.newText,
                     replacement.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return replaced != line;
}

ReplaceOutcome ReplaceInBytes(const QByteArray& content, const Replacement& replacement)
{
    ReplaceOutcome outcome;
    const TextProbe probe = ProbeText(content);
    if (probe.hasNul) {
        outcome.status = ReplaceStatus::Binary;
        return outcome;
    }
    QByteArray out;
    Replacer replacer(probe, replacement, &out);
    LineSplitter splitter(probe.bom);
    const auto onLine = [&](const RawLine& raw) { return replacer.line(raw); };
    if (splitter.feed(content.constData(), content.size(), onLine))
        splitter.finish(onLine);
    outcome.status = replacer.status;
    if (outcome.status == ReplaceStatus::Changed) {
        outcome.changedLines = replacer.changed;
        outcome.bytes = out;
    }
    return outcome;
}

namespace {

// Writes a file's new content under a temporary name beside it and renames
// it over the old name, which replaces the name itself: a link put there
// meanwhile is replaced, never written through. The new file keeps the old
// one's permission bits and, where allowed, its owner.
bool replaceWhole(const QString& path, const struct stat& old,
                  const std::function<bool(const std::function<bool(const QByteArray&)>&)>& produce)
{
    const QByteArray target = QFile::encodeName(path);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    QByteArray temp = folder + "/.kansix-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    (void)::fchown(fd, old.st_uid, old.st_gid);
    bool ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && produce([fd](const QByteArray& bytes) {
             const char* data = bytes.constData();
             qsizetype left = bytes.size();
             while (left > 0) {
                 const ssize_t put = ::write(fd, data, size_t(left));
                 if (put < 0 && errno == EINTR)
                     continue;
                 if (put <= 0)
                     return false;
                 data += put;
                 left -= put;
             }
             return true;
         });
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

ReplaceOutcome ReplaceInFile(const QString& path, const Replacement& replacement, bool write)
{
    ReplaceOutcome outcome;
    struct stat own {};
    TextProbe probe;
    if (::lstat(QFile::encodeName(path).constData(), &own) != 0 || !ProbeFile(path, probe)) {
        outcome.status = ReplaceStatus::Failed;
        return outcome;
    }
    if (probe.hasNul) {
        outcome.status = ReplaceStatus::Binary;
        return outcome;
    }
    // First pass: does any line change, and can every change be written?
    const FilePass check = runFile(path, probe, replacement);
    if (!check.ok && check.status != ReplaceStatus::Unencodable) {
        outcome.status = ReplaceStatus::Failed;
        return outcome;
    }
    outcome.status = check.status;
    if (outcome.status != ReplaceStatus::Changed)
        return outcome;
    outcome.changedLines = check.changed;
    // A link's target may lie outside the folder, and the other names of a
    // file with several would keep the old text: neither is written.
    if (S_ISLNK(own.st_mode)) {
        outcome.status = ReplaceStatus::Link;
        return outcome;
    }
    if (own.st_nlink > 1) {
        outcome.status = ReplaceStatus::HardLink;
        return outcome;
    }
    if (!write)
        return outcome;
    // A file the user may not write stays as it is, even where the folder
    // would let a new file take its place.
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0) {
        outcome.status = ReplaceStatus::Failed;
        return outcome;
    }
    // The file may have changed between the passes; what cannot be written
    // back whole is not written at all.
    const bool written = replaceWhole(path, own, [&](const std::function<bool(const QByteArray&)>& put) {
        const FilePass pass = runFile(path, probe, replacement, put);
        return pass.ok && pass.status == ReplaceStatus::Changed;
    });
    if (!written)
        outcome.status = ReplaceStatus::Failed;
    return outcome;
}

int ReportReplacement(const ReplaceOutcome& outcome, const QString& shown, KansixSink& sink)
{
    switch (outcome.status) {
    case ReplaceStatus::Changed:
        for (const QString& line : outcome.changedLines) {
            sink.outputLine(PrintableLine(line));
            sink.outputLine(fileSuffix(shown));
        }
        return int(outcome.changedLines.size());
    case ReplaceStatus::Binary:
        sink.outputLine(QStringLiteral("Binääritiedosto, jätetty ennalleen") + fileSuffix(shown));
        return 0;
    case ReplaceStatus::Unencodable:
        sink.outputLine(QStringLiteral("Uusi teksti ei sovi tiedoston merkistöön, jätetty ennalleen") +
                        fileSuffix(shown));
        return 0;
    case ReplaceStatus::Link:
        sink.skipped(QStringLiteral("Linkki, jätetty ennalleen") + fileSuffix(shown));
        return 0;
    case ReplaceStatus::HardLink:
        sink.skipped(QStringLiteral("Tiedostolla on muitakin nimiä, jätetty ennalleen") + fileSuffix(shown));
        return 0;
    case ReplaceStatus::Failed:
        sink.message(QStringLiteral("Ei onnistu: ") + shown);
        return 0;
    case ReplaceStatus::Unchanged:
        break;
    }
    return 0;
}

QString ModifiedAfterLine(const QString& shown, const QDateTime& modified)
{
    const QString name =
        shown.size() > 16 ? shown + QLatin1Char(' ') : (shown + QString(10, QLatin1Char(' '))).left(17);
    QString date = ShortDateText(modified.date());
    if (date.size() == 8 || date.size() == 9)
        date = date.rightJustified(10);
    QString time = modified.time().toString(QStringLiteral("H:mm:ss"));
    if (time.size() == 7)
        time.prepend(QLatin1Char(' '));
    return name + date + QStringLiteral("  ") + time;
}

QDateTime FileTimeTwoSeconds(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return {};
    QDateTime t = info.lastModified().toLocalTime();
    const QTime time = t.time();
    t.setTime(QTime(time.hour(), time.minute(), time.second() - time.second() % 2));
    return t;
}

bool ModifiedAfter(const QString& path, const QString& shown, const QDateTime& after, KansixSink& sink)
{
    const QDateTime modified = FileTimeTwoSeconds(path);
    if (!modified.isValid() || modified <= after)
        return false;
    sink.outputLine(ModifiedAfterLine(shown, modified));
    return true;
}

bool ShowLineByNumber(const QString& path, int lineNumber, KansixSink& sink)
{
    TextProbe probe;
    if (!ProbeFile(path, probe)) {
        sink.message(QStringLiteral("Tiedostoa ei löydy "));
        return false;
    }
    bool found = false;
    ForEachLine(path, probe, [&](const TextLine& line) {
        if (line.number < lineNumber || line.text.isEmpty())
            return true;
        sink.outputLine(QString::number(line.number) + QStringLiteral(": ") + PrintableLine(line.text));
        found = true;
        return false;
    });
    return found;
}

int FindLineNumbers(const QString& path, const QString& searchText, KansixSink& sink)
{
    int found = 0;
    TextProbe probe;
    if (!searchText.isEmpty() && ProbeFile(path, probe)) {
        const QString needle = LowerCaseFi(searchText);
        ForEachLine(path, probe, [&](const TextLine& line) {
            if (LowerCaseFi(line.text).contains(needle)) {
                sink.outputLine(QString::number(line.number) + QStringLiteral(": ") + PrintableLine(line.text));
                ++found;
            }
            return true;
        });
    }
    sink.notice(found > 0 ? QStringLiteral("Haku päättyi") : QStringLiteral("Merkkijonoa ei löydy"));
    return found;
}

TrashFunction DesktopTrash()
{
    return [](const QString& path) {
        // Without a home trash the toolkit would file the file under the
        // process's current folder; a new account may still lack the data
        // folder, so it is made first, and where it cannot be, there is no trash.
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (data.isEmpty() || !QDir().mkpath(data + QStringLiteral("/Trash")))
            return false;
        return QFile::moveToTrash(path);
    };
}

RemoveResult RemoveFile(const QString& path, const TrashFunction& trash)
{
    if (trash && trash(path))
        return RemoveResult::Trashed;
    if (!QFileInfo(path).isSymLink() && !QFileInfo::exists(path))
        return RemoveResult::Failed;
    return ::unlink(QFile::encodeName(path).constData()) == 0 ? RemoveResult::Deleted : RemoveResult::Failed;
}

CopyResult CopyIfAbsent(const QString& source, const QString& destination, int& counter, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return CopyResult::Failed;
    };
    const QString target = QFileInfo(destination).absoluteFilePath();
    const QByteArray src = QFile::encodeName(source);
    const QByteArray dst = QFile::encodeName(target);

    const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return fail(QStringLiteral("Tiedostoa ei voi lukea: ") + source);
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return fail(QStringLiteral("Tiedostoa ei voi lukea: ") + source);
    }
    struct stat existing {};
    if (::lstat(dst.constData(), &existing) == 0) {
        ::close(in);
        return CopyResult::Exists;
    }
    if (errno != ENOENT) {
        ::close(in);
        return fail(QStringLiteral("Tiedostoa ei voi luoda: ") + target);
    }

    // The copy grows under a hidden name and takes its own name only whole.
    QByteArray tmp = QFile::encodeName(QFileInfo(target).absolutePath()) + "/.kansix-copy-XXXXXX";
    const int out = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return fail(QStringLiteral("Tiedostoa ei voi luoda: ") + target);
    }
    ::fchmod(out, st.st_mode & 0777);
    bool ok = true;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                ok = false;
                break;
            }
            done += put;
        }
        if (!ok)
            break;
    }
    ::close(in);
    if (ok && ::fsync(out) != 0)
        ok = false;
    if (::close(out) != 0)
        ok = false;
    const QString tmpPath = QFile::decodeName(tmp);
    if (!ok) {
        ::unlink(tmp.constData());
        return fail(QStringLiteral("Kopiointi epäonnistui: ") + target);
    }
    switch (RenameNoReplace(tmpPath, target)) {
    case RenameResult::Renamed:
        ++counter;
        return CopyResult::Copied;
    case RenameResult::TargetExists:
        ::unlink(tmp.constData());
        return CopyResult::Exists;
    case RenameResult::Failed:
        break;
    }
    ::unlink(tmp.constData());
    return fail(QStringLiteral("Kopiointi epäonnistui: ") + target);
}
