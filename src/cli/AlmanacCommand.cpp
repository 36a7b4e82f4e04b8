// `tiksu almanac` and `tiksu today`: the almanac's grid rows and the daily sky view's lines,
// computed by the same code as the windows.

#include "cli/CliCommand.h"

#include "astro/AngleFormat.h"
#include "astro/NumberText.h"
#include "cli/CliSkyArgs.h"
#include "sky/Almanac.h"
#include "sky/DailySky.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

// UT minus local time on the PC at the given moment, in hours.
QString PcDifference(const QDateTime& local) { return QString::number(-local.offsetFromUtc() / 3600.0); }

QList<QCommandLineOption> PlaceOptions()
{
    return {
        CliOption("diff", QStringLiteral("H"), QStringLiteral("UT - paikallisaika tunteina, oletus PC:n")),
        CliOption("lat", QStringLiteral("D:M(N|S)"), QStringLiteral("leveysaste, oletus 60:9.7N (Helsinki)")),
        CliOption("lon", QStringLiteral("D:M(E|W)"), QStringLiteral("pituusaste, oletus 24:57.3E (Helsinki)")),
        CliOption("height", QStringLiteral("M"), QStringLiteral("korkeus metreinä, oletus 0")),
        CliOption("pressure", QStringLiteral("MB"), QStringLiteral("ilmanpaine millibaareina, oletus 1010")),
        CliOption("temp", QStringLiteral("C"), QStringLiteral("lämpötila, oletus 10")),
    };
}

// The place options as the sky window's fields; none when a coordinate is malformed or the
// place is not one the computations can use.
std::optional<ObservingPlace> ReadPlace(const QCommandLineParser& args)
{
    ObservingPlace p = DefaultPlace();
    if (args.isSet(QStringLiteral("lat"))) {
        const auto lat = ReadCliCoordinate(CliValue(args, "lat"), QLatin1Char('N'), QLatin1Char('S'));
        if (!lat)
            return std::nullopt;
        p.latDeg = lat->degrees;
        p.latMin = lat->minutes;
        p.north = !lat->negativeHemisphere;
    }
    if (args.isSet(QStringLiteral("lon"))) {
        const auto lon = ReadCliCoordinate(CliValue(args, "lon"), QLatin1Char('W'), QLatin1Char('E'));
        if (!lon)
            return std::nullopt;
        p.lonDeg = lon->degrees;
        p.lonMin = lon->minutes;
        p.west = !lon->negativeHemisphere;
    }
    p.height = CliValue(args, "height", QStringLiteral("0"));
    p.pressure = CliValue(args, "pressure", QStringLiteral("1010"));
    p.temperature = CliValue(args, "temp", QStringLiteral("10"));
    if (!ReadPlaceNumbers(p, !p.north, !p.west))
        return std::nullopt;
    return p;
}

// The difference option, or the PC's; none when it is not a number.
std::optional<QString> ReadDifference(const QCommandLineParser& args, const QDateTime& pcMoment)
{
    const QString text = CliValue(args, "diff", PcDifference(pcMoment)).trimmed();
    const std::optional<double> hours = astro::ReadRealNumber(text.toStdString());
    if (!hours || !UsableDifference(*hours))
        return std::nullopt;
    return text;
}

QString DifferenceMessage(const QCommandLineParser& args)
{
    return kDifferenceMessage + QStringLiteral(": ") + CliValue(args, "diff");
}

class AlmanacCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("almanac"); }
    QString summary() const override { return QStringLiteral("Vuoden almanakka: tapahtumat paikallisaikana"); }
    QList<CliArgument> arguments() const override
    {
        return {{QStringLiteral("YEAR"), QStringLiteral("vuosi 0 .. ") + QString::number(kAlmanacMaxYear)}};
    }
    QList<QCommandLineOption> options() const override
    {
        QList<QCommandLineOption> o{
            CliFlag("total", QStringLiteral("totaali: myös planeettojen lähekkäisyydet")),
            CliFlag("bce", QStringLiteral("vuosi ennen ajanlaskun alkua (e.Kr.): 3 on vuosi -2")),
        };
        return o + PlaceOptions();
    }
    int run(const QCommandLineParser& args) override
    {
        const QStringList words = args.positionalArguments();
        const QString range = QStringLiteral("0 .. ") + QString::number(kAlmanacMaxYear);
        // No year at all is not year 0.
        if (words.isEmpty() || (words.size() == 1 && words.front().trimmed().isEmpty()))
            return cliBadInput(kYearMissingMessage + QStringLiteral(" (") + range + QLatin1Char(')'));
        std::string message;
        if (words.size() != 1 || !astro::CheckIntRange(words.front().toStdString(), kAlmanacMaxYear, message))
            return cliBadInput(range);
        const std::optional<ObservingPlace> place = ReadPlace(args);
        if (!place)
            return cliBadInput(kAlmanacPlaceMessage);
        const std::optional<QString> difference = ReadDifference(args, QDateTime::currentDateTime());
        if (!difference)
            return cliBadInput(DifferenceMessage(args));

        AlmanacRequest request;
        request.year = words.front().toInt();
        request.beforeCommonEra = args.isSet(QStringLiteral("bce"));
        request.difference = FieldNumber(*difference);
        // The PC's own difference is the one in force on each row's date; a typed one holds
        // for the year.
        if (!args.isSet(QStringLiteral("diff")))
            request.zone = QTimeZone::systemTimeZone();
        request.total = args.isSet(QStringLiteral("total"));
        request.place = *place;
        request.place.difference = *difference;
        for (const QString& row : ShowEvents(BuildAlmanac(request)))
            cliOut(row);
        return kCliOk;
    }
};

class TodayCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("today"); }
    QString summary() const override
    {
        return QStringLiteral("Päivän taivas: tämän päivän ja huomisen tapahtumat ja näkyvät planeetat");
    }
    QList<QCommandLineOption> options() const override
    {
        QList<QCommandLineOption> o{
            CliOption("date", QStringLiteral("YYYY-MM-DD"), QStringLiteral("tämä päivä, oletus PC:n päivä")),
            CliOption("trans", QStringLiteral("T"), QStringLiteral("ohitus: minimitunti tai alue a-b, oletus 20")),
            CliOption("az", QStringLiteral("A"), QStringLiteral("atsimuutti: minimi tai alue a-b, oletus 0")),
            CliOption("hc", QStringLiteral("H"),
                      QStringLiteral("minimikorkeus asteina, oletus 10; tyhjä ei näytä planeettoja")),
        };
        return o + PlaceOptions();
    }
    int run(const QCommandLineParser& args) override
    {
        if (!args.positionalArguments().isEmpty())
            return cliBadInput(QStringLiteral("Tuntematon argumentti: ") + args.positionalArguments().front());
        QDate today = QDate::currentDate();
        if (args.isSet(QStringLiteral("date"))) {
            static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
            const QString text = CliValue(args, "date");
            today = form.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd")) : QDate();
            if (!today.isValid())
                return cliBadInput(kDateMessage);
        }
        std::optional<ObservingPlace> place = ReadPlace(args);
        if (!place)
            return cliBadInput(kDailyPlaceMessage);
        const std::optional<QString> difference =
            ReadDifference(args, QDateTime(today, QTime(12, 0), QTimeZone::systemTimeZone()));
        if (!difference)
            return cliBadInput(DifferenceMessage(args));
        place->difference = *difference;

        DailyViewRequest request;
        request.today = today;
        request.place = *place;
        if (!args.isSet(QStringLiteral("diff")))
            request.zone = QTimeZone::systemTimeZone();
        request.latLetter = place->north ? QStringLiteral("N") : QStringLiteral("S");
        request.lonLetter = place->west ? QStringLiteral("W") : QStringLiteral("E");
        DailyView view = RefreshDailyView(request);

        PlanetCheckRequest check;
        check.place = *place;
        check.south = !place->north;
        check.east = !place->west;
        check.today = today;
        check.trans = CliValue(args, "trans", QStringLiteral("20"));
        check.az = CliValue(args, "az", QStringLiteral("0"));
        check.hc = CliValue(args, "hc", QStringLiteral("10"));
        for (const QString& body : kDailyBodies) {
            check.name = body;
            const PlanetCheck c = CheckPlanetVisibility(check);
            if (!c.message.isEmpty())
                return cliBadInput(c.message);
            if (!c.line.isEmpty())
                view.memo1 << c.line;
        }

        cliOut(view.lbToday);
        for (const QString& line : std::as_const(view.memo1))
            cliOut(line);
        cliOut(QString());
        cliOut(view.lbTomorrow);
        for (const QString& line : std::as_const(view.memo2))
            cliOut(line);
        return kCliOk;
    }
};

} // namespace

std::unique_ptr<CliCommand> MakeAlmanacCommand() { return std::make_unique<AlmanacCommand>(); }
std::unique_ptr<CliCommand> MakeTodayCommand() { return std::make_unique<TodayCommand>(); }
