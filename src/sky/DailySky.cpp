/*
 * Builds the daily sky view: the almanac events of today and tomorrow, and a check whether a
 * chosen body stands high enough, in the wanted direction, with its transit in the wanted hours.
 * The stored settings give the place and the filters, and the date of the last run decides whether
 * a new computation is due. The event lists come from whole-year almanac runs cut down to two
 * days, while the visibility check computes the body's position itself. Both work only on the
 * request passed in and hand problems back as messages in the result, so no state is shared
 * between calls.
 */
#include "sky/DailySky.h"

#include "astro/AngleFormat.h"
#include "astro/Moon.h"
#include "astro/NumberText.h"
#include "astro/Planets.h"
#include "astro/RiseSet.h"
#include "astro/TimeScales.h"
#include "astro/Topocentric.h"
#include "core/DateUtils.h"
#include "core/IniFile.h"

#include <array>
#include <cmath>

namespace {

// The whole number a text begins with, after blanks and an optional sign; 0 when none.
int LeadingWholeNumber(const QString& text)
{
    // Reading stops at the first other character, so "21-3" gives 21 and "-3.5" gives -3. The
    // bound on value ends long digit runs after at most seven significant digits, which keeps the
    // result within an int.
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool minus = i < t.size() && t[i] == QLatin1Char('-');
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    long long value = 0;
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9') && value < 1000000; ++i)
        value = value * 10 + (t[i].unicode() - u'0');
    return static_cast<int>(minus ? -value : value);
}

// A body's geocentric coordinates with the parallax that the later shift to the observing place
// needs.
struct SkyPlace {
    double alpha, delta, parallax;
};

// The body's geocentric place at the UT instant jd0 + hours; the Moon fills its phase texts.
SkyPlace BodyPlace(const QString& name, double jd0, double hours, PlanetCheck* phase)
{
    using Planet = astro::PlanetResult (*)(double, double, astro::BodyReport*);
    // A name that matches none of the four planets leaves this null and is computed as the Moon.
    Planet planet = nullptr;
    if (name == QLatin1String("JUPITER"))
        planet = &astro::JupiterPlace;
    else if (name == QLatin1String("MARS"))
        planet = &astro::MarsPlace;
    else if (name == QLatin1String("SATURNUS"))
        planet = &astro::SaturnPlace;
    else if (name == QLatin1String("VENUS"))
        planet = &astro::VenusPlace;
    // The planet routines count Julian centuries from 2415020.0, the Moon routine from 2451545.0;
    // swapping the epochs would move the body by about a century.
    if (planet) {
        const astro::PlanetResult p = planet((jd0 + hours / 24.0 - 2415020.0) / 36525.0, jd0, nullptr);
        return {p.alpha, p.delta, p.parallax};
    }
    const astro::MoonResult m = astro::MoonPlace((jd0 + hours / 24.0 - 2451545.0) / 36525.0);
    if (phase) {
        phase->moonPercent = m.percentText;
        phase->moonPhase = m.phaseText;
    }
    return {m.alpha, m.delta, m.parallax};
}

// The UT instants whose rows can fall on today or tomorrow, with room for the rounding of a
// row's hour and for a change of the clock in between.
std::pair<double, double> ListedSpan(const DailyViewRequest& request, double difference)
{
    const QDate& today = request.today;
    const double localMidnight = astro::JulianDay0(today.day(), today.month(), today.year(), false);
    // The zone is asked with local time as if it were UT. That can pick the wrong side of a clock
    // change, which the room added at both ends absorbs. With a fixed difference of -2 the span
    // runs from 19:00 UT yesterday to 01:00 UT on the day after tomorrow.
    const auto ut = [&](double local) {
        return local + (request.zone.isValid() ? ZoneDifference(request.zone, local) : difference / 24.0);
    };
    constexpr double kRoom = 3.0 / 24.0;
    return {ut(localMidnight) - kRoom, ut(localMidnight + 2.0) + kRoom};
}

QString WholeDegrees(double x)
{
    // Halves go to the even neighbour: 22.5 is shown as 22°.
    return QString::number(static_cast<long long>(astro::RoundTiesEven(x))) + QStringLiteral("°");
}

} // namespace

