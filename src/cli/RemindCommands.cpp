// tiksu remind pass|start: the reminder engine's passes over a reminder file.
#include "cli/CliCommand.h"
#include "cli/RemindList.h"

#include "core/AppFolders.h"
#include "core/MessagePort.h"
#include "core/ShellOpen.h"
#include "reminders/Alarm.h"
#include "reminders/ReminderEngine.h"
#include "reminders/ReminderFile.h"
#include "tools/timecheck/TimeClient.h"

#include <QDateTime>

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
    void run(const QString& path) override
    {
        cliOut(QStringLiteral("run ") + path);
        if (m_perform)
            StartProgram(path);
    }
    void open(const QString& path) override
    {
        cliOut(QStringLiteral("open ") + path);
        if (m_perform)
            OpenDocument(path);
    }
    void mail(const QString& address) override { cliOut(QStringLiteral("mail ") + address); }
    // The command line never sets the clock: the correction counts as failed.
    bool timeCheck() override
    {
        cliOut(QStringLiteral("timecheck"));
        if (!m_perform)
            return false;
        const QString data = ResolveFolders(ExeFolder(), AppDataRoot(), DocumentsRoot()).dataFolder;
        return SyncClockWithHost(StoredTimeServerHost(data + QStringLiteral("settings.ini")));
    }
    void error(const QString& text) override { cliOut(QStringLiteral("error ") + text); }

private:
    bool m_perform;
};

int usageError(const QString& why)
{
    cliErr(why);
    cliErr(QStringLiteral("Käyttö: tiksu remind pass|start [--now \"YYYY-MM-DD HH:MM\"] [--file F] [--no-actions]"));
    return kCliBadInput;
}

int remindCommand(const QStringList& argv)
{
    if (argv.value(0) == QStringLiteral("list"))
        return RunRemindList(argv.mid(1));
    const CliArgs args(argv);
    const QStringList& words = args.positional();
    if (words.size() != 1 || (words[0] != QStringLiteral("pass") && words[0] != QStringLiteral("start")))
        return usageError(QStringLiteral("remind: anna pass tai start"));
    const QString unknown =
        args.unknownOption({QStringLiteral("--now"), QStringLiteral("--file")}, {QStringLiteral("--no-actions")});
    if (!unknown.isEmpty())
        return usageError(QStringLiteral("remind: tuntematon valitsin ") + unknown);
    for (const QString& option : {QStringLiteral("--now"), QStringLiteral("--file")})
        if (args.has(option) && !args.hasValue(option))
            return usageError(QStringLiteral("remind: ") + option + QStringLiteral(" tarvitsee arvon"));

    QDateTime now = QDateTime::currentDateTime();
    if (args.hasValue(QStringLiteral("--now"))) {
        now = QDateTime::fromString(args.value(QStringLiteral("--now")).trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!now.isValid())
            return usageError(QStringLiteral("remind: --now ei ole muotoa \"YYYY-MM-DD HH:MM\""));
    }
    QString path = args.value(QStringLiteral("--file"));
    if (path.isEmpty())
        path = InitFolders().dataFolder + ReminderFileName();

    MessagePort::setHandler([](const MessageRequest& r) {
        cliOut(QStringLiteral("error ") + r.text);
        return MsgAnswer::Ok;
    });
    const bool perform = !args.has(QStringLiteral("--no-actions"));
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

const CliCommand remind("remind",
                        "remind pass|start [--now \"YYYY-MM-DD HH:MM\"] [--file F] [--no-actions]\n"
                        "  remind list [--file F] [--today YYYY-MM-DD] [--width N] [--limit N]",
                        remindCommand);
} // namespace
