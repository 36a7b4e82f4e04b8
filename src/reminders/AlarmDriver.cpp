#include "reminders/AlarmDriver.h"

#include "core/MessagePort.h"
#include "core/ShellOpen.h"
#include "reminders/Alarm.h"
#include "reminders/MessForm.h"

#include <QApplication>

void UiAlarmActions::notice(const QString& text) { PostNotice(text); }

void UiAlarmActions::sound(const QString& file, const QString& count)
{
    TAlarm::Start(file, count, MessForm()->visibleFlag());
}

void UiAlarmActions::run(const QString& path) { StartProgram(path); }

void UiAlarmActions::open(const QString& path) { OpenDocument(path); }

void UiAlarmActions::mail(const QString& address) { MessForm()->showMailButton(address); }

bool UiAlarmActions::timeCheck() { return ReminderSyncClock(); }

void UiAlarmActions::error(const QString& text) { m_errors << text; }

void UiAlarmActions::hideMail() { MessForm()->hideMailButton(); }

void UiAlarmActions::beep() { QApplication::beep(); }

void UiAlarmActions::showPendingErrors()
{
    const QStringList errors = std::exchange(m_errors, {});
    for (const QString& text : errors)
        MessagePort::error(text);
}
