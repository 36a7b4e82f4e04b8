// tiksu: the program's logic on the command line, for scripts and checks.
#include "cli/CliCommand.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

const QString kHelp = QStringLiteral("--help");

void printCommands(const CliCommandList& commands, void (*print)(const QString&))
{
    print(QStringLiteral("Käyttö: tiksu KOMENTO [ARGUMENTIT] [VALINNAT]"));
    print(QStringLiteral("Komennot:"));
    int width = 0;
    for (const auto& c : commands)
        width = std::max(width, int(c->name().size()));
    for (const auto& c : commands)
        print(QStringLiteral("  ") + c->name().leftJustified(width + 2) + c->summary());
    print(QStringLiteral("Komennon ohje: tiksu KOMENTO --help"));
}

QString optionSyntax(const QCommandLineOption& o)
{
    QString text = QStringLiteral("--") + o.names().constFirst();
    if (!o.valueName().isEmpty())
        text += QLatin1Char(' ') + o.valueName();
    return text;
}

void printCommandHelp(const CliCommand& c)
{
    QString usage = QStringLiteral("Käyttö: tiksu ") + c.name();
    for (const CliArgument& a : c.arguments())
        usage += QLatin1Char(' ') + a.name;
    if (!c.options().isEmpty())
        usage += QStringLiteral(" [VALINNAT]");
    cliOut(usage);
    cliOut(c.summary());
    int width = 0;
    for (const CliArgument& a : c.arguments())
        width = std::max(width, int(a.name.size()));
    for (const QCommandLineOption& o : c.options())
        width = std::max(width, int(optionSyntax(o).size()));
    if (!c.arguments().isEmpty()) {
        cliOut(QStringLiteral("Argumentit:"));
        for (const CliArgument& a : c.arguments())
            cliOut(QStringLiteral("  ") + a.name.leftJustified(width + 2) + a.description);
    }
    if (!c.options().isEmpty()) {
        cliOut(QStringLiteral("Valinnat:"));
        for (const QCommandLineOption& o : c.options())
            cliOut(QStringLiteral("  ") + optionSyntax(o).leftJustified(width + 2) + o.description());
    }
}

// Words that are not options go after "--", so that a negative number
// ("-40") is an argument and not an unknown short option. Empty when an
// option's value is missing; `missing` then names the option.
QStringList orderArguments(const QStringList& words, const QList<QCommandLineOption>& options, QString& missing)
{
    QStringList opts, positional;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w == QStringLiteral("--")) {
            positional += words.mid(i + 1);
            break;
        }
        if (!w.startsWith(QStringLiteral("--"))) {
            positional << w;
            continue;
        }
        opts << w;
        const QString name = w.mid(2).section(QLatin1Char('='), 0, 0);
        const auto known = std::find_if(options.begin(), options.end(),
                                        [&](const QCommandLineOption& o) { return o.names().contains(name); });
        if (known == options.end() || known->valueName().isEmpty() || w.contains(QLatin1Char('=')))
            continue;
        if (i + 1 >= words.size()) {
            missing = w;
            return {};
        }
        opts << words[++i];
    }
    return QStringList{QStringLiteral("tiksu")} + opts + QStringList{QStringLiteral("--")} + positional;
}

int runCommand(CliCommand& c, const QStringList& words)
{
    if (words.contains(kHelp)) {
        printCommandHelp(c);
        return kCliOk;
    }
    QString missing;
    const QStringList ordered = orderArguments(words, c.options(), missing);
    if (ordered.isEmpty())
        return cliBadInput(QStringLiteral("Valinnalta ") + missing + QStringLiteral(" puuttuu arvo"));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(c.options());
    if (!parser.parse(ordered)) {
        if (!parser.unknownOptionNames().isEmpty())
            return cliBadInput(QStringLiteral("Tuntematon valinta: --") + parser.unknownOptionNames().constFirst());
        return cliBadInput(QStringLiteral("Valinnalta puuttuu arvo (tiksu ") + c.name() + QStringLiteral(" --help)"));
    }
    return c.run(parser);
}

} // namespace

int main(int argc, char** argv)
{
    // Commands open no window: Qt Core is all they start.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tiksuno3"));

    const CliCommandList commands = AllCliCommands();
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args[0] == kHelp || args[0] == QStringLiteral("-h")) {
        // Asked for, the list is the output; without a command, it explains the error.
        printCommands(commands, args.isEmpty() ? cliErr : cliOut);
        return args.isEmpty() ? kCliBadInput : kCliOk;
    }
    for (const auto& c : commands)
        if (c->name() == args[0])
            return runCommand(*c, args.mid(1));
    cliErr(QStringLiteral("Tuntematon komento: ") + args[0]);
    cliErr(QStringLiteral("Komennot: tiksu --help"));
    return kCliBadInput;
}
