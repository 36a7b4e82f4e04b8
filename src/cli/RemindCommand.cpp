// tiksu remind pass|start|list|ics: the reminder engine's passes over a reminder file.
#include "cli/CliCommand.h"

#include "clock/MamSettings.h"
#include "core/TextFile.h"
#include "reminders/ReminderList.h"

#include "core/AppFolders.h"
#include "core/MessagePort.h"
#include "platform/ShellOpen.h"
#include "reminders/Alarm.h"
#include "reminders/ReminderEngine.h"
#include "reminders/ReminderFile.h"

#include <QDateTime>

int RunRemindIcs(const QCommandLineParser& args); // RemindIcsCommand.cpp

namespace {

// Prints each effect as a line and, unless told not to, performs it.
class PrintingActions : public AlarmActions {
public:
    explicit PrintingActions(bool perform) : m_perform(perform) {}

    void notice(const QString& text) override { cliOut(QStringLiteral("notice ") + text); }
    void sound(const QString& file, const QString& count) override
    {
        cliOut(QStringLiteral("sound ") + file + QLatin1Char(' ') + count);
        if (m_perform)
            TAlarm::Start(file, count, nullptr);
    }
    bool run(const QString& path) override
    {
        cliOut(QStringLiteral("run ") + path);
        return !m_perform || StartProgram(path);
    }
    bool open(const QString& path) override
    {
        cliOut(QStringLiteral("open ") + path);
        return !m_perform || OpenDocument(path);
    }
    void mail(const QString& address) override { cliOut(QStringLiteral("mail ") + address); }
    // The command line never sets the clock: the correction counts as failed.
    void timeCheck(TimeCheckDone done) override
    {
        cliOut(QStringLiteral("timecheck"));
        done(*this, m_perform && RunNetCommand({QStringLiteral("synctime")}) == kCliOk);
    }
    void error(const QString& text) override { cliOut(QStringLiteral("error ") + text); }

private:
    bool m_perform;
};

const QString kUsage = QStringLiteral("Käyttö: tiksu remind pass|start|list|ics [VALINNAT] (tiksu remind --help)");

int usageError(const QString& why)
{
    cliErr(why);
    cliErr(kUsage);
    return kCliBadInput;
}

// The clock window's reminder list for a day.
int runList(const QCommandLineParser& args)
{
    const FolderSet folders = ResolveFolders(ExeFolder(), AppDataRoot(), DocumentsRoot());
    const MamSettings settings = ReadMamSettings(folders.dataFolder + QStringLiteral("settings.ini"), ScreenMetrics{});
    const QString file = CliValue(args, "file", folders.dataFolder + ReminderFileName());

    QDate today = QDate::currentDate();
    if (args.isSet(QStringLiteral("today"))) {
        today = QDate::fromString(args.value(QStringLiteral("today")), QStringLiteral("yyyy-MM-dd"));
        if (!today.isValid())
            return cliBadInput(QStringLiteral("Anna päivämäärä muodossa VVVV-KK-PP"));
    }
    const auto number = [&](const char* option, int fallback, int& out) {
        const QString key = QString::fromLatin1(option);
        if (!args.isSet(key)) {
            out = fallback;
            return true;
        }
        bool ok = false;
        out = args.value(key).toInt(&ok);
        return ok && out >= 0;
    };
    int width = 0, limit = 0;
    if (!number("width", settings.listLineWidth, width) || width == 0 ||
        !number("limit", settings.listLineLimit, limit))
        return cliBadInput(QStringLiteral("Anna leveys ja rivimäärä kokonaislukuina"));
    const TextFileContent content = ReadTextFile(file);
    if (!content.ok)
        return cliBadInput(QStringLiteral("Tiedostoa ei löydy ") + file);
    for (const QString& line : FillReminderList(content.lines, today, width, limit))
        cliOut(line);
    return kCliOk;
}

class RemindCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("remind"); }
    QString summary() const override
    {
        return QStringLiteral(
            "Muistutusmoottorin kierros (pass), käynnistyksen vaiheet (start), lista (list) tai kalenteri (ics)");
    }
    QList<CliArgument> arguments() const override
    {
        return {{QStringLiteral("pass|start|list|ics"),
                 QStringLiteral("pass: yksi kierros, start: käynnistyksen tarkistukset, list: kellon lista, "
                                "ics: tulevat hälytykset iCalendar-kalenterina")}};
    }
    QList<QCommandLineOption> options() const override
    {
        return {
            CliOption("file", QStringLiteral("F"),
                      QStringLiteral("muistutustiedosto, oletus datakansion Tiksuno3.txt")),
            CliOption("now", QStringLiteral("\"YYYY-MM-DD HH:MM\""), QStringLiteral("pass, start, ics: kellonaika")),
            CliFlag("no-actions", QStringLiteral("pass: tulostaa vain, ei soita eikä käynnistä")),
            CliOption("today", QStringLiteral("YYYY-MM-DD"), QStringLiteral("list: päivä")),
            CliOption("width", QStringLiteral("N"), QStringLiteral("list: rivin leveys")),
            CliOption("limit", QStringLiteral("N"), QStringLiteral("list: rivien määrä")),
            CliOption("days", QStringLiteral("N"), QStringLiteral("ics: päiviä eteenpäin, oletus 90")),
            CliOption("out", QStringLiteral("F"), QStringLiteral("ics: kalenteritiedosto, oletus vakiotuloste")),
        };
    }
    int run(const QCommandLineParser& args) override;
};

