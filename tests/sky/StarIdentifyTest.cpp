/*
 * Checks the naming of a celestial body from its measured altitude and azimuth, first as a round
 * trip and then stage by stage. In the round trip the astro engine computes where a known body
 * stands, the helpers turn that into typed text, and IdentifySight has to give the name back. The
 * other tests take the stages apart: reading place, date and time, reducing the sight, turning
 * altitude and azimuth into declination and hour angle, filtering by magnitude, ranking the
 * nearest three and formatting their texts. The helpers build text because the code under test
 * takes its input as typed. Tests share no state, only the catalogue path from Shipped().
 */
#include "sky/StarIdentify.h"

#include "astro/AngleFormat.h"
#include "astro/Planets.h"
#include "astro/StarFields.h"
#include "astro/TimeScales.h"
#include "astro/Topocentric.h"
#include "support/TestSupport.h"

#include <cmath>

using testsupport::TempDir;

namespace {

QString Shipped() { return testsupport::sourceDataFolder() + QStringLiteral("/Mstars.dat"); }

// A place of the sky window as typed; by default Helsinki with no dip (height 0) and no
// refraction (pressure 0), so that a sextant altitude is the true altitude.
ObservingPlace Place(const char* latDeg, const char* latMin, bool north, const char* lonDeg, const char* lonMin,
                     bool west, const char* height = "0", const char* pressure = "0", const char* temp = "10")
{
    // The numbers stay text so that a test can also hold what a user might mistype, such as
    // "1010mb" or an empty degree field. North and west are flags, so the degree and minute texts
    // carry no sign.
    ObservingPlace p;
    p.place = QStringLiteral("Testi");
    p.latDeg = QString::fromLatin1(latDeg);
    p.latMin = QString::fromLatin1(latMin);
    p.north = north;
    p.lonDeg = QString::fromLatin1(lonDeg);
    p.lonMin = QString::fromLatin1(lonMin);
    p.west = west;
    p.height = QString::fromLatin1(height);
    p.pressure = QString::fromLatin1(pressure);
    p.temperature = QString::fromLatin1(temp);
    p.difference = QStringLiteral("-2");
    return p;
}

ObservingPlace Helsinki() { return Place("60", "10", true, "24", "57", false); }

SkyContextValues Sky(const ObservingPlace& place, QDate date, const char* time)
{
    // The date is passed on unchecked, so a default QDate() can stand for an invalid one in
    // ChecksOfTheSkyContext.
    return {place, date, false, QString::fromLatin1(time)};
}

struct AltAz {
    double altitude, azimuth;
};

// The true altitude and azimuth of a catalogue star or a planet, straight from the engine.
AltAz WhereIs(const QString& name, const SkyReading& sky)
{
    // A name found in neither branch leaves these zeros in place and the function still returns an
    // altitude and azimuth. Names must therefore match exactly: the two planets in capitals, the
    // stars as the catalogue spells them.
    double alpha = 0, delta = 0, parallax = 0, jd0 = 0;
    if (name == QStringLiteral("JUPITER") || name == QStringLiteral("VENUS")) {
        // Planets are computed from t1900 and stars from t2000. The two time arguments are not
        // interchangeable, although jd0 from either branch serves the sidereal time below.
        const auto jd = astro::JulianDayT1900(sky.day, sky.month, sky.year, false, sky.hoursUT);
        const auto p = name == QStringLiteral("JUPITER") ? astro::JupiterPlace(jd.t1900, jd.jd0)
                                                         : astro::VenusPlace(jd.t1900, jd.jd0);
        // A planet is near enough for the observer's position on the Earth to shift it, so its
        // right ascension and declination are made topocentric before the horizon step. The star
        // branch has no such step.
        const auto topo =
            astro::TopocentricRaDec(p.parallax, sky.longitude, sky.latitude, 0, sky.hoursUT, jd.jd0, p.alpha, p.delta);
        alpha = topo.alpha;
        delta = topo.delta;
        parallax = p.parallax;
        jd0 = jd.jd0;
    } else {
        const StarCatalogueFile file = ReadStarCatalogue(Shipped());
        for (const StarRecord& s : file.records) {
            if (s.name != name)
                continue;
            const auto jd = astro::JulianDayT2000(sky.day, sky.month, sky.year, false, sky.hoursUT);
            // The catalogue keeps its values as text, so they are parsed here. The proper motions
            // move the star from its catalogue position to the date of the sight.
            const auto p = astro::StarApparentPlace(
                astro::StarRaHours(s.rightAscension.toStdString()), astro::StarDecDegrees(s.declination.toStdString()),
                s.properMotionRa.toDouble(), s.properMotionDec.toDouble(), jd.t2000);
            alpha = p.alpha;
            delta = p.delta;
            jd0 = jd.jd0;
        }
    }
    (void)parallax;
    // The hour angle needs the sidereal time, which needs jd0, so this has to follow whichever
    // branch set it.
    const auto st = astro::SiderealTime(sky.hoursUT, jd0);
    // The 10 and 0 repeat the default temperature and pressure of Place(), so the expected
    // position rests on the same air as the sight.
    const auto hz = astro::EquatorialToHorizontal(sky.latitude, sky.longitude, 10, 0, delta,
                                                  astro::GreenwichHourAngle(alpha, st.apparent));
    return {hz.altitude, hz.azimuth};
}

SightInput Sight(double altitude, double azimuth, const char* limit = "8.0")
{
    // int() cuts towards zero, so 41.2575 becomes "41" and "15.4500". Meant for altitudes of zero
    // and up: -0.25 would come out as "0" and "-15.0000", with the sign on the minutes.
    const int deg = int(altitude);
    return {QString::number(deg), QString::number((altitude - deg) * 60.0, 'f', 4), QString::number(azimuth, 'f', 4),
            QString::fromLatin1(limit)};
}

CandidateSlot Body(const char* name, double distance, double altitude = 0)
{
    // Fields left out keep their defaults, so a test sets just what it looks at. The default
    // altitude 0 serves tests where it plays no part.
    CandidateSlot s;
    s.name = QString::fromLatin1(name);
    s.distance = distance;
    s.altitude = altitude;
    return s;
}

} // namespace

