/*
 * Runs the version check and the release download as a chain of transfers over one HttpClient.
 * m_step records what the running transfer is for, and the client's finished signal is passed on
 * by it to the matching handler. A check is one transfer; a release is two, the signature and then
 * the archive, which is verified once both files are on disk. Failures of a release end in
 * downloadFailed, which removes both files. StartUpdater hands over to the updater program
 * afterwards and shares no state with the class.
 */
#include "tools/version/VersionCheck.h"

#include "core/AppFolders.h"
#include "core/AtomicFile.h"
#include "tools/version/ReleaseNames.h"
#include "tools/version/VersionNumber.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

VersionCheck::VersionCheck(VersionCheckSetup setup, QObject* parent)
    : QObject(parent), m_setup(std::move(setup)), m_download(new HttpClient(nullptr, this))
{
    // The step is set back to Idle before the handler runs, because a handler may start the next
    // transfer and set its own step: signatureArrived sets Archive, which a later reset would wipe
    // out. A finish that arrives in Idle belongs to an abandoned transfer and is dropped.
    connect(m_download, &HttpClient::finished, this, [this](const HttpResult& result) {
        const Step step = m_step;
        m_step = Step::Idle;
        switch (step) {
        case Step::VersionFile:
            versionFileArrived(result);
            break;
        case Step::Signature:
            signatureArrived(result);
            break;
        case Step::Archive:
            archiveArrived(result);
            break;
        case Step::Idle:
            break;
        }
    });
    // The archive moves the gauge from 25 to 99: half received gives 25 + 37 = 62, all of it 25 +
    // 74 = 99. The last step to 100 waits for the signature check. An unknown total would divide
    // by zero, so it leaves the gauge alone.
    connect(m_download, &HttpClient::progress, this, [this](qint64 received, qint64 total) {
        if (m_step == Step::Archive && total > 0)
            setGauge(25 + int(74 * qBound<qint64>(0, received, total) / total));
    });
}

// The client is a child object, deleted only later by the QObject base, so it can still be
// cancelled here.
VersionCheck::~VersionCheck() { abandonTransfer(); }

// Ends a running transfer without emitting checkFinished or downloadFinished.
void VersionCheck::abandonTransfer()
{
    if (!busy())
        return;
    // Must be read before the step is cleared. A version file transfer leaves the release files
    // alone.
    const bool release = m_step == Step::Signature || m_step == Step::Archive;
    // Idle comes before cancel, so that a finished signal caused by the cancelling reaches no
    // handler.
    m_step = Step::Idle;
    m_download->cancel();
    // Half of a release (its signature, say) is no use to anyone.
    if (release)
        removeDownload();
}

bool VersionCheck::busy() const { return m_step != Step::Idle || m_download->isRunning(); }

void VersionCheck::setServer(const ReleaseServer& server)
{
    // The old server's transfer must end first, or its answer would be reported as the new
    // server's.
    abandonTransfer();
    m_setup.server = server;
    setStatus(QString());
    setGauge(0);
}

void VersionCheck::setStatus(const QString& text)
{
    m_status = text;
    emit statusChanged(text);
}

void VersionCheck::setGauge(int percent) { emit gaugeChanged(percent); }

void VersionCheck::CheckVersion()
{
    if (busy())
        return;
    // This answer comes at once: checkFinished is emitted before CheckVersion returns, so
    // listeners must be connected beforehand.
    if (m_setup.server.folder.isEmpty()) {
        VersionCheckResult result;
        result.outcome = CheckOutcome::NoServer;
        result.statusText = NoServerText();
        if (m_setup.mode == UpdateMode::PackageManaged)
            result.resultLine = UpdateModeNote(UpdateMode::PackageManaged);
        setStatus(result.statusText);
        emit checkFinished(result);
        return;
    }
    setStatus(QStringLiteral("Yhdistetään ") + m_setup.server.folder);
    m_step = Step::VersionFile;
    m_download->download(QUrl(m_setup.server.versionFileAddress()), m_setup.dataFolder + ReleaseNames::versionFile(),
                         m_setup.versionFileLimits);
}

