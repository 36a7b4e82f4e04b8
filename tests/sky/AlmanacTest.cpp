/*
 * Checks the yearly almanac mainly through the text rows it yields: a helper fills a request,
 * BuildAlmanac turns it into a run of events, and ShowEvents renders the run as rows that are
 * compared whole or taken apart by Parse. Where exact instants matter, a test begins with
 * StartAlmanacRun and sets the events by hand. Event instants include Delta T, so it is added to
 * UT before storing and taken off before comparing. A difference is UT minus local time in hours,
 * -2 being two hours ahead of UT, and a time zone given to the run takes precedence over it.
 */
#include "sky/Almanac.h"

#include "astro/TimeScales.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Leaves the zone and the era flag at their defaults, so the difference holds for the whole year.
// With total set the planet pairs are scanned too, which is why only the tests that need them ask
// for it.
AlmanacRequest Request(int year, double difference, bool total = false)
{
    AlmanacRequest r;
    r.year = year;
    r.difference = difference;
    r.total = total;
    r.place = DefaultPlace();
    return r;
}

QStringList Rows(const AlmanacRequest& request) { return ShowEvents(BuildAlmanac(request)); }

// Keeps the rows containing the text anywhere, with case significant, so a short word such as
// "tasaus" catches both equinoxes.
QStringList RowsWith(const QStringList& rows, const QString& text) { return rows.filter(text); }

// Date, time and text of a row, as the grid shows them.
struct Row {
    // Day, month and year stay 0 when the row could not be read; -1 in a time field means the row
    // does not show that unit, which is different from showing 00.
    int day = 0, month = 0, year = 0;
    int hour = -1, minute = -1, second = -1;
    QString text;
};
Row Parse(const QString& row)
{
    // The time groups are nested, so minutes can only follow hours and seconds only minutes. The
    // padding after the time varies with the precision, hence the free run of blanks before the
    // four that separate the text. The year may be negative and of any length.
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d\d)\.(\d\d)\.(-?\d+)   (?:(\d\d)h(?: (\d\d)m(?: (\d\d)s)?)?)? *    (.*)$)"));
    const QRegularExpressionMatch m = re.match(row);
    Row r;
    // An unreadable row comes back with year 0, which makes the year comparisons in the tests fail
    // instead of passing by chance.
    if (!m.hasMatch())
        return r;
    r.day = m.captured(1).toInt();
    r.month = m.captured(2).toInt();
    r.year = m.captured(3).toInt();
    // An empty capture would convert to 0 and look like midnight, so a missing unit is turned into
    // -1 first.
    r.hour = m.captured(4).isEmpty() ? -1 : m.captured(4).toInt();
    r.minute = m.captured(5).isEmpty() ? -1 : m.captured(5).toInt();
    r.second = m.captured(6).isEmpty() ? -1 : m.captured(6).toInt();
    r.text = m.captured(7);
    return r;
}

// Padding after a time with minutes, after one with hours only, and in place of no time at all.
// The padded fields differ in length: 7 + 7 = 14, 3 + 15 = 18 and 21 characters, against 11 for a
// full time without padding.
const QString kSpaces7(7, QLatin1Char(' '));
const QString kSpaces15(15, QLatin1Char(' '));
const QString kSpaces21(21, QLatin1Char(' '));

} // namespace

