#include "clock/MoonDisplay.h"

#include "astro/AngleFormat.h"
#include "astro/Moon.h"
#include "astro/TimeScales.h"
#include "astro/Topocentric.h"
#include "core/ClockText.h"
#include "sky/ObservingPlace.h"

#include <cmath>

namespace {
double toReal(const QString& text) { return text.trimmed().toDouble(); }

double placeAngle(QString deg, QString min, bool negative)
{
    if (deg.trimmed().isEmpty())
        deg = QStringLiteral("0");
    if (min.trimmed().isEmpty())
        min = QStringLiteral("0.0");
    const double v = astro::ParseDegMin(deg.toStdString(), min.toStdString());
    return negative ? -v : v;
}
} // namespace

QString CompassWord(double a)
{
    if (a < 22.51)
        return QStringLiteral("N");
    if (a < 67.51)
        return QStringLiteral("NE");
    if (a < 112.51)
        return QStringLiteral("E");
    if (a < 157.51)
        return QStringLiteral("SE");
    if (a < 202.51)
        return QStringLiteral("S");
    if (a < 247.51)
        return QStringLiteral("SW");
    if (a < 292.51)
        return QStringLiteral("W");
    if (a < 337.51)
        return QStringLiteral("NW");
    return QStringLiteral("N");
}

QString MoonAltitudeText(double altitude)
{
    // Ties go to the even number, as the program's rounding does everywhere.
    const long rounded = std::lrint(altitude);
    QString text = QString::number(rounded);
    if (altitude > -1)
        text.prepend(QLatin1Char(' '));
    return text + QStringLiteral("°");
}

MoonDisplay ComputeMoonDisplay(const QDateTime& universal, const ObservingPlace& place, bool beforeCommonEra,
                               bool degrees)
{
    const QDateTime ut = universal.toUTC();
    const double hours = HmsToHours(ClockText(ut.time()));
    const QDate d = ut.date();
    const astro::JulianDay2000 jd = astro::JulianDayT2000(d.day(), d.month(), d.year(), beforeCommonEra, hours);
    const astro::MoonResult moon = astro::MoonPlace(jd.t2000);

    const double lat = placeAngle(place.latDeg, place.latMin, !place.north);
    const double lon = placeAngle(place.lonDeg, place.lonMin, !place.west);
    const double height = toReal(place.height);
    const astro::TopocentricPlace topo =
        astro::TopocentricRaDec(moon.parallax, lon, lat, height, hours, jd.jd0, moon.alpha, moon.delta);
    const astro::SiderealTimes sidereal = astro::SiderealTime(hours, jd.jd0);
    const double gha = astro::GreenwichHourAngle(topo.alpha, sidereal.apparent);
    const astro::HorizontalPlace h =
        astro::EquatorialToHorizontal(lat, lon, toReal(place.temperature), toReal(place.pressure), topo.delta, gha);
    MoonDisplay m;
    m.altitude = h.altitude;
    m.azimuth = h.azimuth;
    m.altitudeText = MoonAltitudeText(h.altitude);
    m.directionText = degrees ? QString::number(int(h.azimuth)) + QStringLiteral("°") : CompassWord(h.azimuth);
    m.percentText = moon.percentText;
    m.phaseText = moon.phaseText;
    return m;
}
