#pragma once

#include "platform/session/ClockSetter.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// Time Protocol (RFC 868) over TCP: the server sends the seconds since
// 1 January 1900 00:00 UT as four big-endian bytes.

inline constexpr quint16 kTimePort = 37;
inline constexpr int kTimeReadTimeoutMs = 2500;

// The public servers offered in the time check window, sorted, and the default.
const QStringList& TimeServerHosts();
QString DefaultTimeServerHost();
// The host chosen in the time check window (settings.ini, "TimeForm"), else the default.
QString StoredTimeServerHost(const QString& settingsIni);

// The 32-bit count wraps on 7 February 2036; a value with its top bit clear
// belongs to the next era. Returns seconds since 1970-01-01 UT.
qint64 TimeProtocolToUnixSeconds(quint32 value);
// The 32-bit time of a Time Protocol reply; nothing unless the reply is
// exactly four bytes.
std::optional<quint32> ParseTimeReply(const QByteArray& reply);
quint32 UnixSecondsToTimeProtocol(qint64 unixSeconds);

// The connection could not be made (refused, no route, no such host, or no
// connection within the time-out).
class TimeClientError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TimeClient {
public:
    explicit TimeClient(QString host = {}, quint16 port = kTimePort) : m_host(std::move(host)), m_port(port) {}

    void setHost(const QString& host) { m_host = host; }
    const QString& host() const { return m_host; }
    void setPort(quint16 port) { m_port = port; }
    quint16 port() const { return m_port; }

    // The server's time as a local date-time, corrected by half the round trip
    // in whole seconds. Invalid when no whole four-byte answer came within the
    // read time-out, or when the server sent more than a Time Protocol reply.
    // Throws TimeClientError when the connection fails. The caller waits at most
    // the time-out for the connection and again for the answer, even when a name
    // look-up hangs.
    QDateTime GetServerTime();

    // Reads the server time and sets the PC clock to it. False when no time was
    // read, the time is not a plausible present, or the clock was not set.
    // Throws TimeClientError when the connection fails.
    bool SetClockFromServer(ClockSetter& setter);

private:
    QString m_host;
    quint16 m_port;
};

// A time no present clock can show; the clock is never set before it, so a
// broken or hostile reply cannot throw the PC back decades.
bool PlausiblePresentTime(const QDateTime& time);

// SetClockFromServer with every error giving false; shows nothing.
bool SyncClockWithHost(const QString& host, quint16 port = kTimePort);
bool SyncClockWithHost(const QString& host, quint16 port, ClockSetter& setter);

// Server minus PC in seconds.
double ClockDifferenceSeconds(const QDateTime& server, const QDateTime& pc);
// "1.25 s": two decimals and " s".
QString DifferenceText(double seconds);
// Whole seconds, ties to even.
qint64 WholeSecondsOffset(double seconds);
// The clock part of the date-time text "d.M.yyyy hh:mm:ss".
QString DateTimeClockPart(const QDateTime& local);
// A time of day moved by whole seconds, wrapping round midnight: "hh:mm:ss".
QString ShiftedClockText(const QTime& time, qint64 offsetSeconds);
