/*
 * Tests the almanac's year field, its printed layout, its run over a year and the worker thread
 * that carries such a run. Year field, layout and row splitting are checked against tables of
 * values. The worker tests start a job and then turn the event loop in WaitForEnd, so that
 * progress and end can reach the test's own thread; what a job writes is read after that wait. The
 * last test follows an unusable time difference through the year run, the daily view and the
 * planet check.
 */
#include "sky/Almanac.h"
#include "sky/AlmanacPrint.h"
#include "sky/DailySky.h"

#include "core/Worker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace {

// Runs the event loop until the worker has delivered its end.
bool WaitForEnd(Worker& worker, int ms = 60000)
{
    QDeadlineTimer deadline(ms);
    // busy is asked again after each round of events, so the wait ends soon after the end is
    // delivered; the deadline keeps a stuck job from hanging the tests.
    while (worker.busy() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !worker.busy();
}

// Numbered from 1, so that the layout tests can find a certain row by its text.
QStringList NumberedRows(int n)
{
    QStringList rows;
    for (int i = 1; i <= n; ++i)
        rows << QStringLiteral("row %1").arg(i);
    return rows;
}

} // namespace

TEST(AlmanacYearField, LeadingWholeNumber)
{
    // Digits at the start count and what follows them is ignored; a text that does not start with
    // a positive number gives 0.
    struct Case {
        const char* text;
        int year;
    } const cases[] = {
        {"2024", 2024},
        {"2024x", 2024},
        {"x2024", 0},
        {"", 0},
        {"0", 0},
        {"-5", 0},
        {"2999", 2999},
        // A long run of digits stays above the range without overflowing.
        {"99999999999999999999", 10 * kAlmanacMaxYear},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YearFieldNumber(QString::fromLatin1(c.text)), c.year) << c.text;
}

TEST(AlmanacPrint, TitleThenFortyFiveRowsThenFortyNineAPage)
{
    const int pageHeight = 6600; // step 120
    struct Case {
        int rows;
        // The first page holds 45 rows and each later one 49, so 45 + 49 = 94 rows fill two pages
        // and the 95th opens a third. No rows at all still give the page with the title.
        int pages;
    } const cases[] = {{0, 1}, {45, 1}, {46, 2}, {94, 2}, {95, 3}};
    for (const auto& c : cases) {
        const QList<AlmanacPrintItem> items = AlmanacPrintLayout(NumberedRows(c.rows), -2, pageHeight);
        ASSERT_FALSE(items.isEmpty());
        const AlmanacPrintItem& title = items.front();
        EXPECT_EQ(title.text, QStringLiteral("Almanakka vuodelle -2"));
        EXPECT_EQ(std::tie(title.page, title.x, title.y, title.pointSize), std::make_tuple(0, 860, 50, 16));
        EXPECT_EQ(items.back().page, c.pages - 1) << c.rows;
        int rowsSeen = 0;
        for (const AlmanacPrintItem& item : items) {
            // Skips the title and the page numbers, so that the count below is of rows alone.
            if (!item.text.startsWith(QStringLiteral("row ")))
                continue;
            ++rowsSeen;
            EXPECT_EQ(item.x, 300);
            EXPECT_EQ(item.pointSize, 10);
        }
        EXPECT_EQ(rowsSeen, c.rows);
    }

    // Row 1 just below 200, row 45 the first page's last, row 46 opens page 2 below 120
    // after its number; row 95 opens page 3.
    const QList<AlmanacPrintItem> items = AlmanacPrintLayout(NumberedRows(95), 2024, pageHeight);
    const auto find = [&](const QString& text) {
        for (const AlmanacPrintItem& item : items)
            if (item.text == text)
                return item;
        // Page -1 matches no expected place, so a text that is not found fails the comparison
        // below.
        return AlmanacPrintItem{-1, 0, 0, 0, {}};
    };
    // The first page counts from 200 in steps of 120: row 1 at 320, row 45 at 200 + 45 * 120 =
    // 5600. Later pages count from 120: row 46 at 240, and row 94, the 49th there, at 120 + 49 *
    // 120 = 6000.
    struct Expect {
        const char* text;
        int page, x, y;
    } const expected[] = {
        {"row 1", 0, 300, 320},   {"row 45", 0, 300, 5600}, {"2", 1, 1200, 50},      {"row 46", 1, 300, 240},
        {"row 94", 1, 300, 6000}, {"3", 2, 1200, 50},       {"row 95", 2, 300, 240},
    };
    for (const auto& e : expected) {
        const AlmanacPrintItem item = find(QString::fromLatin1(e.text));
        EXPECT_EQ(std::tie(item.page, item.x, item.y), std::make_tuple(e.page, e.x, e.y)) << e.text;
    }
}

