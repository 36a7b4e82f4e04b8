// tiksu-net: the commands of `tiksu` that talk to the network or to the
// system's time service; tiksu hands them over here.
#include "cli/CliCommand.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tiksuno3"));
    return RunCommandLine(QCoreApplication::arguments().mid(1), NetCliCommands());
}
