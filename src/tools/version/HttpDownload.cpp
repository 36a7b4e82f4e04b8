/*
 * Streams one HTTP reply at a time into a QSaveFile and reports outcomes through complete().
 * start() resets the state and connects the reply's signals; onMetaData() turns down an oversized
 * announcement early, readAvailable() appends chunks, and onFinished() commits the file or hands
 * over to fail(). fail() drops the reply and the file and queues the report, while m_failed turns
 * handlers still on the stack into no-ops. m_running stays true until complete() runs, so start()
 * refuses a new download before then.
 */
#include "tools/version/HttpDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

HttpDownload::HttpDownload(QNetworkAccessManager* network, QObject* parent) : QObject(parent), m_network(network)
{
    m_stallTimer.setSingleShot(true);
    m_totalTimer.setSingleShot(true);
    connect(&m_stallTimer, &QTimer::timeout, this,
            [this] { fail(DownloadError::TimedOut, QStringLiteral("no data within the time-out")); });
    connect(&m_totalTimer, &QTimer::timeout, this,
            [this] { fail(DownloadError::TimedOut, QStringLiteral("download took too long")); });
}

HttpDownload::~HttpDownload()
{
    // abort() makes the reply emit finished, so the disconnect has to come first or onFinished()
    // would run in a half-destroyed object.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    if (m_file)
        m_file->cancelWriting();
}

bool HttpDownload::start(const QUrl& url, const QString& targetPath, const DownloadLimits& limits)
{
    if (m_running)
        return false;
    // Set before the checks below, so a start() that fails early still counts as running until its
    // queued report is delivered.
    m_running = true;
    m_failed = false;
    m_failure = {};
    m_received = 0;
    m_limits = limits;

    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        // Queued, so start() returns true before finished is emitted. With this as context, the
        // call is dropped if the object is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                complete({DownloadError::BadAddress, 0, 0, QStringLiteral("not an http address")});
            },
            Qt::QueuedConnection);
        return true;
    }
    // Opened before the request is sent, so an unwritable target causes no network traffic.
    m_file = std::make_unique<QSaveFile>(targetPath);
    // Never write into the target itself, even where renaming is not possible.
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString why = m_file->errorString();
        m_file.reset();
        QMetaObject::invokeMethod(
            this,
            [this, why] {
                complete({DownloadError::WriteFailed, 0, 0, why});
            },
            Qt::QueuedConnection);
        return true;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpDownload::readAvailable);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpDownload::onMetaData);
    connect(m_reply, &QNetworkReply::finished, this, &HttpDownload::onFinished);
    // Progress is counted from what is read: the reply's own progress signal
    // is rationed and may stay silent about the last chunk before a stall.
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this] { m_stallTimer.start(m_limits.stallTimeoutMs); });
    // Started with the request, so a host that never answers also times out. The total timer is
    // not restarted by data: with the default limits, one byte every 10 s keeps the 15 s stall
    // timer quiet but still ends at 60 s.
    m_stallTimer.start(m_limits.stallTimeoutMs);
    m_totalTimer.start(m_limits.totalTimeoutMs);
    return true;
}

void HttpDownload::abort()
{
    if (m_running)
        fail(DownloadError::Aborted);
}

void HttpDownload::onMetaData()
{
    if (!m_reply || m_failed)
        return;
    // A redirect's own headers say nothing about the final answer.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400)
        return;
    // Fails before the body is read: 70000 announced against the default 65536 is refused here. A
    // reply without a length passes and is bounded by the count in readAvailable().
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
        fail(DownloadError::TooLarge, QStringLiteral("announced %1 bytes").arg(length.toLongLong()));
}

void HttpDownload::readAvailable()
{
    if (!m_reply || m_failed)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        m_reply->readAll(); // an error page or a redirect body is not the file
        return;
    }
    m_stallTimer.start(m_limits.stallTimeoutMs);
    const QByteArray chunk = m_reply->readAll();
    // Counted before writing, so the chunk that crosses the bound never reaches the file. With a
    // bound of 65536, 60000 received plus a chunk of 8000 fails; exactly 65536 is accepted.
    m_received += chunk.size();
    if (m_received > m_limits.maxBytes) {
        fail(DownloadError::TooLarge, QStringLiteral("more than %1 bytes").arg(m_limits.maxBytes));
        return;
    }
    if (m_file->write(chunk) != chunk.size()) {
        fail(DownloadError::WriteFailed, m_file->errorString());
        return;
    }
    if (!chunk.isEmpty()) {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        emit progress(m_received, length.isValid() ? length.toLongLong() : -1);
    }
}

void HttpDownload::onFinished()
{
    if (!m_reply || m_failed)
        return;
    // Picks up bytes that arrived after the last readyRead, before the file is committed.
    readAvailable();
    // That read may have failed on size or writing, or a progress slot may have called abort();
    // m_reply and m_file are then already gone.
    if (m_failed)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = m_reply->error();
    const QString detail = m_reply->errorString();
    // A redirect that was refused or went round in circles is no answer.
    const bool redirectFailed =
        error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError;
    // A 404 is reported as HttpStatus with its number. An unknown host leaves the status at 0 and
    // falls through to Connection, as does a 200 reply that broke off midway.
    if (status != 0 && status != 200 && !redirectFailed) {
        fail(DownloadError::HttpStatus, detail, status);
        return;
    }
    if (error != QNetworkReply::NoError || status != 200) {
        fail(DownloadError::Connection, detail);
        return;
    }
    m_stallTimer.stop();
    m_totalTimer.stop();
    // deleteLater() because this runs inside the reply's own finished signal.
    m_reply->deleteLater();
    m_reply = nullptr;
    DownloadResult result;
    result.httpStatus = status;
    result.bytes = m_received;
    if (!m_file->commit()) {
        result.error = DownloadError::WriteFailed;
        result.detail = m_file->errorString();
    }
    m_file.reset();
    complete(result);
}

void HttpDownload::fail(DownloadError error, const QString& detail, int httpStatus)
{
    // The first cause wins: an abort() after a time-out does not replace the time-out.
    if (m_failed || !m_running)
        return;
    m_failed = true;
    m_stallTimer.stop();
    m_totalTimer.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
    m_failure = {error, httpStatus, m_received, detail};
    // Reported from the event loop, never from inside the reply's own signal.
    QMetaObject::invokeMethod(
        this, [this] { complete(m_failure); }, Qt::QueuedConnection);
}

// Taken by value, because a slot that calls start() resets m_failure while other slots may still
// be reading the result.
void HttpDownload::complete(DownloadResult result)
{
    // Cleared before the signal, so a slot connected to finished can start the next download at
    // once.
    m_running = false;
    emit finished(result);
}
