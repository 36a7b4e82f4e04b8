/*
 * Serves fixed bytes over TCP or TLS from a thread that uses blocking socket calls and needs no
 * event loop. The constructor starts run() and returns once the port is known. run() takes one
 * connection at a time, does the TLS handshake if there is a certificate, and passes the socket to
 * serve(), which reads the request and then acts by mode. The destructor raises m_stop, which the
 * accept and hold loops poll, and joins the thread. Atomics and m_mutex carry what the server saw
 * to the test's thread.
 */
#include "RawHttpServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <memory>

namespace {

// Hands out the raw descriptors so that a TLS socket can take one over;
// connections that come together wait their turn.
class DescriptorServer : public QTcpServer {
public:
    // Returns -1 when nothing is queued, which run() skips.
    qintptr takeDescriptor() { return m_descriptors.isEmpty() ? -1 : m_descriptors.takeFirst(); }
    bool waiting() const { return !m_descriptors.isEmpty(); }

protected:
    // The base class would wrap the descriptor in a plain QTcpSocket here, too early to choose a
    // TLS socket.
    void incomingConnection(qintptr descriptor) override { m_descriptors << descriptor; }

private:
    QList<qintptr> m_descriptors;
};

} // namespace

RawHttpServer::RawHttpServer(QByteArray answer, Mode mode, std::optional<Tls> tls)
    : m_answer(std::move(answer)), m_mode(mode), m_tls(std::move(tls))
{
    std::atomic<int> ready{0};
    m_thread = std::thread([this, &ready] { run(&ready); });
    // The thread writes the plain field m_port before it stores to `ready`, so this wait makes the
    // port visible to port() and url(). It also keeps the local `ready` alive until the thread is
    // done with it.
    while (ready.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RawHttpServer::~RawHttpServer()
{
    // Must come before the join: with a client still connected, a silent or holding server would
    // otherwise never leave its loop.
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
}

QString RawHttpServer::url(const QString& path) const
{
    // The path goes in last, so a "%2" inside it is not taken for a place marker.
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port)
        .arg(path);
}

QByteArray RawHttpServer::lastRequest() const
{
    // The copy is made under the lock because the next connection replaces m_request.
    std::lock_guard lock(m_mutex);
    return m_request;
}

void RawHttpServer::run(std::atomic<int>* ready)
{
    DescriptorServer server;
    // Port 0 lets the system pick a free port, so several servers can run side by side.
    server.listen(QHostAddress::LocalHost, 0);
    m_port = server.serverPort();
    ready->store(1);
    while (!m_stop.load()) {
        // One wait can accept several connections, so queued ones are served before waiting again.
        // The 20 ms limit lets the loop look at m_stop.
        if (!server.waiting() && !server.waitForNewConnection(20))
            continue;
        const qintptr descriptor = server.takeDescriptor();
        if (descriptor < 0)
            continue;
        // Counted before the handshake, so a client that refuses the certificate counts too.
        ++m_connections;
        std::unique_ptr<QTcpSocket> socket;
        if (m_tls) {
            auto tls = std::make_unique<QSslSocket>();
            tls->setSocketDescriptor(descriptor);
            tls->setLocalCertificate(m_tls->certificate);
            tls->setPrivateKey(m_tls->key);
            tls->setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no certificate
            tls->startServerEncryption();
            if (!tls->waitForEncrypted(5000))
                continue; // the client refused the certificate
            socket = std::move(tls);
        } else {
            socket = std::make_unique<QTcpSocket>();
            socket->setSocketDescriptor(descriptor);
        }
        // The socket is destroyed at the end of each round, which closes it; the next client is
        // served only after that.
        serve(*socket);
    }
}

void RawHttpServer::serve(QTcpSocket& socket)
{
    QByteArray request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Gives up after 5 s or when the client goes. Whatever came by then is kept, and the mode
    // still runs on an incomplete request.
    while (!request.contains("\r\n\r\n") && std::chrono::steady_clock::now() < deadline && !m_stop.load()) {
        // Bytes may already be buffered, and waitForReadyRead() waits for new ones, so the buffer
        // is looked at first.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(20)) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                break;
            continue;
        }
        request += socket.readAll();
    }
    {
        std::lock_guard lock(m_mutex);
        m_request = request;
    }

    const auto stillThere = [&] { return !m_stop.load() && socket.state() == QAbstractSocket::ConnectedState; };
    switch (m_mode) {
    case Mode::Answer:
        socket.write(m_answer);
        // write() only queues. Without an event loop the bytes leave through these waits; a wait
        // that fails ends the loop.
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(1000)) {
        }
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(1000);
        // Returns past the end of the function, because here the server closes and m_clientLeft
        // must stay false.
        return;
    case Mode::AnswerAndHold:
        socket.write(m_answer);
        socket.flush();
        [[fallthrough]];
    case Mode::Silent:
        while (stillThere()) {
            // The wait also lets the socket notice that the client has closed, which changes the
            // state that stillThere() reads.
            socket.waitForReadyRead(20);
            socket.readAll();
        }
        break;
    case Mode::Endless:
        while (stillThere()) {
            // Refills only below 64 KiB, so a slow client cannot make the queue grow without
            // bound.
            if (socket.bytesToWrite() < 65536)
                socket.write(m_answer);
            socket.waitForBytesWritten(20);
        }
        break;
    case Mode::Trickle: {
        socket.write(m_answer);
        socket.flush();
        auto next = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (stillThere()) {
            socket.waitForReadyRead(20);
            socket.readAll();
            if (std::chrono::steady_clock::now() >= next) {
                socket.write("k");
                socket.flush();
                // Added to the planned time and not to the current one, so late rounds do not
                // stretch the 2 s pace.
                next += std::chrono::seconds(2);
            }
        }
        break;
    }
    }
    // The loops end on a stop or on a lost connection; only the second means that the client left.
    if (!m_stop.load())
        m_clientLeft.store(true);
}

// `status` holds code and phrase together: "404 Not Found" gives "HTTP/1.1 404 Not Found".
QByteArray HttpAnswer(const QByteArray& body, const QByteArray& status)
{
    return QByteArrayLiteral("HTTP/1.1 ") + status +
           QByteArrayLiteral("\r\nContent-Type: text/html\r\nContent-Length: ") + QByteArray::number(body.size()) +
           QByteArrayLiteral("\r\nConnection: close\r\n\r\n") + body;
}

std::optional<RawHttpServer::Tls> MakeTestCertificate(const QString& folder)
{
    const QString key = QDir(folder).filePath(QStringLiteral("key.pem"));
    const QString cert = QDir(folder).filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    // -x509 makes the certificate self-signed, -nodes leaves the key readable without a
    // passphrase, and the IP entry in subjectAltName matches the host in url().
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"), key,
                   QStringLiteral("-out"), cert});
    // waitForFinished() is also false when the program could not be started, so a missing openssl
    // ends here too.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return std::nullopt;
    QFile certFile(cert);
    QFile keyFile(key);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QSslCertificate> certs = QSslCertificate::fromData(certFile.readAll());
    RawHttpServer::Tls tls;
    tls.key = QSslKey(keyFile.readAll(), QSsl::Ec);
    // Unreadable PEM data raises no error; it shows only as an empty list or a null key.
    if (certs.isEmpty() || tls.key.isNull())
        return std::nullopt;
    tls.certificate = certs.first();
    return tls;
}

// Listens on port 0 to learn a free number, then closes, so that a connection to it is refused.
quint16 UnusedLocalPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}
