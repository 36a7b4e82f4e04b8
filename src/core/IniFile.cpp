#include "core/IniFile.h"

#include "core/TextFile.h"

#include <QFileInfo>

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

} // namespace

bool IniFile::find(const QString& section, const QString& key, QString& value) const
{
    const QStringList lines = ReadTextLines(m_path);
    const Located loc = locate(lines, section, key);
    if (loc.keyLine < 0)
        return false;
    isKeyLine(lines[loc.keyLine], nullptr, &value);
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
    QStringList keys;
    bool inside = false;
    for (const QString& line : ReadTextLines(m_path)) {
        QString name;
        if (isSectionLine(line, &name)) {
            if (inside)
                break;
            inside = sameName(name, section);
            continue;
        }
        QString k;
        if (inside && isKeyLine(line, &k))
            keys << k;
    }
    return keys;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) const
{
    QStringList lines = ReadTextLines(m_path);
    const Located loc = locate(lines, section, key);
    const QString keyLine = key + QLatin1Char('=') + value;
    if (loc.keyLine >= 0) {
        if (lines[loc.keyLine] == keyLine)
            return true;
        lines[loc.keyLine] = keyLine;
    } else if (loc.sectionLine >= 0) {
        lines.insert(loc.lastContent + 1, keyLine);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << keyLine;
    }
    return WriteTextLines(m_path, lines).isEmpty();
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
    QStringList lines = ReadTextLines(m_path);
    const Located loc = locate(lines, section, key);
    if (loc.keyLine < 0)
        return true;
    lines.removeAt(loc.keyLine);
    return WriteTextLines(m_path, lines).isEmpty();
}
