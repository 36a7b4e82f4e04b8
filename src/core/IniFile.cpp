#include "core/IniFile.h"

#include "core/TextFile.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <memory>
#include <mutex>

#include <sys/stat.h>

namespace {

bool isSectionLine(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// A key line: "key=value" whose key is not empty; comments are not keys.
bool isKeyLine(const QString& line, QString* key = nullptr, QString* value = nullptr)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')))
        return false;
    const int eq = int(line.indexOf(QLatin1Char('=')));
    if (eq <= 0)
        return false;
    const QString k = line.left(eq).trimmed();
    if (k.isEmpty())
        return false;
    if (key)
        *key = k;
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

struct Located {
    int sectionLine = -1; // header line of the section, -1 when absent
    int keyLine = -1;     // line of the key, -1 when absent
    int lastContent = -1; // last non-blank line inside the section
};

Located locate(const QStringList& lines, const QString& section, const QString& key)
{
    Located loc;
    bool inside = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSectionLine(lines[i], &name)) {
            if (inside)
                break; // the first section of that name holds the keys
            if (sameName(name, section)) {
                inside = true;
                loc.sectionLine = i;
                loc.lastContent = i;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!lines[i].trimmed().isEmpty())
            loc.lastContent = i;
        QString k;
        if (loc.keyLine < 0 && isKeyLine(lines[i], &k) && sameName(k, key))
            loc.keyLine = i;
    }
    return loc;
}

// One parsed state of a file, shared by every IniFile of its path until the
// file changes: a window reading twenty keys parses the file once.
struct Snapshot {
    IniFile::State state = IniFile::State::Missing;
    QStringList lines;
    TextFormat format;
    QHash<QString, QHash<QString, QString>> values; // lower-case section -> lower-case key -> value
    QHash<QString, QStringList> keys;               // lower-case section -> keys as written
    // What the file was when read: a rename, a write or a touch makes another.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
};

bool sameFile(const Snapshot& s, const struct stat& st)
{
    return s.device == st.st_dev && s.inode == st.st_ino && s.size == st.st_size &&
           s.modified.tv_sec == st.st_mtim.tv_sec && s.modified.tv_nsec == st.st_mtim.tv_nsec;
}

std::shared_ptr<const Snapshot> parse(const QString& path, const struct stat* st)
{
    auto snap = std::make_shared<Snapshot>();
    if (!st)
        return snap; // missing: every key reads as its default
    snap->device = st->st_dev;
    snap->inode = st->st_ino;
    snap->size = st->st_size;
    snap->modified = st->st_mtim;
    if (S_ISDIR(st->st_mode)) {
        snap->state = IniFile::State::Folder;
        return snap;
    }
    if (st->st_size > IniFile::kMaxSize) {
        snap->state = IniFile::State::TooLarge;
        return snap;
    }
    const TextFileContent content = ReadTextFile(path);
    if (!content.ok) {
        snap->state = IniFile::State::Unreadable;
        return snap;
    }
    snap->state = IniFile::State::Readable;
    snap->lines = content.lines;
    snap->format = content.format();
    QString current;
    bool inside = false;
    QSet<QString> seen;
    for (const QString& line : snap->lines) {
        QString name;
        if (isSectionLine(line, &name)) {
            current = name.toLower();
            // The first section of a name holds its keys.
            inside = !seen.contains(current);
            seen.insert(current);
            continue;
        }
        QString key, value;
        if (!inside || !isKeyLine(line, &key, &value))
            continue;
        QHash<QString, QString>& section = snap->values[current];
        const QString lower = key.toLower();
        if (section.contains(lower))
            continue; // the first line of a key counts
        section.insert(lower, value);
        snap->keys[current] << key;
    }
    return snap;
}

std::mutex g_cacheMutex;
QHash<QString, std::shared_ptr<const Snapshot>> g_cache;

std::shared_ptr<const Snapshot> load(const QString& path)
{
    struct stat st {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (!exists && errno != ENOENT && errno != ENOTDIR) {
        auto snap = std::make_shared<Snapshot>();
        snap->state = IniFile::State::Unreadable;
        return snap;
    }
    std::lock_guard lock(g_cacheMutex);
    if (exists) {
        const auto hit = g_cache.constFind(path);
        if (hit != g_cache.cend() && sameFile(**hit, st))
            return *hit;
    }
    std::shared_ptr<const Snapshot> snap = parse(path, exists ? &st : nullptr);
    if (exists)
        g_cache.insert(path, snap);
    else
        g_cache.remove(path);
    return snap;
}

} // namespace

IniFile::State IniFile::state() const { return load(m_path)->state; }

bool IniFile::find(const QString& section, const QString& key, QString& value) const
{
    const std::shared_ptr<const Snapshot> snap = load(m_path);
    const auto s = snap->values.constFind(section.toLower());
    if (s == snap->values.cend())
        return false;
    const auto v = s->constFind(key.toLower());
    if (v == s->cend())
        return false;
    value = *v;
    return true;
}

QString IniFile::readStringFromLines(const QStringList& lines, const QString& section, const QString& key,
                                     const QString& fallback)
{
    const Located loc = locate(lines, section, key);
    QString value;
    if (loc.keyLine < 0 || !isKeyLine(lines[loc.keyLine], nullptr, &value))
        return fallback;
    return value;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    QString value;
    return find(section, key, value) ? value : fallback;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    QString value;
    if (!find(section, key, value))
        return fallback;
    bool ok = false;
    const int v = value.toInt(&ok, 10);
    return ok ? v : fallback;
}

bool IniFile::readFlag(const QString& section, const QString& key) const
{
    return readString(section, key, QString()) == QStringLiteral("1");
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    QString value;
    return find(section, key, value);
}

QStringList IniFile::readSectionKeys(const QString& section) const
{
    return load(m_path)->keys.value(section.toLower());
}

bool IniFile::rewrite(const std::function<bool(QStringList&)>& change) const
{
    const std::shared_ptr<const Snapshot> snap = load(m_path);
    // A file that could not be read, or is too large to be the program's, is
    // never written over: what the user had stays.
    if (snap->state != State::Readable && snap->state != State::Missing)
        return false;
    QStringList lines = snap->lines;
    if (!change(lines))
        return true;
    return WriteTextLines(m_path, lines, snap->format).isEmpty();
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) const
{
    return rewrite([&](QStringList& lines) {
        const Located loc = locate(lines, section, key);
        const QString keyLine = key + QLatin1Char('=') + value;
        if (loc.keyLine >= 0) {
            if (lines[loc.keyLine] == keyLine)
                return false;
            lines[loc.keyLine] = keyLine;
        } else if (loc.sectionLine >= 0) {
            lines.insert(loc.lastContent + 1, keyLine);
        } else {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QString();
            lines << QLatin1Char('[') + section + QLatin1Char(']') << keyLine;
        }
        return true;
    });
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) const
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeFlag(const QString& section, const QString& key, bool value) const
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::deleteKey(const QString& section, const QString& key) const
{
    return rewrite([&](QStringList& lines) {
        // Every line of the key goes: a second one, hidden behind the first
        // while that is there, must not come to light when it is deleted.
        bool removed = false;
        for (Located loc = locate(lines, section, key); loc.keyLine >= 0; loc = locate(lines, section, key)) {
            lines.removeAt(loc.keyLine);
            removed = true;
        }
        return removed;
    });
}

QString SettingsFileProblem(const QString& path)
{
    const QString tail = QStringLiteral(". Ohjelma käyttää oletusasetuksia eikä muuta tiedostoa.");
    switch (IniFile(path).state()) {
    case IniFile::State::TooLarge:
        return QStringLiteral("Asetustiedosto ") + path + QStringLiteral(" on liian suuri (yli 1 Mt)") + tail;
    case IniFile::State::Unreadable:
        return QStringLiteral("Asetustiedostoa ") + path + QStringLiteral(" ei voi lukea") + tail;
    case IniFile::State::Folder:
        return QStringLiteral("Asetustiedoston ") + path + QStringLiteral(" paikalla on kansio") + tail;
    case IniFile::State::Missing:
    case IniFile::State::Readable:
        break;
    }
    return {};
}
