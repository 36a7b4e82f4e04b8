#pragma once

#include "core/DateUtils.h"
#include "reminders/ReminderEngine.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

namespace remindertest {

// Records effects as the command line prints them.
class RecordingActions : public AlarmActions {
public:
    void notice(const QString& text) override { effects << QStringLiteral("notice ") + text; }
    void sound(const QString& file, const QString& count) override
    {
        effects << QStringLiteral("sound ") + file + QLatin1Char(' ') + count;
    }
    bool run(const QString& path) override
    {
        effects << QStringLiteral("run ") + path;
        return startSucceeds;
    }
    bool open(const QString& path) override
    {
        effects << QStringLiteral("open ") + path;
        return startSucceeds;
    }
    void mail(const QString& address) override { effects << QStringLiteral("mail ") + address; }
    void timeCheck(TimeCheckDone done) override
    {
        effects << QStringLiteral("timecheck");
        done(*this, timeCheckResult ? timeCheckResult() : false);
    }
    void error(const QString& text) override { effects << QStringLiteral("error ") + text; }
    void hideMail() override { ++hideMailCalls; }
    void beep() override { ++beeps; }

    QStringList notices() const { return effects.filter(QRegularExpression(QStringLiteral("^notice "))); }

    QStringList effects;
    std::function<bool()> timeCheckResult;
    bool startSucceeds = true;
    int hideMailCalls = 0;
    int beeps = 0;
};

inline QString num(const QDate& d) { return QString::number(DayNumber(d)); }

// A reminder line: day number, alarm, day text, count, sound, event time,
// message, year, address.
inline QString line(const QString& day, const QString& alarm, const QString& dayText, const QString& message,
                    const QString& eventTime = {}, const QString& year = {}, const QString& address = {},
                    const QString& count = QStringLiteral("1"), const QString& sound = QStringLiteral("bird.wav"))
{
    return QStringList{day, alarm, dayText, count, sound, eventTime, message, year, address}.join(QLatin1Char('\t'));
}

inline QDateTime at(const QDate& d, int hour, int minute) { return QDateTime(d, QTime(hour, minute)); }

} // namespace remindertest
