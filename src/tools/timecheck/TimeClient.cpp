/*
 * Turns Time Protocol counts into Unix time and back, fetches a server's time synchronously and
 * formats clock differences as text. GetServerTime runs one TimeExchange inside a local event
 * loop. SetClockFromServer passes that result through PlausiblePresentTime before handing it to a
 * ClockSetter, and SyncClockWithHost folds failures on this path into false. TimeExchange in turn
 * uses the parsing and conversion functions here to decode replies.
 */
#include "tools/timecheck/TimeClient.h"

#include "core/IniFile.h"

#include "core/ClockText.h"
#include "core/DateUtils.h"
#include "tools/timecheck/TimeExchange.h"

#include <QEventLoop>

#include <cmath>

namespace {

constexpr qint64 kSecondsFrom1900To1970 = 2208988800LL;
constexpr qint64 kEraSeconds = qint64(1) << 32;

} // namespace

std::optional<quint32> ParseTimeReply(const QByteArray& reply)
{
    // Anything but exactly four bytes is not a Time Protocol answer.
    if (reply.size() != 4)
        return std::nullopt;
    // Unsigned bytes are needed: where char is signed, a byte such as 0xEC would widen with its
    // sign and fill the upper bits.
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
    // "-1" stands for a missing key; like a blank entry it falls back to the default host.
    const QString host = IniFile(settingsIni)
                             .readString(QStringLiteral("TimeForm"), QStringLiteral("TimeServer"), QStringLiteral("-1"))
                             .trimmed();
    return host.isEmpty() || host == QStringLiteral("-1") ? DefaultTimeServerHost() : host;
}

qint64 TimeProtocolToUnixSeconds(quint32 value)
{
    // Value 0 becomes 2^32 - 2208988800 = 2085978496, the first second of the next era, while
    // 0x80000000 stays in the first era and falls in 1968.
    qint64 since1900 = qint64(value);
    if ((value & 0x80000000u) == 0)
        since1900 += kEraSeconds;
    return since1900 - kSecondsFrom1900To1970;
}

quint32 UnixSecondsToTimeProtocol(qint64 unixSeconds)
{
    // The mask carries the count over the wrap: 2085978496 gives 2^32, which becomes 0.
    return quint32((unixSeconds + kSecondsFrom1900To1970) & 0xFFFFFFFFLL);
}

QDateTime TimeClient::GetServerTime()
{
    // The command line's way: the same exchange the windows use, waited for here.
    TimeExchange exchange;
    TimeReading reading;
    QEventLoop loop;
    QObject::connect(&exchange, &TimeExchange::finished, &loop, [&](const TimeReading& r) {
        reading = r;
        loop.quit();
    });
    exchange.start(m_host, m_port);
    // quit only works on a running loop, so this relies on finished never being emitted inside
    // start.
    loop.exec();
    // Only a failed connection throws; NoAnswer goes on and yields an invalid date-time.
    if (reading.outcome == TimeReading::Outcome::NoConnection)
        throw TimeClientError(reading.error.toStdString());
    return reading.serverTime();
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
        // Exceptions from the setter end in the catch as well as TimeClientError.
        return client.SetClockFromServer(setter);
    } catch (...) {
        return false;
    }
}

double ClockDifferenceSeconds(const QDateTime& server, const QDateTime& pc) { return pc.msecsTo(server) / 1000.0; }

QString DifferenceText(double seconds)
{
    QString text = QString::number(seconds, 'f', 2);
    // -0.004 rounds to "-0.00", so the sign is dropped after formatting.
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
    // % keeps the sign of a negative sum, hence the added day: 00:00:10 moved by -20 gives -10,
    // then 86390, shown as 23:59:50.
    const qint64 secs = ((qint64(ClockToSeconds(ClockText(time))) + offsetSeconds) % day + day) % day;
    return SecondsToClock(int(secs));
}
