// The commands of `tiksu`, in the order of its help. A new command group adds
// its file to this folder, its factory here and its file to CMakeLists.txt;
// a command that needs the network goes to NetCommands.cpp instead.
#include "cli/CliCommand.h"

std::unique_ptr<CliCommand> MakeBackupCommand();
std::unique_ptr<CliCommand> MakeBodyCommand();
std::unique_ptr<CliCommand> MakeFilesCommand();
std::unique_ptr<CliCommand> MakeRemindCommand();
std::unique_ptr<CliCommand> MakeStarsCommand();
std::unique_ptr<CliCommand> MakeIdentifyCommand();
std::unique_ptr<CliCommand> MakeJupiterCommand();
std::unique_ptr<CliCommand> MakeAlmanacCommand();
std::unique_ptr<CliCommand> MakeTodayCommand();
std::unique_ptr<CliCommand> MakeUnitsCommand();
std::unique_ptr<CliCommand> MakeMittanoCommand();

CliCommandList AllCliCommands()
{
    CliCommandList commands;
    commands.push_back(MakeBackupCommand());
    commands.push_back(MakeBodyCommand());
    commands.push_back(MakeFilesCommand());
    commands.push_back(MakeRemindCommand());
    // Stars, identification and Jupiter's moons.
    commands.push_back(MakeStarsCommand());
    commands.push_back(MakeIdentifyCommand());
    commands.push_back(MakeJupiterCommand());
    commands.push_back(MakeAlmanacCommand());
    commands.push_back(MakeTodayCommand());
    commands.push_back(MakeUnitsCommand());
    commands.push_back(MakeMittanoCommand());
    return commands;
}
