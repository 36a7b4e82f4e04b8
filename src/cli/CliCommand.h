#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// Exit codes of every command.
constexpr int kCliOk = 0;
constexpr int kCliFailed = 1;
constexpr int kCliBadInput = 2;

// A positional argument of a command, for its help text.
struct CliArgument {
    QString name;        // "NAME", "[YEAR]"
    QString description; // one line
};

// One command of the `tiksu` front end: its name, its help and its options,
// and the run over the parsed command line. The list of commands is kept in
// Commands.cpp; a command group lives in a file of its own.
class CliCommand {
public:
    virtual ~CliCommand() = default;
    virtual QString name() const = 0;
    virtual QString summary() const = 0; // one line for `tiksu --help`
    virtual QList<CliArgument> arguments() const { return {}; }
    virtual QList<QCommandLineOption> options() const { return {}; }
    // `args` holds the options and, in positionalArguments(), the words after the command's name.
    virtual int run(const QCommandLineParser& args) = 0;
};

using CliCommandList = std::vector<std::unique_ptr<CliCommand>>;
// Every command, in the order `tiksu --help` lists them.
CliCommandList AllCliCommands();

// UTF-8 output helpers shared by the commands.
void cliOut(const QString& line);
void cliErr(const QString& line);
// The one-line message of a bad argument, then the exit code for it.
int cliBadInput(const QString& message);

// An option with a value, and a flag.
QCommandLineOption CliOption(const char* name, const QString& valueName, const QString& description);
QCommandLineOption CliFlag(const char* name, const QString& description);
// The option's value when given with one, else `fallback`.
QString CliValue(const QCommandLineParser& args, const char* name, const QString& fallback = {});

// A place coordinate typed as "D:M" followed by its hemisphere letter, read as the sky
// windows' degree, minute and hemisphere fields; a missing minute part is an empty field.
struct CliCoordinate {
    QString degrees;
    QString minutes;
    bool negativeHemisphere = false; // south or east
};
std::optional<CliCoordinate> CliReadCoordinate(const QString& text, QChar positive, QChar negative);
