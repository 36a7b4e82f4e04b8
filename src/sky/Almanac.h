#pragma once

// The year's list of astronomical events in local time: equinoxes and solstices, eclipses,
// conjunctions, oppositions and elongations of the planets, the Moon's phases, Easter and,
// in the total mode, the closest approaches of the planets in the observing place's sky.
// The almanac window, the daily sky view and the command line all run this code; nothing
// here reads the clock or a window, so a run may go on a worker thread.

#include "sky/ObservingPlace.h"

#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <atomic>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// One event of the year's list.
struct AlmanacEvent {
    double instant = 0;  // Julian day in dynamical time; Easter: 0h of its date
    QString text;        // at most 60 characters
    int precision = 0;   // -1 no time, 0 and 1 the hour, 2 minutes, 4 seconds
    int easterYear = 0;  // Easter only: its civil date
    int easterMonth = 0; //
    int easterDay = 0;   //
    bool isEaster() const { return easterMonth != 0; }
};

// The list of the almanac and of the daily sky view has room for this many events; a year
// brings about 110.
inline constexpr int kAlmanacCapacity = 120;

// The place as numbers, read from the typed fields.
struct PlaceNumbers {
    double latitude = 0;  // north positive
    double longitude = 0; // west positive
    double height = 0;    // metres
    double pressure = 0;  // millibars
    double temperature = 0;
};
// Empty minutes count as "0.0". None when a degrees field is empty, a field is not a number
// or the height has a fractional part. The hemispheres are passed, since the daily sky view
// takes them from its own buttons.
std::optional<PlaceNumbers> ReadPlaceNumbers(const ObservingPlace& place, bool south, bool east);

inline const QString kAlmanacPlaceMessage =
    QStringLiteral("Anna sijainti asteina ja minuutteina; korkeus, ilmanpaine ja lämpötila kokonaislukuina");

// A typed number such as the difference field; a text that is not one counts by its
// leading number (0 when none), as the windows read their unchecked fields.
double FieldNumber(const QString& text);

// UT minus local time that a year's run can use: a finite number of hours from -24 to 24.
// Anything else would put the year's bounds where no search ends.
bool UsableDifference(double hours);
inline const QString kDifferenceMessage = QStringLiteral("Anna ero tunteina (UT - paikallisaika) väliltä -24 .. 24");

// The year field takes 0 to this; a run for a larger year is refused.
inline constexpr int kAlmanacMaxYear = 2999;
// The whole number the year field's text begins with, 0 when it begins with no digit. Very
// long digit runs stay above kAlmanacMaxYear without overflowing.
int YearFieldNumber(const QString& text);
// A run needs a year: an empty field is not year 0.
inline const QString kYearMissingMessage = QStringLiteral("Anna vuosi");

struct AlmanacRequest {
    int year = 0;                 // as typed in the year field
    bool beforeCommonEra = false; // the sky window's "e.Kr.": year 3 is then year -2
    double difference = 0;        // UT minus local time, hours
    // When the difference is the PC clock's own: its zone, so that each row takes the local
    // time in force on its own date (summer time included); difference is then not read.
    // Without a zone the one difference holds for the whole year.
    QTimeZone zone;
    bool total = false;   // "totaali": the planet pairs too
    ObservingPlace place; // the planet pairs' place (its difference is not read)
    // Pairs are wanted only when their closest approach falls in [from, to] (UT Julian
    // days): the daily sky view lists two days and need not settle the others.
    std::optional<std::pair<double, double>> pairSpan;
};

// UT minus local time in the zone at a UT instant (Julian day), in days.
double ZoneDifference(const QTimeZone& zone, double utJd);

// Days done of the planet-pair scan, out of the days of the year.
using AlmanacProgress = std::function<void(int done, int days)>;
// Asked now and then during the pair scan: true ends it early.
using AlmanacCancel = std::function<bool()>;

struct AlmanacRun {
    int year = 0;      // astronomical: -2 is the year 3 before the common era
    double D = 0;      // the difference in days (with a zone: in force as the year opens)
    QTimeZone zone;    // valid: each row's difference comes from it
    double start = 0;  // local midnight opening the year, as a UT Julian day
    double end = 0;    // the one opening the next year
    double deltaT = 0; // dynamical minus universal time for the whole list, days
    std::vector<AlmanacEvent> events;
    // UT minus local time in days at a UT instant: the zone's there, or D.
    double differenceAt(double utJd) const { return zone.isValid() ? ZoneDifference(zone, utJd) : D; }
    // The difference under which an event's row is shown.
    double differenceOf(const AlmanacEvent& event) const;
    // The place was not usable: with a bad difference no events at all, with a bad pair-scan
    // place no pairs; this message says so.
    QString placeMessage;
    bool cancelled = false;
};

// The year run: CollectEvents, AddEaster, FindPlanetPairs (total mode), SortEvents.
// progress is called from the calling thread once a day of the pair scan; a set cancel flag
// ends the scan early with cancelled set.
AlmanacRun BuildAlmanac(const AlmanacRequest& request, const AlmanacProgress& progress = {},
                        const std::atomic<bool>* cancel = nullptr);
AlmanacRun BuildAlmanac(const AlmanacRequest& request, const AlmanacProgress& progress, const AlmanacCancel& cancel);

// The parts of a run, for a run prepared by StartAlmanacRun.
AlmanacRun StartAlmanacRun(int year, bool beforeCommonEra, double difference, const QTimeZone& zone = {});
void CollectEvents(AlmanacRun& run);
void AddEaster(AlmanacRun& run);
void FindPlanetPairs(AlmanacRun& run, const ObservingPlace& place, const AlmanacProgress& progress = {},
                     const AlmanacCancel& cancel = {},
                     const std::optional<std::pair<double, double>>& span = std::nullopt);
void SortEvents(std::vector<AlmanacEvent>& events);

// Distance of two bodies in the sky as the pair scan measures it: the altitude difference
// plus the azimuth difference the short way round.
double PairDistance(double altitude1, double azimuth1, double altitude2, double azimuth2);

// Hours added to the time of day before its shown parts are cut off, by precision.
double RoundingAmount(int precision);

// The local calendar date and fraction of the day under which an event is shown: the
// instant less Delta T and the difference; a time that the rounding carries past midnight
// moves to the next day (fraction then slightly below 0). Easter keeps its civil date.
struct EventClock {
    int year = 0;
    int month = 0;
    int day = 0;
    double fraction = 0;
};
EventClock LocalEventClock(const AlmanacEvent& event, double deltaT, double D);
// The same with the difference in force at the event.
EventClock LocalEventClock(const AlmanacEvent& event, const AlmanacRun& run);

// "05.04.2026"; the year as a plain number ("-2").
QString FormatEventDate(int day, int month, int year);
// "11h 00m       " and the like: hours with the precision's rounding amount.
QString FormatEventTime(int precision, double fraction);
// One grid row per event: date, three spaces, time, four spaces, text.
QStringList ShowEvents(const AlmanacRun& run);