// A grid row comes apart into its date, time and text for printing at columns, whatever its
// precision; a row of another shape stays whole.
TEST(AlmanacPrint, RowsComeApartIntoDateTimeAndText)
{
    // The leading space belongs to the text and has to survive the splitting, although four more
    // spaces stand before it in the row.
    const QString text = QStringLiteral(" Ensimmäinen neljännes (puolikuu)");
    for (int precision : {-1, 0, 1, 2, 4}) {
        // The time is given as a fraction of a day, here 5 h 6 min 23.2 s. The date and text must
        // come out the same however long the time is written.
        const QString time = FormatEventTime(precision, (5 + 6 / 60.0 + 23.2 / 3600) / 24.0);
        const QString row = FormatEventDate(4, 1, -2) + QStringLiteral("   ") + time + QStringLiteral("    ") + text;
        const AlmanacRowParts parts = SplitAlmanacRow(row);
        EXPECT_EQ(parts.date, QStringLiteral("04.01.-2")) << precision;
        EXPECT_EQ(parts.time, time.trimmed()) << precision;
        EXPECT_EQ(parts.text, text) << precision;
    }
    // The last of these has a date and a time, but two spaces before its text where the rows above
    // have at least four. A row not recognised comes back whole as the date, with the other parts
    // empty.
    for (const char* other : {"row 1", "04.01.2024   x", "04.01.2024   05h 30m  X"}) {
        const AlmanacRowParts parts = SplitAlmanacRow(QString::fromLatin1(other));
        EXPECT_EQ(parts.date, QString::fromLatin1(other));
        EXPECT_TRUE(parts.time.isEmpty() && parts.text.isEmpty()) << other;
    }
}

TEST(AlmanacPrint, EmptyRowsTakeNoLine)
{
    const QList<AlmanacPrintItem> items =
        AlmanacPrintLayout({QStringLiteral("a"), QString(), QStringLiteral("b")}, 2024, 6600);
    // The title and two rows. The second row stands one step of 120 below the first, so the empty
    // one leaves no gap either.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1].y, 320);
    EXPECT_EQ(items[2].y, 440);
}

// The year runs on the core worker: off the caller's thread, its progress and its end handed
// back in order.
TEST(YearRunOnWorker, RunsOffTheCallersThreadAndReportsInOrder)
{
    Worker worker;
    QList<int> seen;
    int ends = 0;
    // The worker is also the context object, so the slots run in the thread it lives in, and seen
    // and ends are touched by that thread alone.
    QObject::connect(&worker, &Worker::progress, &worker, [&](int done, int total) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        EXPECT_EQ(total, 5);
        seen << done;
    });
    QObject::connect(&worker, &Worker::finished, &worker, [&](bool cancelled) {
        EXPECT_FALSE(cancelled);
        ++ends;
    });
    std::thread::id jobThread;
    ASSERT_TRUE(worker.start([&](const WorkControl& work) {
        jobThread = std::this_thread::get_id();
        for (int i = 1; i <= 5; ++i)
            work.progress(i, 5);
    }));
    ASSERT_TRUE(WaitForEnd(worker));
    EXPECT_NE(jobThread, std::this_thread::get_id());
    // Each of the five reports arrives, none merged with a later one.
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ends, 1);
}

