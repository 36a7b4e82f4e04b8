/*
 * Fetches a page into a file on a separate thread and lets one transfer at a time work on that
 * file. RatesDownload::start creates a RatesJob, which moves a RatesWorker to a new thread; the
 * worker's signals come back queued to the job, which passes them on while its RatesDownload still
 * exists. A shared registry maps each file path to its newest job, so a new start stops the
 * previous job and launches on its gone signal. The registry has no lock, so downloads must be
 * started from one thread, that of the application.
 */
#include "tools/currency/RatesDownload.h"

#include "tools/currency/RatesAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace {

// State texts for the row; kDone and kError also serve as details.
const QString kLoading = QStringLiteral("Lataus");
const QString kDone = QStringLiteral("Valmis");
const QString kCancelled = QStringLiteral("Peruutettu");
const QString kError = QStringLiteral("Virhe");

QString noConnection(const QString& host) { return QStringLiteral("Ei yhteyttä ") + host; }

} // namespace

// Lives on the download's own thread and owns the connection and the file.
class RatesWorker : public QObject {
    Q_OBJECT
public:
    // The file and the timer are children of the worker, so moveToThread takes them along.
    RatesWorker(QString url, QString filePath, DownloadOptions options)
        : m_url(std::move(url)), m_options(std::move(options)), m_file(filePath, this),
          m_fileName(QFileInfo(filePath).fileName()), m_timer(this)
    {}

    // Called by the thread's started signal, so the socket made here belongs to that thread. It
    // returns once the connection is under way; the rest happens in the slots.
    void run()
    {
        m_address = SplitRatesAddress(m_url);
        // The file first, so that a folder that cannot take it is told
        // before anything goes over the network.
        if (!m_file.open(QIODevice::WriteOnly)) {
            finish(kCancelled, QStringLiteral("Tiedostoa %1 ei voi luoda").arg(m_fileName));
            return;
        }
        // The file is already open at this point, so finish has to discard the temporary one; the
        // previous file stays.
        if (!m_address.usable()) {
            finish(kCancelled, noConnection(m_address.host));
            return;
        }

        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &RatesWorker::timedOut);
        // One timer serves both phases: this start covers everything up to the request, and
        // sendRequest restarts it as the idle limit.
        m_timer.start(m_options.connectTimeoutMs);

        if (m_address.secure) {
            auto* tls = new QSslSocket(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            // The system's store, loaded on demand unless more is added.
            if (!m_options.extraCaCertificates.isEmpty())
                config.setCaCertificates(QSslConfiguration::systemCaCertificates() + m_options.extraCaCertificates);
            config.setPeerVerifyMode(QSslSocket::VerifyPeer);
            tls->setSslConfiguration(config);
            // The request waits for encrypted rather than connected, so nothing of it is sent
            // before the handshake has succeeded.
            connect(tls, &QSslSocket::encrypted, this, &RatesWorker::sendRequest);
            // Only records the cause. The errors are not ignored, so the handshake fails, and
            // socketFailed then gets the certificate text from connectFailure.
            connect(tls, &QSslSocket::sslErrors, this, [this] { m_certificateRefused = true; });
            m_socket = tls;
            // Wired before connecting, so that an early failure already finds its slot.
            wire();
            tls->connectToHostEncrypted(m_address.connectHost, m_address.port);
        } else {
            m_socket = new QTcpSocket(this);
            connect(m_socket, &QTcpSocket::connected, this, &RatesWorker::sendRequest);
            wire();
            m_socket->connectToHost(m_address.connectHost, m_address.port);
        }
    }

    // "Peruuta": ends at once; what came so far is not stored.
    void stop()
    {
        // A stop can come out of the queue after the transfer has ended by itself, and a second
        // end must not be reported.
        if (!m_ended)
            finish(kCancelled, QString());
    }

signals:
    void progressed(const QString& state, const QString& bytes, const QString& detail);
    void ended(const QString& state, const QString& bytes, const QString& detail);

private:
    void wire()
    {
        connect(m_socket, &QAbstractSocket::readyRead, this, &RatesWorker::receive);
        connect(m_socket, &QAbstractSocket::disconnected, this, &RatesWorker::serverClosed);
        connect(m_socket, &QAbstractSocket::errorOccurred, this, &RatesWorker::socketFailed);
    }

