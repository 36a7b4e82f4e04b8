/*
 * Runs a single GET as a small state machine on the event loop. start() resets the shared state,
 * sends the request and connects the reply's signals; its handlers then measure and store the body
 * while restarting the silence timer. A success leaves through onFinished() and a failure through
 * fail(). Both set m_ending, stop the timers, let the reply go and queue complete(), which frees
 * the client and emits the result. Handlers that run late find m_ending set or m_reply null and do
 * nothing.
 */
#include "net/HttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>

namespace {

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && url.port() != 0 &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// What the messages call the server: its host, and its port when written.
QString hostOf(const QUrl& url)
{
    const QString host = url.host(QUrl::FullyDecoded);
    // An IPv6 host comes back without its brackets; they are put back so that the port stays
    // readable: "::1" with port 8080 becomes "[::1]:8080".
    const QString shown = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return url.port() >= 0 ? shown + QLatin1Char(':') + QString::number(url.port()) : shown;
}

// The answer's status line and headers as the server sent them, as far as
// the network layer keeps them.
QByteArray headOf(const QNetworkReply& reply, int status)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status);
    const QByteArray reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    // Status 200 with the reason "OK" gives "HTTP/1.1 200 OK"; without a reason no space is left
    // at the end.
    if (!reason.isEmpty())
        head += ' ' + reason;
    head += "\r\n";
    for (const QNetworkReply::RawHeaderPair& header : reply.rawHeaderPairs())
        head += header.first + ": " + header.second + "\r\n";
    return head + "\r\n";
}

} // namespace

// Silence and Deadline share one text; result.detail tells them apart. With no default in the
// switch, a compiler that warns about unhandled enumerators points here when one is added.
QString HttpFailureText(const HttpResult& result)
{
    switch (result.failure) {
    case HttpFailure::None:
        return {};
    case HttpFailure::BadAddress:
        return QStringLiteral("osoite ei kelpaa");
    case HttpFailure::NoConnection:
        return QStringLiteral("ei yhteyttä");
    case HttpFailure::Certificate:
        return QStringLiteral("varmenne ei kelpaa");
    case HttpFailure::Broken:
        return QStringLiteral("yhteys katkesi");
    case HttpFailure::Status:
        return QStringLiteral("palvelin vastasi %1").arg(result.status);
    case HttpFailure::Redirects:
        return QStringLiteral("liikaa uudelleenohjauksia");
    case HttpFailure::Downgrade:
        return QStringLiteral("uudelleenohjaus salaamattomaan osoitteeseen");
    case HttpFailure::TooLarge:
        return QStringLiteral("liian suuri vastaus");
    case HttpFailure::Silence:
    case HttpFailure::Deadline:
        return QStringLiteral("aikakatkaisu");
    case HttpFailure::Cancelled:
        return QStringLiteral("peruutettu");
    case HttpFailure::WriteFailed:
        return QStringLiteral("tiedostoa ei voi tallentaa");
    }
    return {};
}

HttpClient::HttpClient(QNetworkAccessManager* network, QObject* parent) : QObject(parent), m_network(network)
{
    m_silence.setSingleShot(true);
    m_deadline.setSingleShot(true);
    // The lambdas read m_limits when the timer fires, so the text names the bound of the transfer
    // then running.
    connect(&m_silence, &QTimer::timeout, this,
            [this] { fail(HttpFailure::Silence, QStringLiteral("nothing within %1 ms").arg(m_limits.silenceMs)); });
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { fail(HttpFailure::Deadline, QStringLiteral("not done within %1 ms").arg(m_limits.deadlineMs)); });
}

