/*
 * Builds the list of a year's sky events and turns it into dated text rows. A run is opened with
 * the year's bounds, the searches append their events to it, and one sort at the end puts them in
 * time order. Event instants are in dynamical time while the bounds are in UT, and the run's Delta
 * T, in days, links the two. Local differences are also in days and are added to local time to
 * reach UT, so places east of Greenwich have negative ones.
 */
#include "sky/Almanac.h"

#include "astro/AngleFormat.h"
#include "astro/Calendar.h"
#include "astro/LunarEvents.h"
#include "astro/NumberText.h"
#include "astro/PlaceAngle.h"
#include "astro/PlanetEvents.h"
#include "astro/Planets.h"
#include "astro/Seasons.h"
#include "astro/TimeScales.h"
#include "astro/Topocentric.h"
#include "sky/PlanetPairs.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The almanac's planet names; index by the engine's planet number 1 Mercury .. 7 Neptune.
const QString& PlanetName(int planet)
{
    static const std::array<QString, 8> kNames = {QString(),
                                                  QStringLiteral("Merkurius"),
                                                  QStringLiteral("Venus"),
                                                  QStringLiteral("Mars"),
                                                  QStringLiteral("Jupiter"),
                                                  QStringLiteral("Saturnus"),
                                                  QStringLiteral("Uranus"),
                                                  QStringLiteral("Neptunus")};
    // Clamping keeps the index inside the table: numbers below 1 give an empty name, those above 7
    // give the last one.
    return kNames[static_cast<std::size_t>(std::clamp(planet, 0, 7))];
}

// A number to a fixed number of decimals, padded with spaces in front to the width.
QString Padded(double x, int width, int decimals)
{
    // A text longer than the width is kept whole, not cut.
    return QString::fromStdString(astro::FixedText(astro::RoundToDecimals(x, decimals), decimals))
        .rightJustified(width, QLatin1Char(' '));
}

constexpr int kMercury = 1, kVenus = 2;

QString TwoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

void Add(AlmanacRun& run, double instant, QString text, int precision)
{
    AlmanacEvent e;
    e.instant = instant;
    e.text = std::move(text);
    e.precision = precision;
    run.events.push_back(std::move(e));
}

// The searches give dynamical time; the year's bounds are local midnights on the UT scale.
// Shifting the bounds by Delta T lists exactly the events whose shown date is in the year.
bool InYear(const AlmanacRun& run, double instant)
{
    return run.start + run.deltaT < instant && instant < run.end + run.deltaT;
}

QString SolarEclipseText(const astro::EclipseEvent& e)
{
    switch (e.type) {
    case astro::EclipseTotal:
        return QStringLiteral("Täydellinen AURINGONPIMENNYS");
    case astro::EclipseAnnular:
        return QStringLiteral("Rengasmainen AURINGONPIMENNYS");
    case astro::EclipseAnnularTotal:
        return QStringLiteral("Rengasmainen täydellinen AURINGONPIMENNYS");
    case astro::EclipseNonCentralTotal:
        return QStringLiteral("Ei-keskinen täydellinen AURINGONPIMENNYS");
    case astro::EclipseNonCentralAnnular:
        return QStringLiteral("Ei-keskinen rengasmainen AURINGONPIMENNYS");
    default:
        // The kinds named above are written without a figure; what remains is shown with its
        // greatest magnitude.
        return QStringLiteral("Osittainen AURINGONPIMENNYS, maksimisuuruus = ") + Padded(e.magnitude, 5, 3);
    }
}

QString LunarEclipseText(const astro::EclipseEvent& e)
{
    QString kind;
    switch (e.type) {
    case astro::EclipseTotal:
        kind = QStringLiteral("Täydellinen");
        break;
    case astro::EclipsePartial:
        kind = QStringLiteral("Osittainen");
        break;
    default:
        kind = QStringLiteral("Puolivarjo");
        break;
    }
    return kind + QStringLiteral(" KUUNPIMENNYS, suuruus = ") + Padded(e.magnitude, 4, 2);
}

