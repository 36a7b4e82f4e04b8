#pragma once

#include "tools/version/Minisign.h"
#include "updater/ReleaseExtractor.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

// Tiksora's version, compiled in from the build ("1.0.2.1").
QString UpdaterVersion();

// Why a build without the release key unpacks nothing.
QString NoReleaseKeyText();

// The user's own files of a portable installation, kept when a release
// carries default copies of them.
ExtractOptions ReleaseExtractOptions();

struct UpdateSetup {
    QString folder; // the updater's own folder, ending with "/": archive, target and main program
    std::optional<MinisignPublicKey> releaseKey; // the build's key; tests bring their own
    int pauseMs = 1500;                          // after each unpacked file
    ExtractOptions options = ReleaseExtractOptions();
};

enum class UpdateEnd {
    ArchiveMissing, // nothing was touched; the window stays open
    Rejected,       // the archive failed its signature check and was deleted
    Unreadable,     // the archive could not be read whole: nothing was unpacked, it was deleted
    Unpacked,       // every entry was tried (some may have failed)
};

struct UpdateReport {
    UpdateEnd end = UpdateEnd::ArchiveMissing;
    int written = 0;
    int kept = 0;
    int failed = 0;
    bool programFound = false;   // the main program lay in the folder afterwards
    bool programStarted = false; // and was started
    qint64 programPid = 0;       // of the started main program
    QStringList messages;        // message boxes to show, in order
};

// The updater's "&Lataus": check the archive's signature again (the caller
// is never trusted), unpack it entry by entry with a pause after each file,
// then start the main program of the folder. Runs from the event loop; a
// slot showing a modal box on `entryFailed` holds the next entry back until
// it returns.
class UpdateRun : public QObject {
    Q_OBJECT
public:
    explicit UpdateRun(UpdateSetup setup, QObject* parent = nullptr);
    ~UpdateRun() override;

    void start();
    bool isRunning() const { return m_running; }

signals:
    void statusChanged(const QString& text);
    void entryFailed(const QString& message);
    void finished(const UpdateReport& report);

private:
    void step();
    void refuse(const QString& text, UpdateEnd how);
    void end(UpdateEnd how);
    QString archivePath() const;
    QString signaturePath() const;

    UpdateSetup m_setup;
    std::unique_ptr<ReleaseExtractor> m_extractor;
    UpdateReport m_report;
    QTimer m_timer;
    bool m_running = false;
};

// Starts the main program of the folder directly, with that folder as its
// working directory; false when it does not exist or would not start.
bool StartMainProgram(const QString& folder, bool* found = nullptr, qint64* pid = nullptr);
