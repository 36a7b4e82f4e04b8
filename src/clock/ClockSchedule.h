#pragma once

#include "reminders/ReminderEngine.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// When the clock window runs the reminder engine and redraws the Moon: the
// show step's passes and the minute event, without the window.
class ClockSchedule {
public:
    explicit ClockSchedule(QString reminderFile = {}) : m_file(std::move(reminderFile)) {}

    void setReminderFile(const QString& path) { m_file = path; }
    const QString& reminderFile() const { return m_file; }

    // ReminderCheckEnabled: off after an error that stops the engine, and at close.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    ReminderEngineState& engine() { return m_engine; }
    const ReminderEngineState& engine() const { return m_engine; }

    // The show step's first half: the file's layout is checked and converted,
    // and the engine is switched on.
    void startEngine();
    // One pass while the engine is on; an error that stops the engine switches it off.
    PassResult pass(const QDateTime& now, AlarmActions& actions);
    // The show step's last step: yearly reminders whose day has passed move on.
    // Returns the faulty lines' report for the output window.
    QStringList rollPastYearly(const QDate& today) const;

    // What the minute event does at `minute` (0..59).
    struct MinuteSteps {
        bool pass = false;
        bool moon = false;
    };
    MinuteSteps minuteSteps(int minute) const { return {m_enabled, minute % 10 == 0}; }

private:
    QString m_file;
    ReminderEngineState m_engine;
    bool m_enabled = false;
};
