#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

// An HTTP/1.1 server of the test's own on 127.0.0.1, on a free port, serving
// a table of paths from its own thread; unknown paths answer 404.
class TestHttpServer {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool sendLength = true;   // false: no Content-Length, the body ends when the connection closes
        int stallAfterBytes = -1; // >= 0: send that much of the body, then fall silent
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    void serve(const QByteArray& path, const Response& response);
    void serve(const QByteArray& path, const QByteArray& body) { serve(path, Response{200, body, {}, true, -1}); }
    void redirect(const QByteArray& path, const QByteArray& location, int status = 302);
    void remove(const QByteArray& path);

    quint16 port() const { return m_port; }
    QString url(const QByteArray& path) const;
    QList<QByteArray> requests() const; // the paths asked for, in order

private:
    void run(std::atomic<int>* ready);
    void serveOne(class QTcpSocket& socket);

    mutable std::mutex m_mutex;
    QMap<QByteArray, Response> m_responses;
    QList<QByteArray> m_requests;
    std::atomic<bool> m_stop{false};
    quint16 m_port = 0;
    std::thread m_thread;
};