TEST(Almanac, EventTimeByPrecisionWithItsRounding)
{
    // Precision 4 shows seconds, 2 minutes, 1 and 0 only hours, and -1 nothing. The two hour forms
    // round differently: 0 goes to the nearest hour (2:40 gives 03h, 2:20 gives 02h), while 1
    // still shows 05h at 5:56 and moves up to 06h by 5:58.
    struct Case {
        int precision;
        double hours; // local time of day
        QString text;
    } const cases[] = {
        {4, 9 + 35 / 60.0 + 24.4 / 3600, QStringLiteral("09h 35m 24s")},
        {4, 9 + 35 / 60.0 + 24.6 / 3600, QStringLiteral("09h 35m 25s")},
        {2, 10 + 59 / 60.0 + 45 / 3600.0, QStringLiteral("11h 00m") + kSpaces7}, // carried into the next hour
        {2, 10 + 59 / 60.0 + 15 / 3600.0, QStringLiteral("10h 59m") + kSpaces7},
        {2, 0.1, QStringLiteral("00h 06m") + kSpaces7},
        {1, 5 + 58 / 60.0, QStringLiteral("06h") + kSpaces15},
        {1, 5 + 56 / 60.0, QStringLiteral("05h") + kSpaces15},
        {0, 2 + 40 / 60.0, QStringLiteral("03h") + kSpaces15},
        {0, 2 + 20 / 60.0, QStringLiteral("02h") + kSpaces15},
        {-1, 13.5, kSpaces21},
    };
    // The formatter takes a fraction of a day, so the hours are divided by 24.
    for (const auto& c : cases)
        EXPECT_EQ(FormatEventTime(c.precision, c.hours / 24.0), c.text) << c.precision << " " << c.hours;
    // Day and month are padded to two digits but the year is not, as 999 and -2 show.
    EXPECT_EQ(FormatEventDate(5, 4, 2026), QStringLiteral("05.04.2026"));
    EXPECT_EQ(FormatEventDate(31, 12, 999), QStringLiteral("31.12.999"));
    EXPECT_EQ(FormatEventDate(1, 1, -2), QStringLiteral("01.01.-2"));
}

TEST(Almanac, RoundingCarriesIntoTheNextDayAndYear)
{
    // Supplies Delta T and the offset D for the year; both are needed to place an event at a
    // chosen local time.
    AlmanacRun run = StartAlmanacRun(2023, false, -2);
    const auto local = [](int day, int month, int year, double hours) {
        return astro::JulianDay0(day, month, year, false) + hours / 24.0;
    };
    // Goes backwards from the local time wanted: adding D, in days, gives UT, and adding Delta T
    // gives the scale of the event instants. At 10:59:45 local with D = -2/24 the instant is
    // 08:59:45 UT plus Delta T.
    const auto event = [&](double localJd, int precision) {
        AlmanacEvent e;
        e.instant = localJd + run.deltaT + run.D;
        e.text = QStringLiteral("X");
        e.precision = precision;
        return e;
    };
    // The second event is 23:59:50 and must round up across minute, hour, day, month and year
    // together; the third, at 23:59:20, must stay in the old year. It is also the earlier of the
    // two, so the row checks below rely on ShowEvents keeping the order of the vector.
    run.events = {event(local(14, 6, 2023, 10 + 59 / 60.0 + 45 / 3600.0), 2),
                  event(local(31, 12, 2023, 23 + 59 / 60.0 + 50 / 3600.0), 2),
                  event(local(31, 12, 2023, 23 + 59 / 60.0 + 20 / 3600.0), 2)};
    const QStringList rows = ShowEvents(run);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringLiteral("14.06.2023   11h 00m") + kSpaces7 + QStringLiteral("    X"));
    EXPECT_EQ(rows[1], QStringLiteral("01.01.2024   00h 00m") + kSpaces7 + QStringLiteral("    X"));
    EXPECT_EQ(rows[2], QStringLiteral("31.12.2023   23h 59m") + kSpaces7 + QStringLiteral("    X"));
}