AlmaSettings ReadAlmaSettings(const IniFile& ini)
{
    // The two switches are on only when the stored text is exactly "1". The place has usable
    // defaults field by field, so a settings file with no place still gives a complete one.
    AlmaSettings s;
    s.trans = ini.readString(kAlmaSection, QStringLiteral("Trans"), QString());
    s.az = ini.readString(kAlmaSection, QStringLiteral("Az"), QString());
    s.hc = ini.readString(kAlmaSection, QStringLiteral("Hc"), QString());
    s.show = ini.readString(kAlmaSection, QStringLiteral("Show"), QString());
    s.planet = ini.readString(kMamSection, QStringLiteral("Planet"), QString()) == QLatin1String("1");
    s.every = ini.readString(kMamSection, QStringLiteral("Every"), QString()) == QLatin1String("1");
    const auto read = [&](const char* key, const char* fallback) {
        return ini.readString(kOrbistoSection, QString::fromLatin1(key), QString::fromLatin1(fallback));
    };
    ObservingPlace& p = s.place;
    p.difference = read("Dif", "");
    s.pcTime = read("PcTime", "") == QLatin1String("1");
    p.latDeg = read("LatDeg", "60");
    p.latMin = read("LatMin", "9.7");
    p.lonDeg = read("LonDeg", "24");
    p.lonMin = read("LonMin", "57.3");
    p.height = read("Height", "0");
    p.place = read("Place", "");
    p.temperature = read("Temp", "10");
    p.pressure = read("Pressure", "1010");
    // Without stored hemispheres the default place is Helsinki's: north and east.
    s.latPos = read("LatPos", "N");
    s.lonPos = read("LonPos", "E");
    // Any letter other than "N" counts as south, and any other than "W" as east.
    p.north = s.latPos == QLatin1String("N");
    p.west = s.lonPos == QLatin1String("W");
    return s;
}

