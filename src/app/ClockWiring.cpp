#include "app/ClockWiring.h"

#include "core/ui/Form3.h"
#include "reminders/ui/CalForm.h"
#include "reminders/ui/MessForm.h"

ClockHooks ReminderWindowHooks(TMessForm& mess, std::function<TCalForm*()> cal, std::function<TForm3*()> output,
                               UiAlarmActions::SyncClock syncClock)
{
    ClockHooks hooks;
    TMessForm* alarms = &mess;
    hooks.alarmPass = [alarms, syncClock = std::move(syncClock)](const std::function<void(AlarmActions&)>& pass) {
        UiAlarmActions actions(*alarms, syncClock);
        pass(actions);
        // Message boxes wait until the pass has written its file.
        actions.showPendingErrors();
    };
    hooks.notice = [alarms](const QString& text) { alarms->PostNotice(text); };
    hooks.alarmColours = [alarms](const QString& window, const QString& text) { alarms->setColors(window, text); };
    hooks.report = [output = std::move(output)](const QStringList& lines) {
        TForm3* window = output();
        window->showOutput();
        for (const QString& line : lines)
            window->addLine(line);
    };
    hooks.dayList = [cal](const QString& file, const QDate& date) {
        TCalForm* lists = cal();
        if (lists->isVisible()) {
            lists->close();
            return false;
        }
        lists->ListDay(file, date, false);
        return true;
    };
    hooks.weekList = [cal = std::move(cal)](const QString& file, const QString& dayText, const QDate& date) {
        cal()->ListWeek(file, dayText, date);
    };
    return hooks;
}