TEST(Almanac, Year2000InLocalTimeWithSeasonsToTheSecond)
{
    const QStringList rows = Rows(Request(2000, -2));
    // The new Moon of 2000 January 6 at 18:14 UT.
    EXPECT_EQ(RowsWith(rows, QStringLiteral("Uusikuu")).first(),
              QStringLiteral("06.01.2000   20h 14m") + kSpaces7 + QStringLiteral("    Uusikuu"));
    // The equinoxes and solstices of 2000 by the published times (UT, to the minute) plus two
    // hours, shown with seconds.
    struct Case {
        QString text;
        int day, month, hour, minute;
    } const seasons[] = {
        {QStringLiteral("Kevätpäivän tasaus"), 20, 3, 9, 35},
        {QStringLiteral("Kesäpäivän seisaus"), 21, 6, 3, 48},
        {QStringLiteral("Syyspäivän tasaus"), 22, 9, 19, 28},
        {QStringLiteral("Talvipäivän seisaus"), 21, 12, 15, 37},
    };
    for (const auto& s : seasons) {
        const QStringList found = RowsWith(rows, s.text);
        ASSERT_EQ(found.size(), 1) << s.text.toStdString();
        const Row r = Parse(found.first());
        // Packs the date into one number, so a single comparison covers day, month and year.
        EXPECT_EQ(r.year * 10000 + r.month * 100 + r.day, 2000 * 10000 + s.month * 100 + s.day);
        // Without seconds the field would be -1 and spoil the sum below, so their presence is
        // required first.
        ASSERT_GE(r.second, 0) << found.first().toStdString();
        const int shown = r.hour * 3600 + r.minute * 60 + r.second;
        // The expected times are known only to the minute, so a minute either way is allowed:
        // 09:35 is 34500 s, and 34440 to 34560 passes.
        EXPECT_NEAR(shown, s.hour * 3600 + s.minute * 60, 60) << found.first().toStdString();
    }
    // Easter has a date but no time, so the whole time field is blank. Comparing with a
    // one-element list also requires that the row occurs just once.
    EXPECT_EQ(RowsWith(rows, QStringLiteral("PÄÄSIÄISSUNNUNTAI")),
              QStringList{QStringLiteral("23.04.2000   ") + kSpaces21 + QStringLiteral("    PÄÄSIÄISSUNNUNTAI")});
}

TEST(Almanac, EasterOnlyFrom1583)
{
    // The years 1582 and 1583 lie on either side of the limit, so moving it by one year breaks a
    // case.
    struct Case {
        int year;
        QString date; // empty: no Easter row
    } const cases[] = {
        {1500, QString()},
        {1582, QString()},
        {1583, QStringLiteral("10.04.1583")},
        {2024, QStringLiteral("31.03.2024")},
        {2026, QStringLiteral("05.04.2026")},
    };
    for (const auto& c : cases) {
        const QStringList easter = RowsWith(Rows(Request(c.year, 0)), QStringLiteral("PÄÄSIÄISSUNNUNTAI"));
        if (c.date.isEmpty())
            EXPECT_TRUE(easter.isEmpty()) << c.year;
        else
            EXPECT_EQ(easter,
                      QStringList{c.date + QStringLiteral("   ") + kSpaces21 + QStringLiteral("    PÄÄSIÄISSUNNUNTAI")})
                << c.year;
    }
}

TEST(Almanac, YearBeforeTheCommonEraShowsItsAstronomicalNumber)
{
    // Year 3 before the common era is 1 - 3 = -2 in astronomical numbering, because that count has
    // a year 0.
    AlmanacRequest request = Request(3, 0);
    request.beforeCommonEra = true;
    const AlmanacRun run = BuildAlmanac(request);
    EXPECT_EQ(run.year, -2);
    const QStringList rows = ShowEvents(run);
    // The loop below would pass on an empty list, so rows are required first.
    ASSERT_FALSE(rows.isEmpty());
    for (const QString& row : rows)
        EXPECT_EQ(Parse(row).year, -2) << row.toStdString();
    EXPECT_TRUE(RowsWith(rows, QStringLiteral("PÄÄSIÄISSUNNUNTAI")).isEmpty());
    EXPECT_EQ(RowsWith(rows, QStringLiteral("Kevätpäivän tasaus")).size(), 1);
}

