/*
 * Drives one update from the event loop. start() reads the archive and its signature, verifies
 * them and opens the extractor; then each timer shot runs step() for one entry until the archive
 * is at its end. Both a refusal and a full pass go through end(), which starts the main program
 * and emits the report gathered in m_report. Only a missing archive skips end() and leaves the
 * main program alone.
 */
#include "updater/UpdateRun.h"

#include "tools/version/ReleaseNames.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

QString UpdaterVersion() { return QStringLiteral(TIKSORA_VERSION); }

QString NoReleaseKeyText() { return QStringLiteral("tähän ohjelmaan ei ole asennettu julkaisujen tarkistusavainta"); }

ExtractOptions ReleaseExtractOptions()
{
    ExtractOptions options;
    options.keepWhenPresent = {QStringLiteral("Tiksuno3.txt"), QStringLiteral("settings.ini"),
                               QStringLiteral("rahix.ini"),    QStringLiteral("Positiot.txt"),
                               QStringLiteral("loc4.ini"),     QStringLiteral("portable.ini")};
    return options;
}

UpdateRun::UpdateRun(UpdateSetup setup, QObject* parent) : QObject(parent), m_setup(std::move(setup))
{
    // Single shot, because step() arms the next shot itself after its signals have returned; a
    // repeating timer could fire again inside a slot's modal box.
    m_timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the pause is a minimum.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &UpdateRun::step);
}

UpdateRun::~UpdateRun() = default;

QString UpdateRun::archivePath() const { return m_setup.folder + ReleaseNames::archive(); }
QString UpdateRun::signaturePath() const { return archivePath() + ReleaseNames::signatureSuffix(); }

void UpdateRun::start()
{
    // A second start during a run would replace the report and extractor in use.
    if (m_running)
        return;
    m_report = {};
    if (!QFileInfo(archivePath()).isFile()) {
        m_report.end = UpdateEnd::ArchiveMissing;
        emit finished(m_report);
        return;
    }
    m_running = true;
    // Checked and unpacked from the same bytes, so the file cannot change in between.
    QByteArray archive;
    QByteArray signature;
    QFile archiveFile(archivePath());
    QFile signatureFile(signaturePath());
    // The size is checked before readAll() takes the file into memory; when it is too large, the
    // signature is not even opened.
    const bool read = archiveFile.open(QIODevice::ReadOnly) && archiveFile.size() <= ReleaseNames::maxArchiveBytes &&
                      signatureFile.open(QIODevice::ReadOnly);
    if (read) {
        archive = archiveFile.readAll();
        // One byte past the limit is asked for, so an oversized file shows as too long instead of
        // being cut to an allowed length.
        signature = signatureFile.read(kMaxSignatureFileBytes + 1);
    }
    archiveFile.close();
    signatureFile.close();
    // A build without the release key can tell no release from a forged one.
    const SignatureCheck check = !read                ? SignatureCheck{SignatureStatus::Unreadable, false, {}}
                                 : m_setup.releaseKey ? VerifyMinisign(*m_setup.releaseKey, signature, archive)
                                                      : SignatureCheck{};
    if (!check.valid()) {
        // A missing key is named as the reason even when the files could not be read.
        const QString why = m_setup.releaseKey ? SignatureStatusText(check.status) : NoReleaseKeyText();
        refuse(ReleaseNames::archive() + QStringLiteral(" ei läpäissyt aitoustarkistusta (") + why +
                   QStringLiteral("); sitä ei purettu"),
               UpdateEnd::Rejected);
        return;
    }
    // Made anew for each run, as an extractor takes only one archive.
    m_extractor = std::make_unique<ReleaseExtractor>(m_setup.folder, m_setup.options);
    if (!m_extractor->openBytes(archive)) {
        // Signed but not whole (cut short when it was published, say): nothing of it is used.
        refuse(ReleaseNames::archive() + QStringLiteral(": ") + m_extractor->openError(), UpdateEnd::Unreadable);
        return;
    }
    m_timer.start(0);
}

// Deletes the archive and signature so that the same pair is not tried again, then ends the run.
// The main program is still started, from the files already in the folder.
void UpdateRun::refuse(const QString& text, UpdateEnd how)
{
    QFile::remove(archivePath());
    QFile::remove(signaturePath());
    m_report.messages << text;
    emit statusChanged(text);
    end(how);
}

void UpdateRun::step()
{
    if (m_extractor->atEnd()) {
        // After any failed entry the download stays, so a later run can unpack it again.
        if (m_report.failed == 0) {
            // Unpacked whole: the download has done its work.
            QFile::remove(archivePath());
            QFile::remove(signaturePath());
        }
        end(UpdateEnd::Unpacked);
        return;
    }
    const EntryResult entry = m_extractor->extractNext();
    switch (entry.outcome) {
    case EntryOutcome::Written:
        ++m_report.written;
        emit statusChanged(ReleaseNames::archive() + QStringLiteral(" purettu zip-tiedostosta"));
        // Only written files get the pause: with 1500 ms, three written and two kept files wait at
        // least 4.5 seconds in all.
        m_timer.start(m_setup.pauseMs);
        return;
    case EntryOutcome::Kept:
        ++m_report.kept;
        emit statusChanged(entry.message);
        break;
    case EntryOutcome::Folder:
        break;
    case EntryOutcome::Refused:
    case EntryOutcome::Failed:
        ++m_report.failed;
        emit statusChanged(entry.message);
        emit entryFailed(entry.message);
        break;
    }
    m_timer.start(0);
}

// Releases the extractor before the main program starts, so step() must return straight after
// calling this. m_running is cleared before the signal, and slots of finished() already see
// isRunning() false.
void UpdateRun::end(UpdateEnd how)
{
    m_report.end = how;
    m_extractor.reset();
    m_report.programStarted = StartMainProgram(m_setup.folder, &m_report.programFound, &m_report.programPid);
    // A program that is not there gets no message; only programFound tells of it.
    if (m_report.programFound && !m_report.programStarted)
        m_report.messages << QStringLiteral("Uusi versio ei toimi");
    m_running = false;
    emit finished(m_report);
}

// Both out pointers may be null. `found` is set before the launch and tells a missing program from
// one that would not start; `pid` is left alone when the file is missing.
bool StartMainProgram(const QString& folder, bool* found, qint64* pid)
{
    const QString program = folder + ReleaseNames::mainProgram();
    const bool exists = QFileInfo(program).isFile();
    if (found)
        *found = exists;
    return exists && QProcess::startDetached(program, {}, folder, pid);
}
