#pragma once

#include <QString>

#include <functional>

struct ca_context;

// Synchronous playback through the desktop's event-sound library. One player
// per thread; play calls return when the sound has ended, failed or been stopped.
class SoundPlayer {
public:
    enum class Outcome { Played, Stopped, NotFound, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString error; // the library's reason when not played
    };
    // Polled while a sound plays; true cuts it short.
    using StopCheck = std::function<bool()>;

    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    Result playFile(const QString& path, const StopCheck& stop = {});
    // A sound of the desktop's sound theme, such as "alarm-clock-elapsed".
    Result playEvent(const QString& eventId, const StopCheck& stop = {});

private:
    Result play(const char* key, const QByteArray& value, const char* cacheControl, const StopCheck& stop);
    ca_context* m_context = nullptr;
    int m_createError = 0;
};
