#include "tools/timecheck/TimeCorrection.h"

#include "RecordingClockSetter.h"
#include "TestTimeServer.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using testsupport::TempDir;
using testsupport::WaitUntil;

namespace {

std::unique_ptr<TimeCorrection> service(const TempDir& dir, quint16 port)
{
    return std::make_unique<TimeCorrection>([&dir] { return dir.file(QStringLiteral("settings.ini")); }, port);
}

// The clock's second is a timer on the GUI thread: it must keep firing while the
// service waits for a server that accepts the connection and never answers.
TEST(TimeCorrection, TheGuiThreadKeepsTickingWhileASilentServerIsAsked)
{
    TempDir dir;
    auto silent = TestTimeServer::silent();
    RecordingClockSetter setter;
    auto time = service(dir, silent.port());

    QElapsedTimer sinceTick;
    qint64 longestGapMs = 0;
    int ticks = 0;
    QTimer second;
    second.setInterval(100);
    QObject::connect(&second, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceTick.restart());
        ++ticks;
    });
    std::optional<bool> corrected;
    QElapsedTimer asked;
    asked.start();
    time->correct(QStringLiteral("127.0.0.1"), nullptr, [&](bool set) { corrected = set; });
    // The call itself only starts the exchange.
    EXPECT_LT(asked.elapsed(), 500);
    sinceTick.start();
    second.start();
    ASSERT_TRUE(WaitUntil([&] { return corrected.has_value(); }, 10000));
    EXPECT_FALSE(*corrected);
    EXPECT_TRUE(setter.times.isEmpty());
    EXPECT_GE(asked.elapsed(), 2000); // it did wait for the answer...
    EXPECT_GE(ticks, 10);             // ...and the timer ran all the while
    EXPECT_LT(longestGapMs, 1000);
    EXPECT_EQ(silent.connections(), 1);
}

TEST(TimeCorrection, ASetClockIsReportedAndARefusalIsNot)
{
    TempDir dir;
    auto server = TestTimeServer::offset(30.0);
    auto time = service(dir, server.port());
    const struct {
        const char* name;
        bool setterSucceeds;
    } rows[] = {{"allowed", true}, {"no right to set the time", false}};
    for (const auto& row : rows) {
        RecordingClockSetter setter(row.setterSucceeds);
        std::optional<bool> corrected;
        time->correct(QStringLiteral("127.0.0.1"), nullptr, [&](bool set) { corrected = set; });
        ASSERT_TRUE(WaitUntil([&] { return corrected.has_value(); })) << row.name;
        EXPECT_EQ(*corrected, row.setterSucceeds) << row.name;
        ASSERT_EQ(setter.times.size(), 1) << row.name;
        EXPECT_NEAR(QDateTime::currentDateTime().msecsTo(setter.times[0]) / 1000.0, 30.0, 1.0) << row.name;
    }
}

TEST(TimeCorrection, ReadingsTellNoConnectionFromNoAnswer)
{
    TempDir dir;
    auto silent = TestTimeServer::silent();
    auto half = TestTimeServer::bytes(QByteArray("\x01\x02", 2));
    auto whole = TestTimeServer::offset(-2.0);
    const struct {
        const char* name;
        QString host;
        quint16 port;
        TimeReading::Outcome outcome;
    } rows[] = {
        {"refused", QStringLiteral("127.0.0.1"), ClosedLocalPort(), TimeReading::Outcome::NoConnection},
        {"no such host", QStringLiteral("no-such-host.invalid"), kTimePort, TimeReading::Outcome::NoConnection},
        {"silent", QStringLiteral("127.0.0.1"), silent.port(), TimeReading::Outcome::NoAnswer},
        {"two bytes", QStringLiteral("127.0.0.1"), half.port(), TimeReading::Outcome::NoAnswer},
        {"answer", QStringLiteral("localhost"), whole.port(), TimeReading::Outcome::Time},
    };
    for (const auto& row : rows) {
        auto time = service(dir, row.port);
        std::optional<TimeReading> reading;
        time->read(row.host, nullptr, [&](const TimeReading& r) { reading = r; });
        ASSERT_TRUE(WaitUntil([&] { return reading.has_value(); })) << row.name;
        EXPECT_EQ(reading->outcome, row.outcome) << row.name;
        EXPECT_EQ(reading->serverTime().isValid(), row.outcome == TimeReading::Outcome::Time) << row.name;
        if (row.outcome == TimeReading::Outcome::NoConnection) {
            EXPECT_FALSE(reading->error.isEmpty()) << row.name;
        }
    }
}

TEST(TimeCorrection, AnAnswerForAWindowThatIsGoneIsDropped)
{
    TempDir dir;
    auto server = TestTimeServer::offset(0);
    auto time = service(dir, server.port());
    auto receiver = std::make_unique<QObject>();
    bool called = false;
    time->read(QStringLiteral("127.0.0.1"), receiver.get(), [&](const TimeReading&) { called = true; });
    receiver.reset();
    // A second request shows when the first one's answer has had its chance.
    bool second = false;
    time->read(QStringLiteral("127.0.0.1"), nullptr, [&](const TimeReading&) { second = true; });
    ASSERT_TRUE(WaitUntil([&] { return second; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST(TimeCorrection, TheStoredHostIsTheTimeCheckWindowsChoice)
{
    TempDir dir;
    auto time = service(dir, kTimePort);
    EXPECT_EQ(time->storedHost(), DefaultTimeServerHost());
    dir.write(QStringLiteral("settings.ini"), "[TimeForm]\r\nTimeServer= time-b-g.nist.gov \r\n");
    EXPECT_EQ(time->storedHost(), QStringLiteral("time-b-g.nist.gov"));
}

} // namespace
