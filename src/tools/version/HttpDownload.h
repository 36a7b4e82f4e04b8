#pragma once

#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// Bounds of one download: a reply larger than maxBytes, silent for longer
// than stallTimeoutMs or lasting longer than totalTimeoutMs is abandoned.
struct DownloadLimits {
    qint64 maxBytes = 64 * 1024;
    int stallTimeoutMs = 15000;
    int totalTimeoutMs = 60000;
    int maxRedirects = 5;
};

enum class DownloadError {
    None,
    BadAddress,  // not an http or https address
    Connection,  // refused, no such host, TLS or protocol failure
    HttpStatus,  // an answer other than 200 (404, say)
    TooLarge,    // over the size bound
    TimedOut,    // stalled or took too long
    WriteFailed, // the local file could not be written
    Aborted,     // abort() was called
};

struct DownloadResult {
    DownloadError error = DownloadError::None;
    int httpStatus = 0;
    qint64 bytes = 0;
    QString detail; // the network layer's own words, for a log or a tooltip
    bool ok() const { return error == DownloadError::None; }
};

// Fetches one http or https address into a file without blocking the event
// loop. Redirects are followed (never from https down to http). The file
// appears only when the whole answer arrived: it is written under a temporary
// name beside the target and renamed into place, so a failed download leaves
// an earlier file of that name untouched and never a partial one.
class HttpDownload : public QObject {
    Q_OBJECT
public:
    explicit HttpDownload(QNetworkAccessManager* network, QObject* parent = nullptr);
    ~HttpDownload() override;

    // Starts the download; `finished` follows in every case, also at once
    // for a bad address. False only when a download is already running.
    bool start(const QUrl& url, const QString& targetPath, const DownloadLimits& limits);
    void abort();
    bool isRunning() const { return m_running; }

signals:
    void progress(qint64 received, qint64 total); // total is -1 when unknown
    void finished(const DownloadResult& result);

private:
    void readAvailable();
    void onMetaData();
    void onFinished();
    void fail(DownloadError error, const QString& detail = {}, int httpStatus = 0);
    void complete(DownloadResult result);

    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    DownloadLimits m_limits;
    QTimer m_stallTimer;
    QTimer m_totalTimer;
    qint64 m_received = 0;
    bool m_running = false;
    bool m_failed = false;
    DownloadResult m_failure;
};
