// tiksu remind ics: the coming alarms of the reminder file as a calendar that
// other calendar programs can subscribe to.
#include "cli/CliCommand.h"

#include "core/AppFolders.h"
#include "core/AtomicFile.h"
#include "core/DateUtils.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "reminders/IcsExport.h"
#include "reminders/ReminderFile.h"

#include <QDateTime>

#include <cstdio>

constexpr int kDefaultIcsDays = 90;
constexpr int kMaxIcsDays = 3660;

int RunRemindIcs(const QCommandLineParser& args)
{
    int days = kDefaultIcsDays;
    if (args.isSet(QStringLiteral("days")) &&
        (!ToIntStrict(args.value(QStringLiteral("days")), days) || days < 1 || days > kMaxIcsDays))
        return cliBadInput(QStringLiteral("remind ics: anna --days kokonaislukuna 1–") + QString::number(kMaxIcsDays));
    QDateTime now = QDateTime::currentDateTime();
    if (args.isSet(QStringLiteral("now"))) {
        now = QDateTime::fromString(args.value(QStringLiteral("now")).trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!now.isValid())
            return cliBadInput(QStringLiteral("remind: --now ei ole muotoa \"YYYY-MM-DD HH:MM\""));
    }
    QString path = CliValue(args, "file");
    if (path.isEmpty())
        path = InitFolders().dataFolder + ReminderFileName();

    TextFileContent content = ReadTextFile(path);
    if (!content.ok)
        return cliBadInput(QStringLiteral("Muistutustiedostoa ei voi lukea: ") + path);
    if (content.binary)
        return cliBadInput(NotReminderFileMessage(path));

    const OccurrenceForecast forecast = ForecastOccurrences(content.lines, now, days);
    // The engine stops at a bad alarm time; the calendar shows what it raises until then.
    if (!forecast.stopError.isEmpty())
        cliErr(QStringLiteral("remind ics: ") + forecast.stopError + QStringLiteral(" (muistutukset pysähtyvät ") +
               ShortDateText(forecast.stoppedAt.date()) + QLatin1Char(' ') +
               forecast.stoppedAt.toString(QStringLiteral("HH:mm")) + QLatin1Char(')'));
    const QByteArray calendar = IcsCalendar(forecast.occurrences, now);

    const QString out = CliValue(args, "out");
    if (!out.isEmpty()) {
        // A subscribed calendar never reads a half-written file.
        const QString error = SaveFileAtomically(out, calendar);
        if (!error.isEmpty()) {
            cliErr(QStringLiteral("remind ics: ") + out + QStringLiteral(": ") + error);
            return kCliFailed;
        }
        return kCliOk;
    }
    if (std::fwrite(calendar.constData(), 1, size_t(calendar.size()), stdout) != size_t(calendar.size()) ||
        std::fflush(stdout) != 0) {
        cliErr(QStringLiteral("remind ics: tulostus epäonnistui"));
        return kCliFailed;
    }
    return kCliOk;
}
