// `tiksu mittano`: the converter program's result lines for one family, base type and value.
#include "cli/CliCommand.h"

#include "converter/EuroConversions.h"
#include "converter/MittanoModel.h"

#include <QLocale>

namespace {

QStringList descriptions(const QList<NamedId>& list)
{
    QStringList names;
    for (const NamedId& item : list)
        names << item.description;
    return names;
}

// As the program lists them; the case of the letters is forgiven.
int find(const QList<NamedId>& list, const QString& description)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].description.compare(description, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

class MittanoCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("mittano"); }
    QString summary() const override
    {
        return QStringLiteral("Muuntaa arvon perhettään kaikkiin yksiköihin kuten Mittano-ohjelma");
    }
    QList<CliArgument> arguments() const override
    {
        return {{QStringLiteral("PERHE"), QStringLiteral("Area, Distance, Euro, Mass, Temperature, Time tai Volume")},
                {QStringLiteral("PERUSTYYPPI"), QStringLiteral("perheen yksikkö, esim. Meters tai EUEuro")},
                {QStringLiteral("ARVO"),
                 QStringLiteral("luku ympäristön lokaalin numeromuodossa tai desimaalipilkulla tai -pisteellä, "
                                "esim. 12,5")}};
    }

    int run(const QCommandLineParser& args) override
    {
        const QStringList words = args.positionalArguments();
        if (words.size() != 3)
            return cliBadInput(QStringLiteral("Käyttö: tiksu mittano PERHE PERUSTYYPPI ARVO (tiksu mittano --help)"));

        // As the program: the euro family exists while the command runs.
        struct Lease {
            Lease() { AcquireEuroFamily(); }
            ~Lease() { ReleaseEuroFamily(); }
        } euro;
        const UnitRegistry& registry = ProgramRegistry();

        const QList<NamedId> tabs = FamilyTabs(registry);
        const int tab = find(tabs, words[0]);
        if (tab < 0)
            return cliBadInput(QStringLiteral("Tuntematon perhe: ") + words[0] + QStringLiteral(" (") +
                               descriptions(tabs).join(QStringLiteral(", ")) + QLatin1Char(')'));
        const QList<NamedId> types = FamilyTypes(registry, tabs[tab].id);
        const int base = find(types, words[1]);
        if (base < 0)
            return cliBadInput(QStringLiteral("Tuntematon perustyyppi: ") + words[1] + QStringLiteral(" (") +
                               descriptions(types).join(QStringLiteral(", ")) + QLatin1Char(')'));

        // The program counts other text as 0; a script gets told instead.
        const QLocale locale = QLocale::system();
        if (!ReadValue(words[2], locale))
            return cliBadInput(QStringLiteral("Arvo ei ole luku lokaalissa ") + locale.name() + QStringLiteral(": ") +
                               words[2]);

        const QStringList lines = ResultLines(registry, types, base, words[2], locale);
        for (const QString& line : lines)
            cliOut(line);
        return lines.endsWith(kCannotParseText) ? kCliFailed : kCliOk;
    }
};

} // namespace

std::unique_ptr<CliCommand> MakeMittanoCommand() { return std::make_unique<MittanoCommand>(); }