TEST(StarIdentify, ABodysOwnAltitudeAndAzimuthNameIt)
{
    struct Case {
        const char* name;
        ObservingPlace place;
        QDate date;
        const char* time;
    } const cases[] = {
        {"Capella", Helsinki(), QDate(2024, 1, 15), "18:00:00"},
        {"Vega", Helsinki(), QDate(2024, 1, 15), "18:00:00"},
        {"Betelgeuse", Helsinki(), QDate(2024, 1, 15), "20:30:00"},
        {"Polaris", Helsinki(), QDate(2024, 1, 15), "18:00:00"},
        {"JUPITER", Helsinki(), QDate(2024, 1, 15), "18:00:00"},
        // South and east of Greenwich: Sydney in June.
        {"Acrux", Place("33", "52", false, "151", "12", false), QDate(2024, 6, 1), "10:00:00"},
        {"Rigil Kentaurus", Place("33", "52", false, "151", "12", false), QDate(2024, 6, 1), "10:00:00"},
        {"Antares", Place("33", "52", false, "151", "12", false), QDate(2024, 6, 1), "12:00:00"},
        // West of Greenwich, an hour angle near the meridian.
        {"Sirius", Place("38", "43", true, "9", "8", true), QDate(2023, 2, 10), "21:20:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SkyContextValues values = Sky(c.place, c.date, c.time);
        // IdentifySight reads the same values again by itself. Reading them here gives WhereIs the
        // same instant and position, so a difference in the result cannot come from the input.
        const SkyReading sky = ReadSkyContext(values);
        ASSERT_TRUE(sky.ok());
        const AltAz at = WhereIs(QString::fromUtf8(c.name), sky);
        ASSERT_GT(at.altitude, 5.0); // the case must name a body above the horizon

        const IdentifyResult r = IdentifySight(Sight(at.altitude, at.azimuth), values, Shipped());
        EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(r.searched);
        EXPECT_EQ(r.search.rows[0].name, QString::fromUtf8(c.name));
        // Only the texts' rounding to a tenth of a minute separates them.
        EXPECT_LT(r.search.best[0].distance, 0.01);
        EXPECT_NEAR(r.search.best[0].altitude, at.altitude, 0.005);
        // The second candidate must be strictly farther, so the name is not the chance winner of a
        // tie. The third may tie with the second.
        EXPECT_GT(r.search.best[1].distance, r.search.best[0].distance);
        EXPECT_GE(r.search.best[2].distance, r.search.best[1].distance);
        // Seven planets and 58 catalogue stars pass the default limit of 8.0. The seven are what
        // remains in MissingCatalogueLeavesThePlanets, and a change in the catalogue's star count
        // changes this sum.
        EXPECT_EQ(r.search.bodiesTested, 7 + 58);
    }
}

TEST(StarIdentify, DipAndRefraction)
{
    struct Case {
        const char *height, *temp, *pressure;
        // The dip is negative and in degrees: a height of 10 gives 10 * 3.28084 = 32.8, its root
        // 5.73 times 0.97 is 5.56 minutes, so -0.0926. The factor at 10 degrees and 1010 is a case
        // of its own, since the formula would give 0.28 * 1010 / 283 = 0.9993 and not 1.
        double dip, factor;
    } const cases[] = {
        {"0", "10", "1010", 0.0, 1.0}, // no dip; both corrections exactly 1
        {"10", "10", "1010", -0.97 * std::sqrt(10 * 3.28084) / 60, 1.0},
        {"0", "10", "1011", 0.0, 0.28 * 1011 / 283},
        {"0", "11", "1010", 0.0, 0.28 * 1010 / 284},
        {"0", "-20", "1030", 0.0, 0.28 * 1030 / 253},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height + std::string(" ") + c.temp + " " + c.pressure);
        const SightReduction r =
            ReduceSight({QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("2.0")},
                        QString::fromLatin1(c.height).toDouble(), QString::fromLatin1(c.temp).toDouble(),
                        QString::fromLatin1(c.pressure).toDouble());
        ASSERT_TRUE(r.ok);
        // The dip and the two altitudes are compared exactly, while the factor and the refraction
        // get the few last-place units that EXPECT_DOUBLE_EQ allows.
        EXPECT_EQ(r.dip, c.dip);
        EXPECT_DOUBLE_EQ(r.refractionFactor, c.factor);
        // The signs differ: the dip is already negative and is added, the refraction is positive
        // and is subtracted. The refraction is computed from the altitude after dip, so the order
        // of the two corrections matters.
        EXPECT_EQ(r.apparentAltitude, 30.0 + c.dip);
        const double h = r.apparentAltitude;
        EXPECT_DOUBLE_EQ(r.refraction, c.factor * 0.0167 / std::tan((h + 7.31 / (h + 4.4)) * M_PI / 180));
        EXPECT_EQ(r.observedAltitude, r.apparentAltitude - r.refraction);
    }
    // Factor 1: at 30 degrees the refraction is 1.7 minutes; Ho 29° 58.3'.
    const SightReduction r =
        ReduceSight({QStringLiteral("30"), {}, QStringLiteral("90"), QStringLiteral("2.0")}, 0, 10, 1010);
    // The minutes were left empty and count as 0. With h = 30 the formula gives 0.0167 /
    // tan(30.2125°) = 0.0287 degree or 1.72 minutes, and 60 - 1.72 rounds to 58.3.
    EXPECT_EQ(r.edtAppHeight, QStringLiteral("30° 00.0'"));
    EXPECT_EQ(r.edtObsDeg, QStringLiteral("29"));
    EXPECT_EQ(r.edtObsMin, QStringLiteral("58.3"));
}