TEST(YearRunOnWorker, OneRunAtATimeAndCancelStopsIt)
{
    Worker worker;
    std::atomic<int> runs{0};
    std::atomic<bool> stoppedByCancel{false};
    // Runs until it is cancelled, which keeps the worker busy for the checks below. The 30 second
    // limit ends the job if no cancel arrives, and stoppedByCancel tells the two endings apart.
    const auto job = [&](const WorkControl& work) {
        ++runs;
        QDeadlineTimer limit(30000);
        while (!work.cancelled() && !limit.hasExpired())
            QThread::msleep(1);
        stoppedByCancel = work.cancelled();
    };
    bool endCancelled = false;
    QObject::connect(&worker, &Worker::finished, &worker, [&](bool cancelled) { endCancelled = cancelled; });
    ASSERT_TRUE(worker.start(job));
    EXPECT_TRUE(worker.busy());
    EXPECT_FALSE(worker.start(job));
    worker.cancel();
    ASSERT_TRUE(WaitForEnd(worker));
    // One run proves that the refused start was not queued to run later either.
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(stoppedByCancel.load());
    EXPECT_TRUE(endCancelled);
    // Free again, and a new run starts uncancelled.
    bool secondSawCancel = true;
    // The flag starts as true, so the check below fails too if this job does not run.
    ASSERT_TRUE(worker.start([&](const WorkControl& work) { secondSawCancel = work.cancelled(); }));
    ASSERT_TRUE(WaitForEnd(worker));
    EXPECT_FALSE(secondSawCancel);
}

// A worker destroyed while its job runs stops the job and waits for it, so the job never
// outlives what it captured.
TEST(YearRunOnWorker, DestroyedWhileRunningStopsAndWaits)
{
    // Shared with the job by value, so the flag is still there to be read after the worker is
    // gone.
    auto alive = std::make_shared<std::atomic<bool>>(false);
    {
        Worker worker;
        ASSERT_TRUE(worker.start([alive](const WorkControl& work) {
            *alive = true;
            QDeadlineTimer limit(30000);
            while (!work.cancelled() && !limit.hasExpired())
                QThread::msleep(1);
            *alive = false;
        }));
        // Waits until the job is really running; otherwise the false read at the end could come
        // from a job that had not begun.
        QDeadlineTimer started(10000);
        while (!alive->load() && !started.hasExpired())
            QThread::msleep(1);
        ASSERT_TRUE(alive->load());
    }
    EXPECT_FALSE(alive->load());
}

