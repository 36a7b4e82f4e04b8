#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// What an alarm thread plays its sound through.
class AlarmPlayer {
public:
    enum class Result { Played, Stopped, Failed };
    virtual ~AlarmPlayer() = default;
    // An empty path plays the system's alarm sound. `stop` is polled while
    // the sound plays. `error` receives the reason of a failure.
    virtual Result play(const QString& path, const std::function<bool()>& stop, QString* error) = 0;
};

// The desktop's sound library; a file it cannot play gives way to the sound
// theme's alarm sound (else its bell).
class CanberraAlarmPlayer : public AlarmPlayer {
public:
    CanberraAlarmPlayer();
    ~CanberraAlarmPlayer() override;
    Result play(const QString& path, const std::function<bool()>& stop, QString* error) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The alarm sound thread of a fired reminder: given its sound file and
// repeat count, it plays the sound that many times with 200 ms pauses, stops
// early when the notification window is no longer visible, and frees itself.
// It touches nothing but the sound library and the visibility flag.
class TAlarm {
public:
    using VisibleFlag = std::shared_ptr<const std::atomic<bool>>;
    struct Report {
        int played = 0;
        int failed = 0;
        QString lastError;
    };

    TAlarm(QString soundFile, QString count, VisibleFlag windowVisible);
    // Plays on the calling thread.
    Report Execute(AlarmPlayer& player);

    // Starts a thread of its own; several may sound at once.
    static void Start(const QString& soundFile, const QString& count, VisibleFlag windowVisible);
    // Program end: every alarm is asked to stop and waited for.
    static void StopAll();
    // Waits until every alarm has ended (the command line).
    static void WaitAll();
    static int Running();

    // The sound file by a case-blind name in the data folder, then the
    // executable's folder; a full path is used as it is. Empty when missing.
    static QString ResolveSoundFile(const QString& name);

private:
    bool visible() const;
    QString m_soundFile;
    QString m_count;
    VisibleFlag m_visible;
};
