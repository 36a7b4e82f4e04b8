// tiksu time: compares this PC's clock with a Time Protocol server.
#include "cli/CliCommand.h"

#include "core/AppFolders.h"
#include "core/ClockText.h"
#include "tools/timecheck/TimeClient.h"

namespace {

class TimeCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("time"); }
    QString summary() const override { return NetCommandSummary(name()); }
    QList<CliArgument> arguments() const override
    {
        return {{QStringLiteral("ISÄNTÄ"), QStringLiteral("aikapalvelimen nimi tai osoite")}};
    }
    QList<QCommandLineOption> options() const override
    {
        return {CliOption("port", QStringLiteral("N"), QStringLiteral("portti, oletus 37"))};
    }

    int run(const QCommandLineParser& args) override
    {
        if (args.positionalArguments().size() != 1)
            return cliBadInput(QStringLiteral("Käyttö: tiksu time ISÄNTÄ [--port N]"));
        quint16 port = kTimePort;
        if (args.isSet(QStringLiteral("port"))) {
            bool ok = false;
            const uint value = args.value(QStringLiteral("port")).toUInt(&ok);
            if (!ok || value == 0 || value > 65535)
                return cliBadInput(QStringLiteral("Virheellinen portti: ") + args.value(QStringLiteral("port")));
            port = quint16(value);
        }

        TimeClient client(args.positionalArguments().constFirst(), port);
        QDateTime server;
        try {
            server = client.GetServerTime();
        } catch (const TimeClientError&) {
            server = QDateTime();
        }
        if (!server.isValid()) {
            cliOut(QStringLiteral("Yhteyttä ei saatu"));
            return kCliFailed;
        }
        const QDateTime pc = QDateTime::currentDateTime();
        cliOut(DateTimeClockPart(server));
        cliOut(QStringLiteral("Aikaero: ") + DifferenceText(ClockDifferenceSeconds(server, pc)));
        return kCliOk;
    }
};

// Corrects the PC clock from a time server: the reminder pass's "Ajan
// tarkistus" on the command line. Exit 0 when the clock was set.
class SyncTimeCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("synctime"); }
    QString summary() const override { return NetCommandSummary(name()); }
    QList<CliArgument> arguments() const override
    {
        return {{QStringLiteral("[ISÄNTÄ]"),
                 QStringLiteral("aikapalvelimen nimi tai osoite, oletus aikatarkistuksen asetuksista")}};
    }
    int run(const QCommandLineParser& args) override
    {
        const QStringList words = args.positionalArguments();
        if (words.size() > 1)
            return cliBadInput(QStringLiteral("Käyttö: tiksu synctime [ISÄNTÄ]"));
        const QString dataFolder = ResolveFolders(ExeFolder(), AppDataRoot(), DocumentsRoot()).dataFolder;
        const QString host =
            words.isEmpty() ? StoredTimeServerHost(dataFolder + QStringLiteral("settings.ini")) : words.front();
        if (!SyncClockWithHost(host)) {
            cliOut(QStringLiteral("Yhteyttä ei saatu"));
            return kCliFailed;
        }
        cliOut(QStringLiteral("Aika korjattu"));
        return kCliOk;
    }
};

} // namespace

std::unique_ptr<CliCommand> MakeTimeCommand() { return std::make_unique<TimeCommand>(); }
std::unique_ptr<CliCommand> MakeSyncTimeCommand() { return std::make_unique<SyncTimeCommand>(); }