HttpClient::~HttpClient()
{
    if (m_reply) {
        // Disconnected first, because abort() emits the reply's signals before it returns and they
        // would reach a client being destroyed. A transfer cut off here emits no `finished`.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    if (m_file)
        m_file->cancelWriting();
}

// An empty target path is what tells start() to keep the body in memory.
bool HttpClient::get(const QUrl& url, const HttpLimits& limits) { return start(url, QString(), limits); }

bool HttpClient::download(const QUrl& url, const QString& targetPath, const HttpLimits& limits)
{
    return start(url, targetPath, limits);
}

// True means that a `finished` will follow, even for an address or a file refused at once; false
// means that an earlier transfer is still running.
bool HttpClient::start(const QUrl& address, const QString& targetPath, const HttpLimits& limits)
{
    if (m_running)
        return false;
    // Stays set until complete() runs, so a new start is refused also between a transfer's end and
    // its signal.
    m_running = true;
    m_ending = false;
    m_limits = limits;
    m_result = {};
    m_discarded = 0;

    QUrl url = address;
    const bool usable = isWebAddress(url);
    // Credentials written into an address are neither sent nor shown, and a
    // fragment is never the server's business.
    url.setUserInfo(QString());
    url.setFragment(QString());
    // Filled in before the address is refused, so that a BadAddress result can name its host too.
    m_result.host = hostOf(url);
    if (!usable) {
        fail(HttpFailure::BadAddress, QStringLiteral("not an http or https address"));
        return true;
    }
    // Opened before the request goes out: a target that cannot be written fails without any
    // network traffic.
    if (!targetPath.isEmpty()) {
        m_file = std::make_unique<QSaveFile>(targetPath);
        // Never write into the target itself, even where renaming is not possible.
        m_file->setDirectWriteFallback(false);
        if (!m_file->open(QIODevice::WriteOnly)) {
            fail(HttpFailure::WriteFailed, m_file->errorString());
            return true;
        }
    }

    // Made on first use: a client that never fetches costs nothing.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    // A manager passed in may have a cache; the answer is still fetched from the network.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (!m_limits.extraCaCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // setCaCertificates() replaces the whole list, so the system's certificates must be added
        // again beside the extra ones.
        tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + m_limits.extraCaCertificates);
        request.setSslConfiguration(tls);
    }
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpClient::readAvailable);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpClient::onMetaData);
    connect(m_reply, &QNetworkReply::finished, this, &HttpClient::onFinished);
    // A redirect loop on connections the server closes may end in no
    // `finished` at all (Qt 6.4): the error itself ends the transfer.
    connect(m_reply, &QNetworkReply::errorOccurred, this, [this](QNetworkReply::NetworkError error) {
        // Other errors wait for onFinished(), which sorts them by status. If both signals come,
        // the first fail() has disconnected the reply, so one failure is reported.
        if (error == QNetworkReply::TooManyRedirectsError)
            fail(HttpFailure::Redirects, m_reply ? m_reply->errorString() : QString());
        else if (error == QNetworkReply::InsecureRedirectError)
            fail(HttpFailure::Downgrade, m_reply ? m_reply->errorString() : QString());
    });
    connect(m_reply, &QNetworkReply::redirected, this, &HttpClient::alive);
    connect(m_reply, &QNetworkReply::encrypted, this, &HttpClient::alive);
    m_silence.start(m_limits.silenceMs);
    // alive() restarts the silence timer but not this one. With 30000 and 60000 ms, a server
    // sending a byte every 20 seconds is not silent, yet is ended after 60.
    m_deadline.start(m_limits.deadlineMs);
    return true;
}

void HttpClient::cancel()
{
    // A transfer that has already ended but not yet reported keeps its outcome, since fail()
    // returns at once when m_ending is set.
    if (m_running)
        fail(HttpFailure::Cancelled);
}

void HttpClient::alive()
{
    if (!m_ending)
        m_silence.start(m_limits.silenceMs);
}

