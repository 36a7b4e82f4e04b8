#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The clock window's list of coming dated reminders and the calendar list's
// day and week views, built from the reminder file's lines.

// The category words of the editor's menu, each with its trailing space.
const QStringList& CategoryWords();

// One list line of a dated reminder line, cut to `width` characters.
QString DatedListLine(const QString& line, int width);

// The lines the clock window lists for `today`: dated reminders from today
// on; after every line with a valid day number the list stops when the
// count reaches `limit`.
QStringList FillReminderList(const QStringList& fileLines, const QDate& today, int width, int limit);

// The calendar list: one day's reminders. `dateText` is the short date.
QStringList DayListHeader(const QString& dateText, const QString& weekday);
QStringList DayListEntries(const QStringList& fileLines, const QString& dateText);

// The week number of the weekday label ("maanantai  51.vk" gives 51).
int WeekFromLabel(const QString& label);
// The Monday that starts the listed week `week` of `year`: the ISO week.
QDate WeekListStart(int year, int week);
// The whole week view.
QStringList WeekList(const QStringList& fileLines, int year, int week);

// "maanantai  51.vk"
QString WeekdayLabelText(const QDate& date);

inline const QString kStars51 = QString(51, QLatin1Char('*'));
