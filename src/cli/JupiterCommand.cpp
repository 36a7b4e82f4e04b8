// `tiksu jupiter`: the Jupiter window's coordinates and pixel places of the four moons.

#include "cli/CliCommand.h"

#include "astro/BodyComputation.h"
#include "astro/JupiterMoons.h"
#include "cli/CliSkyArgs.h"
#include "core/ClockText.h"

namespace {

// The window's fields only: the picture itself is not drawn.
class NoCanvas : public astro::JupiterCanvas {
public:
    void disk(astro::CanvasBox, astro::CanvasColor, astro::CanvasColor, int) override {}
    void text(astro::CanvasPoint, const std::string&, astro::CanvasColor) override {}
};

class JupiterCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("jupiter"); }
    QString summary() const override
    {
        return QStringLiteral("Jupiterin 4 satelliitin koordinaatit X, Y ja kuvion pikselit px, py");
    }
    QList<QCommandLineOption> options() const override
    {
        return {
            CliOption("date", QStringLiteral("YYYY-MM-DD"), QStringLiteral("päivämäärä")),
            CliOption("time", QStringLiteral("HH:MM:SS"), QStringLiteral("UT-aika")),
            CliFlag("telescope", QStringLiteral("kaukoputkinäkymä")),
        };
    }
    int run(const QCommandLineParser& args) override
    {
        if (!args.positionalArguments().isEmpty())
            return cliBadInput(QStringLiteral("Ylimääräinen argumentti: ") + args.positionalArguments().constFirst());
        const std::optional<CliDate> date = ReadCliDate(CliValue(args, "date"), false);
        if (!date)
            return cliBadInput(kCliDateMessage);
        ClockRec clock;
        bool ok = true;
        const QString time = CliValue(args, "time");
        ParseClockTime(time, clock, ok);
        if (!ok || time.isEmpty())
            return cliBadInput(QString::fromUtf8(astro::kTimeMessage));
        const double hoursUT = clock.hours + clock.minutes / 60.0 + clock.seconds / 3600.0;
        const astro::JupiterInstant instant =
            astro::JupiterInstantOf(date->day, date->month, date->year, false, hoursUT);
        NoCanvas canvas;
        const astro::JupiterMoonTexts t =
            astro::DrawJupiterMoons(astro::JupiterMoonsLow(instant.jd0, instant.hoursTD),
                                    args.isSet(QStringLiteral("telescope")), astro::kJupiterPictureWidth, canvas);
        for (std::size_t i = 0; i < 4; ++i)
            cliOut(QStringList{QString::number(i + 1), QString::fromStdString(t.x[i]), QString::fromStdString(t.y[i]),
                               QString::number(t.px[i]), QString::number(t.py[i])}
                       .join(QLatin1Char('\t')));
        return kCliOk;
    }
};

} // namespace

std::unique_ptr<CliCommand> MakeJupiterCommand() { return std::make_unique<JupiterCommand>(); }
