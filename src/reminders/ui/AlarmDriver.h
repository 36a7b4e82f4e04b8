#pragma once

#include "reminders/ReminderEngine.h"

#include <QStringList>

#include <functional>

class TMessForm;

// Performs what a pass decides, for the program: notices in the
// notification window, alarm threads, programs, documents, the e-mail
// button and the time check. Message boxes wait until the pass has written
// its file (showPendingErrors), so that no dialog holds the file back.
class UiAlarmActions : public AlarmActions {
public:
    // The internet time correction behind the "Ajan tarkistus" reminder: it
    // starts the correction and later calls back with true when the PC clock was set.
    using SyncClock = std::function<void(std::function<void(bool corrected)>)>;

    UiAlarmActions(TMessForm& messForm, SyncClock syncClock) : m_messForm(messForm), m_syncClock(std::move(syncClock))
    {}

    void notice(const QString& text) override;
    void sound(const QString& file, const QString& count) override;
    bool run(const QString& path) override;
    bool open(const QString& path) override;
    void mail(const QString& address) override;
    void timeCheck(TimeCheckDone done) override;
    void error(const QString& text) override;
    void hideMail() override;
    void beep() override;

    void showPendingErrors();

private:
    TMessForm& m_messForm;
    SyncClock m_syncClock;
    QStringList m_errors;
};
