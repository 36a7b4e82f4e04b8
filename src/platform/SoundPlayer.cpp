/*
 * Plays a sound through libcanberra and blocks the calling thread until the library reports its
 * end. canberra() loads the library once into a table of function pointers, and the constructor
 * creates the context or records why it could not. play() starts a sound with a Waiter on its
 * stack; the callback finished() fills that in and wakes it. Errors from every step become a
 * Result through failure().
 */
#include "platform/SoundPlayer.h"

#include <QFile>

#include <canberra.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
// The library is opened when the first sound is played, not linked: the
// commands that never play one start without it and its codecs.
struct Canberra {
    // Each pointer takes its type from the library's header, so calls through it are checked like
    // direct ones. They may be used only when `loaded` is true.
    decltype(&ca_context_create) contextCreate = nullptr;
    decltype(&ca_context_destroy) contextDestroy = nullptr;
    decltype(&ca_context_change_props_full) changeProps = nullptr;
    decltype(&ca_context_play_full) play = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;
    decltype(&ca_proplist_create) proplistCreate = nullptr;
    decltype(&ca_proplist_destroy) proplistDestroy = nullptr;
    decltype(&ca_proplist_sets) proplistSets = nullptr;
    decltype(&ca_strerror) strerror = nullptr;
    bool loaded = false;
};

template <typename F> bool resolve(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

const Canberra& canberra()
{
    // A static local is initialised once, even with several threads calling. A failed load is
    // remembered as well and not tried again.
    static const Canberra lib = [] {
        Canberra c;
        // The handle is not closed, so the pointers stay valid for the life of the process.
        void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return c;
        // The chain stops at the first missing function, so `loaded` means that every one was
        // found.
        c.loaded = resolve(library, "ca_context_create", c.contextCreate) &&
                   resolve(library, "ca_context_destroy", c.contextDestroy) &&
                   resolve(library, "ca_context_change_props_full", c.changeProps) &&
                   resolve(library, "ca_context_play_full", c.play) &&
                   resolve(library, "ca_context_cancel", c.cancel) &&
                   resolve(library, "ca_proplist_create", c.proplistCreate) &&
                   resolve(library, "ca_proplist_destroy", c.proplistDestroy) &&
                   resolve(library, "ca_proplist_sets", c.proplistSets) && resolve(library, "ca_strerror", c.strerror);
        return c;
    }();
    return lib;
}

// Ids only need to be unique within a context; one counter serves all.
std::atomic<uint32_t> g_nextId{1};

// Lives on the playing thread's stack until the library has called back.
struct Waiter {
    // Guards `done` and `error`, which the callback writes and play() reads.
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
    // Notified with the mutex held: play() cannot see `done`, return and destroy the Waiter before
    // this call is over.
    w->cv.notify_all();
}

SoundPlayer::Result failure(int code)
{
    SoundPlayer::Result r;
    r.outcome = code == CA_ERROR_NOTFOUND ? SoundPlayer::Outcome::NotFound : SoundPlayer::Outcome::Failed;
    // Without the library there is no strerror to call, so the text is a fixed one.
    r.error = canberra().loaded ? QString::fromUtf8(canberra().strerror(code))
                                : QStringLiteral("Äänikirjastoa libcanberra ei voitu ladata");
    return r;
}
} // namespace

SoundPlayer::SoundPlayer()
{
    const Canberra& ca = canberra();
    if (!ca.loaded) {
        m_createError = CA_ERROR_NOTAVAILABLE;
        return;
    }
    m_createError = ca.contextCreate(&m_context);
    if (m_createError != CA_SUCCESS) {
        // A null context is what marks the player as unusable; play() then reports m_createError.
        m_context = nullptr;
        return;
    }
    ca_proplist* props = nullptr;
    // The player still works without these properties, so this is not recorded as an error.
    if (ca.proplistCreate(&props) != CA_SUCCESS)
        return;
    ca.proplistSets(props, CA_PROP_APPLICATION_NAME, "Tiksuno3");
    ca.proplistSets(props, CA_PROP_APPLICATION_ID, "fi.tiksuno.Tiksuno3");
    ca.changeProps(m_context, props);
    ca.proplistDestroy(props);
}

SoundPlayer::~SoundPlayer()
{
    if (m_context)
        canberra().contextDestroy(m_context);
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
    const Canberra& ca = canberra();
    ca_proplist* props = nullptr;
    if (int e = ca.proplistCreate(&props); e != CA_SUCCESS)
        return failure(e);
    ca.proplistSets(props, key, value.constData());
    ca.proplistSets(props, CA_PROP_CANBERRA_CACHE_CONTROL, cacheControl);
    ca.proplistSets(props, CA_PROP_MEDIA_ROLE, "event");

    Waiter waiter;
    const uint32_t id = g_nextId.fetch_add(1);
    // From a successful start until the callback, the library holds the address of `waiter`, so
    // this function must not return in between.
    const int started = ca.play(m_context, id, props, finished, &waiter);
    ca.proplistDestroy(props);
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
        // Wakes at the callback or after 50 ms, whichever is first, so `stop` is asked about
        // twenty times a second.
        waiter.cv.wait_for(lock, kPoll);
        // After a cancel the loop still waits for the callback, without asking `stop` or
        // cancelling again.
        if (waiter.done || cancelled)
            continue;
        if ((stop && stop()) || std::chrono::steady_clock::now() > deadline) {
            cancelled = true;
            // finished() takes the same mutex and may run before cancel returns; holding the lock
            // here could deadlock.
            lock.unlock();
            ca.cancel(m_context, id);
            lock.lock();
        }
    }
    // The library's code decides, not `cancelled`: a sound that ends just as it is stopped counts
    // as Played, and one cut off by the ceiling as Stopped.
    if (waiter.error == CA_SUCCESS)
        return {Outcome::Played, {}};
    if (waiter.error == CA_ERROR_CANCELED)
        return {Outcome::Stopped, {}};
    return failure(waiter.error);
}