QString PlanetEventText(int planet, int event)
{
    // Planets 1 and 2 circle inside the Earth's orbit and have no opposition, so event 0 means the
    // lower conjunction for them and opposition for the others. Event 1 is the upper conjunction
    // or the plain one.
    const bool inner = planet <= 2;
    QString what;
    if (inner)
        what = event == 0 ? QStringLiteral(" alakonjunktiossa auringon suhteen")
                          : QStringLiteral(" yläkonjunktiossa auringon suhteen");
    else
        what = event == 0 ? QStringLiteral(" oppositiossa auringon suhteen")
                          : QStringLiteral(" konjunktiossa auringon suhteen");
    return PlanetName(planet) + what;
}

QString ElongationText(int planet, int side, double elongation)
{
    const QString what = side == astro::EastElongation ? QStringLiteral(" suurimmassa itäisessä elongaatiossa : ")
                                                       : QStringLiteral(" suurimmassa läntisessä elongaatiossa : ");
    return PlanetName(planet) + what + Padded(elongation, 4, 1) + QStringLiteral("°");
}

QString MoonPhaseText(int phase)
{
    switch (phase) {
    case astro::NewMoon:
        return QStringLiteral("Uusikuu");
    case astro::FirstQuarter:
        return QStringLiteral(" Ensimmäinen neljännes (puolikuu)");
    case astro::FullMoon:
        return QStringLiteral("Täysikuu");
    default:
        return QStringLiteral("Viimeinen neljännes (puolikuu)");
    }
}

} // namespace

// Turns the place's text fields into numbers, or gives nothing if one of them is unusable. The
// results count north latitude and west longitude as positive, so 25 degrees east becomes -25.
std::optional<PlaceNumbers> ReadPlaceNumbers(const ObservingPlace& place, bool south, bool east)
{
    const auto blank = [](const QString& s) { return s.trimmed().isEmpty(); };
    if (blank(place.latDeg) || blank(place.lonDeg))
        return std::nullopt;
    // Empty minutes count as zero, whereas blank degrees have already been refused above.
    const auto minutes = [](const QString& s) { return s.isEmpty() ? std::string("0.0") : s.toStdString(); };
    double lat = astro::ParsePlaceAngle(place.latDeg.toStdString(), minutes(place.latMin), astro::kLatitudeLimit);
    double lon = astro::ParsePlaceAngle(place.lonDeg.toStdString(), minutes(place.lonMin), astro::kLongitudeLimit);
    const auto height = astro::ReadRealNumber(place.height.toStdString());
    const auto pressure = astro::ReadRealNumber(place.pressure.toStdString());
    const auto temperature = astro::ReadRealNumber(place.temperature.toStdString());
    // The bad-value mark has to be tested before the signs are turned, since a negated mark would
    // no longer be recognised. The height must be a whole number.
    if (lat == astro::kBadDegMin || lon == astro::kBadDegMin || !height || !pressure || !temperature ||
        *height != std::floor(*height))
        return std::nullopt;
    if (south)
        lat = -lat;
    if (east)
        lon = -lon;
    return PlaceNumbers{lat, lon, *height, *pressure, *temperature};
}

double FieldNumber(const QString& text)
{
    const std::string s = text.toStdString();
    const auto v = astro::ReadRealNumber(s);
    // When the text as a whole is not a number, the number at its beginning is used.
    return v ? *v : astro::ReadRealPrefix(s);
}

int YearFieldNumber(const QString& text)
{
    int value = 0;
    // Reading stops at the first character that is not a digit: "12a5" gives 12, while an empty
    // text or "-5" gives 0.
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            break;
        // The cap at each step keeps a long row of digits from overflowing. It lies above the
        // highest almanac year, so such input still reads as too large.
        value = std::min(value * 10 + (ch.unicode() - u'0'), 10 * kAlmanacMaxYear);
    }
    return value;
}