    void sendRequest()
    {
        if (m_ended)
            return;
        const QByteArray request = RatesRequest(m_address);
        if (m_socket->write(request) <= 0) {
            finish(kCancelled, noConnection(m_address.host));
            return;
        }
        // From here on a failure reads as a broken answer rather than a missing connection, and a
        // close by the server counts as the end of the answer.
        m_requestSent = true;
        m_bytesText = QStringLiteral("0");
        m_timer.start(m_options.idleTimeoutMs);
    }

    void receive()
    {
        // 300 waiting bytes are taken as 129, 129 and 42, so the reports count 129, 258 and 300.
        while (!m_ended && m_socket->bytesAvailable() > 0) {
            const QByteArray chunk = m_socket->read(kRatesChunkBytes);
            if (chunk.isEmpty())
                break;
            m_total += chunk.size();
            m_bytesText = QString::number(m_total);
            // Tested before the write, so the chunk that passes the limit is not stored; exactly
            // sizeLimit bytes are still accepted.
            if (m_total > m_options.sizeLimit) {
                finish(kCancelled, kError);
                return;
            }
            if (m_file.write(chunk) != chunk.size()) {
                finish(kCancelled, QStringLiteral("Tiedostoa %1 ei voi kirjoittaa").arg(m_fileName));
                return;
            }
            emit progressed(kLoading, m_bytesText, m_detail);
        }
        // Silence is measured anew after each batch, so a slow answer that keeps arriving is not
        // cut off.
        if (!m_ended)
            m_timer.start(m_options.idleTimeoutMs);
    }

    // The server ended its answer: the bytes count decides.
    void serverClosed()
    {
        if (m_ended)
            return;
        if (!m_requestSent) {
            finish(kCancelled, connectFailure());
            return;
        }
        // Bytes may still wait in the socket's buffer when the close is reported. They must be
        // stored before the commit, and storing them can itself end the transfer.
        receive();
        if (m_ended)
            return;
        // commit moves the temporary file over the old one. It comes before the length test, so an
        // answer of 1500 bytes also replaces the file although it ends as kCancelled.
        if (!m_file.commit()) {
            finish(kCancelled, QStringLiteral("Tiedostoa %1 ei voi kirjoittaa").arg(m_fileName));
            return;
        }
        if (m_total >= kShortestRatesAnswer)
            finish(kDone, kDone);
        else
            finish(kCancelled, noConnection(m_address.host));
    }

    void socketFailed(QAbstractSocket::SocketError error)
    {
        if (m_ended)
            return;
        // A close by the server arrives as an error first; after the request it is the normal end
        // of the answer.
        if (error == QAbstractSocket::RemoteHostClosedError && m_requestSent) {
            serverClosed();
            return;
        }
        finish(kCancelled, m_requestSent ? kError : connectFailure());
    }

    void timedOut()
    {
        if (!m_ended)
            finish(kCancelled, m_requestSent ? kError : noConnection(m_address.host));
    }

    QString connectFailure() const
    {
        return m_certificateRefused ? QStringLiteral("Varmenne ei kelpaa: ") + m_address.host
                                    : noConnection(m_address.host);
    }

    // An empty `detail` keeps the last one.
    void finish(const QString& state, const QString& detail)
    {
        // Set first, so that the slots and a late stop find the transfer over.
        m_ended = true;
        m_timer.stop();
        if (m_socket) {
            // Detached before abort, whose disconnected signal would otherwise call serverClosed
            // from inside finish.
            m_socket->disconnect(this);
            m_socket->abort();
        }
        // commit has closed the file of a stored answer, so that one is not touched here; a file
        // still open is discarded.
        if (m_file.isOpen())
            m_file.cancelWriting();
        if (!detail.isEmpty())
            m_detail = detail;
        // Must stay the last step, since this signal also quits the thread.
        emit ended(state, m_bytesText, m_detail);
    }

