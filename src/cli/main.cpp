#include "cli/CliCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <map>
#include <memory>

namespace {
std::map<std::string, CliCommand*>& registry()
{
    static std::map<std::string, CliCommand*> commands;
    return commands;
}

void printUsage()
{
    cliErr(QStringLiteral("Käyttö: tiksu KOMENTO [ARGUMENTIT]"));
    for (const auto& [name, cmd] : registry())
        cliErr(QStringLiteral("  ") + QString::fromUtf8(cmd->usage));
}
} // namespace

CliCommand::CliCommand(const char* name_, const char* usage_, Handler handler_)
    : name(name_), usage(usage_), handler(std::move(handler_))
{
    registry()[name] = this;
}

void cliOut(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void cliErr(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
}

CliArgs::CliArgs(const QStringList& args) : m_args(args)
{
    for (int i = 0; i < args.size(); ++i) {
        if (args[i].startsWith(QStringLiteral("--"))) {
            // A following word that is not an option is this option's value.
            if (i + 1 < args.size() && !args[i + 1].startsWith(QStringLiteral("--")))
                ++i;
        } else {
            m_positional << args[i];
        }
    }
}

bool CliArgs::has(const QString& flag) const { return m_args.contains(flag); }

bool CliArgs::hasValue(const QString& option) const
{
    const int i = m_args.indexOf(option);
    return i >= 0 && i + 1 < m_args.size() && !m_args[i + 1].startsWith(QStringLiteral("--"));
}

QString CliArgs::value(const QString& option, const QString& fallback) const
{
    const int i = m_args.indexOf(option);
    if (i < 0 || i + 1 >= m_args.size())
        return fallback;
    return m_args[i + 1];
}

QString CliArgs::unknownOption(const QStringList& knownOptions, const QStringList& knownFlags) const
{
    for (int i = 0; i < m_args.size(); ++i) {
        const QString& a = m_args[i];
        if (!a.startsWith(QStringLiteral("--")))
            continue;
        if (knownOptions.contains(a)) {
            ++i;
            continue;
        }
        if (!knownFlags.contains(a))
            return a;
    }
    return {};
}

int main(int argc, char** argv)
{
    // Commands that open documents or play sounds need the GUI services, never a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tiksuno3"));

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args[0] == QStringLiteral("--help") || args[0] == QStringLiteral("-h")) {
        printUsage();
        return args.isEmpty() ? kCliBadInput : kCliOk;
    }
    const auto it = registry().find(args[0].toStdString());
    if (it == registry().end()) {
        cliErr(QStringLiteral("Tuntematon komento: ") + args[0]);
        printUsage();
        return kCliBadInput;
    }
    return it->second->handler(args.mid(1));
}