TEST(StarIdentify, ChecksOfTheSight)
{
    struct Case {
        // Degrees must be a whole number, while minutes may have a fraction, with a point and not
        // a comma, or be empty. The azimuth takes both ends of 0 to 360.
        const char *deg, *min, *azimuth, *limit;
        // Being ok and having a message are separate: a limit of 9 gives both, so a caller cannot
        // take an empty message list as the sign of success.
        bool ok;
        QStringList messages;
    } const cases[] = {
        {"30", "15.5", "90", "2.0", true, {}},
        {"30", "", "0", "-2.0", true, {}},
        {"30", "0", "360", "8.0", true, {}},
        {"", "15", "90", "2.0", false, {kSightAltitudeMessage}},
        {"30.5", "0", "90", "2.0", false, {kSightAltitudeMessage}},
        {"30", "abc", "90", "2.0", false, {kSightAltitudeMessage}},
        {"30", "1,5", "90", "2.0", false, {kSightAltitudeMessage}},
        {"99999", "0", "90", "2.0", false, {kSightAltitudeMessage}},
        // An empty azimuth: nothing is computed.
        {"30", "0", "", "2.0", false, {kAzimuthMessage}},
        {"30", "0", "360.1", "2.0", false, {kAzimuthMessage}},
        {"30", "0", "-1", "2.0", false, {kAzimuthMessage}},
        // A limit out of range is said but the run goes on; one that is not a number stops it.
        {"30", "0", "90", "9", true, {kMagnitudeLimitMessage}},
        {"30", "0", "90", "-4.5", true, {kMagnitudeLimitMessage}},
        {"30", "0", "90", "kaksi", false, {kMagnitudeLimitMessage}},
        {"x", "0", "y", "z", false, {kSightAltitudeMessage, kMagnitudeLimitMessage, kAzimuthMessage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.deg) + "|" + c.min + "|" + c.azimuth + "|" + c.limit);
        const SightInput sight{QString::fromLatin1(c.deg), QString::fromLatin1(c.min), QString::fromLatin1(c.azimuth),
                               QString::fromLatin1(c.limit)};
        const SightReduction r = ReduceSight(sight, 0, 10, 1010);
        EXPECT_EQ(r.ok, c.ok);
        // The order counts too: altitude, magnitude limit, azimuth. One fault does not hide the
        // next, so three bad fields give three messages.
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(r.edtObsDeg.isEmpty(), !c.ok);

        // The place, date and time are good in this run, so the sight alone decides whether the
        // search starts. The reduction is shown even when it failed, with its fields empty.
        const IdentifyResult run = IdentifySight(sight, Sky(Helsinki(), QDate(2024, 1, 15), "18:00:00"), Shipped());
        EXPECT_TRUE(run.reductionShown);
        EXPECT_EQ(run.searched, c.ok);
        EXPECT_EQ(run.messages, c.messages);
    }
}

