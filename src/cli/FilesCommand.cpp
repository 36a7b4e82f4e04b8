// tiksu files: the file tools' operations over a folder, run as the Kansix
// window runs them, changing files only when told --yes.
#include "cli/CliCommand.h"

#include "tools/filetools/FileMask.h"
#include "tools/filetools/FolderEntries.h"
#include "tools/filetools/KansixRun.h"
#include "tools/filetools/KansixSink.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace {

struct OperationName {
    const char* word;
    KansixOperation operation;
};

const OperationName kOperations[] = {
    {"find", KansixOperation::Find},       {"findnames", KansixOperation::FindNames},
    {"replace", KansixOperation::Replace}, {"renamereplace", KansixOperation::RepFilStr},
    {"lower", KansixOperation::Lower},     {"capitalize", KansixOperation::FirstUp},
    {"modified", KansixOperation::ModDte}, {"copy", KansixOperation::Copy},
    {"delete", KansixOperation::Delete},   {"line", KansixOperation::Lines},
    {"numbers", KansixOperation::Numbers},
};

const QString kUsage = QStringLiteral("Käyttö: tiksu files TOIMINTO KANSIO [VALINNAT] (tiksu files --help)");

int usageError(const QString& why)
{
    cliErr(why);
    cliErr(kUsage);
    return kCliBadInput;
}

// The output window's lines and the timed messages go to stdout in the order
// the window would show them; messages to acknowledge go to stderr.
class PrintingSink : public KansixSink {
public:
    void clearOutput() override {}
    void outputLine(const QString& line) override { cliOut(line); }
    void clearFolderLog() override {}
    void folderLine(const QString&) override {}
    void notice(const QString& text) override { cliOut(text); }
    void message(const QString& text, bool) override
    {
        cliErr(text);
        failed = true;
    }
    // A file passed by is named in the output, and the run does not count as done.
    void skipped(const QString& line) override
    {
        cliOut(line);
        failed = true;
    }
    bool failed = false;
};

class FilesCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("files"); }
    QString summary() const override
    {
        return QStringLiteral("Kansixin tiedostotoiminnot kansion tiedostoille (muutokset vain valinnalla --yes)");
    }
    QList<CliArgument> arguments() const override
    {
        return {{QStringLiteral("TOIMINTO"), QStringLiteral("find, findnames, replace, renamereplace, lower, "
                                                            "capitalize, modified, copy, delete, line tai numbers")},
                {QStringLiteral("KANSIO"), QStringLiteral("kansio, jonka tiedostoja käsitellään")}};
    }
    QList<QCommandLineOption> options() const override
    {
        return {
            CliOption("mask", QStringLiteral("M"), QStringLiteral("tarkentimet, esim. \"*.bat;*.cmd\"; oletus *.*")),
            CliFlag("subfolders", QStringLiteral("alikansiot myös")),
            CliOption("text", QStringLiteral("T"), QStringLiteral("haettava tai korvattava merkkijono")),
            CliOption("new", QStringLiteral("N"), QStringLiteral("replace, renamereplace: uusi merkkijono")),
            CliFlag("ignore-case", QStringLiteral("replace: kirjainkoko ei merkityksellinen")),
            CliOption("after", QStringLiteral("\"YYYY-MM-DD HH:MM:SS\""),
                      QStringLiteral("modified: tätä myöhemmin muutetut")),
            CliOption("line", QStringLiteral("N"), QStringLiteral("line: rivinumero")),
            CliOption("to", QStringLiteral("KANSIO"), QStringLiteral("copy: kohdekansio")),
            CliFlag("yes", QStringLiteral("tee muutokset; ilman tätä näytetään vain, mitä muuttuisi")),
        };
    }
    int run(const QCommandLineParser& args) override;
};

int FilesCommand::run(const QCommandLineParser& args)
{
    const QStringList words = args.positionalArguments();
    if (words.size() != 2)
        return usageError(QStringLiteral("files: anna toiminto ja kansio"));
    const auto known = std::find_if(std::begin(kOperations), std::end(kOperations),
                                    [&](const OperationName& o) { return words[0] == QLatin1String(o.word); });
    if (known == std::end(kOperations))
        return usageError(QStringLiteral("Tuntematon toiminto: ") + words[0]);
    const KansixOperation op = known->operation;
    const QString folder = QDir::cleanPath(QFileInfo(words[1]).absoluteFilePath());
    if (!QFileInfo(folder).isDir())
        return usageError(QStringLiteral("Kansiota ei löydy: ") + words[1]);
    const bool subfolders = args.isSet(QStringLiteral("subfolders"));
    if (subfolders && !SubfoldersAllowed(op))
        return usageError(QStringLiteral("Ei alikansioita: ") + words[0] +
                          QStringLiteral(" käsittelee vain yhden kansion"));

    KansixInputs in;
    in.operation = op;
    in.mask = CliValue(args, "mask", QStringLiteral("*.*"));
    in.searchText = CliValue(args, "text");
    using K = KansixOperation;
    const bool needsText =
        op == K::Find || op == K::FindNames || op == K::Numbers || op == K::Replace || op == K::RepFilStr;
    if (needsText && in.searchText.isEmpty())
        return usageError(QStringLiteral("files ") + words[0] + QStringLiteral(": anna merkkijono (--text)"));
    if (op == K::Replace || op == K::RepFilStr) {
        if (!args.isSet(QStringLiteral("new")))
            return usageError(QStringLiteral("files ") + words[0] + QStringLiteral(": anna uusi merkkijono (--new)"));
        in.replace = {in.searchText, args.value(QStringLiteral("new")),
                      op == K::Replace && args.isSet(QStringLiteral("ignore-case"))};
    }
    if (op == K::ModDte) {
        in.after = QDateTime::fromString(CliValue(args, "after").trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!in.after.isValid())
            return usageError(QStringLiteral("files modified: anna --after muodossa \"YYYY-MM-DD HH:MM:SS\""));
    }
    if (op == K::Lines) {
        QString why;
        in.lineNumber = ReadLineNumber(CliValue(args, "line"), why);
        if (!why.isEmpty())
            return usageError(QStringLiteral("files line: ") + why + QStringLiteral(" (--line)"));
    }
    if (op == K::Copy) {
        const QString to = CliValue(args, "to");
        if (to.isEmpty() || !QFileInfo(to).isDir())
            return usageError(QStringLiteral("files copy: kohdekansiota ei löydy (--to): ") + to);
        in.copyFolder = QDir::cleanPath(QFileInfo(to).absoluteFilePath());
    }
    in.dryRun = ChangesFiles(op) && !args.isSet(QStringLiteral("yes"));

    PrintingSink sink;
    if (subfolders) {
        KansixRun run(in, folder, sink);
        run.runToEnd();
    } else {
        // The mask rules of the subfolder walk: every file of the folder, then the mask.
        // A name that is not UTF-8 is not listed: the run names it itself.
        QList<ListedFile> listed;
        QList<FolderEntry> entries;
        ReadFolderEntries(folder, entries);
        for (const FolderEntry& entry : entries)
            if (!entry.folder && entry.utf8)
                listed << ListedFile{entry.name, false};
        KansixRun run(in, folder, listed, sink);
        run.runToEnd();
    }
    if (in.dryRun)
        cliErr(QStringLiteral("Mitään ei muutettu. Muutokset tehdään valinnalla --yes."));
    return sink.failed ? kCliFailed : kCliOk;
}

} // namespace

std::unique_ptr<CliCommand> MakeFilesCommand() { return std::make_unique<FilesCommand>(); }
