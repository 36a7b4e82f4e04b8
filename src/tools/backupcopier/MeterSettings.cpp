/*
 * Keeps the backup copier window's settings as text keys in one ini section, and picks the folder
 * that ini file lies in. Loading starts from the defaults of MeterSettings and replaces them with
 * what the file holds; saving turns the same fields back into text. Both directions must agree on
 * key names and text forms, because what one writes the other parses at a later start.
 */
#include "tools/backupcopier/MeterSettings.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "tools/backupcopier/CopierTexts.h"

namespace {
const QString kSection = QStringLiteral("MeterForm");

// The text holds the top first, the point its x first: "40,300" becomes QPoint(300, 40). Negative
// numbers pass; "40", "40,300,1" and "40,x" all give nullopt.
std::optional<QPoint> parsePosition(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool topOk = false, leftOk = false;
    const int top = parts[0].trimmed().toInt(&topOk);
    const int left = parts[1].trimmed().toInt(&leftOk);
    if (!topOk || !leftOk)
        return std::nullopt;
    return QPoint(left, top);
}
} // namespace

QString CopierSettingsPath(const QString& exeFolder, const QString& dataFolder)
{
    const QString folder = PortableMarkerExists(exeFolder) ? exeFolder : dataFolder;
    return WithTrailingSlash(folder) + QStringLiteral("settings.ini");
}

MeterSettings LoadMeterSettings(const QString& settingsIni)
{
    const IniFile ini(settingsIni);
    MeterSettings s;
    // Keys with a default of their own are tested with has() first, so an absent one keeps that
    // default. The others fall back to an empty string, which is their default anyway.
    auto has = [&](const char* key) { return ini.valueExists(kSection, QLatin1String(key)); };
    auto read = [&](const char* key) { return ini.readString(kSection, QLatin1String(key), QString()); };
    // A malformed position is ignored: the window keeps its default place.
    if (has("fSaltor"))
        s.position = parsePosition(read("fSaltor"));
    s.fromBox = read("FromBox");
    s.toFolder = read("ToFolder");
    if (has("File"))
        s.mask = read("File");
    if (has("Prev"))
        s.exclusions = read("Prev");
    if (has("Date"))
        s.date = ParseDateTimeText(read("Date"));
    s.fromDir = read("FrmDir");
    s.toDir = read("ToDir");
    if (has("Time"))
        s.time = read("Time");
    // With the key present only "1" means yes; "0" and "true" alike turn subfolders off.
    if (has("Subs"))
        s.subfolders = read("Subs") == QStringLiteral("1");
    return s;
}

bool SaveMeterSettings(const QString& settingsIni, const MeterSettings& s)
{
    const IniFile ini(settingsIni);
    bool ok = true;
    auto write = [&](const char* key, const QString& value) {
        // The write stands left of && so that it still runs after an earlier one failed. The other
        // way round, the first failure would skip every later key.
        ok = ini.writeString(kSection, QLatin1String(key), value) && ok;
    };
    write("FromBox", s.fromBox);
    write("ToFolder", s.toFolder);
    write("File", s.mask);
    write("Prev", s.exclusions);
    // The picker's day 0 stands for "no copy known".
    write("Date", DateTimeText(s.date.isValid() ? s.date : QDateTime(QDate(1899, 12, 30), QTime(0, 0))));
    write("FrmDir", s.fromDir);
    write("ToDir", s.toDir);
    if (s.time)
        write("Time", *s.time);
    write("Subs", s.subfolders ? QStringLiteral("1") : QStringLiteral("0"));
    // Top before left, the order parsePosition expects: QPoint(300, 40) is written as "40,300".
    if (s.position)
        write("fSaltor", QStringLiteral("%1,%2").arg(s.position->y()).arg(s.position->x()));
    return ok;
}
