// The commands of `tiksu`, in the order of its help. A new command group adds
// its file to this folder, its factory here and its file to CMakeLists.txt.
#include "cli/CliCommand.h"

std::unique_ptr<CliCommand> MakeBackupCommand();
std::unique_ptr<CliCommand> MakeBodyCommand();
std::unique_ptr<CliCommand> MakeRemindCommand();
std::unique_ptr<CliCommand> MakeTimeCommand();

CliCommandList AllCliCommands()
{
    CliCommandList commands;
    commands.push_back(MakeBackupCommand());
    commands.push_back(MakeBodyCommand());
    commands.push_back(MakeRemindCommand());
    commands.push_back(MakeTimeCommand());
    return commands;
}
