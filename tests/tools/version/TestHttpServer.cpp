/*
 * Answers HTTP requests from a response table, so that tests can play a release site without a
 * network. The constructor starts one listening thread and returns once the port is known. That
 * thread gives each accepted connection a thread of its own, which reads one request head, logs
 * the path, sends one reply and closes. The table and the log are shared between threads under
 * m_mutex. The waiting loops poll m_stop, which is how the destructor ends them.
 */
#include "TestHttpServer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <functional>
#include <list>

TestHttpServer::TestHttpServer()
{
    // `ready` lives on this stack, so the constructor may not return before run() has stored to
    // it. run() sets m_port before that store, so port() and url() are valid as soon as the object
    // exists.
    std::atomic<int> ready{0};
    m_thread = std::thread([this, &ready] { run(&ready); });
    while (ready.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer()
{
    // The flag goes up before the join; the other way round the join would wait for a loop that
    // has no reason to end.
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
}

void TestHttpServer::serve(const QByteArray& path, const Response& response)
{
    std::lock_guard lock(m_mutex);
    m_responses[path] = response;
}

void TestHttpServer::redirect(const QByteArray& path, const QByteArray& location, int status)
{
    Response r;
    r.status = status;
    r.body = "moved";
    r.headers << qMakePair(QByteArray("Location"), location);
    serve(path, r);
}

void TestHttpServer::remove(const QByteArray& path)
{
    std::lock_guard lock(m_mutex);
    m_responses.remove(path);
}

QString TestHttpServer::url(const QByteArray& path) const
{
    // The path is appended as it stands, so it has to begin with "/".
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + QString::fromLatin1(path);
}

QList<QByteArray> TestHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

namespace {
// Hands each accepted connection over as a bare descriptor, so it can be
// served on a thread of its own.
class DescriptorServer : public QTcpServer {
public:
    std::function<void(qintptr)> onConnection;

protected:
    void incomingConnection(qintptr descriptor) override { onConnection(descriptor); }
};
} // namespace

void TestHttpServer::run(std::atomic<int>* ready)
{
    // One thread per connection: a client may hold an idle connection open
    // while it asks again on another.
    std::list<std::thread> connections;
    DescriptorServer server;
    // Called from inside waitForNewConnection() on the listening thread, so `connections` needs no
    // lock. The socket is created in the new thread because a Qt socket belongs to the thread that
    // made it.
    server.onConnection = [this, &connections](qintptr descriptor) {
        connections.emplace_back([this, descriptor] {
            QTcpSocket socket;
            if (socket.setSocketDescriptor(descriptor))
                serveOne(socket);
        });
    };
    server.listen(QHostAddress::LocalHost, 0);
    m_port = server.serverPort();
    ready->store(1);
    while (!m_stop.load())
        server.waitForNewConnection(20);
    server.close();
    // A std::thread destroyed while joinable ends the process, so each one is joined before the
    // list goes.
    for (std::thread& t : connections)
        t.join();
}

void TestHttpServer::serveOne(QTcpSocket& socket)
{
    QByteArray head;
    while (!head.contains("\r\n\r\n") && !m_stop.load() && socket.state() == QAbstractSocket::ConnectedState) {
        if (socket.waitForReadyRead(20))
            head += socket.readAll();
    }
    // "GET /t3/a HTTP/1.1" splits into three parts and the second is the path. A client that
    // leaves without sending a request line is logged with an empty path and gets the 404 entry.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray path = requestLine.size() >= 2 ? requestLine[1] : QByteArray();
    Response response;
    {
        // The path is logged before the reply is written, so a client that has its answer already
        // finds its request in requests().
        std::lock_guard lock(m_mutex);
        m_requests << path;
        response = m_responses.value(path, Response{404, "not found", {}, true, -1});
    }
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\nConnection: close\r\n";
    for (const auto& h : response.headers)
        reply += h.first + ": " + h.second + "\r\n";
    // The length is that of the whole body even when stalling: a body of 100 bytes with
    // stallAfterBytes 10 announces 100 and sends 10, which keeps the client waiting.
    if (response.sendLength)
        reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    reply += "\r\n";
    const bool stall = response.stallAfterBytes >= 0;
    reply += stall ? response.body.left(response.stallAfterBytes) : response.body;
    socket.write(reply);
    socket.flush();
    while (socket.bytesToWrite() > 0 && !m_stop.load() && socket.state() == QAbstractSocket::ConnectedState)
        socket.waitForBytesWritten(20);
    if (stall) {
        // Holds the connection open in silence until the client leaves or the server stops;
        // whatever else arrives is read and dropped.
        while (!m_stop.load() && socket.state() == QAbstractSocket::ConnectedState) {
            socket.waitForReadyRead(20);
            socket.readAll();
        }
        return;
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
}