TEST(StarIdentify, ChecksOfTheSkyContext)
{
    ObservingPlace noLatitude = Helsinki();
    noLatitude.latDeg.clear();
    ObservingPlace fractionalHeight = Helsinki();
    // The height has to be a whole number, unlike the minutes of a position, which may have a
    // fraction.
    fractionalHeight.height = QStringLiteral("10.5");
    ObservingPlace badPressure = Helsinki();
    badPressure.pressure = QStringLiteral("1010mb");
    ObservingPlace badMinutes = Helsinki();
    badMinutes.lonMin = QStringLiteral("x");
    ObservingPlace noMinutes = Helsinki();
    noMinutes.latMin.clear();

    struct Case {
        const char* what;
        SkyContextValues values;
        // Faults are collected in the order place, date, time and do not stop at the first. A bare
        // "18" is a valid time, so the case with the fractional height has one message and not
        // two.
        QStringList messages;
        // A fault in the place or the date asks for the sky window to be raised. A bad time on its
        // own does not, although it stops the search just the same.
        bool raise;
        bool searched;
    } const cases[] = {
        {"all fine", Sky(Helsinki(), QDate(2024, 1, 15), "18:00:00"), {}, false, true},
        {"empty minutes count as 0.0", Sky(noMinutes, QDate(2024, 1, 15), "18:00:00"), {}, false, true},
        {"no latitude degrees", Sky(noLatitude, QDate(2024, 1, 15), "18:00:00"), {kIdentifyPlaceMessage}, true, false},
        {"height with a fraction",
         Sky(fractionalHeight, QDate(2024, 1, 15), "18"),
         {kIdentifyPlaceMessage},
         true,
         false},
        {"pressure not a number",
         Sky(badPressure, QDate(2024, 1, 15), "18:00:00"),
         {kIdentifyPlaceMessage},
         true,
         false},
        {"minutes not a number", Sky(badMinutes, QDate(2024, 1, 15), "18:00:00"), {kIdentifyPlaceMessage}, true, false},
        {"invalid date", Sky(Helsinki(), QDate(), "18:00:00"), {kInvalidDateMessage}, true, false},
        {"time out of range", Sky(Helsinki(), QDate(2024, 1, 15), "25:00:00"), {kIdentifyTimeMessage}, false, false},
        {"time not a time", Sky(Helsinki(), QDate(2024, 1, 15), "kuusi"), {kIdentifyTimeMessage}, false, false},
        {"everything wrong",
         Sky(noLatitude, QDate(), ""),
         {kIdentifyPlaceMessage, kInvalidDateMessage, kIdentifyTimeMessage},
         true,
         false},
    };
    // A valid sight, so that the messages below can come from the context alone.
    const SightInput sight{QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("180"), QStringLiteral("2.0")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IdentifyResult r = IdentifySight(sight, c.values, Shipped());
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(r.raiseSkyWindow, c.raise);
        EXPECT_EQ(r.searched, c.searched);
        // Without a place the sight cannot be reduced either.
        const bool placeRead = ReadSkyContext(c.values).placeOk;
        // The reduction needs the place's height, temperature and pressure but no date or time.
        // With an invalid date the observed altitude is therefore still filled in, while the
        // search is not run.
        EXPECT_EQ(r.reduction.edtObsDeg.isEmpty(), !placeRead);
    }
    const SkyReading south =
        ReadSkyContext(Sky(Place("33", "52.5", false, "151", "12", true), QDate(2024, 6, 1), "10"));
    EXPECT_DOUBLE_EQ(south.latitude, -(33 + 52.5 / 60));
    EXPECT_DOUBLE_EQ(south.longitude, 151.2); // west positive
    // The hours stay 10.0 although the place has a difference of "-2": a context built by Sky()
    // has its time taken as UT.
    EXPECT_DOUBLE_EQ(south.hoursUT, 10.0);
}

