/*
 * Uses one desktop entry per name as the whole state: no other setting records whether autostart
 * is on. SetAutostart() writes or removes the entry and AutostartEnabled() reads it back, both
 * through AutostartEntryPath(). The text written and the text judged follow the same desktop entry
 * format.
 */
#include "platform/Autostart.h"

#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Characters that make an Exec argument need quotes.
bool needsQuotes(const QString& arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    for (const QChar c : arg)
        if (reserved.contains(c))
            return true;
    // An empty argument would vanish from the command line without quotes.
    return arg.isEmpty();
}
} // namespace

QString AutostartFolder()
{
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    // cleanPath() drops a trailing slash, so "/x" and "/x/" both give "/x/autostart/".
    return QDir::cleanPath(base) + QStringLiteral("/autostart/");
}

QString AutostartEntryPath(const QString& name) { return AutostartFolder() + name + QStringLiteral(".desktop"); }

bool AutostartEnabled(const QString& name)
{
    const QString path = AutostartEntryPath(name);
    if (!QFileInfo(path).isFile())
        return false;
    QByteArray bytes;
    // An entry that cannot be read counts as off.
    return ReadWholeFile(path, bytes) && AutostartEntryActive(bytes);
}

bool AutostartEntryActive(const QByteArray& entry)
{
    // Only the main group's Hidden key counts.
    bool inEntry = false;
    for (const QByteArray& raw : entry.split('\n')) {
        const QByteArray line = raw.trimmed();
        // Each group header switches the search on or off. The first Hidden key in the main group
        // decides; spaces around "=" are allowed, "Hidden[fi]" does not match, and the value must
        // be exactly "true" to switch the entry off.
        if (line.startsWith('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.startsWith("Hidden") && line.mid(6).trimmed().startsWith('='))
            return line.mid(line.indexOf('=') + 1).trimmed() != "true";
    }
    return true;
}

QString AutostartExecValue(const QString& program)
{
    // The order matters: the last step must also double the backslashes that quoting added. The
    // path /a b/$x is first quoted as "/a b/\$x" and then stored as "/a b/\\$x"; a backslash in
    // the path itself ends up as four.
    QString arg = program;
    // Field codes start with "%": a literal one is doubled.
    arg.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (needsQuotes(arg)) {
        QString quoted;
        for (const QChar c : std::as_const(arg)) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        arg = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // The value is a string too, whose own escape is the backslash.
    arg.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return arg;
}

QString SetAutostart(const QString& name, bool on, const QString& program)
{
    const QString path = AutostartEntryPath(name);
    if (!on) {
        // Removing an entry that does not exist is a success.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return QStringLiteral("Automaattista käynnistystä ei voitu poistaa: ") + path;
        return {};
    }
    if (!QDir().mkpath(AutostartFolder()))
        return QStringLiteral("Kansiota ei voitu luoda: ") + AutostartFolder();
    // arg() runs once and does not scan the text it inserts, so a path containing "%1" is left
    // whole.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Tiksuno3\n"
                                         "Comment=Clock window with reminders\n"
                                         "Comment[fi]=Kelloikkuna ja muistutukset\n"
                                         "Exec=%1\n"
                                         "Icon=tiksuno3\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(AutostartExecValue(program));
    const QString error = SaveFileAtomically(path, entry.toUtf8());
    if (!error.isEmpty())
        return QStringLiteral("Automaattista käynnistystä ei voitu tallentaa: ") + error;
    return {};
}
