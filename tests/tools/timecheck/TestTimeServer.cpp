#include "TestTimeServer.h"

#include "tools/timecheck/TimeClient.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

TestTimeServer TestTimeServer::offset(double seconds) { return TestTimeServer(Mode::Offset, seconds, {}); }

TestTimeServer TestTimeServer::bytes(QByteArray data, bool hold)
{
    return TestTimeServer(hold ? Mode::BytesThenHold : Mode::Bytes, 0, std::move(data));
}

TestTimeServer TestTimeServer::silent() { return TestTimeServer(Mode::Silent, 0, {}); }

TestTimeServer::TestTimeServer(Mode mode, double offsetSeconds, QByteArray data)
    : m_mode(mode), m_offsetMs(qint64(offsetSeconds * 1000)), m_data(std::move(data))
{
    std::atomic<int> ready{0};
    m_thread = std::thread([this, &ready] { run(&ready); });
    while (ready.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestTimeServer::~TestTimeServer()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
}

void TestTimeServer::run(std::atomic<int>* ready)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    m_port = server.serverPort();
    ready->store(1);
    while (!m_stop.load()) {
        if (!server.waitForNewConnection(20))
            continue;
        QTcpSocket* socket = server.nextPendingConnection();
        if (!socket)
            continue;
        ++m_connections;
        serveOne(*socket);
        delete socket;
    }
}

void TestTimeServer::holdOpen(QTcpSocket& socket)
{
    while (!m_stop.load() && socket.state() == QAbstractSocket::ConnectedState) {
        socket.waitForReadyRead(20);
        socket.readAll();
    }
}

void TestTimeServer::serveOne(QTcpSocket& socket)
{
    switch (m_mode.load()) {
    case Mode::Offset: {
        // Answer at the moment the shifted clock turns a whole second, so the
        // whole-second answer carries the offset to the millisecond.
        const qint64 shifted = QDateTime::currentMSecsSinceEpoch() + m_offsetMs.load();
        const qint64 fraction = ((shifted % 1000) + 1000) % 1000;
        const qint64 wait = fraction == 0 ? 0 : 1000 - fraction;
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        const qint64 whole = shifted + wait;
        socket.write(TimeProtocolBytes(whole >= 0 ? whole / 1000 : (whole - 999) / 1000));
        break;
    }
    case Mode::Bytes:
    case Mode::BytesThenHold:
        socket.write(m_data);
        break;
    case Mode::Silent:
        holdOpen(socket);
        return;
    }
    socket.flush();
    socket.waitForBytesWritten(1000);
    if (m_mode.load() == Mode::BytesThenHold) {
        holdOpen(socket);
        return;
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
}

quint16 ClosedLocalPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

QByteArray TimeProtocolBytes(qint64 unixSeconds)
{
    const quint32 v = UnixSecondsToTimeProtocol(unixSeconds);
    QByteArray b(4, '\0');
    b[0] = char(v >> 24);
    b[1] = char((v >> 16) & 0xFF);
    b[2] = char((v >> 8) & 0xFF);
    b[3] = char(v & 0xFF);
    return b;
}

UnansweredListener::UnansweredListener()
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    socklen_t len = sizeof addr;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_listener, 0) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    m_port = ntohs(addr.sin_port);
    // Never accepted: these fill the queue.
    for (int& filler : m_fillers) {
        filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(filler, F_SETFL, O_NONBLOCK);
        ::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

UnansweredListener::~UnansweredListener()
{
    for (int filler : m_fillers)
        if (filler >= 0)
            ::close(filler);
    if (m_listener >= 0)
        ::close(m_listener);
}
