#pragma once

#include "reminders/Alarm.h"
#include "tools/eggtimer/EggClock.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

// The egg timer's sound thread: it plays the chosen sound through the same
// player as the reminder alarms, then hands its last steps to the GUI
// thread, the second of them 2.5 seconds after the sound has ended.
class TEggAlarm {
public:
    using PlayerFactory = std::function<std::unique_ptr<AlarmPlayer>()>;
    // The desktop's sound library, one player per thread.
    static PlayerFactory DesktopPlayers();

    // Run on the GUI thread, in this order.
    struct LastSteps {
        std::function<void()> soundEnded; // the "&Aloita" text turns black again
        std::function<void()> restore;    // the start values go back, the timer is idle
    };
    static constexpr EggClock::Duration kRestoreDelay{2500};

    // Counts the alarms one owner started and tells them to end; the owner
    // calls stopAndWait before anything the alarms post to goes away.
    class Host {
    public:
        void stopAndWait();
        bool stopping() const;
        int running() const;

    private:
        friend class TEggAlarm;
        bool enter();
        void leave();
        mutable std::mutex m_mutex;
        std::condition_variable m_ended;
        int m_running = 0;
        bool m_stopping = false;
    };

    using Post = std::function<void(std::function<void()>)>;

    TEggAlarm(QString soundPath, QString count, TAlarm::VisibleFlag windowVisible);
    // Plays on the calling thread, waits by `clock`, and hands the steps to
    // `post`. Nothing more happens once `stop` turns true.
    TAlarm::Report Execute(AlarmPlayer& player, EggClock& clock, const std::function<bool()>& stop,
                           const LastSteps& steps, const Post& post) const;

    // Looks the sound up here, then plays on a thread of its own; the steps
    // reach `context`'s thread as queued calls. False when the host is stopping.
    static bool Start(const std::shared_ptr<Host>& host, QObject* context, EggClock& clock, PlayerFactory players,
                      const QString& soundName, const QString& count, TAlarm::VisibleFlag windowVisible,
                      LastSteps steps);

private:
    QString m_soundPath;
    QString m_count;
    TAlarm::VisibleFlag m_visible;
};
