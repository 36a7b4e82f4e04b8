#pragma once

// What the daily sky view shows: the almanac's events of today and tomorrow, and which of
// Jupiter, Mars, Venus, Saturn and the Moon stand high enough, in the chosen direction, at
// the chosen hour. The view and the command line call these; today is an argument.

#include "sky/Almanac.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <atomic>
#include <string>

class IniFile;

inline const QString kAlmaSection = QStringLiteral("AlmForm");

// The view's keys and its own copy of the place, as read at its creation.
struct AlmaSettings {
    QString trans, az, hc;  // "Trans", "Az", "Hc"; a missing key is an empty field
    QString show;           // "Show": the date the view was last closed
    bool planet = false;    // "Planet" = "1" in section "MamForm"
    bool every = false;     // "Every" = "1"
    bool pcTime = false;    // "PcTime" = "1" in section "OrbistoForm": "Dif" is the PC clock's
    QString latPos, lonPos; // "LatPos", "LonPos" of section "OrbistoForm"
    ObservingPlace place;   // the hidden copy; north and west from LatPos and LonPos
};
AlmaSettings ReadAlmaSettings(const IniFile& ini);
// "Show" is today's date, "Planet" says whether the altitude field holds anything.
bool WriteAlmaSettings(const IniFile& ini, const QString& trans, const QString& az, const QString& hc,
                       const QDate& today);
// The daily computation runs at creation when it is switched on and the view was not
// closed today yet.
bool DailyComputationDue(const AlmaSettings& settings, const QDate& today);

struct DailyViewRequest {
    QDate today;          // local date
    ObservingPlace place; // the view's own copy, with its difference
    QString latLetter;    // "N" or "S", as stored
    QString lonLetter;    // "W" or "E"
    // The PC clock's zone when the difference is its own: each row then takes the local
    // time in force on its date. Without one the difference holds for both days.
    QTimeZone zone;
};

struct DailyView {
    QString lbPosition, lbDif, lbToday, lbTomorrow;
    QStringList memo1;    // today's events
    QStringList memo2;    // tomorrow's events
    QString placeMessage; // the planet-pair scan could not use the place
    bool cancelled = false;
    bool hasSomething() const { return !memo1.isEmpty() || !memo2.isEmpty(); }
};

// The labels alone, at once: the window shows them while the year is searched.
DailyView DailyViewLabels(const DailyViewRequest& request);

// The labels and both memos: the year's run with the planet pairs, then ListTodayTomorrow.
// On the last day of the year the next year is run too. The pairs are settled only for the
// two listed days: the lines are those of the whole year's list.
DailyView RefreshDailyView(const DailyViewRequest& request, const std::atomic<bool>* cancel = nullptr);
DailyView RefreshDailyView(const DailyViewRequest& request, const AlmanacCancel& cancel);

// Adds the run's events of today to memo1 and of tomorrow to memo2.
void ListTodayTomorrow(const AlmanacRun& run, const QDate& today, QStringList& memo1, QStringList& memo2);

inline const QString kDailyPlaceMessage =
    QStringLiteral("Anna sijainti asteina ja minuutteina; korkeus, paine ja lämpötila kokonaislukuina");
inline const QString kDateMessage = QStringLiteral("Päivämäärävirhe");
inline const QString kHourMessage = QStringLiteral("Anna aika hh:mm:ss");

struct PlanetCheckRequest {
    QString name;          // "JUPITER", "MARS", "VENUS", "SATURNUS" or "KUU"
    ObservingPlace place;  // the sky window's place; its difference is used
    bool south = false;    // the view's own hemisphere buttons ("E")
    bool east = false;     // ("I")
    QDate today;           // local date
    QString trans, az, hc; // the filter fields
};

struct PlanetCheck {
    QString line;              // the body's line, or empty
    QString message;           // a failure to report, or empty
    bool showSettings = false; // with the place and date failures
    // The Moon's phase texts for the clock window's labels ("KUU" only).
    std::string moonPercent, moonPhase;
};

// One body. An empty altitude field turns the planet lines off: nothing is computed.
PlanetCheck CheckPlanetVisibility(const PlanetCheckRequest& request);

inline const QStringList kDailyBodies = {QStringLiteral("JUPITER"), QStringLiteral("MARS"), QStringLiteral("VENUS"),
                                         QStringLiteral("SATURNUS"), QStringLiteral("KUU")};

// Filter of the azimuth or transit-hour field: a minimum, or a range "a-b" that wraps when
// a is not below b ("300-90" through north, "21-3" through midnight).
bool PassesRangeFilter(const QString& field, double value);
