#include "tools/filetools/FileOps.h"

#include "core/DateUtils.h"
#include "core/TextUtils.h"
#include "tools/filetools/FileNames.h"
#include "tools/filetools/KansixSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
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

int FindInFile(const QString& path, const QString& shown, const QString& searchText, KansixSink& sink)
{
    if (searchText.isEmpty() || !IsRegularFile(path))
        return 0;
    TextProbe probe;
    if (!ProbeFile(path, probe))
        return 0;
    const QString needle = LowerCaseFi(searchText);
    if (probe.hasNul) {
        // The "lines" of a binary file are noise: it is named once when it holds the text.
        bool holds = false;
        ForEachLine(path, probe, [&](const TextLine& line) {
            holds = LowerCaseFi(line.text).contains(needle);
            return !holds;
        });
        if (holds)
            sink.outputLine(QStringLiteral("Binääritiedosto, jossa merkkijono on") + fileSuffix(shown));
        return holds ? 1 : 0;
    }
    int found = 0;
    ForEachLine(path, probe, [&](const TextLine& line) {
        const QString text = PrintableLine(line.text);
        if (LowerCaseFi(text).contains(needle)) {
            sink.outputLine(text);
            sink.outputLine(fileSuffix(shown));
            ++found;
        }
        return true;
    });
    return found;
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

ReplaceOutcome ReplaceInFile(const QString& path, const Replacement& replacement, bool write)
{
    ReplaceOutcome outcome;
    TextProbe probe;
    if (!ProbeFile(path, probe)) {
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
    if (!write)
        return outcome;
    // A file the user may not write stays as it is, even where the folder
    // would let a new file take its place.
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0) {
        outcome.status = ReplaceStatus::Failed;
        return outcome;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        outcome.status = ReplaceStatus::Failed;
        return outcome;
    }
    const FilePass written =
        runFile(path, probe, replacement, [&](const QByteArray& bytes) { return file.write(bytes) == bytes.size(); });
    // The file may have changed between the passes; what cannot be written
    // back whole is not written at all.
    if (!written.ok || written.status != ReplaceStatus::Changed || !file.commit()) {
        file.cancelWriting();
        outcome.status = ReplaceStatus::Failed;
    }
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