// Over many kinds of year: every row's date lies in the year, in time order, no row twice,
// every lunation's four phases, and the eclipses every year has. Among the years are some
// whose first or last hours hold an event less than Delta T from the turn of the year.
TEST(Almanac, EveryRowBelongsToItsYearOnce)
{
    for (int year : {-103, 3, 47, 1000, 1582, 1583, 2000, 2020, 2870, 2999}) {
        const AlmanacRun run = BuildAlmanac(Request(year, -2));
        const QStringList rows = ShowEvents(run);
        // Month * 100 + day grows through the year: 31 January is 131 and 1 February 201. Several
        // events may share a date, so equal values are allowed; times within a day are not
        // compared.
        int previous = 0;
        for (const QString& row : rows) {
            const Row r = Parse(row);
            ASSERT_EQ(r.year, run.year) << row.toStdString();
            const int order = r.month * 100 + r.day;
            EXPECT_GE(order, previous) << row.toStdString();
            previous = order;
        }
        // A set drops repeated rows, so it is smaller than the list as soon as two rows are
        // identical.
        EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()).size(), rows.size()) << year;
        // A lunation lasts about 29.53 days, so a year of 365 days holds 12.4 of them: 12 or 13
        // new Moons.
        const qsizetype newMoons = RowsWith(rows, QStringLiteral("Uusikuu")).size();
        EXPECT_GE(newMoons, 12) << year;
        EXPECT_LE(newMoons, 13) << year;
        // The search word also matches partial, penumbral and non-central eclipses, and the lower
        // bound of two a year holds only with these counted.
        EXPECT_GE(RowsWith(rows, QStringLiteral("AURINGONPIMENNYS")).size(), 2) << year;
        EXPECT_GE(RowsWith(rows, QStringLiteral("KUUNPIMENNYS")).size(), 2) << year;
        // The two words catch two equinoxes and two solstices, four rows together.
        EXPECT_EQ(RowsWith(rows, QStringLiteral("tasaus")).size() + RowsWith(rows, QStringLiteral("seisaus")).size(), 4)
            << year;
        EXPECT_LE(rows.size(), kAlmanacCapacity) << year;
    }
}

TEST(Almanac, EclipsesNearTheStartOfAYearAndNonCentralOnes)
{
    const QStringList rows2020 = Rows(Request(2020, -2));
    // Filters first by date and then by kind, since another event may share the day. The eclipse
    // peaks at 19:10 UT, shown as 21:10 with a difference of -2.
    EXPECT_EQ(RowsWith(rows2020, QStringLiteral("10.01.2020")).filter(QStringLiteral("KUUNPIMENNYS")),
              QStringList{QStringLiteral("10.01.2020   21h 10m") + kSpaces7 +
                          QStringLiteral("    Puolivarjo KUUNPIMENNYS, suuruus = 0.89")});
    EXPECT_EQ(RowsWith(rows2020, QStringLiteral("KUUNPIMENNYS")).size(), 4);
    EXPECT_EQ(RowsWith(rows2020, QStringLiteral("AURINGONPIMENNYS")).size(), 2);

    const QStringList eclipses2014 = RowsWith(Rows(Request(2014, -3)), QStringLiteral("AURINGONPIMENNYS"));
    // Both elements are indexed below, so the count has to be right before going on.
    ASSERT_EQ(eclipses2014.size(), 2);
    EXPECT_TRUE(eclipses2014[0].startsWith(QStringLiteral("29.04.2014")));
    // The row must end after the eclipse's name: a non-central one is listed without a magnitude,
    // unlike the partial one that follows.
    EXPECT_TRUE(eclipses2014[0].endsWith(QStringLiteral("    Ei-keskinen rengasmainen AURINGONPIMENNYS")));
    EXPECT_TRUE(eclipses2014[1].endsWith(QStringLiteral("    Osittainen AURINGONPIMENNYS, maksimisuuruus = 0.812")));
}

