// `tiksu stars`: the star window's list of the catalogue, without a window.

#include "cli/CliCommand.h"

#include "cli/CliSkyArgs.h"
#include "sky/StarCatalogue.h"

namespace {

class StarsCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("stars"); }
    QString summary() const override { return QStringLiteral("Tähtiluettelon tähdet, kentät sarkaimin eroteltuina"); }
    QList<QCommandLineOption> options() const override
    {
        return {CliOption("file", QStringLiteral("F"), QStringLiteral("tähtiluettelo, oletus Mstars.dat"))};
    }
    int run(const QCommandLineParser& args) override
    {
        if (!args.positionalArguments().isEmpty())
            return cliBadInput(QStringLiteral("Ylimääräinen argumentti: ") + args.positionalArguments().constFirst());
        const QString path = CliValue(args, "file");
        const StarList list = LoadStarList(path.isEmpty() ? CliStarCataloguePath() : path);
        if (!list.loaded)
            return cliBadInput(list.message);
        for (const QStringList& row : list.rows)
            cliOut(row.join(QLatin1Char('\t')));
        cliOut(list.countText);
        return kCliOk;
    }
};

} // namespace

std::unique_ptr<CliCommand> MakeStarsCommand() { return std::make_unique<StarsCommand>(); }
