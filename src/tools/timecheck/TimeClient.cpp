#include "tools/timecheck/TimeClient.h"

#include "core/IniFile.h"

#include "core/ClockText.h"
#include "core/DateUtils.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr qint64 kSecondsFrom1900To1970 = 2208988800LL;
constexpr qint64 kEraSeconds = qint64(1) << 32;
// The worker reports its own read time-out; the caller allows it this much more.
constexpr int kReportMarginMs = 100;

using Clock = std::chrono::steady_clock;

// One request's shared state. The worker thread owns the socket; the caller
// only waits on this, so it can walk away from a hanging name look-up.
struct Exchange {
    enum class Stage { Connecting, Reading, Done };

    std::mutex mutex;
    std::condition_variable changed;
    Stage stage = Stage::Connecting;
    QString connectError; // empty when connected
    Clock::time_point connectedAt;
    bool whole = false; // exactly four bytes arrived
    quint32 value = 0;
    qint64 roundTripMs = 0;
    Clock::time_point arrivedAt;
};

void failConnect(Exchange& ex, const QString& why)
{
    {
        std::lock_guard lock(ex.mutex);
        ex.connectError = why.isEmpty() ? QStringLiteral("connection failed") : why;
        ex.stage = Exchange::Stage::Done;
    }
    ex.changed.notify_all();
}

qint64 msLeft(Clock::time_point deadline)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

void runExchange(const QString& host, quint16 port, Clock::time_point connectDeadline,
                 const std::shared_ptr<Exchange>& ex)
{
    QHostAddress address;
    if (!address.setAddress(host)) {
        const QHostInfo info = QHostInfo::fromName(host);
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            failConnect(*ex, info.errorString());
            return;
        }
        address = info.addresses().constFirst();
    }

    QByteArray reply;
    qint64 rtt = 0;
    Clock::time_point arrived;
    {
        // The socket is gone before the caller hears of the result, so a
        // caller that ends the process at once finds nothing half torn down.
        QTcpSocket socket;
        QElapsedTimer roundTrip;
        roundTrip.start();
        socket.connectToHost(address, port);
        const qint64 connectBudget = msLeft(connectDeadline);
        if (connectBudget <= 0 || !socket.waitForConnected(int(connectBudget))) {
            const QString why = socket.errorString();
            socket.abort();
            failConnect(*ex, why);
            return;
        }
        {
            std::lock_guard lock(ex->mutex);
            ex->connectedAt = Clock::now();
            ex->stage = Exchange::Stage::Reading;
        }
        ex->changed.notify_all();

        const Clock::time_point readDeadline = Clock::now() + std::chrono::milliseconds(kTimeReadTimeoutMs);
        while (socket.bytesAvailable() < 4) {
            const qint64 left = msLeft(readDeadline);
            if (left <= 0 || !socket.waitForReadyRead(int(left)))
                break; // time-out, or the server closed before a whole answer
        }
        rtt = roundTrip.elapsed();
        arrived = Clock::now();
        if (socket.bytesAvailable() >= 4)
            socket.waitForReadyRead(0); // take in whatever came with the answer
        reply = socket.readAll();
        // RFC 868 has the client close first.
        socket.abort();
    }

    {
        std::lock_guard lock(ex->mutex);
        if (const std::optional<quint32> value = ParseTimeReply(reply)) {
            ex->value = *value;
            ex->whole = true;
            ex->roundTripMs = rtt;
            ex->arrivedAt = arrived;
        }
        ex->stage = Exchange::Stage::Done;
    }
    ex->changed.notify_all();
}

} // namespace

