#pragma once

#include "tools/backupcopier/CopierTexts.h"
#include "tools/backupcopier/CopyNewerFiles.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The folders used before, kept in the copier's settings file: section
// "FromBox" holds source folders, each followed by "_" and the date-time text
// of its last copy; section "ToFolder" holds destination folders. Keys run
// "0", "1", ... without gaps; reading stops at the first missing key.

enum class HistoryBox { From, To };

// The folder of a "FromBox" value: all before its last "_" (a folder name may
// hold "_" itself); the whole value when it has none.
QString HistoryEntryFolder(const QString& value);
// The date-time after the last "_"; invalid when missing or unreadable.
QDateTime HistoryEntryTime(const QString& value);

struct LastCopy {
    QDateTime when;
    QString dateTimeText; // "d.M.yyyy hh:mm:ss"
    QString weekday;      // "Maanantai" ..
    QString clockText;    // the part after the first space
    bool saved = true;    // false when the settings file could not be written
};
LastCopy MakeLastCopy(const QDateTime& when);

class CopierHistory {
public:
    explicit CopierHistory(QString settingsIni);

    // The drop-down lists, each folder once, in key order.
    void load();
    const QStringList& sources() const { return m_sources; }
    const QStringList& destinations() const { return m_destinations; }

    // The last copy of a source folder as recorded; a time that cannot be read
    // gives `now`. None when the folder has no entry.
    std::optional<LastCopy> LastCopyOf(const QString& folder, const QDateTime& now) const;

    // After a run that copied something: both folders join their lists when
    // missing, and their entries get (or are added with) the time `now`.
    LastCopy RecordLastCopy(const QString& source, const QString& destination, const QDateTime& now);

    // Removes a folder from its list and its entry from the section, the later
    // keys moving down one. False (and nothing removed) when the text is not
    // an item of the list.
    bool RemoveFromHistory(HistoryBox box, const QString& text);

private:
    QStringList readValues(const QString& section) const;
    bool writeEntry(const QString& section, const QString& folder, const QString& value);

    QString m_ini;
    QStringList m_sources;
    QStringList m_destinations;
};

// The end of a run of "&Kopioi": the counter texts, and the last copy recorded
// when the run copied at least 1000 bytes.
struct CopyRunEnd {
    CopySummary summary;
    std::optional<LastCopy> lastCopy;
};
CopyRunEnd FinishCopyRun(const CopyTotals& totals, qint64 elapsedMSecs, CopierHistory& history, const QString& source,
                         const QString& destination, const QDateTime& now);
