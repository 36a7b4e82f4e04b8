#pragma once

#include <QStringList>

#include <functional>

// Each subsystem adds its commands to the `tiksu` front end by defining one
// static CliCommand in a file of this folder; main() dispatches on the first word.
struct CliCommand {
    using Handler = std::function<int(const QStringList& args)>;
    CliCommand(const char* name, const char* usage, Handler handler);

    const char* name;
    const char* usage;
    Handler handler;
};

// Exit codes of every command.
constexpr int kCliOk = 0;
constexpr int kCliFailed = 1;
constexpr int kCliBadInput = 2;

// UTF-8 output helpers shared by the commands.
void cliOut(const QString& line);
void cliErr(const QString& line);

// Option parsing for "--name value" pairs; positional words are returned in order.
class CliArgs {
public:
    explicit CliArgs(const QStringList& args);
    bool has(const QString& flag) const; // "--bce"
    QString value(const QString& option, const QString& fallback = {}) const;
    bool hasValue(const QString& option) const;
    const QStringList& positional() const { return m_positional; }
    // The first option that is not in the known list, or empty.
    QString unknownOption(const QStringList& knownOptions, const QStringList& knownFlags) const;

private:
    QStringList m_args;
    QStringList m_positional;
};
