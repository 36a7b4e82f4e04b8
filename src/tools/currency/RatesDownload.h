#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>

// The rates download: one request to the rates page on a thread of its own,
// the answer stored byte for byte in a file ("Valuta.txt"). The download
// reports its row texts (state, bytes received, detail) through queued
// signals after every chunk and once at the end; it touches no window.
//
// Ends:
//   "Valmis" / "Valmis"                over 1500 bytes received and stored
//   "Peruutettu" / "Ei yhteyttä HOST"  no connection, request not sent, or 1500 bytes or fewer
//   "Peruutettu" / "Virhe"             receive error, silence, or an answer past the size bound
//   "Peruutettu" / "Varmenne ei kelpaa: HOST"    the TLS peer could not be verified
//   "Peruutettu" / "Tiedostoa NAME ei voi luoda" (or "... kirjoittaa")  the file failed
//   "Peruutettu" / the last detail     cancelled
// The file is replaced only when the server ends its answer; otherwise the
// previous file stays as it was.

inline constexpr const char* kRatesFileName = "Valuta.txt";
// Answers this short are not a rates page.
inline constexpr qint64 kShortestRatesAnswer = 1501;
// Past this the download stops: a broken or hostile server cannot fill the disk.
inline constexpr qint64 kLargestRatesAnswer = 1024 * 1024;
// Bytes taken from the socket per report.
inline constexpr int kRatesChunkBytes = 129;

struct DownloadOptions {
    qint64 sizeLimit = kLargestRatesAnswer;
    int connectTimeoutMs = 30000;               // name look-up, connection and TLS handshake
    int idleTimeoutMs = 30000;                  // longest silence once the request is sent
    QList<QSslCertificate> extraCaCertificates; // trusted besides the system's store
};

class RatesJob;

class RatesDownload : public QObject {
    Q_OBJECT
public:
    // `filePath`: where the answer goes; its file name is the download's name.
    explicit RatesDownload(QString filePath, QObject* parent = nullptr);
    // A transfer still running goes on alone and its reports are dropped; a
    // later download of the same file stops it first.
    ~RatesDownload() override;

    QString name() const;
    const QString& filePath() const { return m_filePath; }
    void setOptions(const DownloadOptions& options) { m_options = options; }

    // Starts fetching `url`; false (and nothing done) while this download runs.
    // Only one transfer writes a file at a time: one still running for the
    // same file, from an earlier download, is stopped and waited for.
    bool start(const QString& url);
    // Asks the transfer to stop; it ends "Peruutettu".
    void cancel();
    bool isRunning() const { return m_job != nullptr; }

    const QString& stateText() const { return m_state; }
    const QString& bytesText() const { return m_bytes; }
    const QString& detailText() const { return m_detail; }

signals:
    // After every chunk: "Lataus", the bytes received so far, the detail.
    void progressed(const QString& state, const QString& bytes, const QString& detail);
    // Once: "Valmis" or "Peruutettu", the bytes received, the detail.
    void finished(const QString& state, const QString& bytes, const QString& detail);

private:
    friend class RatesJob;
    void jobProgressed(const QString& state, const QString& bytes, const QString& detail);
    void jobEnded(const QString& state, const QString& bytes, const QString& detail);

    QString m_filePath;
    DownloadOptions m_options;
    QPointer<QObject> m_job; // the RatesJob of a running transfer
    QString m_state;
    QString m_bytes;
    QString m_detail;
};