TEST(StarIdentify, AzimuthsNinetyAndTwoSeventy)
{
    // At azimuth 90 or 270 the declination depends on altitude and latitude alone, so both sides
    // must agree. On the equator the altitude of 25.5 gives declination 0 and an hour angle of
    // 64.5 in the west, 295.5 in the east.
    for (const double latitude : {60.1667, -33.87, 0.0}) {
        const ObservedPlace east =
            ObservedToEquatorial(QStringLiteral("90"), QStringLiteral("25"), QStringLiteral("30.0"), latitude);
        const ObservedPlace west =
            ObservedToEquatorial(QStringLiteral("270"), QStringLiteral("25"), QStringLiteral("30.0"), latitude);
        ASSERT_TRUE(east.ok && west.ok);
        EXPECT_NEAR(east.declination, west.declination, 1e-12);
        EXPECT_EQ(east.edtDeclination, west.edtDeclination);
        // The same hour angle t on both sides of the meridian: t in the west, 360 - t in the east.
        EXPECT_NEAR(east.hourAngle + west.hourAngle, 360.0, 1e-9);
        EXPECT_GT(east.hourAngle, 180.0);
        EXPECT_LT(west.hourAngle, 180.0);
        EXPECT_EQ(east.edAzi2, QStringLiteral("90°"));
        EXPECT_EQ(east.edHei2, QStringLiteral("25° 30.0'"));
    }
}