TEST(Almanac, PairDistanceGoesTheShortWayRoundTheHorizon)
{
    // The distance is the altitude difference plus the azimuth difference, not an angle on the
    // sphere. From azimuth 359.5 to 0.5 is 1 degree across north, and 1 degree of altitude makes
    // 2; the last case is 50 + 5 = 55.
    struct Case {
        double alt1, az1, alt2, az2, distance;
    } const cases[] = {
        {10, 359.5, 11, 0.5, 2.0}, {10, 0.5, 11, 359.5, 2.0}, {5, 350, 5, 10, 20},
        {10, 10, 10, 20, 10},      {0, 180, 0, 0, 180},       {-20, 90, 30, 95, 55},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PairDistance(c.alt1, c.az1, c.alt2, c.az2), c.distance) << c.az1 << " " << c.az2;
}

TEST(Almanac, TotalModeListsEachCloseApproachOnceAtItsLocalHour)
{
    const QStringList local = RowsWith(Rows(Request(2020, -2, true)), QStringLiteral("näkyvät lähellä toisiaan"));
    const QStringList utc = RowsWith(Rows(Request(2020, 0, true)), QStringLiteral("näkyvät lähellä toisiaan"));
    // Jupiter and Saturn passed within a tenth of a degree of each other on 2020 December 21.
    const QStringList great = local.filter(QStringLiteral("Jupiter ja Saturnus"));
    // One row for the whole year, although the planets stay close for many hourly samples: only
    // the smallest distance is listed.
    ASSERT_EQ(great.size(), 1);
    const Row r = Parse(great.first());
    EXPECT_EQ(r.year * 100 + r.month, 202012);
    EXPECT_GE(r.day, 21);
    EXPECT_LE(r.day, 22);
    EXPECT_TRUE(great.first().endsWith(QStringLiteral("lähellä toisiaan: 0.11°"))) << great.first().toStdString();
    // Neptune and Uranus stood some 50 degrees apart all year.
    EXPECT_TRUE(local.filter(QStringLiteral("Neptunus ja Uranus")).isEmpty());

    // Both runs sample the same whole UT hours, so the same moments win; the rows show them
    // two hours apart, on local time.
    ASSERT_EQ(local.size(), utc.size());
    for (qsizetype i = 0; i < local.size(); ++i) {
        const Row a = Parse(local[i]);
        const Row b = Parse(utc[i]);
        // The text holds the planets and the distance but no date, which may differ between the
        // runs when two hours cross midnight.
        EXPECT_EQ(a.text, b.text);
        // The remainder handles that crossing: 23 UT becomes 25, shown as 01.
        EXPECT_EQ((b.hour + 2) % 24, a.hour) << local[i].toStdString() << " / " << utc[i].toStdString();
    }
}

TEST(Almanac, TotalModeWithAnUnusablePlaceListsNoPairs)
{
    AlmanacRequest request = Request(2020, -2, true);
    // A height with a decimal part is refused, which makes the whole place unusable.
    request.place.height = QStringLiteral("12.5");
    const AlmanacRun run = BuildAlmanac(request);
    EXPECT_EQ(run.placeMessage, kAlmanacPlaceMessage);
    const QStringList rows = ShowEvents(run);
    EXPECT_TRUE(RowsWith(rows, QStringLiteral("lähellä toisiaan")).isEmpty());
    // The rest of the almanac must not depend on the place: the rows equal those of a run without
    // the pair scan.
    EXPECT_EQ(rows, Rows(Request(2020, -2)));

    // Pointers to members let one loop spoil a single field at a time, the others keeping their
    // valid defaults.
    for (const auto& broken : {&ObservingPlace::latDeg, &ObservingPlace::lonMin, &ObservingPlace::pressure}) {
        AlmanacRequest r = Request(2020, -2);
        r.place.*broken = QStringLiteral("x");
        EXPECT_FALSE(ReadPlaceNumbers(r.place, false, true));
    }
    // Empty minutes count as zero, unlike text that is no number, so 60 degrees stays exactly 60.
    // With both flags true, both coordinates come out negative.
    ObservingPlace emptyMinutes = DefaultPlace();
    emptyMinutes.latMin.clear();
    const auto numbers = ReadPlaceNumbers(emptyMinutes, true, true);
    ASSERT_TRUE(numbers);
    EXPECT_DOUBLE_EQ(numbers->latitude, -60.0);
    EXPECT_DOUBLE_EQ(numbers->longitude, -(24 + 57.3 / 60));
}