// The total mode's scan reports each day once, up to the year's length, and a cancel ends
// it early without pairs.
TEST(YearRunOnWorker, PairScanProgressAndCancel)
{
    AlmanacRequest request;
    request.year = 2024;
    request.difference = -2;
    request.total = true;
    request.place = DefaultPlace();

    Worker worker;
    QList<int> days;
    int total = 0;
    QObject::connect(&worker, &Worker::progress, &worker, [&](int done, int of) {
        days << done;
        total = of;
    });
    auto run = std::make_shared<AlmanacRun>();
    // Turns the worker's control object into the two callbacks BuildAlmanac takes. Both hold a
    // reference to work, so they may be used only while the job runs.
    const auto onWorker = [](const WorkControl& work) {
        return std::pair(AlmanacProgress([&work](int done, int of) { work.progress(done, of); }),
                         AlmanacCancel([&work] { return work.cancelled(); }));
    };
    ASSERT_TRUE(worker.start([request, run, onWorker](const WorkControl& work) {
        const auto [progress, cancel] = onWorker(work);
        *run = BuildAlmanac(request, progress, cancel);
    }));
    ASSERT_TRUE(WaitForEnd(worker, 120000));
    // 2024 is a leap year, so its scan has 366 days to report.
    EXPECT_EQ(total, 366);
    ASSERT_EQ(days.size(), 366);
    EXPECT_EQ(days.front(), 1);
    EXPECT_EQ(days.back(), 366);
    EXPECT_FALSE(run->cancelled);

    auto stopped = std::make_shared<AlmanacRun>();
    int reported = 0;
    // Takes off the first run's slot, so that its list of days does not grow during the second
    // run.
    QObject::disconnect(&worker, &Worker::progress, nullptr, nullptr);
    QObject::connect(&worker, &Worker::progress, &worker, [&](int, int) {
        // Compared with == and not >=, so cancel is called once even though more reports may still
        // arrive.
        if (++reported == 10)
            worker.cancel();
    });
    ASSERT_TRUE(worker.start([request, stopped, onWorker](const WorkControl& work) {
        const auto [progress, cancel] = onWorker(work);
        // Slowed a little so that the cancel from the owner's thread lands mid-scan.
        const auto slow = [&progress](int done, int of) {
            // At 2 ms a day the whole scan takes at least 732 ms, while the tenth report comes
            // after about 20 ms, which leaves time for the cancel to act.
            QThread::msleep(2);
            progress(done, of);
        };
        *stopped = BuildAlmanac(request, slow, cancel);
    }));
    ASSERT_TRUE(WaitForEnd(worker, 120000));
    EXPECT_TRUE(stopped->cancelled);
    EXPECT_TRUE(ShowEvents(*stopped).filter(QStringLiteral("lähellä toisiaan")).isEmpty());
}

// A difference no clock has ends the run at once with a message: the year's bounds would
// otherwise lie where no search ever ends.
TEST(AlmanacDifference, OnlyAUsableDifferenceRunsTheYear)
{
    // The limit of 24 hours is itself usable with either sign, and so are fractions; beyond it,
    // and for infinity and not-a-number, the difference is refused.
    struct Case {
        double hours;
        bool usable;
    } const cases[] = {
        {-2, true},           {24, true},   {-24, true},    {12.75, true},
        {24.5, false},        {-25, false}, {1e308, false}, {std::numeric_limits<double>::infinity(), false},
        {std::nan(""), false}};
    for (const auto& c : cases) {
        AlmanacRequest r;
        r.year = 2024;
        r.difference = c.hours;
        r.place = DefaultPlace();
        const AlmanacRun run = BuildAlmanac(r);
        EXPECT_EQ(UsableDifference(c.hours), c.usable) << c.hours;
        // A refused difference shows in both ways at once: no events, and a message in place of an
        // empty one.
        EXPECT_EQ(run.events.empty(), !c.usable) << c.hours;
        EXPECT_EQ(run.placeMessage, c.usable ? QString() : kDifferenceMessage) << c.hours;
    }

    DailyViewRequest view;
    view.today = QDate(2024, 1, 25);
    view.place = DefaultPlace();
    // Here the difference comes in as text and must be refused in the same way.
    view.place.difference = QStringLiteral("1e308");
    view.latLetter = QStringLiteral("N");
    view.lonLetter = QStringLiteral("E");
    const DailyView v = RefreshDailyView(view);
    EXPECT_FALSE(v.hasSomething());
    EXPECT_EQ(v.placeMessage, kDifferenceMessage);

    PlanetCheckRequest check;
    check.name = QStringLiteral("JUPITER");
    // Carries over the place with the unusable difference. This check answers with the general
    // message about the place and asks for the settings to be shown.
    check.place = view.place;
    check.east = true;
    check.today = view.today;
    check.trans = QStringLiteral("20");
    check.az = QStringLiteral("0");
    check.hc = QStringLiteral("10");
    const PlanetCheck c = CheckPlanetVisibility(check);
    EXPECT_EQ(c.message, kDailyPlaceMessage);
    EXPECT_TRUE(c.showSettings);
}