std::optional<quint32> ParseTimeReply(const QByteArray& reply)
{
    // Anything but exactly four bytes is not a Time Protocol answer.
    if (reply.size() != 4)
        return std::nullopt;
    const auto* b = reinterpret_cast<const uchar*>(reply.constData());
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

const QStringList& TimeServerHosts()
{
    // NIST Internet Time Service hosts; they answer the Time Protocol on TCP 37.
    static const QStringList hosts{
        QStringLiteral("time-a-b.nist.gov"), QStringLiteral("time-a-g.nist.gov"), QStringLiteral("time-a-wwv.nist.gov"),
        QStringLiteral("time-b-b.nist.gov"), QStringLiteral("time-b-g.nist.gov"), QStringLiteral("time-b-wwv.nist.gov"),
        QStringLiteral("time-c-b.nist.gov"), QStringLiteral("time-c-g.nist.gov"), QStringLiteral("time-c-wwv.nist.gov"),
        QStringLiteral("time-d-b.nist.gov"), QStringLiteral("time-d-g.nist.gov"), QStringLiteral("time-d-wwv.nist.gov"),
        QStringLiteral("time.nist.gov"),
    };
    return hosts;
}

QString DefaultTimeServerHost() { return QStringLiteral("time.nist.gov"); }

QString StoredTimeServerHost(const QString& settingsIni)
{
    const QString host = IniFile(settingsIni)
                             .readString(QStringLiteral("TimeForm"), QStringLiteral("TimeServer"), QStringLiteral("-1"))
                             .trimmed();
    return host.isEmpty() || host == QStringLiteral("-1") ? DefaultTimeServerHost() : host;
}

qint64 TimeProtocolToUnixSeconds(quint32 value)
{
    qint64 since1900 = qint64(value);
    if ((value & 0x80000000u) == 0)
        since1900 += kEraSeconds;
    return since1900 - kSecondsFrom1900To1970;
}

quint32 UnixSecondsToTimeProtocol(qint64 unixSeconds)
{
    return quint32((unixSeconds + kSecondsFrom1900To1970) & 0xFFFFFFFFLL);
}

QDateTime TimeClient::GetServerTime()
{
    const Clock::time_point start = Clock::now();
    const Clock::time_point connectDeadline = start + std::chrono::milliseconds(kTimeReadTimeoutMs);
    auto ex = std::make_shared<Exchange>();
    std::thread(runExchange, m_host, m_port, connectDeadline, ex).detach();

    std::unique_lock lock(ex->mutex);
    // The worker keeps the same deadline; the margin lets it report itself.
    if (!ex->changed.wait_until(lock, connectDeadline + std::chrono::milliseconds(kReportMarginMs),
                                [&] { return ex->stage != Exchange::Stage::Connecting; }))
        throw TimeClientError("no connection within the time-out");
    if (!ex->connectError.isEmpty())
        throw TimeClientError(ex->connectError.toStdString());
    const Clock::time_point readDeadline =
        ex->connectedAt + std::chrono::milliseconds(kTimeReadTimeoutMs + kReportMarginMs);
    if (!ex->changed.wait_until(lock, readDeadline, [&] { return ex->stage == Exchange::Stage::Done; }))
        return {};
    if (!ex->whole)
        return {};

    const qint64 halfTripSeconds = ex->roundTripMs / 2 / 1000;
    // The answer is as old as the wait for this thread to wake up.
    const qint64 sinceArrivalMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ex->arrivedAt).count();
    const qint64 unixSeconds = TimeProtocolToUnixSeconds(ex->value) + halfTripSeconds;
    return QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC).addMSecs(sinceArrivalMs).toLocalTime();
}

bool TimeClient::SetClockFromServer(ClockSetter& setter)
{
    const QDateTime time = GetServerTime();
    if (!time.isValid() || !PlausiblePresentTime(time))
        return false;
    return setter.SetClock(time);
}

bool PlausiblePresentTime(const QDateTime& time)
{
    static const QDateTime earliest(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    return time.isValid() && time >= earliest;
}

bool SyncClockWithHost(const QString& host, quint16 port) { return SyncClockWithHost(host, port, ActiveClockSetter()); }

bool SyncClockWithHost(const QString& host, quint16 port, ClockSetter& setter)
{
    try {
        TimeClient client(host, port);
        return client.SetClockFromServer(setter);
    } catch (...) {
        return false;
    }
}

double ClockDifferenceSeconds(const QDateTime& server, const QDateTime& pc) { return pc.msecsTo(server) / 1000.0; }

QString DifferenceText(double seconds)
{
    QString text = QString::number(seconds, 'f', 2);
    if (text == QStringLiteral("-0.00"))
        text = QStringLiteral("0.00");
    return text + QStringLiteral(" s");
}

qint64 WholeSecondsOffset(double seconds) { return qint64(std::nearbyint(seconds)); }

QString DateTimeClockPart(const QDateTime& local)
{
    const QString text = ShortDateText(local.date()) + QLatin1Char(' ') + ClockText(local.time());
    return text.mid(text.indexOf(QLatin1Char(' ')) + 1);
}

QString ShiftedClockText(const QTime& time, qint64 offsetSeconds)
{
    constexpr qint64 day = 24 * 3600;
    const qint64 secs = ((qint64(ClockToSeconds(ClockText(time))) + offsetSeconds) % day + day) % day;
    return SecondsToClock(int(secs));
}
