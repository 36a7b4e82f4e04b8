// `tiksu units`: the conversions window's result lines for one family, unit and value.
#include "cli/CliCommand.h"

#include "core/NumberRule.h"
#include "tools/units/UnitConversions.h"

namespace {

QStringList familyLabels()
{
    QStringList labels;
    for (const UnitFamilyInfo& info : UnitFamilies())
        labels << info.label;
    return labels;
}

// As the window labels them; the case of the letters is forgiven.
const UnitFamilyInfo* findFamily(const QString& label)
{
    for (const UnitFamilyInfo& info : UnitFamilies())
        if (info.label.compare(label, Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

int findUnit(const UnitFamilyInfo& family, const QString& unit)
{
    for (int u = 0; u < family.units.size(); ++u)
        if (family.units[u].compare(unit, Qt::CaseInsensitive) == 0)
            return u;
    return -1;
}

class UnitsCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("units"); }
    QString summary() const override { return QStringLiteral("Muuntaa yksiköitä kuten Conversions-ikkuna"); }
    QList<CliArgument> arguments() const override
    {
        return {
            {QStringLiteral("SUURE"), QStringLiteral("ikkunan ryhmä: ") + familyLabels().join(QStringLiteral(", "))},
            {QStringLiteral("YKSIKKÖ"), QStringLiteral("ryhmän yksikkö ikkunan mukaan, esim. knots tai \"sq inch\"")},
            {QStringLiteral("ARVO"),
             QStringLiteral("luku desimaalipilkulla tai -pisteellä, esim. 10, 12,5 tai -2.5e3")}};
    }

    int run(const QCommandLineParser& args) override
    {
        const QStringList words = args.positionalArguments();
        if (words.size() != 3)
            return cliBadInput(QStringLiteral("Käyttö: tiksu units SUURE YKSIKKÖ ARVO (tiksu units --help)"));
        const UnitFamilyInfo* family = findFamily(words[0]);
        if (!family)
            return cliBadInput(QStringLiteral("Tuntematon suure: ") + words[0] + QStringLiteral(" (") +
                               familyLabels().join(QStringLiteral(", ")) + QLatin1Char(')'));
        const int unit = findUnit(*family, words[1]);
        if (unit < 0)
            return cliBadInput(QStringLiteral("Tuntematon yksikkö: ") + words[1] + QStringLiteral(" (") +
                               family->units.join(QStringLiteral(", ")) + QLatin1Char(')'));
        // The window takes the leading number of any text; a script gets told instead.
        if (!ReadTypedNumber(words[2]).full)
            return cliBadInput(QStringLiteral("Arvo ei ole luku: ") + words[2]);

        UnitResult result = ConvertUnits(family->family, unit, words[2]);
        // The window rewrites a Beaufort box to its whole number and computes again.
        if (result.rewrittenInput)
            result = ConvertUnits(family->family, unit, *result.rewrittenInput);
        if (!result.message.isEmpty())
            return cliBadInput(result.message);
        for (const UnitLine& line : result.lines)
            cliOut(line.value + QLatin1Char('\t') + line.unit);
        return kCliOk;
    }
};

} // namespace

std::unique_ptr<CliCommand> MakeUnitsCommand() { return std::make_unique<UnitsCommand>(); }
