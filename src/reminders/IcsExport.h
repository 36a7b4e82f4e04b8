#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The coming alarms of a reminder file as the engine will raise them, and
// their iCalendar (RFC 5545) form, so that other calendar programs can
// subscribe to them.

struct ReminderOccurrence {
    int line = -1;       // the reminder's index among the lines given
    QDateTime start;     // local time of the pass that raises it; an all-day one's day at 00:00
    bool allDay = false; // a reminder without an alarm time: listed on its day, never raised
    bool sounds = false; // its alarm sound plays at least once
    QString summary;     // the notice text; a program or document is not named
    QString uid;         // the same reminder on the same day keeps its UID
};

struct OccurrenceForecast {
    QList<ReminderOccurrence> occurrences; // in time order
    QString stopError;                     // the engine's message when a bad alarm time stops it
    QDateTime stoppedAt;                   // the pass that stops; nothing is raised after it
};

// Steps the engine through the days from `now` (local time) to the end of
// the `days`th day, as the clock window runs it once a minute. Nothing is
// started, played or written.
OccurrenceForecast ForecastOccurrences(const QStringList& lines, const QDateTime& now, int days);

// One VEVENT per occurrence, times in UTC; `stamp` is the moment of the export.
QByteArray IcsCalendar(const QList<ReminderOccurrence>& occurrences, const QDateTime& stamp);