int RemindCommand::run(const QCommandLineParser& args)
{
    const QStringList words = args.positionalArguments();
    if (words.size() != 1)
        return usageError(QStringLiteral("remind: anna pass, start, list tai ics"));
    if (words[0] == QStringLiteral("list"))
        return runList(args);
    if (words[0] == QStringLiteral("ics"))
        return RunRemindIcs(args);
    if (words[0] != QStringLiteral("pass") && words[0] != QStringLiteral("start"))
        return usageError(QStringLiteral("remind: anna pass, start, list tai ics"));

    QDateTime now = QDateTime::currentDateTime();
    if (args.isSet(QStringLiteral("now"))) {
        now = QDateTime::fromString(args.value(QStringLiteral("now")).trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!now.isValid())
            return usageError(QStringLiteral("remind: --now ei ole muotoa \"YYYY-MM-DD HH:MM\""));
    }
    QString path = CliValue(args, "file");
    if (path.isEmpty())
        path = InitFolders().dataFolder + ReminderFileName();

    MessagePort::setHandler([](const MessageRequest& r) {
        cliOut(QStringLiteral("error ") + r.text);
        return MsgAnswer::Ok;
    });
    const bool perform = !args.isSet(QStringLiteral("no-actions"));
    int status = kCliOk;
    if (words[0] == QStringLiteral("start")) {
        const MigrationResult migrated = MigrateReminderFile(path);
        if (!migrated.error.isEmpty()) {
            cliErr(QStringLiteral("remind: ") + path + QStringLiteral(": ") + migrated.error);
            status = kCliFailed;
        } else {
            const RollResult rolled = RollPastYearly(path, now.date());
            for (const QString& line : rolled.report)
                cliOut(QStringLiteral("output ") + line);
            if (!rolled.error.isEmpty()) {
                cliErr(QStringLiteral("remind: ") + path + QStringLiteral(": ") + rolled.error);
                status = kCliFailed;
            }
        }
    } else {
        PrintingActions actions(perform);
        ReminderEngineState state;
        const PassResult result = RunReminderPass(path, now, state, actions);
        if (!result.error.isEmpty()) {
            cliErr(QStringLiteral("remind: ") + path + QStringLiteral(": ") + result.error);
            status = kCliFailed;
        }
        TAlarm::WaitAll();
    }
    MessagePort::setHandler({});
    return status;
}

} // namespace

std::unique_ptr<CliCommand> MakeRemindCommand() { return std::make_unique<RemindCommand>(); }
