/*
 * Keeps the copier's folder lists in memory and their entries in the settings file in step.
 * Lookups and changes read the section again instead of relying on the lists, which serve the
 * drop-downs and decide whether a folder can be removed. FinishCopyRun ties this to the end of a
 * run: it makes the summary and records the folders if enough was copied.
 */
#include "tools/backupcopier/CopierHistory.h"

#include "core/IniFile.h"

namespace {
const QString kFrom = QStringLiteral("FromBox");
const QString kTo = QStringLiteral("ToFolder");

QString sectionOf(HistoryBox box) { return box == HistoryBox::From ? kFrom : kTo; }

// Only source entries carry a time. A destination is compared whole, since cutting "/media/usb_1"
// at its "_" would make it "/media/usb".
QString folderOf(const QString& section, const QString& value)
{
    return section == kFrom ? HistoryEntryFolder(value) : value;
}
} // namespace

// The date-time text holds no "_", so the last one is the separator: "/data/a_b_3.5.2024 10:00:00"
// gives "/data/a_b".
QString HistoryEntryFolder(const QString& value)
{
    const qsizetype cut = value.lastIndexOf(QLatin1Char('_'));
    return cut < 0 ? value : value.left(cut);
}

QDateTime HistoryEntryTime(const QString& value)
{
    const qsizetype cut = value.lastIndexOf(QLatin1Char('_'));
    return cut < 0 ? QDateTime() : ParseDateTimeText(value.mid(cut + 1));
}

LastCopy MakeLastCopy(const QDateTime& when)
{
    LastCopy c;
    c.when = when;
    c.dateTimeText = DateTimeText(when);
    c.weekday = FinnishWeekday(when.date());
    c.clockText = ClockPartOf(c.dateTimeText);
    return c;
}

// Reads nothing yet: both lists stay empty until load().
CopierHistory::CopierHistory(QString settingsIni) : m_ini(std::move(settingsIni)) {}

QStringList CopierHistory::readValues(const QString& section) const
{
    const IniFile ini(m_ini);
    QStringList values;
    // A value's place in the returned list equals its key number. writeEntry and RemoveFromHistory
    // depend on this when they turn an index back into a key.
    for (int key = 0;; ++key) {
        const QString name = QString::number(key);
        if (!ini.valueExists(section, name))
            break;
        values << ini.readString(section, name, QString());
    }
    return values;
}

void CopierHistory::load()
{
    m_sources.clear();
    m_destinations.clear();
    for (const QString& value : readValues(kFrom)) {
        const QString folder = HistoryEntryFolder(value);
        if (!m_sources.contains(folder))
            m_sources << folder;
    }
    for (const QString& value : readValues(kTo))
        if (!m_destinations.contains(value))
            m_destinations << value;
}

std::optional<LastCopy> CopierHistory::LastCopyOf(const QString& folder, const QDateTime& now) const
{
    // If a folder has several entries, the one with the lowest key decides.
    for (const QString& value : readValues(kFrom)) {
        if (HistoryEntryFolder(value) != folder)
            continue;
        const QDateTime when = HistoryEntryTime(value);
        return MakeLastCopy(when.isValid() ? when : now);
    }
    return std::nullopt;
}

// The folder's own key, else the first free one: a list that no longer
// matches the section can never make a new folder overwrite another's entry.
bool CopierHistory::writeEntry(const QString& section, const QString& folder, const QString& value)
{
    const QStringList values = readValues(section);
    qsizetype key = 0;
    // Source entries are matched without their time, so a new copy overwrites the old time in
    // place. Without a match key ends at values.size(): after keys 0 to 2 the new entry gets 3,
    // which leaves no gap.
    while (key < values.size() && folderOf(section, values[key]) != folder)
        ++key;
    return IniFile(m_ini).writeString(section, QString::number(key), value);
}

LastCopy CopierHistory::RecordLastCopy(const QString& source, const QString& destination, const QDateTime& now)
{
    LastCopy copy = MakeLastCopy(now);
    if (!m_sources.contains(source))
        m_sources << source;
    if (!m_destinations.contains(destination))
        m_destinations << destination;
    // Both writes are made before their results are joined; calling them inside the && would skip
    // the destination whenever the source entry failed.
    const bool fromSaved = writeEntry(kFrom, source, source + QLatin1Char('_') + copy.dateTimeText);
    const bool toSaved = writeEntry(kTo, destination, destination);
    copy.saved = fromSaved && toSaved;
    return copy;
}

bool CopierHistory::RemoveFromHistory(HistoryBox box, const QString& text)
{
    QStringList& items = box == HistoryBox::From ? m_sources : m_destinations;
    const qsizetype index = items.indexOf(text);
    if (index < 0)
        return false;
    items.removeAt(index);

    const QString section = sectionOf(box);
    const QStringList values = readValues(section);
    QStringList kept;
    // Drops every entry of the folder, also a repeated one that load() showed only once.
    for (const QString& value : values)
        if (folderOf(section, value) != text)
            kept << value;
    // Later entries move down one key; the keys left over at the top go.
    const IniFile ini(m_ini);
    // With A, B, C and B removed, key 0 is left alone, key 1 gets C and key 2 is deleted below.
    // kept is never longer than values, so values[key] exists.
    for (qsizetype key = 0; key < kept.size(); ++key)
        if (kept[key] != values[key])
            ini.writeString(section, QString::number(key), kept[key]);
    for (qsizetype key = kept.size(); key < values.size(); ++key)
        ini.deleteKey(section, QString::number(key));
    return true;
}

CopyRunEnd FinishCopyRun(const CopyTotals& totals, qint64 elapsedMSecs, CopierHistory& history, const QString& source,
                         const QString& destination, const QDateTime& now)
{
    CopyRunEnd end;
    end.summary = ShowCopySummary(totals, elapsedMSecs);
    // copiedKB adds up whole thousands of bytes file by file, so a run whose files are all under
    // 1000 bytes leaves it at 0 and lastCopy stays empty.
    if (totals.copiedKB > 0)
        end.lastCopy = history.RecordLastCopy(source, destination, now);
    return end;
}