// Every path sets the status first and then emits checkFinished once.
void VersionCheck::versionFileArrived(const HttpResult& download)
{
    VersionCheckResult result;
    if (!download.ok()) {
        result.outcome = CheckOutcome::NoConnection;
        result.statusText = QStringLiteral("Yhteyttä ei saatu");
        setStatus(result.statusText);
        emit checkFinished(result);
        return;
    }
    QByteArray bytes;
    ReadWholeFile(m_setup.dataFolder + ReleaseNames::versionFile(), bytes);
    result.offeredVersion = OfferedVersionFromBytes(bytes);
    // Either version being unreadable, the running one included, ends in UnreadableVersion, since
    // there is nothing to compare.
    const auto offered = VersionNumber(result.offeredVersion);
    const auto running = VersionNumber(m_setup.runningVersion);
    if (!offered || !running) {
        // Not a version file of ours (an error page served as 200, say).
        result.outcome = CheckOutcome::UnreadableVersion;
        result.statusText = QStringLiteral("Palvelimen versiotiedosto ei kelpaa");
        result.resultLine = result.statusText;
    } else if (*offered > *running) {
        result.outcome = CheckOutcome::Newer;
        result.statusText = QStringLiteral("Uusi versio saatavissa ");
        result.newVersionLine = QStringLiteral("Uusi versio saatavissa ") + result.offeredVersion;
        // The same two conditions are tested again by DownloadRelease. When either fails, the
        // result line tells why; self-update mode without a key is reported as NoReleaseKey.
        result.archiveOffered = m_setup.mode == UpdateMode::SelfUpdate && m_setup.releaseKey.has_value();
        if (!result.archiveOffered)
            result.resultLine =
                UpdateModeNote(m_setup.mode == UpdateMode::SelfUpdate ? UpdateMode::NoReleaseKey : m_setup.mode);
    } else {
        result.outcome = CheckOutcome::NoNewer;
        result.statusText = QStringLiteral("Ei uutta ohjelmaversiota");
        result.resultLine = result.statusText;
    }
    setStatus(result.statusText);
    emit checkFinished(result);
}

bool VersionCheck::DownloadRelease(const QString& name)
{
    // A refusal emits no signal and touches no file. The key test also matters later:
    // archiveArrived dereferences the key without asking again.
    if (busy() || m_setup.mode != UpdateMode::SelfUpdate || !m_setup.releaseKey || m_setup.server.folder.isEmpty())
        return false;
    // Set before removeDownload, which builds both file names from it; the later handlers use it
    // too.
    m_archiveName = name;
    setGauge(25);
    setStatus(QStringLiteral("Yhdistetään ") + m_setup.server.downloadFolder());
    // What lies under these names is ours: a stale or foreign copy must not
    // pass for the one fetched now.
    removeDownload();
    // The small signature first: an unsigned release fails before its archive is fetched.
    m_step = Step::Signature;
    m_download->download(QUrl(m_setup.server.downloadFolder() + name + ReleaseNames::signatureSuffix()),
                         m_setup.installFolder + name + ReleaseNames::signatureSuffix(), m_setup.signatureLimits);
    return true;
}

void VersionCheck::signatureArrived(const HttpResult& download)
{
    if (!download.ok()) {
        downloadFailed(QStringLiteral("Allekirjoitusta ei saatu: ") + DownloadErrorText(download));
        return;
    }
    // The dispatcher has already set the step to Idle, so it must be set again for the archive to
    // reach its own handler and move the gauge.
    m_step = Step::Archive;
    m_download->download(QUrl(m_setup.server.downloadFolder() + m_archiveName), m_setup.installFolder + m_archiveName,
                         m_setup.archiveLimits);
}

