// The commands of tiksu-net: those that talk to the network or to the
// system's time service. Each is also named in NetCommandInfos() (CliMain.cpp)
// so that tiksu lists it and hands it over.
#include "cli/CliCommand.h"

std::unique_ptr<CliCommand> MakeSyncTimeCommand();
std::unique_ptr<CliCommand> MakeTimeCommand();
std::unique_ptr<CliCommand> MakeRatesCommand();
std::unique_ptr<CliCommand> MakeMoneyCommand();

CliCommandList NetCliCommands()
{
    CliCommandList commands;
    commands.push_back(MakeSyncTimeCommand());
    commands.push_back(MakeTimeCommand());
    // The currency converter's commands: its library downloads the rates.
    commands.push_back(MakeRatesCommand());
    commands.push_back(MakeMoneyCommand());
    return commands;
}