    QString m_url;
    DownloadOptions m_options;
    // Collects the answer in a temporary file until commit.
    QSaveFile m_file;
    QString m_fileName;
    RatesAddress m_address;
    QAbstractSocket* m_socket = nullptr;
    QTimer m_timer;
    qint64 m_total = 0;
    // Empty until the request is out, then the count as decimal text.
    QString m_bytesText;
    QString m_detail;
    bool m_requestSent = false;
    bool m_certificateRefused = false;
    bool m_ended = false;
};

// One transfer, from its start until its thread has ended. It outlives the
// RatesDownload that started it when that goes first (its reports are then
// dropped); the registry below lets a later download of the same file stop it.
class RatesJob : public QObject {
    Q_OBJECT
public:
    RatesJob(RatesDownload* owner, QString url, QString filePath, DownloadOptions options)
        : m_owner(owner), m_url(std::move(url)), m_filePath(std::move(filePath)), m_options(std::move(options))
    {}

    // Called at once by RatesDownload::start, or later by the gone signal of an earlier job for
    // the same file.
    void launch()
    {
        if (m_launched)
            return;
        // With A running, B waiting and C started last, C stops B and waits for it; when A is
        // gone, B comes here and emits gone without ever having a thread, and C launches.
        if (m_stopRequested) {
            // Stopped while waiting: gone only now, so that a download
            // queued behind this one waits for the earlier transfer too.
            emit gone();
            deleteLater();
            return;
        }
        m_launched = true;
        m_thread = new QThread;
        m_worker = new RatesWorker(m_url, m_filePath, m_options);
        // The worker is created without a parent, as moveToThread requires; its slots then run on
        // the new thread.
        m_worker->moveToThread(m_thread);
        connect(m_thread, &QThread::started, m_worker, &RatesWorker::run);
        connect(m_worker, &RatesWorker::progressed, this, &RatesJob::workerProgressed);
        connect(m_worker, &RatesWorker::ended, this, &RatesJob::workerEnded);
        // Quit from the worker's own thread, as soon as its last report is out.
        connect(m_worker, &RatesWorker::ended, m_thread, &QThread::quit, Qt::DirectConnection);
        // The job lives on another thread than the one finishing, so this call is queued behind
        // the worker's last report: workerEnded runs before threadFinished.
        connect(m_thread, &QThread::finished, this, &RatesJob::threadFinished);
        // The lowest normal priority: Linux's idle class can starve the
        // transfer for as long as the machine is busy.
        m_thread->start(QThread::LowestPriority);
    }

    // Repeated calls do nothing. A running worker is asked through its own event queue, because
    // its socket, timer and file belong to its thread.
    void requestStop()
    {
        if (m_stopRequested)
            return;
        m_stopRequested = true;
        // The end is reported at once, but gone is left to launch, when the job's turn comes.
        if (!m_launched) {
            // Still waiting for an earlier transfer of the file: never starts.
            workerEnded(kCancelled, QString(), QString());
            return;
        }
        if (m_worker)
            QMetaObject::invokeMethod(m_worker, &RatesWorker::stop, Qt::QueuedConnection);
    }

    // Program end: stop and wait, since no event loop is left to finish it.
    void shutDown()
    {
        // A job that still waits, or whose thread has already been deleted, has nothing to stop.
        if (!m_launched || !m_thread)
            return;
        m_stopRequested = true;
        QMetaObject::invokeMethod(m_worker, &RatesWorker::stop, Qt::QueuedConnection);
        // The worker may be deleted from this thread only after its own has ended.
        m_thread->wait();
        delete m_worker;
        m_worker = nullptr;
        delete m_thread;
        m_thread = nullptr;
        m_launched = false;
    }

    const QString& filePath() const { return m_filePath; }

signals:
    void gone();

private:
    void workerProgressed(const QString& state, const QString& bytes, const QString& detail)
    {
        if (m_owner && !m_reportedEnd)
            m_owner->jobProgressed(state, bytes, detail);
    }

    void workerEnded(const QString& state, const QString& bytes, const QString& detail)
    {
        if (m_reportedEnd)
            return;
        m_reportedEnd = true;
        if (m_owner)
            m_owner->jobEnded(state, bytes, detail);
    }

    void threadFinished()
    {
        // finished is emitted shortly before the thread really stops; wait covers the rest, so
        // that both objects can be deleted.
        m_thread->wait();
        delete m_worker;
        m_worker = nullptr;
        delete m_thread;
        m_thread = nullptr;
        // Emitted after the worker and its file are deleted, because a waiting job launches from
        // this signal and opens the same file.
        emit gone();
        deleteLater();
    }

