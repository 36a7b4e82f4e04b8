/*
 * Plays the egg timer's sound on a detached thread and sends its closing steps back to the GUI
 * thread. Start signs in with the Host, the thread runs Execute and then signs off, and
 * stopAndWait blocks the owner until no alarm is left. The thread shares ownership of the Host,
 * but only borrows the context object and the clock, which must outlive it.
 */
#include "tools/eggtimer/EggAlarm.h"

#include <QMetaObject>
#include <QObject>

#include <thread>

TEggAlarm::PlayerFactory TEggAlarm::DesktopPlayers()
{
    return [] { return std::make_unique<CanberraAlarmPlayer>(); };
}

bool TEggAlarm::Host::enter()
{
    // The check and the count share one lock, so stopAndWait either finds this alarm in m_running
    // or has already turned it away.
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return false;
    ++m_running;
    return true;
}

void TEggAlarm::Host::leave()
{
    std::lock_guard lock(m_mutex);
    --m_running;
    m_ended.notify_all();
}

void TEggAlarm::Host::stopAndWait()
{
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    // The wait releases the mutex, so the alarm threads can still call stopping and leave.
    m_ended.wait(lock, [this] { return m_running == 0; });
}

bool TEggAlarm::Host::stopping() const
{
    std::lock_guard lock(m_mutex);
    return m_stopping;
}

int TEggAlarm::Host::running() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

TEggAlarm::TEggAlarm(QString soundPath, QString count, TAlarm::VisibleFlag windowVisible)
    : m_soundPath(std::move(soundPath)), m_count(std::move(count)), m_visible(std::move(windowVisible))
{}

TAlarm::Report TEggAlarm::Execute(AlarmPlayer& player, EggClock& clock, const std::function<bool()>& stop,
                                  const LastSteps& steps, const Post& post) const
{
    // The reminder alarm's loop: count plays with 200 ms pauses, ended early
    // by a hidden window or the program's end.
    const TAlarm::Report report = TAlarm(m_soundPath, m_count, m_visible).Execute(player);
    if (stop())
        return report;
    if (steps.soundEnded)
        post(steps.soundEnded);
    // `stop` is asked again because it may turn true after the wait's last look at it.
    if (steps.restore && clock.sleepFor(kRestoreDelay, stop) && !stop())
        post(steps.restore);
    return report;
}

bool TEggAlarm::Start(const std::shared_ptr<Host>& host, QObject* context, EggClock& clock, PlayerFactory players,
                      const QString& soundName, const QString& count, TAlarm::VisibleFlag windowVisible,
                      LastSteps steps)
{
    if (!host->enter())
        return false;
    // The folders are read here, on the GUI thread.
    TEggAlarm alarm(TAlarm::ResolveSoundFile(soundName), count, std::move(windowVisible));
    std::thread([host, context, &clock, players = std::move(players), alarm = std::move(alarm),
                 steps = std::move(steps)] {
        {
            const std::unique_ptr<AlarmPlayer> player = players();
            // The owner waits for this thread before `context` goes, so posting to it is safe.
            alarm.Execute(
                *player, clock, [&host] { return host->stopping(); }, steps,
                [context](std::function<void()> step) {
                    QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
                });
        }
        // The inner block has destroyed the player by now, so the owner's wait covers the player's
        // teardown too.
        host->leave();
    }).detach();
    return true;
}
