/*
 * Checks that SystemClockSetter asks the time service over D-Bus first and turns to a given
 * callback when that fails. TimedateBus runs FakeTimedate on a private bus and on its own thread,
 * so it can answer while the test's thread is inside SetClock(). FallbackLog supplies the callback
 * and records what it gets, so neither way touches the real clock.
 */
#include "platform/session/ClockSetter.h"

#include "support/NotificationServer.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Stands in for systemd-timedated on a private bus, so the real D-Bus call is
// made without any chance of changing this machine's clock.
class FakeTimedate : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")
public:
    explicit FakeTimedate(bool refuse) : m_refuse(refuse) {}

    struct Call {
        // The two flags start as the opposite of what the test expects, so a Call that was never
        // filled in cannot pass.
        qlonglong usec = 0;
        bool relative = true;
        bool interactive = false;
    };
    // Returns a copy under the lock, since SetTime() adds to the list on the service's thread.
    QList<Call> calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

public Q_SLOTS:
    // The slot's name and parameter types are what D-Bus callers see, so changing them would make
    // the call fail.
    void SetTime(qlonglong usecUtc, bool relative, bool interactive)
    {
        {
            std::lock_guard lock(m_mutex);
            m_calls.push_back({usecUtc, relative, interactive});
        }
        // An error sent here takes the place of the empty reply that otherwise goes out when the
        // slot returns.
        if (m_refuse)
            sendErrorReply(QStringLiteral("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"),
                           QStringLiteral("Automatic time synchronization is enabled"));
    }

private:
    bool m_refuse;
    mutable std::mutex m_mutex;
    QList<Call> m_calls;
};

// The stand-in service on a thread of its own, on a private message bus.
class TimedateBus {
public:
    explicit TimedateBus(bool refuse)
    {
        // Without a bus the service stays null and m_ready false, and the tests skip themselves.
        if (!m_bus.error().isEmpty())
            return;
        m_thread.start();
        m_service = new FakeTimedate(refuse);
        // Done before the object is registered, so that bus calls run on this thread from the
        // first one.
        m_service->moveToThread(&m_thread);
        QDBusConnection serviceBus = m_bus.connect(QStringLiteral("fake-timedated"));
        // The object is registered before the name, so a client that sees the name also finds the
        // object.
        m_ready = serviceBus.isConnected() &&
                  serviceBus.registerObject(QStringLiteral("/org/freedesktop/timedate1"), m_service,
                                            QDBusConnection::ExportAllSlots) &&
                  serviceBus.registerService(QStringLiteral("org.freedesktop.timedate1"));
    }
    ~TimedateBus()
    {
        // Comes first, so that no new call can reach the service while it is being deleted.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-timedated"));
        // Deleted on its own thread and waited for: a deleteLater posted just
        // before quit() may never run.
        if (m_service)
            QMetaObject::invokeMethod(
                m_service, [service = m_service] { delete service; }, Qt::BlockingQueuedConnection);
        // Only after the deletion, which needs the thread's event loop still running.
        m_thread.quit();
        m_thread.wait();
    }

    bool ready() const { return m_ready; }
    QDBusConnection client() { return m_bus.connect(QStringLiteral("clock-client")); }
    // Valid only after ready() has returned true; without a bus the pointer is null.
    const FakeTimedate& service() const { return *m_service; }

private:
    testsupport::PrivateBus m_bus;
    QThread m_thread;
    FakeTimedate* m_service = nullptr;
    bool m_ready = false;
};

// The callback from fn() holds `this`, so the log must outlive the setter; the tests declare it
// first.
struct FallbackLog {
    QList<timespec> calls;
    bool result = false;
    SystemClockSetter::Fallback fn()
    {
        return [this](const timespec& ts) {
            calls << ts;
            return result;
        };
    }
};

// The 456 ms show whether the part below a second survives the change to microseconds and
// nanoseconds.
const QDateTime kMoment(QDate(2027, 6, 1), QTime(10, 20, 30, 456), Qt::UTC);

TEST(SystemClockSetter, AsksTimedatedForTheAbsoluteTimeWithAuthorisation)
{
    TimedateBus bus(false);
    if (!bus.ready())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    FallbackLog fallback;
    SystemClockSetter setter(bus.client(), fallback.fn());
    // Passed as local time while the expected value is counted from UTC, so a missing conversion
    // would show wherever the two differ.
    EXPECT_TRUE(setter.SetClock(kMoment.toLocalTime()));
    EXPECT_TRUE(setter.lastSetThroughBus());
    const auto calls = bus.service().calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].usec, kMoment.toMSecsSinceEpoch() * 1000);
    EXPECT_FALSE(calls[0].relative);
    EXPECT_TRUE(calls[0].interactive);
    EXPECT_TRUE(fallback.calls.isEmpty());
}

TEST(SystemClockSetter, RefusalFallsBackToTheSystemCall)
{
    TimedateBus bus(true);
    if (!bus.ready())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    // After a refusal the callback's own result decides what SetClock() returns, so both results
    // are tried.
    for (bool fallbackWorks : {true, false}) {
        FallbackLog fallback;
        fallback.result = fallbackWorks;
        SystemClockSetter setter(bus.client(), fallback.fn());
        EXPECT_EQ(setter.SetClock(kMoment), fallbackWorks);
        EXPECT_FALSE(setter.lastSetThroughBus());
        ASSERT_EQ(fallback.calls.size(), 1);
        EXPECT_EQ(qint64(fallback.calls[0].tv_sec), kMoment.toSecsSinceEpoch());
        EXPECT_EQ(fallback.calls[0].tv_nsec, 456000000L);
    }
}

TEST(SystemClockSetter, WithoutABusOnlyTheSystemCallIsTried)
{
    FallbackLog fallback;
    SystemClockSetter setter(QDBusConnection(QStringLiteral("never-connected")), fallback.fn());
    const QDateTime before1970(QDate(1969, 12, 31), QTime(23, 59, 59, 250), Qt::UTC);
    EXPECT_FALSE(setter.SetClock(before1970));
    ASSERT_EQ(fallback.calls.size(), 1);
    // The moment is -750 ms, which has to become -1 s plus 250000000 ns. Rounding towards zero
    // would give 0 s and a negative tv_nsec, which a timespec does not allow.
    EXPECT_EQ(qint64(fallback.calls[0].tv_sec), -1);
    EXPECT_EQ(fallback.calls[0].tv_nsec, 250000000L);
    EXPECT_FALSE(setter.SetClock(QDateTime()));
    EXPECT_EQ(fallback.calls.size(), 1); // an invalid time is never passed on
}

} // namespace

#include "ClockSetterTest.moc"
