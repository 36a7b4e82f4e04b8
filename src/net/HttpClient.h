#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

// Bounds of one transfer. Every transfer ends: by its answer, by silence, or
// by its deadline, whatever the server does.
struct HttpLimits {
    qint64 maxBytes = 1024 * 1024; // the answer's body
    int silenceMs = 30000;         // longest wait for a sign of life, connecting included
    int deadlineMs = 60000;        // the whole transfer, redirects included
    int maxRedirects = 5;
    QList<QSslCertificate> extraCaCertificates; // trusted besides the system's store
};

enum class HttpFailure {
    None,
    BadAddress,   // not an http or https address with a host
    NoConnection, // no such host, refused, or no answer of HTTP at all
    Certificate,  // the https server could not be verified
    Broken,       // the connection broke before the answer was whole
    Status,       // the server answered with a status other than 200
    Redirects,    // redirected in circles or too often
    Downgrade,    // redirected from https to plain http
    TooLarge,     // the answer passed the size bound
    Silence,      // nothing came for the silence time-out
    Deadline,     // the transfer passed its deadline
    Cancelled,    // cancel() was called
    WriteFailed,  // the target file could not be written
};

struct HttpResult {
    HttpFailure failure = HttpFailure::None;
    int status = 0;   // the final answer's status; 0 when none came
    QByteArray head;  // its status line and header lines, ending in the blank line
    QByteArray body;  // the whole body, when it was kept in memory
    qint64 bytes = 0; // body bytes received
    QString host;     // the address's host, with its port when one was written
    QString detail;   // the network layer's own words, for a hint
    bool ok() const { return failure == HttpFailure::None; }
};

// Why a transfer failed, in Finnish and in lower case, to follow a prefix
// such as "Virhe: ": "palvelin vastasi 404", "aikakatkaisu", "liian suuri
// vastaus", "ei yhteyttä", "peruutettu". Empty for a success.
QString HttpFailureText(const HttpResult& result);

// One GET at a time over QNetworkAccessManager, in the event loop of the
// thread it lives on: it blocks nothing and starts no thread. Redirects are
// followed (never from https down to http); https is checked against the
// system's certificates. Only a whole answer with status 200 is a success:
// a body kept in memory, or a file that appears only then (written under a
// temporary name and renamed into place), so a failure never touches an
// earlier file of that name. `finished` comes once per transfer, always from
// the event loop, never from inside the call that started or cancelled it.
class HttpClient : public QObject {
    Q_OBJECT
public:
    // With no manager given the client makes its own when it first fetches.
    explicit HttpClient(QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    ~HttpClient() override;

    // False, and nothing started, while a transfer runs.
    bool get(const QUrl& url, const HttpLimits& limits);
    bool download(const QUrl& url, const QString& targetPath, const HttpLimits& limits);
    // Ends a running transfer as Cancelled.
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    // Body bytes so far; total is -1 when the server did not say.
    void progress(qint64 received, qint64 total);
    void finished(const HttpResult& result);

private:
    bool start(const QUrl& url, const QString& targetPath, const HttpLimits& limits);
    void readAvailable();
    void onMetaData();
    void onFinished();
    void alive();
    int statusCode() const;
    void fail(HttpFailure failure, const QString& detail = {}, int status = 0);
    void complete();

    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    HttpLimits m_limits;
    QTimer m_silence;
    QTimer m_deadline;
    HttpResult m_result;
    qint64 m_discarded = 0; // bytes of redirects and error pages
    bool m_running = false;
    bool m_ending = false;
};
