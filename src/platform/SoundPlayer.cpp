#include "platform/SoundPlayer.h"

#include <QFile>

#include <canberra.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
// Ids only need to be unique within a context; one counter serves all.
std::atomic<uint32_t> g_nextId{1};

// Lives on the playing thread's stack until the library has called back.
struct Waiter {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    int error = CA_SUCCESS;
};

void finished(ca_context*, uint32_t, int errorCode, void* userdata)
{
    auto* w = static_cast<Waiter*>(userdata);
    std::lock_guard lock(w->mutex);
    w->done = true;
    w->error = errorCode;
    w->cv.notify_all();
}

SoundPlayer::Result failure(int code)
{
    SoundPlayer::Result r;
    r.outcome = code == CA_ERROR_NOTFOUND ? SoundPlayer::Outcome::NotFound : SoundPlayer::Outcome::Failed;
    r.error = QString::fromUtf8(ca_strerror(code));
    return r;
}
} // namespace

SoundPlayer::SoundPlayer()
{
    m_createError = ca_context_create(&m_context);
    if (m_createError != CA_SUCCESS) {
        m_context = nullptr;
        return;
    }
    ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Tiksuno3", CA_PROP_APPLICATION_ID,
                            "fi.pirkom.Tiksuno3", nullptr);
}

SoundPlayer::~SoundPlayer()
{
    if (m_context)
        ca_context_destroy(m_context);
}

SoundPlayer::Result SoundPlayer::playFile(const QString& path, const StopCheck& stop)
{
    // Samples of user files are not kept in the sound server's cache.
    return play(CA_PROP_MEDIA_FILENAME, QFile::encodeName(path), "never", stop);
}

SoundPlayer::Result SoundPlayer::playEvent(const QString& eventId, const StopCheck& stop)
{
    return play(CA_PROP_EVENT_ID, eventId.toUtf8(), "volatile", stop);
}

SoundPlayer::Result SoundPlayer::play(const char* key, const QByteArray& value, const char* cacheControl,
                                      const StopCheck& stop)
{
    if (!m_context)
        return failure(m_createError);
    ca_proplist* props = nullptr;
    if (int e = ca_proplist_create(&props); e != CA_SUCCESS)
        return failure(e);
    ca_proplist_sets(props, key, value.constData());
    ca_proplist_sets(props, CA_PROP_CANBERRA_CACHE_CONTROL, cacheControl);
    ca_proplist_sets(props, CA_PROP_MEDIA_ROLE, "event");

    Waiter waiter;
    const uint32_t id = g_nextId.fetch_add(1);
    const int started = ca_context_play_full(m_context, id, props, finished, &waiter);
    ca_proplist_destroy(props);
    if (started != CA_SUCCESS)
        return failure(started); // no callback follows a failed start

    // A sound server that dies mid-play still calls back; the ceiling only
    // guards against a library that never does.
    constexpr auto kPoll = std::chrono::milliseconds(50);
    constexpr auto kCeiling = std::chrono::minutes(10);
    const auto deadline = std::chrono::steady_clock::now() + kCeiling;
    bool cancelled = false;
    std::unique_lock lock(waiter.mutex);
    while (!waiter.done) {
        waiter.cv.wait_for(lock, kPoll);
        if (waiter.done || cancelled)
            continue;
        if ((stop && stop()) || std::chrono::steady_clock::now() > deadline) {
            cancelled = true;
            lock.unlock();
            ca_context_cancel(m_context, id);
            lock.lock();
        }
    }
    if (waiter.error == CA_SUCCESS)
        return {Outcome::Played, {}};
    if (waiter.error == CA_ERROR_CANCELED)
        return {Outcome::Stopped, {}};
    return failure(waiter.error);
}
