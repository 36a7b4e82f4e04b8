#pragma once

#include <QDBusConnection>
#include <QDateTime>

#include <ctime>
#include <functional>

// Setting the PC clock. Windows and tools go through the active setter, so
// tests can put a recording one in its place and never touch the real clock.
class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    // Sets the system clock to the given moment; false when it was not set.
    virtual bool SetClock(const QDateTime& time) = 0;
};

// The desktop's way first: systemd-timedated over D-Bus, which asks the user
// for authorisation when needed; then clock_settime, which needs the right
// to set the time itself.
class SystemClockSetter final : public ClockSetter {
public:
    using Fallback = std::function<bool(const timespec&)>;

    SystemClockSetter();
    // For tests: another bus (a private one with a stand-in service) and
    // another last resort.
    SystemClockSetter(QDBusConnection bus, Fallback fallback);

    bool SetClock(const QDateTime& time) override;

    // What the last SetClock used: true when timedated accepted it.
    bool lastSetThroughBus() const { return m_lastThroughBus; }

private:
    bool setThroughTimedated(qint64 usecUtc);

    QDBusConnection m_bus;
    Fallback m_fallback;
    bool m_lastThroughBus = false;
};

// clock_settime(CLOCK_REALTIME).
bool SetRealtimeClock(const timespec& time);

// The setter in use; the system's unless another was installed.
ClockSetter& ActiveClockSetter();
// Installs a setter for the rest of the run (tests); nullptr restores the system's.
void InstallClockSetter(ClockSetter* setter);