bool WriteAlmaSettings(const IniFile& ini, const QString& trans, const QString& az, const QString& hc,
                       const QDate& today)
{
    // The result is combined with ok on the right-hand side, so a failed write does not keep the
    // later ones from being tried. Storing today's date here is what makes DailyComputationDue
    // answer false for the rest of the day.
    bool ok = ini.writeString(kAlmaSection, QStringLiteral("Show"), ShortDateText(today));
    ok = ini.writeString(kMamSection, QStringLiteral("Planet"),
                         hc.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")) &&
         ok;
    ok = ini.writeString(kAlmaSection, QStringLiteral("Az"), az) && ok;
    ok = ini.writeString(kAlmaSection, QStringLiteral("Hc"), hc) && ok;
    ok = ini.writeString(kAlmaSection, QStringLiteral("Trans"), trans) && ok;
    return ok;
}

bool DailyComputationDue(const AlmaSettings& settings, const QDate& today)
{
    // The dates are compared as text for equality, not order, so a clock set back also makes the
    // computation due.
    return (settings.planet || settings.every) && settings.show != ShortDateText(today);
}

void ListTodayTomorrow(const AlmanacRun& run, const QDate& today, QStringList& memo1, QStringList& memo2)
{
    const QDate tomorrow = today.addDays(1);
    for (const AlmanacEvent& e : run.events) {
        // The date is the one the row is shown under, after rounding: an event just before
        // midnight whose time rounds up to 0h is listed on the following day.
        const EventClock c = LocalEventClock(e, run);
        const QDate date(c.year, c.month, c.day);
        if (date != today && date != tomorrow)
            continue;
        // The lists are appended to, not cleared, so the runs of two years can fill them one after
        // the other.
        const QString line = FormatEventTime(e.precision, c.fraction) + QStringLiteral("     ") + e.text;
        (date == today ? memo1 : memo2).append(line);
    }
}

DailyView DailyViewLabels(const DailyViewRequest& request)
{
    // Only texts are put together here; the typed fields are shown as they stand, without being
    // checked.
    DailyView v;
    const ObservingPlace& place = request.place;
    v.lbPosition = QStringLiteral("Latitudi: ") + place.latDeg + QStringLiteral("°") + QLatin1Char(' ') + place.latMin +
                   QLatin1Char('\'') + QLatin1Char(' ') + request.latLetter + QStringLiteral("          Longitudi: ") +
                   place.lonDeg + QStringLiteral("°") + QLatin1Char(' ') + place.lonMin + QLatin1Char('\'') +
                   QLatin1Char(' ') + request.lonLetter;
    v.lbDif = QStringLiteral("Aikaero: ") + place.difference;
    const QDate& today = request.today;
    const QDate tomorrow = today.addDays(1);
    v.lbToday = QStringLiteral("Tänään  ") + QStringLiteral("  ") + ShortDateText(today) + QStringLiteral("  ") +
                WeekdayName(today);
    v.lbTomorrow = QStringLiteral("Huomenna  ") + QStringLiteral("  ") + ShortDateText(tomorrow) +
                   QStringLiteral("  ") + WeekdayName(tomorrow);
    return v;
}

DailyView RefreshDailyView(const DailyViewRequest& request, const std::atomic<bool>* cancel)
{
    // The empty function object selects the other overload; a bare nullptr would select this one
    // again and recurse without end.
    if (!cancel)
        return RefreshDailyView(request, AlmanacCancel());
    // Relaxed order is enough, since the flag only asks for a stop and no other data is read on
    // the strength of it.
    return RefreshDailyView(request, [cancel] { return cancel->load(std::memory_order_relaxed); });
}

DailyView RefreshDailyView(const DailyViewRequest& request, const AlmanacCancel& cancel)
{
    DailyView v = DailyViewLabels(request);
    ObservingPlace place = request.place;
    // The view's own letters override the hemispheres carried in the place.
    place.north = request.latLetter == QLatin1String("N");
    place.west = request.lonLetter == QLatin1String("W");
    const QDate& today = request.today;
    const QDate tomorrow = today.addDays(1);

    AlmanacRequest year;
    year.difference = FieldNumber(place.difference);
    year.zone = request.zone;
    year.total = true;
    year.place = place;
    // The span is set once for both years, as it may reach across New Year.
    year.pairSpan = ListedSpan(request, year.difference);
    // On the last day of the year tomorrow belongs to the next year's list.
    QList<int> years{today.year()};
    if (tomorrow.year() != today.year())
        years.append(tomorrow.year());
    for (int y : years) {
        year.year = y;
        const AlmanacRun run = BuildAlmanac(year, {}, cancel);
        // A cancelled run's events are not listed, but rows from a first year already finished
        // stay in the result.
        if (run.cancelled) {
            v.cancelled = true;
            return v;
        }
        v.placeMessage = run.placeMessage;
        ListTodayTomorrow(run, today, v.memo1, v.memo2);
    }
    return v;
}

bool PassesRangeFilter(const QString& field, double value)
{
    // A minus sign is taken for the dash, so "-10" means 0 to 10. Without a dash the field is a
    // lower limit, and an empty one lets through values above 0.
    const qsizetype dash = field.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return value > FieldNumber(field);
    const double a = FieldNumber(field.left(dash).trimmed());
    const double b = FieldNumber(field.mid(dash + 1).trimmed());
    // Both ends are excluded. A first number that is not the smaller wraps round: "300-60" passes
    // 350 and 30 but not 180, which suits azimuths across north and hours across midnight.
    if (a < b)
        return a < value && value < b;
    return value > a || value < b;
}

PlanetCheck CheckPlanetVisibility(const PlanetCheckRequest& request)
{
    PlanetCheck out;
    // An empty altitude limit switches the check off: the result has neither a line nor a message.
    if (request.hc.trimmed().isEmpty())
        return out;
    const std::optional<PlaceNumbers> place = ReadPlaceNumbers(request.place, request.south, request.east);
    if (!place) {
        out.message = kDailyPlaceMessage;
        out.showSettings = true;
        return out;
    }
    if (!request.today.isValid()) {
        out.message = kDateMessage;
        out.showSettings = true;
        return out;
    }

    // The chosen local hour as UT, on the UT date it falls on.
    const double difference = FieldNumber(request.place.difference);
    if (!UsableDifference(difference)) {
        out.message = kDailyPlaceMessage;
        out.showSettings = true;
        return out;
    }
    // The hour is the number the transit filter begins with: "21-3" with difference -2 gives 19
    // UT.
    int hour = LeadingWholeNumber(request.trans) + LeadingWholeNumber(request.place.difference);
    QDate date = request.today;
    // Local hour 1 with difference -3 gives -2, which becomes 22 UT of the day before. A sum below
    // -24 is held at 0.
    if (hour < 0) {
        hour += 24;
        date = date.addDays(-1);
        if (hour < 0)
            hour = 0;
    } else if (hour >= 24) {
        // West of Greenwich a late hour falls on the next UT date.
        hour -= 24;
        date = date.addDays(1);
    }
    // Only sums of 48 or more get here, since one day has already been taken off.
    if (hour > 23) {
        out.message = kHourMessage;
        return out;
    }

    const double jd0 = astro::JulianDay0(date.day(), date.month(), date.year(), false);
    // Passing the result lets the Moon's phase texts be filled now, so they are returned even when
    // the body turns out not to be visible.
    const SkyPlace geo = BodyPlace(request.name, jd0, hour, &out);
    // The order matters: parallax first shifts the place to the observer, then sidereal time turns
    // the shifted alpha into an hour angle, and only that gives altitude and azimuth.
    const astro::TopocentricPlace topo = astro::TopocentricRaDec(geo.parallax, place->longitude, place->latitude,
                                                                 place->height, hour, jd0, geo.alpha, geo.delta);
    const double gha = astro::GreenwichHourAngle(topo.alpha, astro::SiderealTime(hour, jd0).apparent);
    const astro::HorizontalPlace sky = astro::EquatorialToHorizontal(
        place->latitude, place->longitude, place->temperature, place->pressure, topo.delta, gha);

    // Today's transit from the places at 0h dynamical time of yesterday, today and tomorrow.
    const QDate& today = request.today;
    const double jd0Today = astro::JulianDay0(today.day(), today.month(), today.year(), false);
    // In seconds, as the division by 3600 below shows; two years use fixed values instead of the
    // computed one.
    double deltaT = astro::DeltaT((jd0Today - 2451545.0) / 36525.0);
    if (today.year() == 2011)
        deltaT = 67.1;
    else if (today.year() == 2012)
        deltaT = 68.0;
    std::array<double, 3> alpha{}, delta{};
    for (int i = 0; i < 3; ++i) {
        const SkyPlace p = BodyPlace(request.name, jd0Today + (i - 1), deltaT / 3600.0, nullptr);
        alpha[static_cast<std::size_t>(i)] = p.alpha;
        delta[static_cast<std::size_t>(i)] = p.delta;
    }
    const astro::RiseTransitSetResult rts = astro::RiseTransitSet(
        alpha, delta, astro::kH0StarOrPlanet, deltaT, place->longitude, place->latitude, jd0Today, difference);
    if (rts.m0 == 0.0)
        return out;

    // From UT to local hours, brought back into one day: m0 = 0.9375 is 22.5 h, and with
    // difference -3 that is 25.5, so 1.5.
    double transitHour = rts.m0 * 24.0 - difference;
    if (transitHour < 0.0)
        transitHour += 24.0;
    else if (transitHour >= 24.0)
        transitHour -= 24.0; // 01:30 is 01:30, also for a range "0-4"
    // The trans field serves twice: its first number chose the hour of this altitude and azimuth,
    // and as a whole it limits the time of transit.
    const bool visible = sky.altitude > LeadingWholeNumber(request.hc) && PassesRangeFilter(request.az, sky.azimuth) &&
                         PassesRangeFilter(request.trans, transitHour);
    if (!visible)
        return out;
    // The azimuth and altitude shown belong to the chosen hour, not to the moment of transit.
    out.line = request.name + QStringLiteral("    ohitus: ") +
               QString::fromStdString(astro::FormatLocalHm(rts.m0 * 24.0, difference)) + QStringLiteral("    az: ") +
               WholeDegrees(sky.azimuth) + QStringLiteral("    hc: ") + WholeDegrees(sky.altitude);
    return out;
}
