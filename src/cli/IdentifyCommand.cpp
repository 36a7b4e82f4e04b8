// `tiksu identify`: the identification window's reduction and candidates for one sight.

#include "cli/CliCommand.h"

#include "cli/CliSkyArgs.h"
#include "sky/StarIdentify.h"

#include <QDate>

namespace {

class IdentifyCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("identify"); }
    QString summary() const override
    {
        return QStringLiteral("Tunnistaa sekstantilla mitatun taivaankappaleen korkeudesta ja atsimuutista");
    }
    QList<QCommandLineOption> options() const override
    {
        return {
            CliOption("date", QStringLiteral("YYYY-MM-DD"), QStringLiteral("päivämäärä")),
            CliOption("time", QStringLiteral("HH:MM:SS"), QStringLiteral("UT-aika")),
            CliOption("alt", QStringLiteral("D:M"), QStringLiteral("sekstanttikorkeus asteina ja minuutteina")),
            CliOption("az", QStringLiteral("Z"), QStringLiteral("atsimuutti 0 - 360 astetta")),
            CliOption("mag", QStringLiteral("L"), QStringLiteral("magnitudiraja, oletus ") + kDefaultMagnitudeLimit),
            CliOption("lat", QStringLiteral("D:M(N|S)"), QStringLiteral("leveysaste, oletus ") + kCliDefaultLat),
            CliOption("lon", QStringLiteral("D:M(E|W)"), QStringLiteral("pituusaste, oletus ") + kCliDefaultLon),
            CliOption("height", QStringLiteral("M"), QStringLiteral("silmän korkeus metreinä, oletus 0")),
            CliOption("pressure", QStringLiteral("MB"), QStringLiteral("ilmanpaine millibaareina, oletus 1010")),
            CliOption("temp", QStringLiteral("C"), QStringLiteral("lämpötila, oletus 10")),
            CliOption("diff", QStringLiteral("H"), QStringLiteral("UT - paikallisaika tunteina, oletus 0")),
            CliOption("file", QStringLiteral("F"), QStringLiteral("tähtiluettelo, oletus Mstars.dat")),
        };
    }
    int run(const QCommandLineParser& args) override;
};

int IdentifyCommand::run(const QCommandLineParser& args)
{
    if (!args.positionalArguments().isEmpty())
        return cliBadInput(QStringLiteral("Ylimääräinen argumentti: ") + args.positionalArguments().constFirst());
    const auto option = [&args](const char* name, const QString& fallback = {}) {
        return CliValue(args, name, fallback);
    };
    const std::optional<CliDate> date = ReadCliDate(option("date"), false);
    if (!date)
        return cliBadInput(kCliDateMessage);
    const auto lat = ReadCliCoordinate(option("lat", kCliDefaultLat), QLatin1Char('N'), QLatin1Char('S'));
    const auto lon = ReadCliCoordinate(option("lon", kCliDefaultLon), QLatin1Char('W'), QLatin1Char('E'));
    if (!lat || !lon)
        return cliBadInput(kIdentifyPlaceMessage);

    SkyContextValues sky;
    sky.place.latDeg = lat->degrees;
    sky.place.latMin = lat->minutes;
    sky.place.north = !lat->negativeHemisphere;
    sky.place.lonDeg = lon->degrees;
    sky.place.lonMin = lon->minutes;
    sky.place.west = !lon->negativeHemisphere;
    sky.place.height = option("height", QStringLiteral("0"));
    sky.place.pressure = option("pressure", QStringLiteral("1010"));
    sky.place.temperature = option("temp", QStringLiteral("10"));
    sky.place.difference = option("diff", QStringLiteral("0"));
    sky.date = QDate(date->year, date->month, date->day);
    sky.timeUT = option("time");

    // The altitude as the window's degree and minute fields.
    const QString altitude = option("alt");
    const qsizetype colon = altitude.indexOf(QLatin1Char(':'));
    SightInput sight;
    sight.hmDeg = colon < 0 ? altitude : altitude.left(colon);
    sight.hmMin = colon < 0 ? QString() : altitude.mid(colon + 1);
    sight.azimuth = option("az");
    sight.magnitudeLimit = option("mag", kDefaultMagnitudeLimit);

    const QString file = option("file");
    const IdentifyResult r = IdentifySight(sight, sky, file.isEmpty() ? CliStarCataloguePath() : file);
    for (const QString& message : r.messages)
        cliErr(message);
    if (!r.searched)
        return kCliBadInput;

    const auto line = [](const QString& caption, const QString& value) { cliOut(caption + QLatin1Char('\t') + value); };
    line(QStringLiteral("Näennäiskorkeus"), r.reduction.edtAppHeight);
    line(QStringLiteral("Havaittu korkeus"),
         r.reduction.edtObsDeg + QStringLiteral("° ") + r.reduction.edtObsMin + QLatin1Char('\''));
    line(QStringLiteral("Deklinaatio"), r.observed.edtDeclination);
    line(QStringLiteral("LHA"), r.observed.edtLHA);
    line(QStringLiteral("Korkeus"), r.observed.edHei2);
    line(QStringLiteral("Atsimuutti"), r.observed.edAzi2);
    cliOut(QString());
    for (std::size_t i = 0; i < r.search.rows.size(); ++i) {
        if (!r.search.shown[i])
            continue;
        const CandidateRow& c = r.search.rows[i];
        cliOut(
            QStringList{QString::number(i + 1), c.name, c.magnitude, c.declination, c.hourAngle, c.altitude, c.azimuth}
                .join(QLatin1Char('\t')));
    }
    return kCliOk;
}

} // namespace

std::unique_ptr<CliCommand> MakeIdentifyCommand() { return std::make_unique<IdentifyCommand>(); }