// Both ends, -24 and 24 hours, are accepted; infinities and not-a-number values are refused.
bool UsableDifference(double hours) { return std::isfinite(hours) && std::fabs(hours) <= 24.0; }

double ZoneDifference(const QTimeZone& zone, double utJd)
{
    // Julian day 2440587.5 is the start of 1970 in UT, from which the date class counts its
    // milliseconds.
    const double ms = std::round((utJd - 2440587.5) * 86400000.0);
    // Far beyond any calendar the zone knows nothing; UT is as good as any.
    if (!std::isfinite(ms) || std::fabs(ms) > 1e17)
        return 0.0;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), QTimeZone::utc());
    // The zone gives seconds east of UT, and the sign is turned to fit this code's differences:
    // two hours ahead, 7200 seconds, become -2/24 of a day.
    return -zone.offsetFromUtc(at) / 86400.0;
}

namespace {
// The UT instant of a local Julian day in the zone: its difference taken where it applies.
double ZoneMidnight(const QTimeZone& zone, double localJd)
{
    // The zone must be asked with a UT instant, but only the local one is known. The first lookup
    // treats local time as UT; the second asks again at the corrected instant. For a zone two
    // hours ahead, that is 22:00 UT on the evening before.
    const double first = localJd + ZoneDifference(zone, localJd);
    return localJd + ZoneDifference(zone, first);
}
} // namespace

AlmanacRun StartAlmanacRun(int year, bool beforeCommonEra, double difference, const QTimeZone& zone)
{
    AlmanacRun run;
    // Years are counted astronomically, with a year 0: 1 before the common era becomes 0, and 44
    // becomes -43.
    run.year = beforeCommonEra ? 1 - year : year;
    if (zone.isValid()) {
        run.zone = zone;
        run.start = ZoneMidnight(zone, astro::YearStartJd(run.year) + 1.0);
        // The end is the next year's start found in the same way, with the difference valid at
        // that moment, so neighbouring years meet without a gap.
        run.end = ZoneMidnight(zone, astro::YearStartJd(run.year + 1) + 1.0);
        // The opening difference is kept as one fixed value for uses that need a single figure,
        // such as the hours of the pair search.
        run.D = run.start - (astro::YearStartJd(run.year) + 1.0);
    } else {
        // An unusable difference is replaced by zero to keep the bounds finite; BuildAlmanac then
        // refuses the request. With -2 hours the year starts at 22:00 UT on the day before.
        run.D = UsableDifference(difference) ? difference / 24.0 : 0.0;
        run.start = astro::YearStartJd(run.year) + 1.0 + run.D;
        run.end = astro::YearStartJd(run.year + 1) + 1.0 + run.D;
    }
    // One Delta T, taken at the middle of the year, serves the whole run. The year test and the
    // shown times must use this same value, or an event near midnight on New Year could be listed
    // with a date outside the year. The argument is in Julian centuries from the epoch 2000, and
    // the division by 86400 turns seconds into days.
    run.deltaT = astro::DeltaT(((run.start + run.end) / 2.0 - 2451545.0) / 36525.0) / 86400.0;
    run.events.reserve(kAlmanacCapacity);
    return run;
}

