#pragma once

// One Time Protocol (RFC 868) exchange without blocking: look the name up, connect, read the
// four bytes, each step under the read time-out, all on the event loop of the calling thread.

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;

struct TimeReading {
    enum class Outcome {
        Time,         // a whole four-byte answer
        NoConnection, // no such host, refused, or no connection within the time-out
        NoAnswer,     // connected, but no whole answer within the time-out
    };
    Outcome outcome = Outcome::NoAnswer;
    QString error; // why there was no connection, in the socket's words
    quint32 value = 0;
    qint64 roundTripMs = 0;
    // When the answer arrived, to age it when it is used.
    QElapsedTimer arrived;

    // The server's time as a local date-time, corrected by half the round trip in whole
    // seconds and by the time since the answer arrived; invalid without an answer.
    QDateTime serverTime() const;
};

class TimeExchange : public QObject {
    Q_OBJECT
public:
    explicit TimeExchange(QObject* parent = nullptr);
    ~TimeExchange() override;

    // Starts the exchange; finished comes exactly once, never from within start.
    void start(const QString& host, quint16 port);

signals:
    void finished(const TimeReading& reading);

private:
    void connectTo(const class QHostAddress& address);
    void takeBytes();
    void end(TimeReading::Outcome outcome, const QString& error = {});

    QTcpSocket* m_socket = nullptr;
    QTimer* m_deadline = nullptr;
    quint16 m_port = 0;
    int m_lookupId = -1;
    bool m_connected = false;
    bool m_ended = false;
    QByteArray m_reply;
    QElapsedTimer m_roundTrip;
};
