#pragma once

#include <QByteArray>

#include <atomic>
#include <thread>

// A Time Protocol server of the test's own on 127.0.0.1, on a free port,
// running on its own thread until the object goes away.
class TestTimeServer {
public:
    enum class Mode {
        Offset,        // answers the time shifted by offsetSeconds, then closes
        Bytes,         // sends the given bytes, then closes
        BytesThenHold, // sends the given bytes and keeps the connection open
        Silent,        // accepts and never answers
    };

    static TestTimeServer offset(double seconds);
    static TestTimeServer bytes(QByteArray data, bool hold = false);
    static TestTimeServer silent();

    TestTimeServer(TestTimeServer&& other) = delete;
    ~TestTimeServer();

    quint16 port() const { return m_port; }
    int connections() const { return m_connections.load(); }
    void setOffset(double seconds) { m_offsetMs.store(qint64(seconds * 1000)); }
    void setMode(Mode mode) { m_mode.store(mode); }

private:
    TestTimeServer(Mode mode, double offsetSeconds, QByteArray data);
    void run(std::atomic<int>* ready);
    void serveOne(class QTcpSocket& socket);
    void holdOpen(class QTcpSocket& socket);

    std::atomic<Mode> m_mode;
    std::atomic<qint64> m_offsetMs;
    QByteArray m_data;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    quint16 m_port = 0;
    std::thread m_thread;
};

// A port on 127.0.0.1 whose accept queue is full: the kernel drops new
// connection requests, so a connect hangs as it does to a dead host.
class UnansweredListener {
public:
    UnansweredListener();
    ~UnansweredListener();
    UnansweredListener(const UnansweredListener&) = delete;
    UnansweredListener& operator=(const UnansweredListener&) = delete;
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_fillers[3] = {-1, -1, -1};
    quint16 m_port = 0;
};

// A port on 127.0.0.1 where nothing listens.
quint16 ClosedLocalPort();

// The four bytes of a Time Protocol answer for a moment given in seconds since 1970.
QByteArray TimeProtocolBytes(qint64 unixSeconds);
