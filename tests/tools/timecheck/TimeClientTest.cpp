#include "tools/timecheck/TimeClient.h"

#include "RecordingClockSetter.h"
#include "TestTimeServer.h"

#include "core/MessagePort.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

constexpr double kShownTolerance = 0.1; // seconds
constexpr qint64 kGiveUpLimitMs = 4000; // a bad server must not hold the caller longer

QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

TEST(TimeProtocol, ThirtyTwoBitCountWrapsIntoTheNextEraIn2036)
{
    const struct {
        quint32 value;
        QDateTime expected;
    } rows[] = {
        {0xE8754700u, utc(2023, 8, 2, 21, 20, 0)},
        {0x80000000u, utc(1968, 1, 20, 3, 14, 8)}, // earliest of the first era
        {0xFFFFFFFFu, utc(2036, 2, 7, 6, 28, 15)}, // last second before the wrap
        {0x00000000u, utc(2036, 2, 7, 6, 28, 16)}, // first second after it
        {0x7FFFFFFFu, utc(2104, 2, 26, 9, 42, 23)},
    };
    for (const auto& row : rows) {
        const qint64 unix = TimeProtocolToUnixSeconds(row.value);
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(unix, Qt::UTC), row.expected) << std::hex << row.value;
        EXPECT_EQ(UnixSecondsToTimeProtocol(unix), row.value);
    }
}

TEST(TimeProtocol, HostListIsSortedShortAndHoldsTheDefault)
{
    const QStringList& hosts = TimeServerHosts();
    EXPECT_EQ(hosts.size(), 13);
    QStringList sorted = hosts;
    sorted.sort();
    sorted.removeDuplicates();
    EXPECT_EQ(sorted, hosts);
    for (const QString& h : hosts)
        EXPECT_LE(h.size(), 34) << h.toStdString();
    EXPECT_TRUE(hosts.contains(DefaultTimeServerHost()));
}

TEST(TimeTexts, DifferenceOffsetAndClockParts)
{
    EXPECT_EQ(DifferenceText(1.25), QStringLiteral("1.25 s"));
    EXPECT_EQ(DifferenceText(-3.5), QStringLiteral("-3.50 s"));
    EXPECT_EQ(DifferenceText(-0.004), QStringLiteral("0.00 s"));
    const struct {
        double seconds;
        qint64 whole;
    } rounding[] = {{1.25, 1}, {0.5, 0}, {1.5, 2}, {-2.5, -2}, {-0.6, -1}, {2.5e9, 2500000000LL}};
    for (const auto& r : rounding)
        EXPECT_EQ(WholeSecondsOffset(r.seconds), r.whole) << r.seconds;

    const struct {
        QTime time;
        qint64 offset;
        const char* expected;
    } shifts[] = {
        {QTime(12, 0, 0), 1, "12:00:01"},
        {QTime(23, 59, 59), 1, "00:00:00"},
        {QTime(0, 0, 0), -1, "23:59:59"},
        {QTime(8, 30, 0), 365LL * 86400 + 65, "08:31:05"},
        {QTime(8, 30, 0), -3 * 86400 - 3600, "07:30:00"},
    };
    for (const auto& s : shifts)
        EXPECT_EQ(ShiftedClockText(s.time, s.offset), QString::fromLatin1(s.expected)) << s.expected;

    EXPECT_EQ(DateTimeClockPart(QDateTime(QDate(2026, 3, 5), QTime(7, 4, 9))), QStringLiteral("07:04:09"));
    EXPECT_DOUBLE_EQ(ClockDifferenceSeconds(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1)),
                                            QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58, 750))),
                     2.25);
}

TEST(TimeClient, ReadsTheServersOffsetWithinATenthOfASecond)
{
    for (double offset : {1.25, -3.5, 7200.4}) {
        auto server = TestTimeServer::offset(offset);
        TimeClient client(QStringLiteral("127.0.0.1"), server.port());
        const QDateTime time = client.GetServerTime();
        const QDateTime pc = QDateTime::currentDateTime();
        ASSERT_TRUE(time.isValid()) << offset;
        EXPECT_EQ(time.timeSpec(), Qt::LocalTime);
        EXPECT_NEAR(ClockDifferenceSeconds(time, pc), offset, kShownTolerance) << offset;
        EXPECT_EQ(server.connections(), 1);
    }
}

TEST(TimeClient, FourBytesAcceptedEvenWhenTheServerWaitsForUsToClose)
{
    // RFC 868 lets the client close first.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    auto server = TestTimeServer::bytes(TimeProtocolBytes(now + 100), true);
    TimeClient client(QStringLiteral("127.0.0.1"), server.port());
    QElapsedTimer watch;
    watch.start();
    const QDateTime time = client.GetServerTime();
    ASSERT_TRUE(time.isValid());
    EXPECT_NEAR(double(time.toSecsSinceEpoch() - now), 100.0, 1.0);
    EXPECT_LT(watch.elapsed(), kGiveUpLimitMs);
}

