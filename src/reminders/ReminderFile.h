#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The reminder file "Tiksuno3.txt": one reminder per line, nine tab-separated
// fields (day number, alarm time, day text, repeat count, sound file, event
// time, message, start year, e-mail address). Readers tolerate more fields.

inline constexpr char16_t kOnceMarker = u'*';
inline constexpr char16_t kWholeDayMarker = u'\u00A4'; // "¤"

QString ReminderFileName(); // "Tiksuno3.txt"

// A reminder line is at most this many characters; a longer one is kept in
// the file as it is but never judged, fired or listed.
inline constexpr qsizetype kMaxReminderLine = 64 * 1024;
inline bool ReminderLineTooLong(const QString& line) { return line.size() > kMaxReminderLine; }

// Said once in the notification window when the file holds NUL bytes: such a
// file is never judged or rewritten.
QString NotReminderFileMessage(const QString& path);

// Removes trailing spaces only (fields 1 and 3).
QString TrimTrailingSpaces(const QString& text);
// Removes blanks and control characters at both ends, as the file's readers
// do with whole lines and fields.
QString TrimLine(const QString& text);

// Field `n` (1-based) of a line, untrimmed; empty when the line has fewer.
QString ReminderField(const QString& line, int n);
// Fields `n` to the last one, tab-joined; rebuilt lines carry them unchanged.
QString ReminderFieldsFrom(const QString& line, int n);

// Whole-line, case-blind text order of the file's writers; day numbers all
// have five digits, so this is also day order. Stable; false when the lines
// were in order already.
bool SortReminderLines(QStringList& lines);

// Whether a day text (with its marker and trailing spaces already removed)
// is a date; the date itself when it is.
bool ParseReminderDate(const QString& dayText, QDate* date = nullptr);

// The same day and month in another year; 29 February becomes 1 March in a
// year that lacks it.
QDate SameDayInYear(const QDate& date, int year);

// The path a message names, or empty: a message containing ":\" (a path of
// the system the file came from), or starting with "/" or "~/".
QString ReminderTargetPath(const QString& message);

struct MigrationResult {
    bool created = false;   // the file was missing and was created empty
    bool converted = false; // the file was in the old layout and was rewritten
    QString error;          // why the file could not be read or written
};
// The layout check and conversion run before anything else reads the file.
MigrationResult MigrateReminderFile(const QString& path);

struct RollResult {
    QStringList report; // "Virhe: sDT=..." lines for the output window
    int rolled = 0;
    bool wrote = false;
    QString error;
};
// The start-up pass over dated yearly reminders whose day has passed.
RollResult RollPastYearly(const QString& path, const QDate& today);
