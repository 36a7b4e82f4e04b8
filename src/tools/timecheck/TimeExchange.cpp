/*
 * Runs one time request as a chain of event-loop callbacks: start looks up the host or defers a
 * literal address, connectTo opens the socket, takeBytes judges the collected bytes, and end emits
 * the result. One timer covers look-up plus connection and is restarted for the answer. m_ended
 * makes the first outcome final, so late callbacks change nothing. An object serves one exchange,
 * since nothing resets its state.
 */
#include "tools/timecheck/TimeExchange.h"

#include "tools/timecheck/TimeClient.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <QTimer>

QDateTime TimeReading::serverTime() const
{
    if (outcome != Outcome::Time)
        return {};
    // Integer division drops fractions: 1999 ms adds 0 s, 2000 ms adds 1 s.
    const qint64 halfTripSeconds = roundTripMs / 2 / 1000;
    const qint64 unixSeconds = TimeProtocolToUnixSeconds(value) + halfTripSeconds;
    const qint64 sinceArrivalMs = arrived.isValid() ? arrived.elapsed() : 0;
    return QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC).addMSecs(sinceArrivalMs).toLocalTime();
}

TimeExchange::TimeExchange(QObject* parent) : QObject(parent), m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        if (m_connected)
            takeBytes(); // whatever came in time is the answer, or no answer
        else
            end(TimeReading::Outcome::NoConnection, QStringLiteral("no connection within the time-out"));
    });
}

TimeExchange::~TimeExchange()
{
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(m_lookupId);
}

void TimeExchange::start(const QString& host, quint16 port)
{
    m_port = port;
    // The name look-up counts against the connection's time-out.
    m_deadline->start(kTimeReadTimeoutMs);
    QHostAddress address;
    if (address.setAddress(host)) {
        // Deferred so that even an immediate failure is reported after start has returned.
        QTimer::singleShot(0, this, [this, address] { connectTo(address); });
        return;
    }
    m_lookupId = QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) {
        m_lookupId = -1;
        if (m_ended)
            return;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
            end(TimeReading::Outcome::NoConnection, info.errorString());
        else
            connectTo(info.addresses().constFirst());
    });
}

void TimeExchange::connectTo(const QHostAddress& address)
{
    if (m_ended)
        return;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_connected = true;
        m_deadline->start(kTimeReadTimeoutMs);
    });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        m_reply += m_socket->readAll();
        // Four bytes end the wait; takeBytes then reads anything further, and a fifth byte turns
        // the outcome into NoAnswer.
        if (m_reply.size() >= 4)
            takeBytes();
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_connected)
            takeBytes(); // the server closed, with or without a whole answer
        else
            end(TimeReading::Outcome::NoConnection, m_socket->errorString());
    });
    // Started after the look-up, so the round trip covers the TCP handshake and the answer but not
    // name resolution.
    m_roundTrip.start();
    m_socket->connectToHost(address, m_port);
}

void TimeExchange::takeBytes()
{
    if (m_ended)
        return;
    m_reply += m_socket->readAll();
    end(ParseTimeReply(m_reply) ? TimeReading::Outcome::Time : TimeReading::Outcome::NoAnswer);
}

void TimeExchange::end(TimeReading::Outcome outcome, const QString& error)
{
    if (m_ended)
        return;
    m_ended = true;
    m_deadline->stop();
    TimeReading reading;
    reading.outcome = outcome;
    reading.error =
        error.isEmpty() && outcome == TimeReading::Outcome::NoConnection ? QStringLiteral("connection failed") : error;
    if (outcome == TimeReading::Outcome::Time) {
        // takeBytes passes Time only after parsing this same m_reply, so the optional holds a
        // value.
        reading.value = *ParseTimeReply(m_reply);
        reading.roundTripMs = m_roundTrip.elapsed();
        reading.arrived.start();
    }
    // No socket exists when the look-up failed or timed out. Signals are cut before abort so that
    // it cannot call back into this object.
    if (m_socket) {
        // RFC 868 has the client close first.
        m_socket->disconnect(this);
        m_socket->abort();
    }
    emit finished(reading);
}
