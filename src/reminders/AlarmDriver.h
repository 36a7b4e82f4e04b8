#pragma once

#include "reminders/ReminderEngine.h"

#include <QStringList>

// The internet time correction behind the "Ajan tarkistus" reminder: true
// when the PC clock was set from a time server.
bool ReminderSyncClock();

// Performs what a pass decides, for the program: notices in the
// notification window, alarm threads, programs, documents, the e-mail
// button and the time check. Message boxes wait until the pass has written
// its file (showPendingErrors), so that no dialog holds the file back.
class UiAlarmActions : public AlarmActions {
public:
    void notice(const QString& text) override;
    void sound(const QString& file, const QString& count) override;
    void run(const QString& path) override;
    void open(const QString& path) override;
    void mail(const QString& address) override;
    bool timeCheck() override;
    void error(const QString& text) override;
    void hideMail() override;
    void beep() override;

    void showPendingErrors();

private:
    QStringList m_errors;
};
