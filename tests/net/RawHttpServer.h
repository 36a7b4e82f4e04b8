#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

// A web server of the test's own on 127.0.0.1, on a free port, on its own
// thread until the object goes away. It reads one request (up to the blank
// line), keeps its bytes, and answers with the given bytes, as they are: a
// test says exactly what goes over the wire. Connections are served one
// after another, each the same way.
class RawHttpServer {
public:
    enum class Mode {
        Answer,        // sends the answer, then closes
        AnswerAndHold, // sends the answer and keeps the connection open
        Endless,       // sends the answer over and over until the client goes
        Silent,        // reads the request and never answers
        Trickle,       // sends the answer, then one more byte every 2 s until the client goes
    };
    struct Tls {
        QSslCertificate certificate;
        QSslKey key;
    };

    explicit RawHttpServer(QByteArray answer, Mode mode = Mode::Answer, std::optional<Tls> tls = std::nullopt);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    quint16 port() const { return m_port; }
    QString url(const QString& path) const; // "http(s)://127.0.0.1:PORT" + path
    QByteArray lastRequest() const;
    int connections() const { return m_connections.load(); }
    // True once a held or endless connection was closed by the client.
    bool clientLeft() const { return m_clientLeft.load(); }

private:
    void run(std::atomic<int>* ready);
    void serve(class QTcpSocket& socket);

    QByteArray m_answer;
    Mode m_mode;
    std::optional<Tls> m_tls;
    mutable std::mutex m_mutex;
    QByteArray m_request;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::atomic<bool> m_clientLeft{false};
    quint16 m_port = 0;
    std::thread m_thread;
};

// An answer with a 200 status line, a content type and `body`.
QByteArray HttpAnswer(const QByteArray& body, const QByteArray& status = QByteArrayLiteral("200 OK"));

// A port on 127.0.0.1 where nothing listens.
quint16 UnusedLocalPort();

// A certificate for 127.0.0.1 made with openssl in `folder` for this test
// only: trusted only where the test adds it. None when openssl failed.
std::optional<RawHttpServer::Tls> MakeTestCertificate(const QString& folder);