TEST(Almanac, PairScanReportsEachDayAndStopsWhenCancelled)
{
    std::vector<int> done;
    int days = 0;
    // The callback gets the number of the day just scanned, counted from 1, and the number of days
    // in the year, 366 in 2020.
    const AlmanacRun whole = BuildAlmanac(Request(2020, -2, true), [&](int d, int of) {
        done.push_back(d);
        days = of;
    });
    EXPECT_EQ(days, 366);
    ASSERT_EQ(done.size(), 366u);
    for (std::size_t i = 0; i < done.size(); ++i)
        EXPECT_EQ(done[i], static_cast<int>(i) + 1);
    EXPECT_FALSE(whole.cancelled);

    std::atomic<bool> cancel{false};
    int reported = 0;
    const AlmanacRun stopped = BuildAlmanac(
        Request(2020, -2, true),
        [&](int d, int) {
            // The flag is raised from inside the report for day 10. The scan has to notice it
            // before reporting another day, so 10 remains the last number seen.
            reported = d;
            if (d == 10)
                cancel = true;
        },
        &cancel);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(reported, 10);
}

TEST(Almanac, RunsOnWorkerThreadsGiveTheSameRows)
{
    const AlmanacRequest request = Request(2021, -3, true);
    const QStringList serial = Rows(request);
    // Each thread writes only its own list, and the request they share is const. The lambdas hold
    // references to these locals, so both threads must be joined before the lists are read or go
    // out of scope.
    QStringList first, second;
    std::thread a([&] { first = Rows(request); });
    std::thread b([&] { second = Rows(request); });
    a.join();
    b.join();
    EXPECT_EQ(first, serial);
    EXPECT_EQ(second, serial);
}

// With the PC clock's own difference each row takes the local time in force on its date:
// Finnish summer time from 01:00 UT on the last Sunday of March to 01:00 UT on the last
// Sunday of October. The zone is named, whatever the machine's own.
TEST(AlmanacInTheClocksTime, EachRowInTheTimeOfItsDate)
{
    const QTimeZone helsinki("Europe/Helsinki");
    ASSERT_TRUE(helsinki.isValid());
    // The difference of 0 passed here must have no effect: the rows below are two or three hours
    // ahead of UT because of the zone.
    AlmanacRun run = StartAlmanacRun(2024, false, 0, helsinki);
    // Takes UT, so only Delta T is added; no offset goes in, as choosing it is what is being
    // tested.
    const auto at = [&](int day, int month, double hoursUT) {
        AlmanacEvent e;
        e.instant = astro::JulianDay0(day, month, 2024, false) + hoursUT / 24.0 + run.deltaT;
        e.text = QStringLiteral("X");
        e.precision = 2;
        return e;
    };
    // In March 00:59 UT + 2 h gives 02:59 and 01:01 UT + 3 h gives 04:01, so no row falls in the
    // skipped hour. In October 00:59 UT + 3 h gives 03:59 and 01:01 UT + 2 h gives 03:01: the
    // later event shows the earlier time.
    struct Case {
        int day, month;
        double hoursUT;
        const char* row;
    } const cases[] = {
        {15, 1, 12.0, "15.01.2024   14h 00m"},
        {31, 3, 0 + 59 / 60.0, "31.03.2024   02h 59m"}, // a minute before the clocks go forward
        {31, 3, 1 + 1 / 60.0, "31.03.2024   04h 01m"},  // a minute after
        {15, 7, 12.0, "15.07.2024   15h 00m"},
        {27, 10, 0 + 59 / 60.0, "27.10.2024   03h 59m"}, // a minute before they go back
        {27, 10, 1 + 1 / 60.0, "27.10.2024   03h 01m"},
        {31, 12, 21.5, "31.12.2024   23h 30m"},
    };
    for (const auto& c : cases) {
        run.events = {at(c.day, c.month, c.hoursUT)};
        // value(0) gives an empty string if no row came out, so that case fails as a comparison.
        EXPECT_EQ(ShowEvents(run).value(0), QString::fromLatin1(c.row) + kSpaces7 + QStringLiteral("    X"))
            << c.day << "." << c.month;
    }

    // The year opens and ends at Finnish midnight in winter time.
    EXPECT_DOUBLE_EQ(run.start, astro::JulianDay0(1, 1, 2024, false) - 2 / 24.0);
    EXPECT_DOUBLE_EQ(run.end, astro::JulianDay0(1, 1, 2025, false) - 2 / 24.0);
}

