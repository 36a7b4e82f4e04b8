/*
 * Tests the short daily view: the events of today and tomorrow picked from a year's almanac, the
 * labels above them, the planet lines and the settings that decide when all this is computed.
 * Requests carry the place and filters as the text of input fields, so parsing is tested along
 * with the astronomy. The tests use fixed dates with known events and pass "today" in, so the
 * machine's clock plays no part. The settings test works on an ini file in a temporary directory
 * and depends on the order of its writes.
 */
#include "sky/DailySky.h"

#include "core/IniFile.h"

#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// The default place with only the time difference replaced, given as text just as a settings field
// holds it.
ObservingPlace Helsinki(const char* difference)
{
    ObservingPlace p = DefaultPlace();
    p.difference = QString::fromLatin1(difference);
    return p;
}

// Twelve blanks: seven pad a time without seconds and five separate it from the text. The
// almanac's own rows use four there, so the two formats can't share constants.
const QString kTimeGap = QString(7, QLatin1Char(' ')) + QString(5, QLatin1Char(' ')); // after "hh mm"

} // namespace

// The full Moon of 2024 January 25 at 17:54 UT, 19:54 in Helsinki.
TEST(DailySky, TodayAndTomorrowButNotTheDayAfter)
{
    // The lambda is called on the spot so that the run can be const. One run serves every case
    // below, since they all look at the same year.
    const AlmanacRun run = BuildAlmanac([] {
        AlmanacRequest r;
        r.year = 2024;
        r.difference = -2;
        return r;
    }());
    const QString fullMoon = QStringLiteral("19h 54m") + kTimeGap + QStringLiteral("Täysikuu");
    const QString easter =
        QString(21, QLatin1Char(' ')) + QString(5, QLatin1Char(' ')) + QStringLiteral("PÄÄSIÄISSUNNUNTAI");
    // Each event is looked for on its own day, where it belongs to today, and the day before,
    // where it belongs to tomorrow. The Moon is also tried two days ahead and one day after, when
    // neither list may have it.
    struct Case {
        QDate today;
        QString line;
        bool inToday, inTomorrow;
    } const cases[] = {
        {QDate(2024, 1, 25), fullMoon, true, false},  {QDate(2024, 1, 24), fullMoon, false, true},
        {QDate(2024, 1, 23), fullMoon, false, false}, {QDate(2024, 1, 26), fullMoon, false, false},
        {QDate(2024, 3, 31), easter, true, false},    {QDate(2024, 3, 30), easter, false, true},
    };
    for (const auto& c : cases) {
        // New lists for each case, so a line found for one day can't satisfy the check for
        // another.
        QStringList memo1, memo2;
        ListTodayTomorrow(run, c.today, memo1, memo2);
        EXPECT_EQ(memo1.contains(c.line), c.inToday)
            << c.today.toString().toStdString() << " " << memo1.join(u'|').toStdString();
        EXPECT_EQ(memo2.contains(c.line), c.inTomorrow)
            << c.today.toString().toStdString() << " " << memo2.join(u'|').toStdString();
    }
}

TEST(DailySky, RefreshFillsTheLabelsAndMemos)
{
    DailyViewRequest request;
    request.today = QDate(2024, 1, 25);
    request.place = Helsinki("-2");
    request.latLetter = QStringLiteral("N");
    request.lonLetter = QStringLiteral("E");
    const DailyView v = RefreshDailyView(request);
    EXPECT_EQ(v.lbPosition, QStringLiteral("Latitudi: 60° 9.7' N          Longitudi: 24° 57.3' E"));
    EXPECT_EQ(v.lbDif, QStringLiteral("Aikaero: -2"));
    // The labels write day and month without a leading zero, unlike the almanac's rows, and add
    // the weekday in Finnish.
    EXPECT_EQ(v.lbToday, QStringLiteral("Tänään    25.1.2024  torstai"));
    EXPECT_EQ(v.lbTomorrow, QStringLiteral("Huomenna    26.1.2024  perjantai"));
    EXPECT_TRUE(v.memo1.contains(QStringLiteral("19h 54m") + kTimeGap + QStringLiteral("Täysikuu")))
        << v.memo1.join(u'|').toStdString();
    EXPECT_TRUE(v.hasSomething());
    EXPECT_TRUE(v.placeMessage.isEmpty());
}

