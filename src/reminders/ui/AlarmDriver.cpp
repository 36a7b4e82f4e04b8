#include "reminders/ui/AlarmDriver.h"

#include "core/MessagePort.h"
#include "platform/ShellOpen.h"
#include "reminders/Alarm.h"
#include "reminders/ui/MessForm.h"

#include <QApplication>

void UiAlarmActions::notice(const QString& text) { m_messForm.PostAlarm(text); }

void UiAlarmActions::sound(const QString& file, const QString& count)
{
    TAlarm::Start(file, count, m_messForm.visibleFlag());
}

bool UiAlarmActions::run(const QString& path) { return StartProgram(path); }

bool UiAlarmActions::open(const QString& path)
{
    // No opener at all is told by the pass; an opener that fails (no
    // application for the file) is told here when it ends.
    if (DesktopOpener().isEmpty())
        return false;
    TMessForm* mess = &m_messForm;
    OpenDocumentWithDesktop(path, mess, [mess, path] { mess->PostNotice(OpenFailedMessage(path)); });
    return true;
}

void UiAlarmActions::mail(const QString& address) { m_messForm.showMailButton(address); }

void UiAlarmActions::timeCheck(TimeCheckDone done)
{
    if (!m_syncClock) {
        done(*this, false);
        return;
    }
    // The pass has ended by the time the answer comes: what follows gets actions of its own.
    TMessForm* mess = &m_messForm;
    SyncClock sync = m_syncClock;
    m_syncClock([mess, sync, done = std::move(done)](bool corrected) {
        UiAlarmActions later(*mess, sync);
        done(later, corrected);
        later.showPendingErrors();
    });
}

void UiAlarmActions::error(const QString& text) { m_errors << text; }

void UiAlarmActions::hideMail() { m_messForm.hideMailButton(); }

void UiAlarmActions::beep() { QApplication::beep(); }

void UiAlarmActions::showPendingErrors()
{
    const QStringList errors = std::exchange(m_errors, {});
    for (const QString& text : errors)
        MessagePort::error(text);
}