void CollectEvents(AlmanacRun& run)
{
    // The four season points are added without a year test, as they are computed for the run's
    // year directly.
    for (int s = astro::MarchEquinox; s <= astro::DecemberSolstice; ++s) {
        static const std::array<QString, 4> kSeasonTexts = {
            QStringLiteral("Kevätpäivän tasaus"), QStringLiteral("Kesäpäivän seisaus"),
            QStringLiteral("Syyspäivän tasaus"), QStringLiteral("Talvipäivän seisaus")};
        Add(run, astro::SeasonInstant(run.year, s), kSeasonTexts[static_cast<std::size_t>(s)], 4);
    }

    // Each search starts just after the eclipse found last, so each eclipse comes once.
    for (double t = run.start + run.deltaT - 1.0; t <= run.end + run.deltaT;) {
        const astro::EclipseEvent e = astro::NextSolarEclipse(t);
        t = e.instant;
        // The search begins a day early and ends with the first eclipse past the year, so finds
        // outside the bounds are dropped here.
        if (InYear(run, t))
            Add(run, t, SolarEclipseText(e), 2);
    }
    for (double t = run.start + run.deltaT - 1.0; t <= run.end + run.deltaT;) {
        const astro::EclipseEvent e = astro::NextLunarEclipse(t);
        t = e.instant;
        if (InYear(run, t))
            Add(run, t, LunarEclipseText(e), 2);
    }

    for (int planet = astro::kFirstEventPlanet; planet <= astro::kLastEventPlanet; ++planet) {
        for (int event = 0; event <= 1; ++event) {
            // Counting starts one cycle back so that an event early in the year is not missed;
            // instants before the year are filtered out below.
            int k = astro::PlanetEventCycle(run.year, planet, event) - 1;
            double t = 0;
            do {
                t = astro::PlanetEventInstant(planet, event, k);
                if (InYear(run, t))
                    Add(run, t, PlanetEventText(planet, event), 0);
                // The cycle advances whether or not the event was listed. The loop needs later
                // cycles to give later instants, for it stops at the first one past the year's
                // end.
                ++k;
            } while (t <= run.end + run.deltaT);
        }
    }

    for (int planet : {kMercury, kVenus}) {
        // Elongations have no cycle count of their own here, so both sides start from the cycle of
        // the lower conjunction, again one back.
        const int first = astro::PlanetEventCycle(run.year, planet, 0) - 1;
        for (int side : {astro::EastElongation, astro::WestElongation}) {
            int k = first;
            astro::ElongationResult e{};
            do {
                e = astro::ElongationInstant(planet, side, k);
                if (InYear(run, e.instant))
                    Add(run, e.instant, ElongationText(planet, side, e.elongation), 0);
                ++k;
            } while (e.instant <= run.end + run.deltaT);
        }
    }

    // Quarter lunations from a little before the year began.
    const int q = static_cast<int>(std::floor(4.0 * (run.year - 2000) * 12.3685 - 2.1));
    // The remainder of a negative number is negative in C++, so 4 is added to bring the phase into
    // 0 to 3. For the year 2000, q is -3, which gives phase 1 and lunation -1; lunation times 4
    // plus phase is -3 again.
    int phase = ((q % 4) + 4) % 4;
    int k = (q - phase) / 4;
    for (double t = 0; t <= run.end + run.deltaT;) {
        t = astro::MoonPhaseInstant(k, phase);
        if (InYear(run, t))
            Add(run, t, MoonPhaseText(phase), 2);
        // After the last quarter comes the new moon of the next lunation.
        if (++phase == 4) {
            phase = 0;
            ++k;
        }
    }
}

void AddEaster(AlmanacRun& run)
{
    const auto easter = astro::EasterSunday(run.year);
    // A year for which no Easter is given simply gets no row.
    if (!easter)
        return;
    AlmanacEvent e;
    // This instant serves to sort the row among the others. The shown date comes from the stored
    // day, month and year, so no time difference can shift it.
    e.instant = astro::JulianDay0(easter->day, easter->month, easter->year, false);
    e.text = QStringLiteral("PÄÄSIÄISSUNNUNTAI");
    // A negative precision leaves the clock time blank.
    e.precision = -1;
    e.easterYear = easter->year;
    e.easterMonth = easter->month;
    e.easterDay = easter->day;
    run.events.push_back(std::move(e));
}