// The new Moon of 2014 January 1 at 11:14 UT belongs to the next year's list.
TEST(DailySky, OnTheLastDayOfTheYearTomorrowComesFromTheNextYear)
{
    DailyViewRequest request;
    // Tomorrow is 1 January 2014, so the almanac of 2013 alone can't fill the second list. The new
    // Moon at 11:14 UT is 13:14 with the difference of -2.
    request.today = QDate(2013, 12, 31);
    request.place = Helsinki("-2");
    request.latLetter = QStringLiteral("N");
    request.lonLetter = QStringLiteral("E");
    const DailyView v = RefreshDailyView(request);
    EXPECT_TRUE(v.memo2.contains(QStringLiteral("13h 14m") + kTimeGap + QStringLiteral("Uusikuu")))
        << v.memo2.join(u'|').toStdString();
    // The event must not slip into today's list when the two years are joined.
    for (const QString& line : v.memo1)
        EXPECT_FALSE(line.contains(QStringLiteral("Uusikuu")));
}

// With the PC clock's own difference the view lists each day in the time in force on it:
// the full Moon of 2024 June 22 at 01:08 UT is 04:08 in Finnish summer time, and the one of
// January 25 at 17:54 UT 19:54 in winter time, whatever difference the clock had when the
// settings were written. The zone is named, whatever the machine's own.
TEST(DailySky, TheClocksOwnDifferenceOfTheListedDays)
{
    const QTimeZone helsinki("Europe/Helsinki");
    ASSERT_TRUE(helsinki.isValid());
    // Each date is tried with and without the zone, the stored difference being that of the other
    // season. For 01:08 UT in June the zone gives 04:08, while the stored -2 gives 03:08.
    struct Case {
        QDate today;
        const char* stored; // the difference as it was written, in the other season
        QTimeZone zone;
        const char* line;
    } const cases[] = {
        {QDate(2024, 6, 21), "-2", helsinki, "04h 08m"},
        {QDate(2024, 1, 24), "-3", helsinki, "19h 54m"},
        // Without the clock's zone the stored difference holds.
        {QDate(2024, 6, 21), "-2", QTimeZone(), "03h 08m"},
        {QDate(2024, 1, 24), "-3", QTimeZone(), "20h 54m"},
    };
    for (const auto& c : cases) {
        DailyViewRequest request;
        request.today = c.today;
        request.place = Helsinki(c.stored);
        request.latLetter = QStringLiteral("N");
        request.lonLetter = QStringLiteral("E");
        request.zone = c.zone;
        const DailyView v = RefreshDailyView(request);
        // Today is the eve of the full Moon, so its line is due in tomorrow's list; comparing
        // whole lists also rules out a second one with the other offset.
        EXPECT_EQ(v.memo2.filter(QStringLiteral("Täysikuu")),
                  QStringList{QString::fromLatin1(c.line) + kTimeGap + QStringLiteral("Täysikuu")})
            << c.today.toString(Qt::ISODate).toStdString() << " " << c.zone.isValid();
    }
}

