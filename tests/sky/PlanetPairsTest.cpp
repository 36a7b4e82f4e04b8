#include "HourlyPairScan.h"

#include "astro/AngleFormat.h"
#include "astro/Calendar.h"
#include "sky/DailySky.h"
#include "sky/PlanetPairs.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

// The pair search answers as the hour-by-hour scan of the whole year did: the same pairs, the
// same sample, the same distance. Live against the scan for a few years, against its stored
// answers for a sweep of years and places, and the daily view's two days against the list of
// the whole year.

namespace {

struct SweepPlace {
    const char* name;
    double latitude, longitude, height; // north and west positive
    double difference;                  // hours
};
// Helsinki; Sydney (south, far east); the equator at Greenwich; a high northern place west of
// Greenwich with a fractional difference; next to the pole, where azimuths run wild.
const SweepPlace kPlaces[] = {
    {"Helsinki", 60.1617, -24.955, 0, -2}, {"Sydney", -33.87, -151.21, 50, -10}, {"Greenwich", 0, 0, 0, 0},
    {"Tundra", 70.0, 100.0, 1000, 7.5},    {"Pole", 89.5, 10.0, 0, 0},
};

PlaceNumbers NumbersOf(const SweepPlace& p) { return {p.latitude, p.longitude, p.height, 1010, 10}; }

// The samples of a year as the almanac lays them out for the difference.
PairSampleGrid GridOf(int year, double difference)
{
    const AlmanacRun run = StartAlmanacRun(year, false, difference);
    return {run.start, run.end, run.D * 24.0};
}

QString Describe(int year, const SweepPlace& p, std::size_t pair)
{
    return QStringLiteral("%1 %2 pair %3").arg(year).arg(QString::fromLatin1(p.name)).arg(pair);
}

// The stored answers of the hourly scan: "year place pair distance sample" a line, the numbers
// as hexadecimal floating point, "-" for a pair that never came within the limit.
const char* kStoredFile = TIKSU_PAIR_ROWS;

// Years of the stored sweep: the almanac's whole range with "e.Kr." (-2998) and without
// (2999), and every 61st year between.
QList<int> SweepYears()
{
    QList<int> years;
    for (int y = -2998; y < 2999; y += 61)
        years << y;
    years << 2999;
    return years;
}

} // namespace

// The scan itself, for years of great conjunctions, a triple conjunction of the outer planets
// and the ends of the range.
TEST(PlanetPairs, TheSameAsTheHourlyScanSampleForSample)
{
    struct Case {
        int year;
        std::size_t place;
    } const cases[] = {{2020, 0}, {1821, 3}, {-2998, 1}, {2999, 4}};
    int pairsFound = 0;
    for (const auto& c : cases) {
        const SweepPlace& place = kPlaces[c.place];
        const PairSampleGrid grid = GridOf(c.year, place.difference);
        const PairApproaches quick = FindClosestApproaches(grid, NumbersOf(place), {});
        const PairApproaches hourly = HourlyPairScan(grid, NumbersOf(place));
        for (std::size_t j = 0; j < hourly.size(); ++j) {
            const QString what = Describe(c.year, place, j);
            EXPECT_EQ(quick[j].found, hourly[j].found) << what.toStdString();
            EXPECT_EQ(quick[j].distance, hourly[j].distance) << what.toStdString();
            EXPECT_EQ(quick[j].sample, hourly[j].sample) << what.toStdString();
            pairsFound += hourly[j].found ? 1 : 0;
        }
    }
    // The years were chosen with pairs to find.
    EXPECT_GT(pairsFound, 20);
}

// The stored answers of the hourly scan for a hundred years, two places each. A sample is an
// instant of the grid and must be the same one; the distance may differ in its last bits when
// the library's sine is another build of it, never in what a row shows.
TEST(PlanetPairs, TheSameAsTheStoredHourlyScanOverTheYears)
{
    QFile file(QString::fromUtf8(kStoredFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << kStoredFile;
    QTextStream in(&file);
    int compared = 0, found = 0;
    double largestError = 0;
    QMap<QPair<int, int>, PairApproaches> quick;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char(' '));
        ASSERT_EQ(f.size(), 5) << line.toStdString();
        const int year = f[0].toInt();
        const int placeIndex = f[1].toInt();
        const auto pair = static_cast<std::size_t>(f[2].toInt());
        ASSERT_LT(placeIndex, int(std::size(kPlaces)));
        ASSERT_LT(pair, std::size_t(kPlanetPairCount));
        const SweepPlace& place = kPlaces[placeIndex];
        const auto key = qMakePair(year, placeIndex);
        if (!quick.contains(key))
            quick.insert(key, FindClosestApproaches(GridOf(year, place.difference), NumbersOf(place), {}));
        const PairApproach& a = quick[key][pair];
        const QString what = Describe(year, place, pair);
        ++compared;
        if (f[3] == QLatin1String("-")) {
            EXPECT_FALSE(a.found) << what.toStdString();
            continue;
        }
        ++found;
        const double distance = std::strtod(f[3].toLatin1().constData(), nullptr);
        const double sample = std::strtod(f[4].toLatin1().constData(), nullptr);
        ASSERT_TRUE(a.found) << what.toStdString();
        EXPECT_EQ(a.sample, sample) << what.toStdString();
        EXPECT_NEAR(a.distance, distance, 1e-9) << what.toStdString();
        EXPECT_EQ(astro::FormatSmallReal(a.distance), astro::FormatSmallReal(distance)) << what.toStdString();
        largestError = std::max(largestError, std::fabs(a.distance - distance));
    }
    EXPECT_EQ(compared, SweepYears().size() * 2 * kPlanetPairCount);
    EXPECT_GT(found, 500);
    std::printf("pairs compared %d, found %d, largest distance difference %g\n", compared, found, largestError);
}