// Measures closeness as the altitude difference plus the shorter way round in azimuth, in degrees,
// which is not the true angle on the sky. Altitudes 10 and 12 with azimuths 350 and 5 give 2 + 15
// = 17. Azimuths are expected within one full turn.
double PairDistance(double altitude1, double azimuth1, double altitude2, double azimuth2)
{
    double dAz = std::fabs(azimuth1 - azimuth2);
    if (dAz > 180.0)
        dAz = 360.0 - dAz; // 359 and 1 degrees lie 2 degrees apart, across north
    return std::fabs(altitude1 - altitude2) + dAz;
}

void FindPlanetPairs(AlmanacRun& run, const ObservingPlace& place, const AlmanacProgress& progress,
                     const AlmanacCancel& cancel, const std::optional<std::pair<double, double>>& span)
{
    // The place stores north and west, while the reader asks for south and east, so both flags are
    // inverted.
    const std::optional<PlaceNumbers> p = ReadPlaceNumbers(place, !place.north, !place.west);
    if (!p) {
        // Pairs measured at a place that does not exist would only mislead.
        run.placeMessage = kAlmanacPlaceMessage;
        return;
    }
    // The hours are counted from the year's opening difference, also under a zone.
    const PairSampleGrid grid{run.start, run.end, run.D * 24.0};
    PairSearchOptions options;
    options.span = span;
    options.progress = progress;
    options.cancel = cancel;
    bool cancelled = false;
    const PairApproaches found = FindClosestApproaches(grid, *p, options, &cancelled);
    // A cancelled search adds no pairs, but the events collected earlier stay in the run, marked
    // as cancelled.
    if (cancelled) {
        run.cancelled = true;
        return;
    }
    const auto& pairs = PlanetPairs();
    // Results and pairs share their index: entry j of the results belongs to pair j.
    for (std::size_t j = 0; j < pairs.size(); ++j) {
        if (!found[j].found)
            continue;
        // On the dynamical scale like the other events, so the row shows the local hour.
        Add(run, found[j].sample + run.deltaT,
            PlanetName(pairs[j].first) + QStringLiteral(" ja ") + PlanetName(pairs[j].second) +
                QStringLiteral(" näkyvät lähellä toisiaan: ") +
                QString::fromStdString(astro::FormatSmallReal(found[j].distance)) + QStringLiteral("°"),
            1);
    }
}

void SortEvents(std::vector<AlmanacEvent>& events)
{
    // Events with equal instants keep the order in which they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const AlmanacEvent& a, const AlmanacEvent& b) { return a.instant < b.instant; });
}

AlmanacRun BuildAlmanac(const AlmanacRequest& request, const AlmanacProgress& progress, const std::atomic<bool>* cancel)
{
    if (!cancel)
        return BuildAlmanac(request, progress, AlmanacCancel());
    // The flag is captured by pointer and must outlive the call. Relaxed reading is enough,
    // because the flag guards no other data.
    return BuildAlmanac(request, progress, [cancel] { return cancel->load(std::memory_order_relaxed); });
}

AlmanacRun BuildAlmanac(const AlmanacRequest& request, const AlmanacProgress& progress, const AlmanacCancel& cancel)
{
    AlmanacRun run = StartAlmanacRun(request.year, request.beforeCommonEra, request.difference, request.zone);
    // A valid zone makes the fixed difference irrelevant. Without one, an unusable difference ends
    // the work with a message and no events.
    if (!request.zone.isValid() && !UsableDifference(request.difference)) {
        run.placeMessage = kDifferenceMessage;
        return run;
    }
    CollectEvents(run);
    AddEaster(run);
    // The pair search runs only on request, and it alone reports progress and listens for
    // cancelling.
    if (request.total)
        FindPlanetPairs(run, request.place, progress, cancel, request.pairSpan);
    // Sorting comes last because the steps above append their events group by group; a cancelled
    // run is sorted too.
    SortEvents(run.events);
    return run;
}

