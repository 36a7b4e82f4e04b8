// tiksu time: compares this PC's clock with a Time Protocol server.
#include "cli/CliCommand.h"

#include "core/ClockText.h"
#include "tools/timecheck/TimeClient.h"

namespace {

int timeCommand(const QStringList& args)
{
    const CliArgs cli(args);
    const QString unknown = cli.unknownOption({QStringLiteral("--port")}, {});
    if (!unknown.isEmpty()) {
        cliErr(QStringLiteral("Tuntematon valitsin: ") + unknown);
        return kCliBadInput;
    }
    if (cli.positional().size() != 1) {
        cliErr(QStringLiteral("Käyttö: tiksu time ISÄNTÄ [--port N]"));
        return kCliBadInput;
    }
    quint16 port = kTimePort;
    if (cli.has(QStringLiteral("--port"))) {
        bool ok = false;
        const uint value = cli.value(QStringLiteral("--port")).toUInt(&ok);
        if (!cli.hasValue(QStringLiteral("--port")) || !ok || value == 0 || value > 65535) {
            cliErr(QStringLiteral("Virheellinen portti: ") + cli.value(QStringLiteral("--port")));
            return kCliBadInput;
        }
        port = quint16(value);
    }

    TimeClient client(cli.positional().constFirst(), port);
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

const CliCommand timeCmd("time", "time ISÄNTÄ [--port N]", timeCommand);

} // namespace
