#include "platform/session/ClockSetter.h"

#include <QDBusMessage>

namespace {
const QString kTimedateService = QStringLiteral("org.freedesktop.timedate1");
const QString kTimedatePath = QStringLiteral("/org/freedesktop/timedate1");
const QString kTimedateInterface = QStringLiteral("org.freedesktop.timedate1");

// The user may take a while to answer the authorisation prompt.
constexpr int kAuthorisationWaitMs = 120000;

ClockSetter*& installedSetter()
{
    static ClockSetter* setter = nullptr;
    return setter;
}
} // namespace

bool SetRealtimeClock(const timespec& time) { return clock_settime(CLOCK_REALTIME, &time) == 0; }

SystemClockSetter::SystemClockSetter() : SystemClockSetter(QDBusConnection::systemBus(), SetRealtimeClock) {}

SystemClockSetter::SystemClockSetter(QDBusConnection bus, Fallback fallback)
    : m_bus(std::move(bus)), m_fallback(std::move(fallback))
{}

bool SystemClockSetter::SetClock(const QDateTime& time)
{
    m_lastThroughBus = false;
    if (!time.isValid())
        return false;
    const qint64 msecs = time.toMSecsSinceEpoch();
    if (setThroughTimedated(msecs * 1000)) {
        m_lastThroughBus = true;
        return true;
    }
    if (!m_fallback)
        return false;
    // Floor division keeps the nanoseconds non-negative before 1970.
    qint64 secs = msecs / 1000;
    qint64 rest = msecs % 1000;
    if (rest < 0) {
        rest += 1000;
        secs -= 1;
    }
    timespec ts{};
    ts.tv_sec = time_t(secs);
    ts.tv_nsec = long(rest * 1000000);
    return m_fallback(ts);
}

bool SystemClockSetter::setThroughTimedated(qint64 usecUtc)
{
    if (!m_bus.isConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kTimedateService, kTimedatePath, kTimedateInterface, QStringLiteral("SetTime"));
    // usec_utc, relative, interactive. timedated itself adds the time spent on
    // the authorisation prompt, so the absolute time stays right.
    call << QVariant::fromValue(usecUtc) << false << true;
    call.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, kAuthorisationWaitMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

ClockSetter& ActiveClockSetter()
{
    if (ClockSetter* setter = installedSetter())
        return *setter;
    static SystemClockSetter system;
    return system;
}

void InstallClockSetter(ClockSetter* setter) { installedSetter() = setter; }