// Gives, in hours, half of the unit a precision stands for, or 0.05 of an hour, minute or second
// for the odd ones. Added before the digits are cut off, it turns cutting into rounding. A
// negative precision gets nothing.
double RoundingAmount(int precision)
{
    switch (precision) {
    case 0:
        return 0.5;
    case 1:
        return 0.05;
    case 2:
        return 0.5 / 60.0;
    case 3:
        return 0.05 / 60.0;
    case 4:
        return 0.5 / 3600.0;
    case 5:
        return 0.05 / 3600.0;
    default:
        return 0.0;
    }
}

EventClock LocalEventClock(const AlmanacEvent& event, double deltaT, double D)
{
    if (event.isEaster())
        return {event.easterYear, event.easterMonth, event.easterDay, 0.0};
    // Taking away Delta T leads from dynamical time to UT, and taking away the difference leads on
    // to local time.
    const double local = event.instant - deltaT - D;
    astro::CalendarDate c = astro::JdToCalendar(local);
    double whole = std::floor(c.day);
    double fraction = c.day - whole;
    // Rounding may carry a late time past midnight, and the date must follow. At precision 2,
    // 23:59:40 is 23.9944 hours; with 0.0083 added it passes 24, so the next day's date is taken.
    // The fraction becomes slightly negative, and the same amount added on formatting brings it to
    // 00h 00m.
    if (event.precision >= 0 && fraction * 24.0 + RoundingAmount(event.precision) >= 24.0) {
        // Converting a day later lets the calendar handle the ends of months and years.
        c = astro::JdToCalendar(local + 1.0);
        whole = std::floor(c.day);
        fraction -= 1.0;
    }
    return {c.year, c.month, static_cast<int>(whole), fraction};
}

double AlmanacRun::differenceOf(const AlmanacEvent& event) const
{
    // Under a zone the difference is looked up at the event's own UT instant, so summer time
    // counts for the events that fall in it. Otherwise the run's fixed difference applies.
    return zone.isValid() && !event.isEaster() ? differenceAt(event.instant - deltaT) : D;
}

EventClock LocalEventClock(const AlmanacEvent& event, const AlmanacRun& run)
{
    return LocalEventClock(event, run.deltaT, run.differenceOf(event));
}

QString FormatEventDate(int day, int month, int year)
{
    return TwoDigits(day) + QLatin1Char('.') + TwoDigits(month) + QLatin1Char('.') + QString::number(year);
}

QString FormatEventTime(int precision, double fraction)
{
    if (precision < 0)
        return QString(21, QLatin1Char(' '));
    // Rounding is done once, before splitting, so a carry reaches the hours: 12:59:40 at precision
    // 2 becomes 13h 00m, not 12h 60m. The sum stays below 24 because LocalEventClock has already
    // moved such times to the next day.
    const double hours = fraction * 24.0 + RoundingAmount(precision);
    const int h = static_cast<int>(hours);
    QString text = TwoDigits(h) + QLatin1Char('h');
    // Precisions 0 and 1 show hours, 2 and 3 add minutes, and higher ones add seconds.
    if (precision <= 1)
        return text + QString(15, QLatin1Char(' '));
    const double minutes = (hours - h) * 60.0;
    const int m = static_cast<int>(minutes);
    text += QLatin1Char(' ') + TwoDigits(m) + QLatin1Char('m');
    if (precision <= 3)
        return text + QString(7, QLatin1Char(' '));
    const int s = static_cast<int>((minutes - m) * 60.0);
    return text + QLatin1Char(' ') + TwoDigits(s) + QLatin1Char('s');
}

QStringList ShowEvents(const AlmanacRun& run)
{
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(run.events.size()));
    // Rows follow the order of the run's events, so the run should be sorted beforehand.
    for (const AlmanacEvent& e : run.events) {
        const EventClock c = LocalEventClock(e, run);
        rows.append(FormatEventDate(c.day, c.month, c.year) + QStringLiteral("   ") +
                    FormatEventTime(e.precision, c.fraction) + QStringLiteral("    ") + e.text);
    }
    return rows;
}
