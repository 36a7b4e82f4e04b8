// tiksu: the program's logic on the command line, for scripts and checks.
#include "cli/CliCommand.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    // Commands that talk to the network run in tiksu-net, so that the others
    // start Qt Core only (no Qt Gui, no network, no D-Bus to load).
    if (argc > 1 && IsNetCommand(QString::fromLocal8Bit(argv[1])))
        return ExecNetCommand(argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tiksuno3"));
    return RunCommandLine(QCoreApplication::arguments().mid(1), AllCliCommands());
}
