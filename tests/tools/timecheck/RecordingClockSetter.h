#pragma once

#include "platform/session/ClockSetter.h"

#include <QList>

#include <functional>

// Records the times it is asked to set instead of setting the clock, and
// installs itself as the active setter while it lives.
class RecordingClockSetter final : public ClockSetter {
public:
    explicit RecordingClockSetter(bool succeed = true) : m_previous(&ActiveClockSetter()), m_succeed(succeed)
    {
        InstallClockSetter(this);
    }
    ~RecordingClockSetter() override { InstallClockSetter(m_previous); }
    RecordingClockSetter(const RecordingClockSetter&) = delete;
    RecordingClockSetter& operator=(const RecordingClockSetter&) = delete;

    bool SetClock(const QDateTime& time) override
    {
        times << time;
        if (m_succeed && onSet)
            onSet(time);
        return m_succeed;
    }

    QList<QDateTime> times;
    std::function<void(const QDateTime&)> onSet; // e.g. the PC clock "catching up"

private:
    ClockSetter* m_previous;
    bool m_succeed;
};
