#pragma once

#include "net/HttpClient.h"
#include "tools/version/Installation.h"
#include "tools/version/Minisign.h"
#include "tools/version/ReleaseNames.h"
#include "tools/version/ReleaseServers.h"

#include <QObject>

#include <optional>

struct VersionCheckSetup {
    QString dataFolder;     // receives "Tiksuno3.ini"; ends with "/"
    QString installFolder;  // the executable's folder: the archive and the updater; ends with "/"
    QString runningVersion; // "3.3.0.1"
    ReleaseServer server;
    UpdateMode mode = UpdateMode::PackageManaged;
    std::optional<MinisignPublicKey> releaseKey; // the build's key; tests bring their own
    HttpLimits versionFileLimits{64 * 1024, 15000, 30000, 5, {}};
    HttpLimits signatureLimits{kMaxSignatureFileBytes, 15000, 30000, 5, {}};
    HttpLimits archiveLimits{ReleaseNames::maxArchiveBytes, 30000, 30 * 60 * 1000, 5, {}};
};

enum class CheckOutcome {
    NoServer, // no update server is set: nothing was asked
    NoConnection,
    UnreadableVersion,
    NoNewer,
    Newer,
};

// What the version window shows after a check. Empty lines stay hidden.
struct VersionCheckResult {
    CheckOutcome outcome = CheckOutcome::NoConnection;
    QString offeredVersion;
    QString statusText;
    QString resultLine;
    QString newVersionLine;
    bool archiveOffered = false; // show the archive address (a download is possible)
};

struct ReleaseDownloadResult {
    bool ok = false;
    QString statusText;
    QString message; // for a message box; empty on success
    QString reason;  // why it failed, in Finnish
};

// The version window's logic: `CheckVersion` asks the chosen server for its
// version file, `DownloadRelease` fetches the archive and its signature into
// the installation folder and keeps the archive only when the signature is
// the release key's. Nothing blocks: texts and the gauge arrive as signals.
// A server without a folder is no server: nothing is sent anywhere.
class VersionCheck : public QObject {
    Q_OBJECT
public:
    explicit VersionCheck(VersionCheckSetup setup, QObject* parent = nullptr);
    ~VersionCheck() override;

    const VersionCheckSetup& setup() const { return m_setup; }
    // Another server: the status empties and the gauge returns to 0; no check.
    void setServer(const ReleaseServer& server);
    bool busy() const;

    void CheckVersion();
    // False when this installation may not update itself or a transfer runs;
    // otherwise `downloadFinished` follows.
    bool DownloadRelease(const QString& name = QStringLiteral("Tiksuno3.zip"));

signals:
    void statusChanged(const QString& text);
    void gaugeChanged(int percent);
    void checkFinished(const VersionCheckResult& result);
    void downloadFinished(const ReleaseDownloadResult& result);

private:
    void setStatus(const QString& text);
    void setGauge(int percent);
    void versionFileArrived(const HttpResult& result);
    void signatureArrived(const HttpResult& result);
    void archiveArrived(const HttpResult& result);
    void downloadFailed(const QString& reason);
    void removeDownload();
    void abandonTransfer();

    enum class Step { Idle, VersionFile, Signature, Archive };

    VersionCheckSetup m_setup;
    HttpClient* m_download;
    Step m_step = Step::Idle;
    QString m_status;
    QString m_archiveName;
};

struct UpdaterStartResult {
    bool started = false;
    qint64 pid = 0;  // of the started updater
    QString message; // the message box when not started
};

// Starts "Tiksora" of the installation folder directly (no shell, no
// arguments, the installation folder as its working directory) and removes
// the downloaded version file. The caller then closes the main program.
UpdaterStartResult StartUpdater(const QString& installFolder, const QString& dataFolder);

// The running program's setup: its data and executable folders, its version,
// the build's release key and what the installation allows. The server is
// the caller's choice.
VersionCheckSetup ProgramCheckSetup();

// Finnish reason for a failed transfer.
QString DownloadErrorText(const HttpResult& result);

// What the window says when no update server is set.
QString NoServerText();
