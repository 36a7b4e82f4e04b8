#include "tools/timecheck/TimeCorrection.h"

#include "platform/session/ClockSetter.h"

TimeCorrection::TimeCorrection(std::function<QString()> settingsIni, quint16 port, QObject* parent)
    : QObject(parent), m_settingsIni(std::move(settingsIni)), m_port(port)
{}

// Exchanges and workers still running are children and go with the service.
TimeCorrection::~TimeCorrection() = default;

QString TimeCorrection::storedHost() const { return StoredTimeServerHost(m_settingsIni()); }

void TimeCorrection::read(const QString& host, QObject* receiver, std::function<void(const TimeReading&)> done)
{
    auto* exchange = new TimeExchange(this);
    connect(exchange, &TimeExchange::finished, receiver ? receiver : this,
            [exchange, done = std::move(done)](const TimeReading& reading) {
                exchange->deleteLater();
                done(reading);
            });
    // A receiver gone before the answer takes its connection with it.
    if (receiver)
        connect(receiver, &QObject::destroyed, exchange, &QObject::deleteLater);
    exchange->start(host, m_port);
}

void TimeCorrection::correct(const QString& host, QObject* receiver, std::function<void(bool corrected)> done)
{
    // Whether the receiver is still there when the clock has been set.
    QPointer<QObject> guard(receiver);
    const bool anyone = receiver == nullptr;
    read(host, this, [this, guard, anyone, done = std::move(done)](const TimeReading& reading) {
        const QDateTime time = reading.serverTime();
        if (!time.isValid() || !PlausiblePresentTime(time)) {
            if (anyone || guard)
                done(false);
            return;
        }
        // timedated may wait for the user's authorisation: never on this thread.
        ClockSetter* setter = &ActiveClockSetter();
        auto* worker = new Worker(this);
        worker->start([time, setter](const WorkControl&) { return setter->SetClock(time); },
                      [worker, guard, anyone, done](bool set) {
                          worker->deleteLater();
                          if (anyone || guard)
                              done(set);
                      });
    });
}
