#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The reminder editor's work on the reminder file: file lines to grid rows and
// back, composing a line from the edit fields, the remembered choices, saving
// with the previous copy, undo and the search over the message column.

// Grid columns; column 0 holds the row number, column 9 the (hidden) day number.
enum EditorColumn {
    kColNumber = 0,
    kColDayText = 1,
    kColAlarm = 2,
    kColCount = 3,
    kColSound = 4,
    kColEvent = 5,
    kColMessage = 6,
    kColYear = 7,
    kColEmail = 8,
    kColDayNumber = 9,
    kEditorColumns = 10
};
using GridRow = std::array<QString, kEditorColumns>;

// "Tiksuno3.txt" and its previous copy "Tiksuno3.~txt" in the data folder.
QString EditorFilePath(const QString& dataFolder);
QString PreviousCopyPath(const QString& dataFolder);

// The recurrence combo's items; the last one, "Tänään", stands for today's date.
const QStringList& RecurrenceItems();
// The sound combo's items.
const QStringList& SoundItems();

// Whole lines, case-blind, stable: the file writers' order.
QStringList SortReminderText(const QStringList& lines);

// A time of the file as the grid shows it: a colon after the second
// character when it has none; an empty time stays empty.
QString GridTimeText(const QString& fileTime);
// A time of the grid as the file keeps it: the colon removed.
QString FileTimeText(const QString& gridTime);
// The text of a "99:99" box: empty when nothing is filled in, otherwise
// "hh:mm" with a missing part read as zero.
QString MaskedTimeText(const QString& boxText);
// Minutes since midnight of "hh:mm" or "hhmm"; false when it does not convert.
bool TimeToMinutes(const QString& text, int& minutes);

// One file line as a grid row numbered `rowNumber`.
GridRow GridRowFromLine(const QString& line, int rowNumber);
// The rows of a file: sorted, and only lines whose trimmed day number is all digits.
QList<GridRow> GridRowsFromFile(const QStringList& fileLines);
// A file line from a grid row; empty when the row has no day number.
QString LineFromGridRow(const GridRow& row);

// What the edit fields hold when a line is composed.
struct ComposeInput {
    bool recurring = true; // the recurring kind (else the date kind)
    QString comboText;     // recurrence combo text
    bool wholeDay = false; // "KP"
    QDate pickerDate;
    bool everyYear = true; // "Joka vuosi"
    QString alarmBox;      // "Hälytys" box text
    QString repetitions;   // "Toistot"
    QString soundText;     // sound combo text
    QString eventBox;      // "Klo" box text
    QString message;
    QString year; // "S-vuosi" box text
    QString email;
};

struct ComposedLine {
    QString line;
    QString dayText;
    QString alarm;       // "hh:mm" or empty
    QString event;       // "hh:mm" or empty
    QString lastChoices; // the value remembered as "Set"
    bool today = false;  // "Tänään" was chosen: the picker goes to today
};

ComposedLine ComposeReminderLine(const ComposeInput& input, const QDate& today);

// The remembered choices "kind,alarm,count,sound index".
struct LastChoices {
    enum class Kind { Recurring, DateOnce, DateYearly };
    Kind kind = Kind::Recurring;
    int recurrenceIndex = -1; // -1: keep the combo as it is
    bool wholeDay = false;
    QString count;       // empty: keep the repetitions as they are
    int soundIndex = -1; // -1: keep the sound as it is
};
LastChoices ParseLastChoices(const QString& value);

// The alarm offered for an event: `leadMinutes` before it, wrapping round
// midnight; `defaultAlarm` when the event time does not convert.
QString AlarmFromEvent(const QString& eventText, int leadMinutes, const QString& defaultAlarm);
// Event minus alarm in minutes; 0 when either does not convert.
int LeadMinutesBetween(const QString& eventText, const QString& alarmText);

// The file a save writes: rows in grid order (row n at index n - 1), the
// row `skipRow` left out (0 leaves none out). Lines without a five-digit day
// number, a day text or a message are dropped.
struct SavePlan {
    QStringList lines;
    QList<int> badYearLines; // 1-based numbers in the saved order
};
SavePlan PlanReminderSave(const QList<GridRow>& rows, int skipRow);

struct SaveOutcome {
    bool ok = false;
    QString error;
    QList<int> badYearLines;
};
// Keeps the current file as the previous copy, then writes the new one.
// Both writes are atomic; when the copy cannot be made the file is left alone.
SaveOutcome SaveReminderGrid(const QString& dataFolder, const QList<GridRow>& rows, int skipRow);

// "Rivissä 2 syntymävuosi ei ole numeroina!"
QString BadYearMessage(const QList<int>& lineNumbers);

struct UndoOutcome {
    bool hadCopy = false;
    bool ok = false;
    QString copyPath;
};
// Puts the previous copy back as the reminder file; the copy is used up.
UndoOutcome UndoReminderSave(const QString& dataFolder);

// The grid's lines for printing: every row with a day number, sorted.
QStringList PrintReminderLines(const QList<GridRow>& rows);

// The file as "&Näytä <tab>" shows it: sorted, "->" before every tab, an
// empty line as "<cr>".
QStringList TabShownLines(const QStringList& fileLines);

// The next grid row after `afterRow` whose message contains `text`, both
// folded to lower case; messages[0] belongs to row 1. -1 when none does.
int FindMessageRow(const QStringList& messages, int afterRow, const QString& text);
