#include "reminders/Alarm.h"

#include "core/AppFolders.h"
#include "core/TextUtils.h"
#include "platform/SoundPlayer.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
constexpr auto kPause = std::chrono::milliseconds(200);

// Shared by the alarm threads only to be counted and stopped; never freed,
// so that a thread ending during program exit finds it still there.
struct Registry {
    std::mutex mutex;
    std::condition_variable cv;
    int running = 0;
    bool stopping = false;
};
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

bool stopRequested()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.stopping;
}
} // namespace

struct CanberraAlarmPlayer::Impl {
    SoundPlayer player;
};

CanberraAlarmPlayer::CanberraAlarmPlayer() : d(std::make_unique<Impl>()) {}
CanberraAlarmPlayer::~CanberraAlarmPlayer() = default;

AlarmPlayer::Result CanberraAlarmPlayer::play(const QString& path, const std::function<bool()>& stop, QString* error)
{
    auto convert = [&](const SoundPlayer::Result& r) {
        if (r.outcome == SoundPlayer::Outcome::Played)
            return Result::Played;
        if (r.outcome == SoundPlayer::Outcome::Stopped)
            return Result::Stopped;
        if (error)
            *error = r.error;
        return Result::Failed;
    };
    if (!path.isEmpty()) {
        const SoundPlayer::Result r = d->player.playFile(path, stop);
        if (r.outcome == SoundPlayer::Outcome::Played || r.outcome == SoundPlayer::Outcome::Stopped)
            return convert(r);
        // A file the library cannot read sounds like a missing one.
    }
    SoundPlayer::Result r = d->player.playEvent(QStringLiteral("alarm-clock-elapsed"), stop);
    if (r.outcome == SoundPlayer::Outcome::NotFound)
        r = d->player.playEvent(QStringLiteral("bell"), stop);
    return convert(r);
}

TAlarm::TAlarm(QString soundFile, QString count, VisibleFlag windowVisible)
    : m_soundFile(std::move(soundFile)), m_count(std::move(count)), m_visible(std::move(windowVisible))
{}

bool TAlarm::visible() const { return !m_visible || m_visible->load(); }

QString TAlarm::ResolveSoundFile(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.startsWith(QLatin1Char('/')) || trimmed.startsWith(QStringLiteral("~/"))) {
        const QString path = trimmed.startsWith(QLatin1Char('~')) ? QDir::homePath() + trimmed.mid(1) : trimmed;
        return QFileInfo(path).isFile() ? path : QString();
    }
    // A path of the system the file came from: the file name is looked up here.
    return FindDataFile(trimmed.mid(trimmed.lastIndexOf(QLatin1Char('\\')) + 1));
}

TAlarm::Report TAlarm::Execute(AlarmPlayer& player)
{
    Report report;
    int count = 0;
    if (!ToIntStrict(m_count, count))
        return report;
    const QString path = ResolveSoundFile(m_soundFile);
    const auto stop = [this] { return !visible() || stopRequested(); };
    for (int k = 0; k < count; ++k) {
        if (stop())
            break;
        QString error;
        switch (player.play(path, stop, &error)) {
        case AlarmPlayer::Result::Played:
            ++report.played;
            break;
        case AlarmPlayer::Result::Stopped:
            break;
        case AlarmPlayer::Result::Failed:
            ++report.failed;
            report.lastError = error;
            break;
        }
        if (k + 1 < count) {
            Registry& r = registry();
            std::unique_lock lock(r.mutex);
            if (r.cv.wait_for(lock, kPause, [&r] { return r.stopping; }))
                break;
        }
    }
    return report;
}

void TAlarm::Start(const QString& soundFile, const QString& count, VisibleFlag windowVisible)
{
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        if (r.stopping)
            return;
        ++r.running;
    }
    // The file is looked up here, on the caller's thread, where the folders live.
    const QString path = ResolveSoundFile(soundFile);
    std::thread([alarm = TAlarm(path, count, std::move(windowVisible))]() mutable {
        {
            CanberraAlarmPlayer player;
            alarm.Execute(player);
        }
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        --reg.running;
        reg.cv.notify_all();
    }).detach();
}

void TAlarm::StopAll()
{
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    r.stopping = true;
    r.cv.notify_all();
    r.cv.wait(lock, [&r] { return r.running == 0; });
}

void TAlarm::WaitAll()
{
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    r.cv.wait(lock, [&r] { return r.running == 0; });
}

int TAlarm::Running()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.running;
}
