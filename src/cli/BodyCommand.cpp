// `tiksu body`: the celestial-body window's fields and report for one body, without a window.

#include "cli/CliCommand.h"

#include "astro/BodyComputation.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <optional>

namespace {

// Upper-case names, because run() upper-cases the typed name before looking for it here. The
// joined list also serves as the help text of NAME and as the message for an unknown body.
const QStringList kBodyNames = {
    QStringLiteral("AURINKO"),  QStringLiteral("KUU"),    QStringLiteral("MERKURIUS"),
    QStringLiteral("VENUS"),    QStringLiteral("MARS"),   QStringLiteral("JUPITER"),
    QStringLiteral("SATURNUS"), QStringLiteral("URANUS"), QStringLiteral("NEPTUNUS"),
};

// The Helsinki place of the sky window's defaults.
const QString kDefaultLat = QStringLiteral("60:9.7N");
// Both defaults are kept in the typed form and go through CliReadCoordinate() like user input, so
// each needs its hemisphere letter at the end.
const QString kDefaultLon = QStringLiteral("24:57.3E");

// The year is positive as typed; the era travels separately as a bool, so the two must be passed
// on together.
struct CivilDate {
    int year, month, day;
};

// The date as typed (a positive year, before the common era with --bce); dates before the
// Gregorian reform follow the Julian calendar's leap years.
std::optional<CivilDate> ReadDate(const QString& text, bool beforeCommonEra)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const CivilDate d{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    // The month check must come before the table lookup below, where month - 1 is the index. Year
    // 0 is refused because neither era has one.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1)
        return std::nullopt;
    // Shifts the era so that the remainder test finds its leap years: 1 BCE becomes 0 and 5 BCE
    // becomes -4, both divisible by 4, while 4 BCE becomes -3 and is not.
    const int astronomicalYear = beforeCommonEra ? 1 - d.year : d.year;
    const bool gregorian = !beforeCommonEra && QDate(d.year, d.month, d.day) >= QDate(1582, 10, 15);
    const bool leap = gregorian ? QDate::isLeapYear(d.year) : astronomicalYear % 4 == 0;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Only February depends on the leap test. For 2024-04-31 the table gives 30, so the date is
    // refused; 2024-02-29 gets length 29 and passes.
    const int length = d.month == 2 && leap ? 29 : kDays[d.month - 1];
    if (d.day > length)
        return std::nullopt;
    return d;
}

// UT minus local time in hours on the PC for that date and time, as the sky window
// takes it from the PC clock.
QString PcDifference(const CivilDate& date, bool beforeCommonEra, const QString& timeText)
{
    // A time in another form falls back to noon for the choice of offset only. The typed text
    // itself still goes unchanged to ComputeBody().
    QTime time = QTime::fromString(timeText, QStringLiteral("H:m:s"));
    if (!time.isValid())
        time = QTime(12, 0);
    const int year = beforeCommonEra ? -date.year : date.year; // QDate has no year 0
    // The typed time is UT, so the offset is looked up at that instant, and daylight saving
    // follows the date asked for instead of today's.
    const QDateTime utc(QDate(year, date.month, date.day), time, Qt::UTC);
    const int offset = QTimeZone::systemTimeZone().offsetFromUtc(utc);
    // offsetFromUtc() gives seconds, positive east of Greenwich, hence the sign change: two hours
    // ahead is 7200 and gives "-2", and 19800 gives "-5.5".
    return QString::number(-offset / 3600.0);
}

// Writes caption, tab and value for each field, then an empty line, then the report as label, tab
// and value. A script can split the two parts at the empty line.
void PrintFields(const astro::BodyOutput& out)
{
    // A row that is not shown keeps its caption with an empty value, so the line stays in place.
    // The value is dereferenced only when the row is shown.
    for (const astro::BodyFieldRow& row : astro::BodyFieldRows(out))
        cliOut(QString::fromUtf8(row.caption) + QLatin1Char('\t') +
               (row.shown ? QString::fromStdString(*row.value) : QString()));
    cliOut(QString());
    const astro::BodyReport& r = out.report;
    for (std::size_t i = 0; i < r.size(); ++i)
        cliOut(QString::fromStdString(r.labels()[i]) + QLatin1Char('\t') + QString::fromStdString(r.values()[i]));
}

// Checks the shape of the arguments, fills a BodyInput mostly with text, and leaves the astronomy
// to astro::ComputeBody().
class BodyCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("body"); }
    QString summary() const override
    {
        return QStringLiteral("Taivaankappaleikkunan kentät ja raportti yhdelle kappaleelle");
    }
    QList<CliArgument> arguments() const override
    {
        return {{QStringLiteral("NAME"), kBodyNames.join(QStringLiteral(", "))}};
    }
    // The names here must match those run() asks for. The defaults 0, 1010 and 10 in the
    // descriptions are separate literals in run(), so change both together; the place defaults
    // share their constants.
    QList<QCommandLineOption> options() const override
    {
        return {
            CliOption("date", QStringLiteral("YYYY-MM-DD"), QStringLiteral("päivämäärä")),
            CliOption("time", QStringLiteral("HH:MM:SS"), QStringLiteral("UT-aika")),
            CliOption("lat", QStringLiteral("D:M(N|S)"), QStringLiteral("leveysaste, oletus ") + kDefaultLat),
            CliOption("lon", QStringLiteral("D:M(E|W)"), QStringLiteral("pituusaste, oletus ") + kDefaultLon),
            CliOption("height", QStringLiteral("M"), QStringLiteral("korkeus metreinä, oletus 0")),
            CliOption("pressure", QStringLiteral("MB"), QStringLiteral("ilmanpaine millibaareina, oletus 1010")),
            CliOption("temp", QStringLiteral("C"), QStringLiteral("lämpötila, oletus 10")),
            CliOption("diff", QStringLiteral("H"), QStringLiteral("UT - paikallisaika tunteina, oletus PC:n")),
            CliOption("delta-t", QStringLiteral("S"), QStringLiteral("Delta T sekunteina")),
            CliFlag("bce", QStringLiteral("ennen ajanlaskun alkua (e.Kr.)")),
        };
    }
    int run(const QCommandLineParser& args) override;
};

