#pragma once

#include "tools/eggtimer/EggAlarm.h"
#include "tools/eggtimer/EggClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

// Stand-ins for the egg timer's time and sound, shared by its logic and
// window tests: nothing in them waits in real time.
namespace eggfakes {

// Time that moves only when told: by the test's ticks, by a sound's length,
// by the alarm's wait. A closed gate holds the alarm in its wait.
class FakeClock : public EggClock {
public:
    Duration now() const override { return Duration(m_ms.load()); }
    bool sleepFor(Duration span, const std::function<bool()>& stop) override
    {
        while (!m_gateOpen.load()) {
            if (stop && stop())
                return false;
            QThread::msleep(2);
        }
        if (stop && stop())
            return false;
        m_ms += span.count();
        return true;
    }
    void advance(Duration span) { m_ms += span.count(); }
    void setGate(bool open) { m_gateOpen = open; }

private:
    std::atomic<qint64> m_ms{1'000'000};
    std::atomic<bool> m_gateOpen{true};
};

struct Play {
    QString path;
    qint64 at; // ms of the fake clock
    AlarmPlayer::Result result;
};

// What the players of one test saw, from whichever thread they ran on.
struct PlayLog {
    std::mutex mutex;
    QList<Play> plays;
    std::atomic<int> playersAlive{0};
    std::atomic<int> playsStarted{0}; // a play that began, before it is logged
    QList<Play> snapshot()
    {
        std::lock_guard lock(mutex);
        return plays;
    }
};

// Plays nothing: records the play, lets the sound's length pass on the fake
// clock, or (blocking) holds until it is told to stop.
class RecordingPlayer : public AlarmPlayer {
public:
    RecordingPlayer(std::shared_ptr<PlayLog> log, FakeClock& clock, EggClock::Duration length, bool blocking)
        : m_log(std::move(log)), m_clock(clock), m_length(length), m_blocking(blocking)
    {
        ++m_log->playersAlive;
    }
    ~RecordingPlayer() override { --m_log->playersAlive; }
    Result play(const QString& path, const std::function<bool()>& stop, QString*) override
    {
        ++m_log->playsStarted;
        const qint64 at = m_clock.now().count();
        Result result = Result::Played;
        if (m_blocking) {
            QDeadlineTimer deadline(10000);
            while (!stop() && !deadline.hasExpired())
                QThread::msleep(2);
        }
        m_clock.advance(m_length);
        if (stop())
            result = Result::Stopped;
        std::lock_guard lock(m_log->mutex);
        m_log->plays.push_back({path, at, result});
        return result;
    }

private:
    std::shared_ptr<PlayLog> m_log;
    FakeClock& m_clock;
    EggClock::Duration m_length;
    bool m_blocking;
};

// Runs the GUI thread's queued calls until `done`; the alarm threads of these
// tests never wait in real time, so this returns at once.
template <typename Done> bool processUntil(Done done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

} // namespace eggfakes