int HttpClient::statusCode() const
{
    // Before any HTTP answer the attribute is an invalid QVariant, which toInt() turns into 0.
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

void HttpClient::onMetaData()
{
    if (!m_reply || m_ending)
        return;
    alive();
    // An error page is let run to its end (the reply reports its status
    // then); only an answer of 200 is measured against the bound here.
    if (statusCode() != 200)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // Ends an oversized answer before its body is stored. A length equal to maxBytes passes; a
    // missing one leaves the check to readAvailable().
    if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
        fail(HttpFailure::TooLarge, QStringLiteral("announced %1 bytes").arg(length.toLongLong()), 200);
}

void HttpClient::readAvailable()
{
    if (!m_reply || m_ending)
        return;
    alive();
    const int status = statusCode();
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return;
    if (status != 200) {
        // A redirect's body or an error page is not the answer; an endless one still ends.
        m_discarded += chunk.size();
        if (m_discarded > m_limits.maxBytes)
            fail(HttpFailure::Status, QStringLiteral("error page of more than %1 bytes").arg(m_limits.maxBytes),
                 status);
        return;
    }
    m_result.bytes += chunk.size();
    // Checked before storing, so memory or file holds at most maxBytes, though m_result.bytes
    // includes the chunk that went over.
    if (m_result.bytes > m_limits.maxBytes) {
        fail(HttpFailure::TooLarge, QStringLiteral("more than %1 bytes").arg(m_limits.maxBytes), 200);
        return;
    }
    if (m_file) {
        // A short write, as on a full disk, must end the transfer, or a cut file would be
        // committed later.
        if (m_file->write(chunk) != chunk.size()) {
            fail(HttpFailure::WriteFailed, m_file->errorString(), 200);
            return;
        }
    } else {
        m_result.body += chunk;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // Nothing after this may use the reply or the file: a connected slot can call cancel(), which
    // lets both go.
    emit progress(m_result.bytes, length.isValid() ? length.toLongLong() : -1);
}

void HttpClient::onFinished()
{
    if (!m_reply || m_ending)
        return;
    // Takes the bytes still buffered in the reply. That can end the transfer through a bound, a
    // failed write or a slot that cancels, hence the second look at m_ending.
    readAvailable();
    if (m_ending)
        return;
    const int status = statusCode();
    const QNetworkReply::NetworkError error = m_reply->error();
    const QString detail = m_reply->errorString();
    switch (error) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::TooManyRedirectsError:
        fail(HttpFailure::Redirects, detail, status);
        return;
    case QNetworkReply::InsecureRedirectError:
        fail(HttpFailure::Downgrade, detail, status);
        return;
    case QNetworkReply::SslHandshakeFailedError:
        fail(HttpFailure::Certificate, detail);
        return;
    case QNetworkReply::RemoteHostClosedError:
        // Closed before the answer was whole: no page at all, or a cut one.
        fail(HttpFailure::Broken, detail, status);
        return;
    // Qt reports an HTTP error page as an error as well: 404 becomes Status. An error after a 200
    // means a cut body, Broken; status 0 means that no answer came, NoConnection.
    default:
        if (status != 0 && status != 200)
            fail(HttpFailure::Status, detail, status);
        else
            fail(status == 200 ? HttpFailure::Broken : HttpFailure::NoConnection, detail, status);
        return;
    }
    // Reached without a network error, for instance by a 204, which is still not the answer asked
    // for.
    if (status != 200) {
        fail(status == 0 ? HttpFailure::NoConnection : HttpFailure::Status, detail, status);
        return;
    }
    m_result.status = status;
    m_result.head = headOf(*m_reply, status);
    // commit() renames the temporary file over the target. It must come before m_ending is set,
    // because fail() would otherwise return without reporting a failed commit.
    if (m_file && !m_file->commit()) {
        fail(HttpFailure::WriteFailed, m_file->errorString(), status);
        return;
    }
    m_file.reset();
    m_ending = true;
    m_silence.stop();
    m_deadline.stop();
    m_reply->disconnect(this);
    m_reply->deleteLater();
    m_reply = nullptr;
    QMetaObject::invokeMethod(this, &HttpClient::complete, Qt::QueuedConnection);
}

void HttpClient::fail(HttpFailure failure, const QString& detail, int status)
{
    // The first failure wins; later ones, including those set off by the cleanup below, are
    // dropped.
    if (m_ending || !m_running)
        return;
    m_ending = true;
    m_silence.stop();
    m_deadline.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        // A reply that has failed already is only let go: aborting it too fails it twice.
        if (m_reply->error() == QNetworkReply::NoError && !m_reply->isFinished())
            m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
    m_result.failure = failure;
    m_result.status = status;
    m_result.detail = detail;
    // A partial body is not handed out; host and byte count stay for the message.
    m_result.body.clear();
    // Queued, so that a failure inside start() is reported after the caller has its return value.
    QMetaObject::invokeMethod(this, &HttpClient::complete, Qt::QueuedConnection);
}

void HttpClient::complete()
{
    m_running = false;
    m_ending = false;
    // State is cleared and the result moved to a local before the signal, so a slot can start the
    // next transfer at once without changing the result that other slots still read.
    const HttpResult result = std::move(m_result);
    m_result = {};
    emit finished(result);
}