int BodyCommand::run(const QCommandLineParser& args)
{
    const QStringList words = args.positionalArguments();
    // The count is tested first, so front() is not reached on an empty list. Lower-case input such
    // as "kuu" is accepted.
    if (words.size() != 1 || !kBodyNames.contains(words.front().toUpper()))
        return cliBadInput(QStringLiteral("Anna taivaankappale: ") + kBodyNames.join(QStringLiteral(", ")));
    const auto option = [&args](const char* name, const QString& fallback = {}) {
        return CliValue(args, name, fallback);
    };
    const bool bce = args.isSet(QStringLiteral("bce"));
    // A missing --date arrives as empty text, fails the pattern and gets the same message as a
    // malformed one.
    const std::optional<CivilDate> date = ReadDate(option("date"), bce);
    if (!date)
        return cliBadInput(QStringLiteral("Anna päivämäärä muodossa VVVV-KK-PP"));
    const QString timeText = option("time");
    // Only absence is caught here; the form of the time is left to ComputeBody().
    if (timeText.isEmpty())
        return cliBadInput(QString::fromUtf8(astro::kTimeMessage));
    const auto lat = CliReadCoordinate(option("lat", kDefaultLat), QLatin1Char('N'), QLatin1Char('S'));
    // West is passed as the positive letter here, so negativeHemisphere means east and can be
    // copied straight to in.east below. Swapping the letters would mirror the longitude:
    // "24:57.3E" would be taken as west.
    const auto lon = CliReadCoordinate(option("lon", kDefaultLon), QLatin1Char('W'), QLatin1Char('E'));
    if (!lat || !lon)
        return cliBadInput(QString::fromUtf8(astro::kPlaceMessage));

    astro::BodyInput in;
    in.bodyName = words.front().toUpper().toStdString();
    in.latDeg = lat->degrees.toStdString();
    in.latMin = lat->minutes.toStdString();
    in.south = lat->negativeHemisphere;
    in.lonDeg = lon->degrees.toStdString();
    in.lonMin = lon->minutes.toStdString();
    in.east = lon->negativeHemisphere;
    // Height, pressure and temperature are handed over as typed, without a number check in this
    // method.
    in.height = option("height", QStringLiteral("0")).toStdString();
    in.pressure = option("pressure", QStringLiteral("1010")).toStdString();
    in.temperature = option("temp", QStringLiteral("10")).toStdString();
    in.day = date->day;
    in.month = date->month;
    in.year = date->year;
    in.beforeCommonEra = bce;
    in.timeUT = timeText.toStdString();
    const QString diff = option("diff", PcDifference(*date, bce, timeText));
    bool diffOk = false;
    diff.toDouble(&diffOk);
    if (!diffOk || !(std::abs(diff.toDouble()) <= 24.0))
        return cliBadInput(QStringLiteral("Anna ero tunteina (UT - paikallisaika) väliltä -24 ... 24: ") + diff);
    in.difference = diff.toStdString();
    // Delta T is seconds; a million covers every year the program takes. Text
    // that is no number is the engine's to judge.
    const QString deltaT = option("delta-t");
    // An omitted --delta-t is empty text, which fails the conversion, skips the range check and
    // reaches ComputeBody() as an empty field.
    bool deltaOk = false;
    const double deltaSeconds = deltaT.toDouble(&deltaOk);
    if (deltaOk && !(std::abs(deltaSeconds) <= 1.0e6))
        return cliBadInput(QStringLiteral("Anna Delta T sekunteina väliltä -1000000 ... 1000000: ") + deltaT);
    in.deltaT = deltaT.toStdString();

    const astro::BodyOutput out = astro::ComputeBody(in);
    // This failure ends with its own message, before any of out.messages is printed.
    if (out.failure == astro::BodyFailure::Computation)
        return cliBadInput(QStringLiteral("Laskenta ei onnistu näillä arvoilla"));
    // Messages can accompany a successful result as well, so they go to stderr and leave the
    // tab-separated output on stdout undisturbed.
    for (const std::string& message : out.messages)
        cliErr(QString::fromStdString(message));
    if (out.failure != astro::BodyFailure::None)
        return kCliBadInput;
    PrintFields(out);
    return kCliOk;
}

} // namespace

// The class is local to this file, so this factory is the way in. Commands.cpp declares it by
// hand, and the signatures must stay the same.
std::unique_ptr<CliCommand> MakeBodyCommand() { return std::make_unique<BodyCommand>(); }
