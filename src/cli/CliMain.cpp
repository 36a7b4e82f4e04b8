// The dispatch of the `tiksu` front ends: the commands' help, their options
// and the call of the one named.
#include "cli/CliCommand.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

#include <unistd.h>

namespace {

// Compared both with the first word in RunCommandLine() and with the words after a command in
// runCommand().
const QString kHelp = QStringLiteral("--help");

// The caller picks the stream by passing cliOut or cliErr, and the whole text goes there.
void printCommands(const QList<std::pair<QString, QString>>& commands, void (*print)(const QString&))
{
    print(QStringLiteral("Käyttö: tiksu KOMENTO [ARGUMENTIT] [VALINNAT]"));
    print(QStringLiteral("Tiksuno3:n laskut, muistutukset ja työkalut komentoriviltä ilman ikkunaa."));
    print(QStringLiteral("Tulosteet ovat UTF-8-tekstiä. Paluuarvo on 0 onnistuessa, 2 virheellisillä "
                         "argumenteilla tai syötteellä ja 1 muussa virheessä; virheilmoitus tulee "
                         "virhetulosteeseen."));
    print(QStringLiteral("Komennot:"));
    // The longest name sets the column; two more spaces keep it apart from its summary.
    int width = 0;
    for (const auto& [name, summary] : commands)
        width = std::max(width, int(name.size()));
    for (const auto& [name, summary] : commands)
        print(QStringLiteral("  ") + name.leftJustified(width + 2) + summary);
    print(QStringLiteral("Valinnat:"));
    print(QStringLiteral("  --help     tulostaa tämän ohjeen"));
    print(QStringLiteral("  --version  tulostaa version"));
    print(QStringLiteral("Komennon ohje: tiksu KOMENTO --help"));
}

// Gives "--date YYYY-MM-DD" for an option with a value and "--bce" for a flag, since a flag has an
// empty valueName.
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
    // One width serves both arguments and options, so their descriptions line up. For `body` the
    // longest entry is "--date YYYY-MM-DD" with 17 characters, and the column is padded to 19.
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
    // `KUU --lat 60:9.7N --bce` is split into the options `--lat 60:9.7N --bce` and the word
    // `KUU`, and returned as `tiksu --lat 60:9.7N --bce -- KUU`.
    QStringList opts, positional;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        // After a typed "--" the rest is taken as arguments, even words that begin with two
        // dashes.
        if (w == QStringLiteral("--")) {
            positional += words.mid(i + 1);
            break;
        }
        if (!w.startsWith(QStringLiteral("--"))) {
            positional << w;
            continue;
        }
        opts << w;
        // Cuts off the dashes and any value: "--lat=60N" gives "lat".
        const QString name = w.mid(2).section(QLatin1Char('='), 0, 0);
        const auto known = std::find_if(options.begin(), options.end(),
                                        [&](const QCommandLineOption& o) { return o.names().contains(name); });
        // Nothing more to collect for a flag or a value joined with "=". An unknown option is also
        // passed on alone, so that the parser can name it in runCommand().
        if (known == options.end() || known->valueName().isEmpty() || w.contains(QLatin1Char('=')))
            continue;
        if (i + 1 >= words.size()) {
            missing = w;
            return {};
        }
        // The next word is taken as the value whatever it looks like, so `--diff -2` works; the
        // extra increment keeps it out of the positional words.
        opts << words[++i];
    }
    // QCommandLineParser::parse() skips the first entry as the program name, so one must be there.
    // It also means a successful result is not empty, which runCommand() relies on to detect a
    // missing value.
    return QStringList{QStringLiteral("tiksu")} + opts + QStringList{QStringLiteral("--")} + positional;
}

int runCommand(CliCommand& c, const QStringList& words)
{
    // Looked for before any parsing, so help is shown even when other words are wrong or
    // incomplete.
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
    // parse() reports failure by its result, while process() would print its own message and end
    // the program; this way the exit code stays with the caller.
    if (!parser.parse(ordered)) {
        if (!parser.unknownOptionNames().isEmpty())
            return cliBadInput(QStringLiteral("Tuntematon valinta: --") + parser.unknownOptionNames().constFirst());
        return cliBadInput(QStringLiteral("Valinnalta puuttuu arvo (tiksu ") + c.name() + QStringLiteral(" --help)"));
    }
    return c.run(parser);
}

} // namespace