void VersionCheck::archiveArrived(const HttpResult& download)
{
    if (!download.ok()) {
        downloadFailed(DownloadErrorText(download));
        return;
    }
    // The archive already lies in the installation folder under its final name, so a failed check
    // has to delete it through downloadFailed.
    const SignatureCheck check =
        VerifyMinisignFile(*m_setup.releaseKey, m_setup.installFolder + m_archiveName + ReleaseNames::signatureSuffix(),
                           m_setup.installFolder + m_archiveName);
    if (!check.valid()) {
        downloadFailed(SignatureStatusText(check.status));
        return;
    }
    setGauge(100);
    // The file name is appended to the status DownloadRelease set, giving "Yhdistetään", the
    // download folder and then "[Tiksuno3.zip]".
    setStatus(m_status + QLatin1Char('[') + m_archiveName + QLatin1Char(']'));
    ReleaseDownloadResult result;
    result.ok = true;
    result.statusText = m_status;
    emit downloadFinished(result);
}

// The message is the same for every failure; the particular cause travels in reason. The ok field
// keeps its default, false.
void VersionCheck::downloadFailed(const QString& reason)
{
    removeDownload();
    setGauge(0);
    setStatus(QStringLiteral("Ei onnistu"));
    ReleaseDownloadResult result;
    result.statusText = m_status;
    result.message = QStringLiteral("Osoite ei ole kelvollinen");
    result.reason = reason;
    emit downloadFinished(result);
}

void VersionCheck::removeDownload()
{
    // A missing file does no harm: remove just returns false, and the result is not used.
    QFile::remove(m_setup.installFolder + m_archiveName);
    QFile::remove(m_setup.installFolder + m_archiveName + ReleaseNames::signatureSuffix());
}

UpdaterStartResult StartUpdater(const QString& installFolder, const QString& dataFolder)
{
    UpdaterStartResult result;
    const QString program = installFolder + ReleaseNames::updaterProgram();
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        result.message = QStringLiteral("Ohjelmaa ei löydy: ") + ReleaseNames::updaterProgram();
        return result;
    }
    if (!QProcess::startDetached(program, {}, installFolder, &result.pid)) {
        result.message = QStringLiteral("Tiedostoa ei voi aukaista");
        return result;
    }
    // Removed only once the updater runs; after a failed start the version file stays.
    QFile::remove(dataFolder + ReleaseNames::versionFile());
    result.started = true;
    return result;
}

VersionCheckSetup ProgramCheckSetup()
{
    VersionCheckSetup setup;
    setup.dataFolder = DataFolder();
    setup.installFolder = ExeFolder();
    setup.runningVersion = RunningVersionFromLine(CurrentVersionLine(AboutVersionText(ProgramVersion())));
    setup.releaseKey = BuiltInReleaseKey();
    // Depends on the folder and the key, so both are filled in first.
    setup.mode = UpdateModeFor(setup.installFolder, setup.releaseKey.has_value());
    return setup;
}

QString DownloadErrorText(const HttpResult& result)
{
    switch (result.failure) {
    case HttpFailure::None:
        return {};
    case HttpFailure::BadAddress:
        return QStringLiteral("Osoite ei ole kelvollinen");
    case HttpFailure::NoConnection:
    case HttpFailure::Broken:
        return QStringLiteral("Yhteyttä ei saatu");
    case HttpFailure::Status:
        return QStringLiteral("Palvelin vastasi %1").arg(result.status);
    case HttpFailure::TooLarge:
        return QStringLiteral("Tiedosto on liian suuri");
    case HttpFailure::Silence:
    case HttpFailure::Deadline:
        return QStringLiteral("Palvelin ei vastannut ajoissa");
    case HttpFailure::WriteFailed:
        return QStringLiteral("Tiedostoa ei voi tallentaa: ") + result.detail;
    case HttpFailure::Cancelled:
        return QStringLiteral("Keskeytetty");
    case HttpFailure::Certificate:
    case HttpFailure::Redirects:
    case HttpFailure::Downgrade: {
        // The text is shown as a sentence of its own, so its first letter is made a capital.
        const QString reason = HttpFailureText(result);
        return reason.left(1).toUpper() + reason.mid(1);
    }
    }
    return {};
}

QString NoServerText() { return QStringLiteral("Päivityspalvelinta ei ole asetettu"); }
