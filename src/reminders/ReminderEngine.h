#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The once-a-minute pass over the reminder file. The pass decides; what it
// decides reaches the world through AlarmActions, so that the clock window,
// the command line and the tests share one engine.
class AlarmActions {
public:
    virtual ~AlarmActions() = default;
    virtual void notice(const QString& text) = 0;                      // the notification window
    virtual void sound(const QString& file, const QString& count) = 0; // an alarm thread
    // An executable file, or any other file; false when it could not be started or opened.
    // An opening that fails later is told with OpenFailedMessage.
    virtual bool run(const QString& path) = 0;
    virtual bool open(const QString& path) = 0;
    virtual void mail(const QString& address) = 0; // offer the e-mail button
    // Corrects the PC clock from the time server, then calls done with the actions to go
    // on with and whether the clock was set. The correction may take seconds: a window
    // calls done later, from its event loop, with actions of its own.
    using TimeCheckDone = std::function<void(AlarmActions& actions, bool corrected)>;
    virtual void timeCheck(TimeCheckDone done) = 0;
    virtual void error(const QString& text) = 0; // a message box
    virtual void hideMail() {}
    virtual void beep() {}
};

// The notice for a reminder's file that could not be opened.
QString OpenFailedMessage(const QString& path);

// What the clock window keeps between passes.
struct ReminderEngineState {
    bool checkEnabled = true;                              // ReminderCheckEnabled
    bool notTextNoticed = false;                           // the file held NUL bytes and the user was told
    QString lastTimeError = QStringLiteral("lbTimeError"); // neither "1" nor a time
    QString lastAlarmSound = QStringLiteral("lbSound");
    QString lastAlarmCount = QStringLiteral("5");
};

// The values every line of one pass is compared with.
struct ReminderPassContext {
    QDate today;
    int dayNumber = 0;      // D
    QString dateText;       // T, today's short date
    int hhmm = 0;           // H = hour * 100 + minute
    QString weekday;        // A, first two letters of today's weekday name
    QString nextYearNumber; // next year's same day: day number and one space
    QString nextYearText;   // and its short date padded to 14 characters

    // Nothing when the date cannot be written and read back.
    static std::optional<ReminderPassContext> make(const QDateTime& now);
};

// How a line that applies was judged; filled by ReminderAppliesNow.
struct DueDetails {
    bool dated = false;
    bool yearly = true;
    bool wholeDay = false;
    bool late = false; // a once-only reminder whose day passed unseen
    QString dayText;   // field 3 without markers and trailing spaces
    QString alarmTime; // field 2 as four digits, "2400" when empty
};

// The due rule for the line at `index`. It may replace the line: a yearly
// reminder whose day passed moves to its next date, a recurring one that
// missed its day moves to its next day.
bool ReminderAppliesNow(const ReminderPassContext& ctx, QStringList& lines, int index, ReminderEngineState& state,
                        AlarmActions& actions, DueDetails* details = nullptr);

struct PassResult {
    bool ran = false;   // the file was read and a pass made
    bool wrote = false; // false also when the pass changed nothing
    int fired = 0;
    QString error; // why the file could not be read or written
};

// One pass of AmCounter over the file at `path`, as if the local time were `now`.
PassResult RunReminderPass(const QString& path, const QDateTime& now, ReminderEngineState& state,
                           AlarmActions& actions);

// The same over lines in memory (no file); returns the lines to write, and in
// `changed` whether they differ from the lines given.
QStringList RunReminderPassOnLines(QStringList lines, const ReminderPassContext& ctx, ReminderEngineState& state,
                                   AlarmActions& actions, int* fired = nullptr, bool* changed = nullptr);