TEST(StarIdentify, ObservedPlaceInvertsTheHorizon)
{
    // From a declination and hour angle to altitude and azimuth with the engine, and back.
    struct Case {
        double latitude, declination, hourAngle;
        const char* declinationText;
    } const cases[] = {
        {60.0, 20.0, 300.0, "20° 00.0'  N"},
        {60.0, -10.5, 30.0, "10° 30.0'  S"},
        {-35.0, -60.0, 120.0, "60° 00.0'  S"},
        {10.0, 0.0, 45.0, "0° 00.0'  S"},
    };
    for (const Case& c : cases) {
        // ObservedToEquatorial gets neither temperature nor pressure, so the way back works only
        // if this altitude is the true one, free of refraction.
        const astro::HorizontalPlace hz =
            astro::EquatorialToHorizontal(c.latitude, 0.0, 10, 1010, c.declination, c.hourAngle);
        // The degree text comes from here, but the minutes are written again with six decimals.
        // Rounding to a tenth of a minute could be off by 0.0008 degree, far more than the 1e-6
        // allowed below.
        const auto texts = astro::DegMinTexts(hz.altitude);
        const ObservedPlace o =
            ObservedToEquatorial(QString::number(hz.azimuth, 'f', 6), QString::fromStdString(texts.degrees),
                                 QString::number(astro::SplitDegMin(hz.altitude).minutes, 'f', 6), c.latitude);
        ASSERT_TRUE(o.ok);
        EXPECT_NEAR(o.declination, c.declination, 1e-6) << c.declination;
        EXPECT_NEAR(o.hourAngle, c.hourAngle, 1e-6) << c.hourAngle;
        EXPECT_EQ(o.edtDeclination, QString::fromUtf8(c.declinationText));
    }
    // The degree text of an altitude just below the horizon keeps its sign.
    const ObservedPlace low =
        ObservedToEquatorial(QStringLiteral("200"), QStringLiteral("-0"), QStringLiteral("36.0"), 60.0);
    // As a number "-0" equals 0, so the sign has to be taken from the text and applied to the
    // minutes as well: -(0 + 36 / 60) = -0.6.
    EXPECT_DOUBLE_EQ(low.altitude, -0.6);
    EXPECT_EQ(low.edHei2, QStringLiteral("-0° 36.0'"));
    const SightReduction belowHorizon = ReduceSight(
        {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("200"), QStringLiteral("2.0")}, 10, 10, 1010);
    // A height of 10 lowers the altitude of 0 to -0.093, and the refraction there takes off about
    // 0.6 more, giving about -0.69. The whole degrees are zero, so the minus must survive in the
    // text "-0".
    EXPECT_LT(belowHorizon.observedAltitude, 0.0);
    EXPECT_EQ(belowHorizon.edtObsDeg, QStringLiteral("-0"));
    EXPECT_TRUE(belowHorizon.edtAppHeight.startsWith(QLatin1Char('-')));
    const ObservedPlace back =
        ObservedToEquatorial(QStringLiteral("200"), belowHorizon.edtObsDeg, belowHorizon.edtObsMin, 60.0);
    // The reduction's own texts are fed back in, so both sides must agree on how a minus is
    // written. Their rounding costs at most 0.05 minute, or 0.00083 degree, which fits within
    // 0.001.
    EXPECT_NEAR(back.altitude, belowHorizon.observedAltitude, 0.001);
    EXPECT_EQ(ObservedToEquatorial(QStringLiteral("200"), QStringLiteral("x"), QStringLiteral("1"), 60).message,
              kSightAltitudeMessage);
}

TEST(StarIdentify, MagnitudeLimitSkipsFaintBodies)
{
    const SkyReading sky = ReadSkyContext(Sky(Helsinki(), QDate(2024, 1, 15), "18:00:00"));
    struct Case {
        const char* planet;
        // A larger magnitude is fainter, and a body is skipped when its magnitude is above the
        // limit. Equality passes: Saturn's assumed 0 is tested at 0.0 but not at -0.1.
        double limit;
        bool tested;
        const char* magnitude;
    } const cases[] = {
        // Saturn has no magnitude: "?" counts as 0.
        {"SATURNUS", -2.0, false, ""},
        {"SATURNUS", -0.1, false, ""},
        {"SATURNUS", 0.0, true, "?"},
        // The almanacs give Jupiter -2.5 and Neptune 7.9 for that evening.
        {"JUPITER", -2.0, true, "-2.5"},
        {"JUPITER", -3.0, false, ""},
        {"NEPTUNUS", 8.0, true, "7.9"},
        {"NEPTUNUS", 6.0, false, ""},
        {"PLUTO", 8.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.planet) + " " + std::to_string(c.limit));
        CandidateSlots best;
        // The leading :: is needed because inside a TEST the plain name finds the TestBody member
        // of the GoogleTest class. The target position 0, 0 does not matter: a distance from it is
        // at most 90 + 180, below the 1000 of an empty slot, so a body that passes the limit lands
        // in slot 0.
        EXPECT_EQ(::TestBody(best, sky, {0, 0, c.limit}, QString::fromLatin1(c.planet)), c.tested);
        EXPECT_EQ(best[0].magnitudeText, QString::fromLatin1(c.magnitude));
        EXPECT_EQ(best[0].name.isEmpty(), !c.tested);
    }
    // Stars compare their catalogue magnitude; the text is cut to four characters.
    const StarRecord sirius{QStringLiteral("Sirius"),   QStringLiteral("06:45:08.871"), QStringLiteral("-16:42:57.99"),
                            QStringLiteral("-0.03847"), QStringLiteral("-1.2053"),      QStringLiteral("151881"),
                            QStringLiteral("-1.46")};
    // One set of slots serves both calls. The first must refuse the star, the second takes it at a
    // limit equal to its magnitude.
    CandidateSlots best;
    EXPECT_FALSE(::TestBody(best, sky, {0, 0, -2.0}, sirius));
    EXPECT_TRUE(::TestBody(best, sky, {0, 0, -1.46}, sirius));
    // Cut and not rounded: "-1.46" loses its last character, where rounding would have given -1.5.
    EXPECT_EQ(best[0].magnitudeText, QStringLiteral("-1.4"));
}