TEST(TimeClient, BadServersGiveNoTimeAndNeverSetTheClock)
{
    const QByteArray whole = TimeProtocolBytes(QDateTime::currentSecsSinceEpoch());
    const struct {
        const char* name;
        TestTimeServer::Mode mode;
        QByteArray data;
    } rows[] = {
        {"closes at once", TestTimeServer::Mode::Bytes, QByteArray()},
        {"one byte", TestTimeServer::Mode::Bytes, whole.left(1)},
        {"three bytes", TestTimeServer::Mode::Bytes, whole.left(3)},
        {"three bytes and silence", TestTimeServer::Mode::BytesThenHold, whole.left(3)},
        {"five bytes", TestTimeServer::Mode::Bytes, whole + QByteArray(1, 'x')},
        {"a line of text", TestTimeServer::Mode::Bytes, QByteArray("Tue Dec 15 12:00:00 2026\r\n")},
        {"never answers", TestTimeServer::Mode::Silent, QByteArray()},
    };
    for (const auto& row : rows) {
        auto server = row.mode == TestTimeServer::Mode::Silent
                          ? TestTimeServer::silent()
                          : TestTimeServer::bytes(row.data, row.mode == TestTimeServer::Mode::BytesThenHold);
        TimeClient client(QStringLiteral("127.0.0.1"), server.port());
        QElapsedTimer watch;
        watch.start();
        QDateTime time;
        EXPECT_NO_THROW(time = client.GetServerTime()) << row.name;
        EXPECT_FALSE(time.isValid()) << row.name;
        EXPECT_LT(watch.elapsed(), kGiveUpLimitMs) << row.name;

        RecordingClockSetter setter;
        EXPECT_FALSE(client.SetClockFromServer(setter)) << row.name;
        EXPECT_TRUE(setter.times.isEmpty()) << row.name;
    }
}

TEST(TimeClient, FailedConnectionIsAnErrorAndADeadHostGivesUpInTime)
{
    TimeClient refused(QStringLiteral("127.0.0.1"), ClosedLocalPort());
    EXPECT_THROW(refused.GetServerTime(), TimeClientError);

    // A host that never completes the connection.
    UnansweredListener dead;
    ASSERT_NE(dead.port(), 0);
    TimeClient client(QStringLiteral("127.0.0.1"), dead.port());
    QElapsedTimer watch;
    watch.start();
    EXPECT_THROW(client.GetServerTime(), TimeClientError);
    EXPECT_GE(watch.elapsed(), 2000); // it did wait for the connection
    EXPECT_LT(watch.elapsed(), kGiveUpLimitMs);

    TimeClient nameless(QStringLiteral("no-such-host.invalid"), kTimePort);
    EXPECT_THROW(nameless.GetServerTime(), TimeClientError);
}

TEST(TimeClient, SetsTheClockToTheServersTime)
{
    auto server = TestTimeServer::offset(30.0);
    RecordingClockSetter setter;
    TimeClient client(QStringLiteral("127.0.0.1"), server.port());
    ASSERT_TRUE(client.SetClockFromServer(setter));
    ASSERT_EQ(setter.times.size(), 1);
    const double ahead = QDateTime::currentDateTime().msecsTo(setter.times[0]) / 1000.0;
    EXPECT_NEAR(ahead, 30.0, kShownTolerance);

    RecordingClockSetter refusing(false);
    EXPECT_FALSE(client.SetClockFromServer(refusing));
    EXPECT_EQ(refusing.times.size(), 1);
}

TEST(TimeClient, FarValuesAreShownButTheClockIsNeverSetIntoThePast)
{
    const struct {
        const char* name;
        QByteArray reply;
        QDateTime expected;
        bool set;
    } rows[] = {
        {"1990", TimeProtocolBytes(631152000), utc(1990, 1, 1, 0, 0, 0), false},
        {"zero", QByteArray(4, '\0'), utc(2036, 2, 7, 6, 28, 16), true},
    };
    for (const auto& row : rows) {
        auto server = TestTimeServer::bytes(row.reply);
        TimeClient client(QStringLiteral("127.0.0.1"), server.port());
        const QDateTime time = client.GetServerTime();
        ASSERT_TRUE(time.isValid()) << row.name;
        // Only the moments spent handing the answer over are added.
        EXPECT_NEAR(double(row.expected.msecsTo(time)), 0.0, 500.0) << row.name;

        RecordingClockSetter setter;
        EXPECT_EQ(client.SetClockFromServer(setter), row.set) << row.name;
        EXPECT_EQ(setter.times.size(), row.set ? 1 : 0) << row.name;
    }
}

TEST(SyncClockWithHost, UnreachableHostIsFalseWithoutAMessage)
{
    RecordingMessagePort messages;
    RecordingClockSetter setter;
    EXPECT_FALSE(SyncClockWithHost(QStringLiteral("127.0.0.1"), ClosedLocalPort()));
    EXPECT_FALSE(SyncClockWithHost(QStringLiteral("no-such-host.invalid")));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(setter.times.isEmpty());

    auto server = TestTimeServer::offset(-2.0);
    EXPECT_TRUE(SyncClockWithHost(QStringLiteral("127.0.0.1"), server.port()));
    EXPECT_EQ(setter.times.size(), 1);
}

} // namespace
