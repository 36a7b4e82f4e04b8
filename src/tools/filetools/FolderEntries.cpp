/*
 * Lists a folder's visible files and subfolders through the POSIX directory calls, and turns names
 * into text fit for one output line. Each entry keeps its raw bytes beside the decoded name,
 * because decoding can lose what the bytes held. Sorting works on the decoded name, while quoting
 * works on bytes, so both forms of a name end in the same escaping loop.
 */
#include "tools/filetools/FolderEntries.h"

#include <QFile>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool needsQuotes(QChar c) { return c.unicode() < 32 || c.unicode() == 127; }

void appendEscaped(QString& out, uchar byte)
{
    switch (byte) {
    case '\n':
        out += QStringLiteral("\\n");
        return;
    case '\r':
        out += QStringLiteral("\\r");
        return;
    case '\t':
        out += QStringLiteral("\\t");
        return;
    default:
        // Two uppercase hex digits, zero-padded: byte 7 gives \x07 and byte 27 gives \x1B.
        out += QStringLiteral("\\x") + QString::number(uint(byte), 16).rightJustified(2, QLatin1Char('0')).toUpper();
    }
}

} // namespace

bool IsUtf8Name(const QByteArray& raw) { return QByteArrayView(raw).isValidUtf8(); }

bool NameLess(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    // The case-sensitive tie-break puts "A" before "a"; std::sort is not stable, so without it
    // their order could vary.
    return c != 0 ? c < 0 : a < b;
}

QString ShownName(const QString& name)
{
    if (std::none_of(name.begin(), name.end(), needsQuotes))
        return name;
    return ShownName(name.toUtf8());
}

QString ShownName(const QByteArray& raw)
{
    if (IsUtf8Name(raw)) {
        const QString text = QString::fromUtf8(raw);
        // A quote or backslash alone does not cause quoting; they are escaped only once something
        // else does.
        if (std::none_of(text.begin(), text.end(), needsQuotes))
            return text;
    }
    // Valid runs stay readable; each byte outside them is escaped.
    QString out(QLatin1Char('"'));
    qsizetype i = 0;
    while (i < raw.size()) {
        qsizetype j = i;
        // The longest valid UTF-8 run from i without a control byte.
        while (j < raw.size()) {
            const uchar b = uchar(raw[j]);
            if (b < 32 || b == 127 || b == '"' || b == '\\')
                break;
            // Sequence length from the lead byte; 0 marks a byte that cannot start one (0x80 to
            // 0xC1). In 6B E4 73 73 61, E4 asks for three bytes but 73 is no continuation, so the
            // result is "k\xE4ssa".
            qsizetype len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
            // The size test must come before the view, which would otherwise reach past the end of
            // raw.
            if (len == 0 || j + len > raw.size() || !QByteArrayView(raw.constData() + j, len).isValidUtf8())
                break;
            j += len;
        }
        out += QString::fromUtf8(raw.constData() + i, j - i);
        if (j == raw.size())
            break;
        const uchar b = uchar(raw[j]);
        if (b == '"' || b == '\\') {
            out += QLatin1Char('\\');
            out += QLatin1Char(char(b));
        } else {
            appendEscaped(out, b);
        }
        // Steps over exactly one byte, so the loop always advances and a valid run can start right
        // after a bad byte.
        i = j + 1;
    }
    out += QLatin1Char('"');
    return out;
}

bool ReadFolderEntries(const QString& folder, QList<FolderEntry>& entries)
{
    // Cleared before opening, so a failed call leaves no old entries behind.
    entries.clear();
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    // Owned by dir and closed by closedir; it must not be closed separately.
    const int fd = ::dirfd(dir);
    QList<FolderEntry> folders;
    while (const struct dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') // hidden, "." and ".."
            continue;
        FolderEntry entry;
        // A deep copy, since a later readdir may overwrite e.
        entry.raw = QByteArray(e->d_name);
        unsigned char type = e->d_type;
        // Some file systems report no type, so those entries need a stat, as links do.
        if (type == DT_UNKNOWN || type == DT_LNK) {
            struct stat st {};
            if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISLNK(st.st_mode)) {
                // A link counts only as a file: a linked folder is never entered.
                if (::fstatat(fd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                    continue;
                entry.link = true;
                type = DT_REG;
            } else {
                type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
            }
        }
        if (type != DT_REG && type != DT_DIR)
            continue;
        entry.folder = type == DT_DIR;
        entry.utf8 = IsUtf8Name(entry.raw);
        entry.name = QFile::decodeName(entry.raw);
        (entry.folder ? folders : entries).append(std::move(entry));
    }
    ::closedir(dir);
    const auto byName = [](const FolderEntry& a, const FolderEntry& b) { return NameLess(a.name, b.name); };
    std::sort(entries.begin(), entries.end(), byName);
    std::sort(folders.begin(), folders.end(), byName);
    // Each group is sorted on its own before joining, which keeps files ahead of folders.
    entries.append(folders);
    return true;
}