// `args` starts at the command's name, without the program name. Only `commands` is searched for
// something to run; the entries of NetCommandInfos() are just added to the help.
int RunCommandLine(const QStringList& args, const CliCommandList& commands)
{
    if (args.isEmpty() || args[0] == kHelp || args[0] == QStringLiteral("-h")) {
        QList<std::pair<QString, QString>> listed;
        for (const auto& c : commands)
            listed.append({c->name(), c->summary()});
        for (const NetCommandInfo& n : NetCommandInfos())
            listed.append({QString::fromLatin1(n.name), QString::fromUtf8(n.summary)});
        std::sort(listed.begin(), listed.end());
        // Sorting puts equal pairs side by side, as std::unique needs. A command present in both
        // lists appears once only if its summary is identical in both, so the texts of `rates` and
        // `money` must be kept equal to those in CurrencyCommand.cpp.
        listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
        // Asked for, the list is the output; without a command, it explains the error.
        printCommands(listed, args.isEmpty() ? cliErr : cliOut);
        return args.isEmpty() ? kCliBadInput : kCliOk;
    }
    // Accepted only as the sole word; with anything after it, it falls through to the unknown
    // command message.
    if (args[0] == QStringLiteral("--version") && args.size() == 1) {
        cliOut(QStringLiteral(TIKSU_VERSION));
        return kCliOk;
    }
    for (const auto& c : commands)
        if (c->name() == args[0])
            return runCommand(*c, args.mid(1));
    cliErr(QStringLiteral("Tuntematon komento: ") + args[0]);
    cliErr(QStringLiteral("Komennot: tiksu --help"));
    return kCliBadInput;
}

// The list is built once and lives until the program ends, so the returned reference can be kept.
// Names are read as Latin-1 and summaries as UTF-8, so names should stay ASCII.
const QList<NetCommandInfo>& NetCommandInfos()
{
    static const QList<NetCommandInfo> infos{
        {"synctime", "Korjaa PC:n kellon aikapalvelimen ajasta (RFC 868)"},
        {"time", "Vertaa PC:n kelloa aikapalvelimeen (RFC 868)"},
        {"rates", "Hakee valuuttakurssit kuten Rahix ja tulostaa ne (KOODI, kurssi)"},
        {"money", "Muuntaa rahamäärän Rahixin 47 valuuttaan rahix.ini:n kursseilla"},
    };
    return infos;
}

bool IsNetCommand(const QString& name)
{
    const QList<NetCommandInfo>& infos = NetCommandInfos();
    return std::any_of(infos.begin(), infos.end(),
                       [&name](const NetCommandInfo& n) { return name == QLatin1String(n.name); });
}

// Returns an empty string for a name outside the table.
QString NetCommandSummary(const QString& name)
{
    for (const NetCommandInfo& n : NetCommandInfos())
        if (name == QLatin1String(n.name))
            return QString::fromUtf8(n.summary);
    return {};
}

// Beside this program; read from /proc so that it works before the application object exists.
QString NetProgramPath()
{
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QFileInfo(self).absolutePath() + QStringLiteral("/tiksu-net");
}

// Waits for the helper to finish. QProcess::execute() returns a negative number when the program
// cannot start or crashes, which becomes kCliFailed; other codes pass through unchanged.
int RunNetCommand(const QStringList& args)
{
    const int code = QProcess::execute(NetProgramPath(), args);
    return code < 0 ? kCliFailed : code;
}

// Replaces this process instead of starting a child, so on success it does not return. `argv` must
// end with a null pointer, as execv() requires.
int ExecNetCommand(char** argv)
{
    const QByteArray path = QFile::encodeName(NetProgramPath());
    ::execv(path.constData(), argv);
    // Reached only when execv() has failed.
    cliErr(QStringLiteral("Ohjelmaa ") + NetProgramPath() + QStringLiteral(" ei voi käynnistää"));
    return kCliFailed;
}