// The year's real rows: a winter event as with a difference of -2, a summer one as with -3,
// whenever the year is computed; a typed difference still holds for the whole year.
TEST(AlmanacInTheClocksTime, WinterRowsAsInWinterAndSummerRowsAsInSummer)
{
    const QTimeZone helsinki("Europe/Helsinki");
    ASSERT_TRUE(helsinki.isValid());
    // The -3 is deliberately wrong for winter: with the zone set, winter rows must still come out
    // by -2.
    AlmanacRequest request = Request(2024, -3, true);
    request.zone = helsinki;
    const AlmanacRun zoned = BuildAlmanac(request);
    const QStringList rows = ShowEvents(zoned);
    // The loop pairs rows and events by index, which needs one row for each event, in the same
    // order.
    ASSERT_EQ(rows.size(), int(zoned.events.size()));
    const double summerFrom = astro::JulianDay0(31, 3, 2024, false) + 1 / 24.0;
    const double summerTo = astro::JulianDay0(27, 10, 2024, false) + 1 / 24.0;
    int winter = 0, summer = 0;
    for (std::size_t i = 0; i < zoned.events.size(); ++i) {
        const AlmanacEvent& e = zoned.events[i];
        // Easter's row shows no time, so no offset can be read from it.
        if (e.isEaster())
            continue;
        const double ut = e.instant - zoned.deltaT;
        // The start belongs to summer time and the end does not, so each instant falls in exactly
        // one season.
        const bool inSummer = ut >= summerFrom && ut < summerTo;
        (inSummer ? summer : winter)++;
        // The offset is passed in days, hence the division by 24.
        const EventClock c = LocalEventClock(e, zoned.deltaT, (inSummer ? -3 : -2) / 24.0);
        const QString expected = FormatEventDate(c.day, c.month, c.year) + QStringLiteral("   ") +
                                 FormatEventTime(e.precision, c.fraction) + QStringLiteral("    ") + e.text;
        EXPECT_EQ(rows[static_cast<qsizetype>(i)], expected);
    }
    // Makes sure that the loop really compared a good number of rows in both seasons.
    EXPECT_GT(winter, 20);
    EXPECT_GT(summer, 40);
    // The full Moons of January and June by their published times: 17:54 and 01:08 UT.
    EXPECT_TRUE(rows.contains(QStringLiteral("25.01.2024   19h 54m") + kSpaces7 + QStringLiteral("    Täysikuu")));
    EXPECT_TRUE(rows.contains(QStringLiteral("22.06.2024   04h 08m") + kSpaces7 + QStringLiteral("    Täysikuu")));

    // Typed, -3 is -3 in January too.
    const QStringList typed = Rows(Request(2024, -3));
    EXPECT_TRUE(typed.contains(QStringLiteral("25.01.2024   20h 54m") + kSpaces7 + QStringLiteral("    Täysikuu")));
}