TEST(StarIdentify, OnlyOneBodyBrightEnough)
{
    // Venus near its greatest brilliancy is the only body of magnitude -4 or brighter.
    const SkyContextValues values = Sky(Helsinki(), QDate(2020, 4, 28), "18:00:00");
    const IdentifyResult r = IdentifySight(
        {QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("270"), QStringLiteral("-4.0")}, values, Shipped());
    ASSERT_TRUE(r.searched);
    EXPECT_EQ(r.search.bodiesTested, 1);
    EXPECT_EQ(r.search.rows[0].name, QStringLiteral("VENUS"));
    EXPECT_TRUE(r.search.rows[0].magnitude.startsWith(QStringLiteral("-4.")));
    // With a single body found the second panel still counts as shown, with blank texts, and just
    // the third is hidden.
    EXPECT_EQ(r.search.shown, (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(r.search.rows[1], CandidateRow{});
}

TEST(StarIdentify, MissingCatalogueLeavesThePlanets)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("Mstars.dat"));
    const IdentifyResult r =
        IdentifySight({QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("180"), QStringLiteral("8.0")},
                      Sky(Helsinki(), QDate(2024, 1, 15), "18:00:00"), path);
    ASSERT_TRUE(r.searched);
    // A missing catalogue is reported with the path but does not stop the run, so the planets are
    // still searched.
    EXPECT_EQ(r.messages, QStringList{QStringLiteral(" Tiedosto puuttuu tai sitä ei voi aukaista ") + path});
    EXPECT_EQ(r.search.bodiesTested, 7);
    EXPECT_TRUE(IdentifyPlanetNames().contains(r.search.rows[0].name));

    // A garbage catalogue: its records are tested as they read, and nothing breaks.
    dir.write(QStringLiteral("Mstars.dat"), QByteArray(73 * 20 + 9, char(0xFF)));
    const IdentifyResult garbage =
        IdentifySight({QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("180"), QStringLiteral("8.0")},
                      Sky(Helsinki(), QDate(2024, 1, 15), "18:00:00"), path);
    EXPECT_TRUE(garbage.messages.isEmpty());
    EXPECT_TRUE(garbage.searched);
}

