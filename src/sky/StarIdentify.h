#pragma once

// Which body did the navigator measure? A sextant altitude and a compass direction are
// corrected for the dip of the horizon and refraction, turned into a declination and a local
// hour angle at the observing place, and compared with the seven planets and every bright
// enough star of the catalogue. The window and `tiksu identify` both call IdentifySight.

#include "sky/ObservingPlace.h"
#include "sky/SkyContext.h"
#include "sky/StarCatalogue.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

inline const QString kSightAltitudeMessage = QStringLiteral("Korkeus asteina ja minuutteina");
inline const QString kMagnitudeLimitMessage = QStringLiteral("Anna magnitudi väliltä -4 ja 8");
inline const QString kAzimuthMessage = QStringLiteral("Anna atsimuutti väliltä 0 - 360");
inline const QString kIdentifyPlaceMessage =
    QStringLiteral("Anna sijainti asteina ja minuutteina; korkeus, ilmanpaine ja lämpötila kokonaislukuina");
inline const QString kInvalidDateMessage = QStringLiteral("Päivä virheellinen ");
inline const QString kIdentifyTimeMessage = QStringLiteral("Anna aika muodossa tt:mm:ss");

// The items of the magnitude limit box, brightest last, and its text at start.
QStringList MagnitudeLimitItems();
inline const QString kDefaultMagnitudeLimit = QStringLiteral("2.0");

// The planets in the order they are tested.
QStringList IdentifyPlanetNames();

// What the user typed into the identification panel.
struct SightInput {
    QString hmDeg;          // sextant altitude, whole degrees
    QString hmMin;          // and decimal minutes (empty counts as 0)
    QString azimuth;        // Zn, degrees from north through east
    QString magnitudeLimit; // the faintest magnitude to consider
};

// The sky context as plain values: the observing place as typed, the picked date with its
// before-the-common-era flag, and the UT time text.
struct SkyContextValues {
    ObservingPlace place;
    QDate date;
    bool beforeCommonEra = false;
    QString timeUT;
};
// The values of the sky context model as the Orbisto window wrote them.
SkyContextValues SkyContextValuesOf(const SkyContext& model);

// The sky context read into numbers.
struct SkyReading {
    bool placeOk = false;
    bool dateOk = false;
    bool timeOk = false;
    QStringList messages;
    bool raiseSkyWindow = false; // bring the sky window up so the user can mend it
    double latitude = 0;         // north positive
    double longitude = 0;        // west positive
    double height = 0;           // metres
    double pressure = 0;         // millibars
    double temperature = 0;      // degrees Celsius
    double difference = 0;       // UT minus local time, hours
    int day = 1, month = 1, year = 2000;
    bool beforeCommonEra = false;
    double hoursUT = 0;
    bool ok() const { return placeOk && dateOk && timeOk; }
};
SkyReading ReadSkyContext(const SkyContextValues& values);

// The sextant altitude corrected for dip and refraction.
struct SightReduction {
    bool ok = false; // false: the run stops; `messages` says why
    QStringList messages;
    double magnitudeLimit = 0;
    double dip = 0;              // degrees, not above 0
    double refractionFactor = 1; // exactly 1 at 10 degrees Celsius and 1010 mb
    double apparentAltitude = 0;
    double refraction = 0;
    double observedAltitude = 0; // Ho
    QString edtAppHeight;        // apparent altitude, "-" in front below the horizon
    QString edtObsDeg;           // Ho's whole degrees, "-0" for an Ho just below the horizon
    QString edtObsMin;           // Ho's minutes, one decimal
};
SightReduction ReduceSight(const SightInput& sight, double height, double temperature, double pressure);

// The observed altitude and azimuth as a declination and a local hour angle.
struct ObservedPlace {
    bool ok = false;
    QString message;
    double azimuth = 0;
    double altitude = 0;    // Ho as read back from its degree and minute texts
    double declination = 0; // degrees
    double hourAngle = 0;   // LHA, degrees
    QString edtDeclination; // "12° 30.0'  N" or "  S"
    QString edtLHA;
    QString edAzi2; // the azimuth as typed and "°"
    QString edHei2; // Ho
};
ObservedPlace ObservedToEquatorial(const QString& azimuthText, const QString& obsDegText, const QString& obsMinText,
                                   double latitude);

inline constexpr double kEmptySlotDistance = 1000.0;

// One of the three closest bodies.
struct CandidateSlot {
    double distance = kEmptySlotDistance;
    QString name;          // at most 15 characters
    QString magnitudeText; // at most 4 characters; "?" for Saturn
    double declination = 0;
    double hourAngle = 0;
    double altitude = 0;
    double azimuth = 0;
    bool isEmpty() const { return distance == kEmptySlotDistance && name.isEmpty(); }
};
using CandidateSlots = std::array<CandidateSlot, 3>;

// What the body is compared with.
struct SightTarget {
    double declination = 0;
    double hourAngle = 0;
    double magnitudeLimit = 0;
};

// Puts the body into the three slots when it is closer than one of them; the slots stay in
// ascending order of distance and a moving slot carries all its values.
void InsertCandidate(CandidateSlots& best, const CandidateSlot& body);
// Distance of a body from the sight: the declination difference plus the hour angle
// difference, the latter taken the short way round the circle.
double CandidateDistance(double declination, double hourAngle, const SightTarget& target);

// Tests one planet ("JUPITER" ... "URANUS") or one star; false when it was skipped because it
// is fainter than the limit.
bool TestBody(CandidateSlots& best, const SkyReading& sky, const SightTarget& target, const QString& planetName);
bool TestBody(CandidateSlots& best, const SkyReading& sky, const SightTarget& target, const StarRecord& star);

// The texts of one candidate panel.
struct CandidateRow {
    QString name, magnitude, declination, hourAngle, altitude, azimuth;
    friend bool operator==(const CandidateRow&, const CandidateRow&) = default;
};
CandidateRow CandidateTexts(const CandidateSlot& slot);

struct CandidateSearch {
    CandidateSlots best;
    QStringList messages;
    int bodiesTested = 0;             // bodies bright enough to be compared
    std::array<bool, 3> shown{};      // pnlSearch1..3 this time
    std::array<CandidateRow, 3> rows; // their texts
};
// The planets, then every star with a name in file order; a catalogue that could not be read
// gives its message and leaves the planets' result.
CandidateSearch FindCandidates(const SkyReading& sky, const SightTarget& target, const StarCatalogueFile& catalogue);

// One press of OK.
struct IdentifyResult {
    QStringList messages;        // in the order they are shown
    bool raiseSkyWindow = false; // the place, date or time needs mending
    bool reductionShown = false; // pnlObsHeight
    SightReduction reduction;
    bool converted = false; // the reduction fields below the observed altitude are filled
    ObservedPlace observed;
    SkyReading sky;        // what the search compares at, once converted
    SightTarget target;    // and with
    bool searched = false; // candidates were looked for
    CandidateSearch search;
};
// The reduction and the sight's declination and hour angle, without the search: a window runs
// FindCandidates with `sky` and `target` away from its event loop, then CompleteSight.
IdentifyResult PrepareSight(const SightInput& sight, const SkyContextValues& sky);
void CompleteSight(IdentifyResult& result, CandidateSearch search);
IdentifyResult IdentifySight(const SightInput& sight, const SkyContextValues& sky, const QString& cataloguePath);
IdentifyResult IdentifySight(const SightInput& sight, const SkyContextValues& sky, const StarCatalogueFile& catalogue);