    // Becomes null when the RatesDownload is destroyed, which is how later reports are dropped.
    QPointer<RatesDownload> m_owner;
    QString m_url;
    QString m_filePath;
    DownloadOptions m_options;
    QThread* m_thread = nullptr;
    RatesWorker* m_worker = nullptr;
    bool m_launched = false;
    bool m_stopRequested = false;
    bool m_reportedEnd = false;
};

namespace {

// The newest transfer of each file, and every transfer still alive.
struct Registry {
    // Keyed by registryKey. A job replaced here by a newer one stays in alive until it emits gone.
    QHash<QString, QPointer<RatesJob>> newest;
    QSet<RatesJob*> alive;
    bool cleanupAdded = false;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Runs when the application object is destroyed. Each running thread is stopped before the first
// job is deleted. shutDown emits no gone, so waiting jobs are not launched, and reports still
// queued disappear with the jobs.
void shutDownAll()
{
    Registry& r = registry();
    const QSet<RatesJob*> jobs = r.alive;
    for (RatesJob* job : jobs)
        job->shutDown();
    for (RatesJob* job : jobs)
        delete job;
    r.alive.clear();
    r.newest.clear();
}

// Makes "Valuta.txt" and "./Valuta.txt" one key; links are not resolved.
QString registryKey(const QString& filePath) { return QDir::cleanPath(QFileInfo(filePath).absoluteFilePath()); }

} // namespace

RatesDownload::RatesDownload(QString filePath, QObject* parent) : QObject(parent), m_filePath(std::move(filePath)) {}

RatesDownload::~RatesDownload() = default;

QString RatesDownload::name() const { return QFileInfo(m_filePath).fileName(); }

bool RatesDownload::start(const QString& url)
{
    // m_job turns null at the reported end, which may come before the old thread is gone; a
    // restart in that gap still finds the old job in the registry and waits for it.
    if (m_job)
        return false;
    Registry& r = registry();
    if (!r.cleanupAdded) {
        qAddPostRoutine(shutDownAll);
        r.cleanupAdded = true;
    }

    m_state = kLoading;
    m_bytes.clear();
    m_detail.clear();
    auto* job = new RatesJob(this, url, m_filePath, m_options);
    m_job = job;
    r.alive.insert(job);
    // Connected first, so the registry is up to date before a waiting job launches on the same
    // signal. The newest entry is removed only if no later job has taken it.
    connect(job, &RatesJob::gone, job, [job] {
        Registry& reg = registry();
        reg.alive.remove(job);
        const QString key = registryKey(job->filePath());
        if (reg.newest.value(key) == job)
            reg.newest.remove(key);
    });

    const QString key = registryKey(m_filePath);
    const QPointer<RatesJob> earlier = r.newest.value(key);
    r.newest.insert(key, job);
    // If the earlier job was itself still waiting, requestStop reports its end to its owner before
    // this call returns.
    if (earlier) {
        connect(earlier, &RatesJob::gone, job, &RatesJob::launch);
        earlier->requestStop();
    } else {
        job->launch();
    }
    return true;
}

void RatesDownload::cancel()
{
    // The cast relies on start storing nothing but a RatesJob in m_job, which the header can only
    // hold as a QObject.
    if (m_job)
        static_cast<RatesJob*>(m_job.data())->requestStop();
}

void RatesDownload::jobProgressed(const QString& state, const QString& bytes, const QString& detail)
{
    m_state = state;
    m_bytes = bytes;
    m_detail = detail;
    emit progressed(state, bytes, detail);
}

void RatesDownload::jobEnded(const QString& state, const QString& bytes, const QString& detail)
{
    // Cleared before finished is emitted, so that a slot may call start again at once.
    m_job = nullptr;
    m_state = state;
    // An end without a count, as when the connection failed, keeps the earlier text; the detail is
    // replaced even by an empty one.
    if (!bytes.isEmpty())
        m_bytes = bytes;
    m_detail = detail;
    emit finished(state, m_bytes, detail);
}

#include "RatesDownload.moc"
