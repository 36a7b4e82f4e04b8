#include "core/Worker.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using testsupport::WaitUntil;

TEST(Worker, ResultAndProgressArriveOnTheOwnersThreadInOrder)
{
    Worker worker;
    QThread* const mine = QThread::currentThread();
    QThread* jobThread = nullptr;
    std::vector<int> steps;
    QObject::connect(&worker, &Worker::progress, &worker, [&](int done, int total) {
        EXPECT_EQ(QThread::currentThread(), mine);
        EXPECT_EQ(total, 3);
        steps.push_back(done);
    });
    std::optional<int> result;
    bool finished = false;
    QObject::connect(&worker, &Worker::finished, &worker, [&](bool cancelled) {
        EXPECT_FALSE(cancelled);
        EXPECT_TRUE(result.has_value()) << "the result comes before finished";
        finished = true;
    });
    ASSERT_TRUE(worker.start(
        [&](const WorkControl& work) {
            jobThread = QThread::currentThread();
            for (int i = 1; i <= 3; ++i)
                work.progress(i, 3);
            return 42;
        },
        [&](int value) {
            EXPECT_EQ(QThread::currentThread(), mine);
            result = value;
        }));
    EXPECT_TRUE(worker.busy());
    // A second job is refused while the first runs.
    EXPECT_FALSE(worker.start([](const WorkControl&) {}));
    ASSERT_TRUE(WaitUntil([&] { return finished; }));
    EXPECT_NE(jobThread, mine);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(worker.busy());
}

TEST(Worker, CancelStopsALongJobAndFinishedSaysSo)
{
    Worker worker;
    std::atomic<bool> started{false};
    int rounds = 0;
    std::optional<bool> cancelledSeen;
    QObject::connect(&worker, &Worker::finished, &worker, [&](bool cancelled) { cancelledSeen = cancelled; });
    worker.start(
        [&](const WorkControl& work) {
            started = true;
            int n = 0;
            while (!work.cancelled())
                QThread::msleep(1), ++n;
            return n;
        },
        [&](int n) { rounds = n; });
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
    worker.cancel();
    ASSERT_TRUE(WaitUntil([&] { return cancelledSeen.has_value(); }));
    EXPECT_TRUE(*cancelledSeen);
    EXPECT_GE(rounds, 0);
    // The worker takes the next job with a fresh flag.
    bool secondCancelled = true;
    worker.start([&](const WorkControl& work) { secondCancelled = work.cancelled(); });
    worker.wait();
    EXPECT_FALSE(secondCancelled);
}

TEST(Worker, DestroyingTheWorkerStopsTheJobAndDropsItsCalls)
{
    std::atomic<bool> started{false}, returned{false};
    bool doneRan = false, postedRan = false;
    {
        Worker worker;
        worker.start(
            [&](const WorkControl& work) {
                started = true;
                while (!work.cancelled())
                    QThread::msleep(1);
                work.post([&] { postedRan = true; });
                returned = true;
            },
            [&] { doneRan = true; });
        ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
    }
    // The destructor waited for the job; nothing it queued runs afterwards.
    EXPECT_TRUE(returned);
    QCoreApplication::processEvents();
    EXPECT_FALSE(doneRan);
    EXPECT_FALSE(postedRan);
}

TEST(Worker, DoneMayStartTheNextJob)
{
    Worker worker;
    std::vector<int> order;
    std::function<void(int)> chain = [&](int n) {
        order.push_back(n);
        if (n < 3)
            worker.start([n](const WorkControl&) { return n + 1; }, chain);
    };
    worker.start([](const WorkControl&) { return 1; }, chain);
    ASSERT_TRUE(WaitUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    worker.wait();
}