// Writes the stored answers: run by hand (--gtest_also_run_disabled_tests) with the path to
// write in TIKSU_WRITE_PAIR_ROWS, after a change that is meant to change the scan.
TEST(PlanetPairs, DISABLED_WriteTheStoredHourlyScan)
{
    const char* path = std::getenv("TIKSU_WRITE_PAIR_ROWS");
    ASSERT_NE(path, nullptr);
    QFile file(QString::fromUtf8(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
    QTextStream out(&file);
    out << "# year place pair distance sample, written by the hourly scan of HourlyPairScan.cpp\n";
    int i = 0;
    for (int year : SweepYears()) {
        // Two places a year, taking turns.
        for (int k = 0; k < 2; ++k, ++i) {
            const int placeIndex = i % int(std::size(kPlaces));
            const SweepPlace& place = kPlaces[placeIndex];
            const PairApproaches hourly = HourlyPairScan(GridOf(year, place.difference), NumbersOf(place));
            for (std::size_t j = 0; j < hourly.size(); ++j) {
                out << year << ' ' << placeIndex << ' ' << j << ' ';
                if (hourly[j].found) {
                    char numbers[80];
                    std::snprintf(numbers, sizeof numbers, "%a %a", hourly[j].distance, hourly[j].sample);
                    out << numbers;
                } else
                    out << "- -";
                out << '\n';
            }
        }
    }
    out.flush();
    EXPECT_EQ(file.error(), QFile::NoError);
}

// The daily view settles the pairs only for its two days; what it lists is what the whole
// year's list has for them, on every day of the sweep and on the days around each approach.
TEST(PlanetPairs, TheDailyViewListsWhatTheWholeYearHas)
{
    struct Case {
        int year;
        const char *latDeg, *latMin;
        bool north;
        const char *lonDeg, *lonMin;
        bool west;
        const char* difference;
    } const cases[] = {{2024, "60", "9.7", true, "24", "57.3", false, "-2"},
                       {2020, "33", "52.2", false, "151", "12.6", false, "-10"}};
    int listedPairs = 0, days = 0;
    for (const auto& c : cases) {
        ObservingPlace place = DefaultPlace();
        place.latDeg = QString::fromLatin1(c.latDeg);
        place.latMin = QString::fromLatin1(c.latMin);
        place.north = c.north;
        place.lonDeg = QString::fromLatin1(c.lonDeg);
        place.lonMin = QString::fromLatin1(c.lonMin);
        place.west = c.west;
        place.difference = QString::fromLatin1(c.difference);

        AlmanacRequest whole;
        whole.year = c.year;
        whole.difference = place.difference.toDouble();
        whole.total = true;
        whole.place = place;
        const AlmanacRun year = BuildAlmanac(whole);

        QList<QDate> dates;
        for (QDate d(c.year, 1, 1); d.year() == c.year; d = d.addDays(9))
            dates << d;
        for (const AlmanacEvent& e : year.events) {
            if (e.precision != 1)
                continue;
            const EventClock clock = LocalEventClock(e, year);
            const QDate on(clock.year, clock.month, clock.day);
            dates << on.addDays(-2) << on.addDays(-1) << on;
        }
        for (const QDate& today : std::as_const(dates)) {
            if (today.year() != c.year || today.addDays(1).year() != c.year)
                continue;
            DailyViewRequest request;
            request.today = today;
            request.place = place;
            request.latLetter = place.north ? QStringLiteral("N") : QStringLiteral("S");
            request.lonLetter = place.west ? QStringLiteral("W") : QStringLiteral("E");
            const DailyView view = RefreshDailyView(request);
            QStringList memo1, memo2;
            ListTodayTomorrow(year, today, memo1, memo2);
            EXPECT_EQ(view.memo1, memo1) << today.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(view.memo2, memo2) << today.toString(Qt::ISODate).toStdString();
            listedPairs += int(view.memo1.filter(QStringLiteral("lähellä toisiaan")).size());
            ++days;
        }
    }
    EXPECT_GT(listedPairs, 10);
    EXPECT_GT(days, 80);
}