TEST(StarIdentify, ThreeOrderedSlots)
{
    struct Case {
        // For 5, 7, 6, 1: A takes the first slot, B the second, C goes between them and pushes B
        // to the third, then D moves A and C down and B drops out.
        std::vector<double> distances; // bodies A, B, C... in the order tested
        QStringList names;             // the three slots afterwards
    } const cases[] = {
        {{5}, {QStringLiteral("A"), {}, {}}},
        {{5, 3}, {QStringLiteral("B"), QStringLiteral("A"), {}}},
        {{5, 7}, {QStringLiteral("A"), QStringLiteral("B"), {}}},
        {{5, 7, 6}, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")}},
        {{5, 7, 6, 1}, {QStringLiteral("D"), QStringLiteral("A"), QStringLiteral("C")}},
        {{5, 7, 6, 9}, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")}},
        {{3, 2, 1}, {QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}},
        {{1, 2, 3, 4}, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        // Not below the empty slots' 1000: never taken.
        {{1000, 2000}, {{}, {}, {}}},
    };
    for (const Case& c : cases) {
        CandidateSlots best;
        for (std::size_t i = 0; i < c.distances.size(); ++i) {
            const std::string name(1, char('A' + i));
            // The altitude is tied to the letter, 10 for A and 20 for B, so the check below can
            // tell whether a slot moved as a whole or left a value behind.
            InsertCandidate(best, Body(name.c_str(), c.distances[i], 10.0 * double(i + 1)));
        }
        const QStringList names{best[0].name, best[1].name, best[2].name};
        EXPECT_EQ(names, c.names) << ::testing::PrintToString(c.distances);
        // A moving slot carries all its values.
        for (const CandidateSlot& s : best)
            if (!s.name.isEmpty()) {
                EXPECT_EQ(s.altitude, 10.0 * (s.name[0].unicode() - 'A' + 1));
            }
    }
}

TEST(StarIdentify, DistanceTakesHourAnglesTheShortWay)
{
    struct Case {
        // The distance is the sum of the two differences, not a true angle on the sky: 1 in
        // declination and 2 in hour angle make 3. Hour angles wrap at 360, so 359.8 and 0.3 are
        // 0.5 apart and not 359.5, and the largest possible difference is 180.
        double declination, hourAngle, targetDeclination, targetHourAngle, distance;
    } const cases[] = {
        {20, 100, 21, 102, 3},   {-20, 100, 20, 100, 40}, {0, 359.8, 0, 0.3, 0.5},
        {0, 0.3, 0, 359.8, 0.5}, {0, 10, 0, 360, 10},     {5, 180, 5, 0, 180},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CandidateDistance(c.declination, c.hourAngle, {c.targetDeclination, c.targetHourAngle, 0}),
                    c.distance, 1e-9)
            << c.hourAngle << " " << c.targetHourAngle;
}

TEST(StarIdentify, TextsOfACandidatePanel)
{
    CandidateSlot below = Body("Sirius", 2.5, -5.25);
    below.magnitudeText = QStringLiteral("-1.4");
    below.declination = -16.75;
    // Close to the full circle to show that the hour angle keeps its 0 to 360 form: 0.99 * 60
    // gives 59.4 minutes.
    below.hourAngle = 359.99;
    below.azimuth = 123.456;
    // Below the horizon the altitude has its minus sign; a declination takes its hemisphere letter.
    EXPECT_EQ(CandidateTexts(below),
              (CandidateRow{QStringLiteral("Sirius"), QStringLiteral("-1.4"), QStringLiteral("16° 45.0'  S"),
                            QStringLiteral("359° 59.4'"), QStringLiteral("-5° 15.0'"), QStringLiteral("123.5°")}));
    CandidateSlot north = below;
    north.declination = 0.5;
    EXPECT_EQ(CandidateTexts(north).declination, QStringLiteral("0° 30.0'  N"));
    // An unused slot must give blank texts and not formatted zeros, so a panel without a candidate
    // stays empty.
    EXPECT_EQ(CandidateTexts(CandidateSlot{}), CandidateRow{});
}

// A candidate below the horizon is told by its sign, as the observed altitude is.
TEST(StarIdentify, CandidateAltitudeKeepsItsSign)
{
    struct Case {
        // The values within a degree of zero matter most: -0.25 has 0 whole degrees, so a sign
        // taken from the whole number would be lost and the body would seem to be above the
        // horizon.
        double altitude;
        const char* text;
    } const cases[] = {
        {12.5, "12° 30.0'"}, {-12.5, "-12° 30.0'"}, {-0.25, "-0° 15.0'"}, {0.25, "0° 15.0'"}, {-89.99, "-89° 59.4'"}};
    for (const auto& c : cases) {
        CandidateSlot slot = Body("Vega", 1.0, c.altitude);
        EXPECT_EQ(CandidateTexts(slot).altitude, QString::fromUtf8(c.text)) << c.altitude;
    }
}