TEST(DailySky, DirectionAndHourFiltersWrap)
{
    // A range whose first number is the larger wraps: "21-3" takes 23.5 and 1.5 but not 12, and
    // "300-90" goes through north. A single number is a lower limit, so "20" takes 20.5 and
    // refuses 19. An empty field lets the value through, and blanks around the numbers don't
    // matter.
    struct Case {
        const char* field;
        double value;
        bool passes;
    } const cases[] = {
        {"21-3", 23.5, true},  {"21-3", 1.5, true},  {"21-3", 12, false},    {" 21 - 3 ", 2.9, true},
        {"300-90", 350, true}, {"300-90", 45, true}, {"300-90", 200, false}, {"0-4", 1.5, true},
        {"10-20", 25, false},  {"10-20", 15, true},  {"20", 20.5, true},     {"20", 19, false},
        {"0", 0.5, true},      {"", 0.5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PassesRangeFilter(QString::fromLatin1(c.field), c.value), c.passes) << c.field << " " << c.value;
}

// Jupiter was at opposition on 2023 November 3: high in the south around local midnight,
// its transit at about 00:20 in Helsinki (22:20 UT the evening before).
TEST(DailySky, PlanetLineWhenAllFiltersPass)
{
    PlanetCheckRequest r;
    r.name = QStringLiteral("JUPITER");
    r.place = Helsinki("-2");
    r.east = true;
    r.today = QDate(2023, 11, 3);
    // The transit range is in local hours and its first number also sets the time of the position:
    // 0 local with a difference of -2 is 22 UT the evening before. The azimuth and altitude fields
    // are lower limits here.
    r.trans = QStringLiteral("0-4");
    r.az = QStringLiteral("0");
    r.hc = QStringLiteral("10");
    const PlanetCheck yes = CheckPlanetVisibility(r);
    EXPECT_TRUE(yes.message.isEmpty());
    // The hour is fixed at 0, so the transit must fall between 00:00 and 00:59 local. Azimuth and
    // altitude are captured as whole degrees for the checks below.
    static const QRegularExpression line(
        QStringLiteral(R"(^JUPITER    ohitus:  0 h [0-5]\d m    az: (\d+)°    hc: (\d+)°$)"));
    const QRegularExpressionMatch m = line.match(yes.line);
    ASSERT_TRUE(m.hasMatch()) << yes.line.toStdString();
    EXPECT_NEAR(m.captured(1).toInt(), 180, 30); // at 22 UT, near the meridian
    EXPECT_NEAR(m.captured(2).toInt(), 43, 5);   // 90 - 60.2 + its declination of 13

    // Each row breaks one condition: a transit near 00:20 is outside 20-23 and below 3, an azimuth
    // near south is outside 200-300, and an altitude of about 43 is below 60.
    struct Filter {
        const char* trans;
        const char* az;
        const char* hc;
    } const failing[] = {{"20-23", "0", "10"}, {"0-4", "200-300", "10"}, {"0-4", "0", "60"}, {"3", "0", "10"}};
    for (const auto& f : failing) {
        PlanetCheckRequest no = r;
        no.trans = QString::fromLatin1(f.trans);
        no.az = QString::fromLatin1(f.az);
        no.hc = QString::fromLatin1(f.hc);
        const PlanetCheck out = CheckPlanetVisibility(no);
        EXPECT_TRUE(out.line.isEmpty()) << f.trans << " " << f.az << " " << f.hc << ": " << out.line.toStdString();
        // Being filtered out is a normal result, so there is neither a line nor an error message.
        EXPECT_TRUE(out.message.isEmpty());
    }
}

TEST(DailySky, PlanetCheckFailuresAndTheMoonsPhase)
{
    PlanetCheckRequest r;
    r.name = QStringLiteral("KUU");
    r.place = Helsinki("-2");
    r.east = true;
    r.today = QDate(2024, 1, 25);
    r.trans = QStringLiteral("20");
    r.az = QStringLiteral("0");
    // A lower limit of -90 lets any altitude pass, so the Moon can't be filtered out by it.
    r.hc = QStringLiteral("-90");
    const PlanetCheck moon = CheckPlanetVisibility(r);
    EXPECT_EQ(moon.moonPercent, "100.0");
    EXPECT_FALSE(moon.moonPhase.empty());

    PlanetCheckRequest off = r;
    // An empty altitude field switches the check off altogether, whereas an empty range given to
    // PassesRangeFilter lets the value through.
    off.hc.clear();
    const PlanetCheck nothing = CheckPlanetVisibility(off);
    EXPECT_TRUE(nothing.line.isEmpty());
    EXPECT_TRUE(nothing.message.isEmpty());
    EXPECT_TRUE(nothing.moonPercent.empty()); // not even computed

    PlanetCheckRequest badPlace = r;
    // Empty degrees make the place unusable, and the result also asks for the settings to be shown
    // so that the user can correct it.
    badPlace.place.latDeg.clear();
    const PlanetCheck place = CheckPlanetVisibility(badPlace);
    EXPECT_EQ(place.message, kDailyPlaceMessage);
    EXPECT_TRUE(place.showSettings);

    PlanetCheckRequest badDate = r;
    badDate.today = QDate();
    EXPECT_EQ(CheckPlanetVisibility(badDate).message, kDateMessage);

    PlanetCheckRequest badHour = r;
    // An hour that doesn't exist has its own message and leaves the settings closed, since the
    // place is in order.
    badHour.trans = QStringLiteral("99");
    const PlanetCheck hour = CheckPlanetVisibility(badHour);
    EXPECT_EQ(hour.message, kHourMessage);
    EXPECT_FALSE(hour.showSettings);

    // West of Greenwich 23 local is 01 UT of the next day, not a bad hour.
    PlanetCheckRequest west = r;
    // The sum is 23 + 2 = 25, which has to roll over to hour 1 of the next date before it is
    // judged.
    west.place.difference = QStringLiteral("+2");
    west.trans = QStringLiteral("23");
    EXPECT_TRUE(CheckPlanetVisibility(west).message.isEmpty());
}

TEST(DailySky, SettingsDecideTheDailyComputation)
{
    TempDir dir;
    // The file has not been written yet, so the first reading shows the defaults for missing keys.
    const IniFile ini(dir.file(QStringLiteral("settings.ini")));
    const AlmaSettings fresh = ReadAlmaSettings(ini);
    EXPECT_EQ(fresh.place.latDeg, QStringLiteral("60"));
    EXPECT_EQ(fresh.place.latMin, QStringLiteral("9.7"));
    EXPECT_EQ(fresh.place.lonDeg, QStringLiteral("24"));
    EXPECT_EQ(fresh.place.lonMin, QStringLiteral("57.3"));
    EXPECT_EQ(fresh.place.height, QStringLiteral("0"));
    EXPECT_EQ(fresh.place.temperature, QStringLiteral("10"));
    EXPECT_EQ(fresh.place.pressure, QStringLiteral("1010"));
    EXPECT_TRUE(fresh.place.north); // Helsinki's hemispheres when none is stored
    EXPECT_FALSE(fresh.place.west);
    EXPECT_TRUE(fresh.trans.isEmpty());
    // With nothing stored no daily computation is due, even though no date of a last showing
    // exists.
    EXPECT_FALSE(DailyComputationDue(fresh, QDate(2024, 1, 25)));

    const QDate today(2024, 1, 25);
    // The computation is due when Every or Planet is on and the stored date is not today's; with
    // today's date it has been done already, whatever the switches say.
    struct Case {
        const char* every;
        const char* planet;
        const char* show;
        bool due;
    } const cases[] = {
        {"1", "0", "25.1.2024", false}, {"1", "0", "24.1.2024", true},  {"0", "1", "24.1.2024", true},
        {"0", "0", "24.1.2024", false}, {"1", "1", "25.1.2024", false},
    };
    for (const auto& c : cases) {
        ini.writeString(kMamSection, QStringLiteral("Every"), QString::fromLatin1(c.every));
        ini.writeString(kMamSection, QStringLiteral("Planet"), QString::fromLatin1(c.planet));
        ini.writeString(kAlmaSection, QStringLiteral("Show"), QString::fromLatin1(c.show));
        EXPECT_EQ(DailyComputationDue(ReadAlmaSettings(ini), today), c.due) << c.every << c.planet << c.show;
    }

    // The last case of the table left Planet at 1, so reading it back as off proves that saving
    // replaced it. Today's date is stored at the same time, which keeps the computation from being
    // due again the same day.
    ASSERT_TRUE(WriteAlmaSettings(ini, QStringLiteral("21-3"), QStringLiteral("300-90"), QString(), today));
    const AlmaSettings saved = ReadAlmaSettings(ini);
    EXPECT_FALSE(saved.planet); // an empty altitude field turns the planet lines off
    EXPECT_EQ(saved.show, QStringLiteral("25.1.2024"));
    EXPECT_EQ(saved.trans, QStringLiteral("21-3"));
    EXPECT_EQ(saved.az, QStringLiteral("300-90"));
    // The opposite direction: an altitude in the field turns the planet lines on again.
    ASSERT_TRUE(WriteAlmaSettings(ini, QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("10"), today));
    EXPECT_TRUE(ReadAlmaSettings(ini).planet);
    EXPECT_EQ(ReadAlmaSettings(ini).hc, QStringLiteral("10"));
}
