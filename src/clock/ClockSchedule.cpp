#include "clock/ClockSchedule.h"

#include "reminders/ReminderFile.h"

void ClockSchedule::startEngine()
{
    MigrateReminderFile(m_file);
    m_enabled = true;
}

PassResult ClockSchedule::pass(const QDateTime& now, AlarmActions& actions)
{
    m_engine.checkEnabled = m_enabled;
    const PassResult result = RunReminderPass(m_file, now, m_engine, actions);
    m_enabled = m_enabled && m_engine.checkEnabled;
    return result;
}

QStringList ClockSchedule::rollPastYearly(const QDate& today) const { return RollPastYearly(m_file, today).report; }
