// The clock window's analog clock face, with its second and minute signals.
#pragma once

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <functional>

// The clock face with hour, minute and second hands. Its one timer fires
// just after each wall-clock second; it raises a second signal every
// second and a minute signal when the minute changes.
class TAMClock : public QWidget {
    Q_OBJECT
public:
    explicit TAMClock(QWidget* parent = nullptr);

    // Where the time comes from (tests give a fake); the wall clock by default.
    void setTimeSource(std::function<QTime()> source);
    void setHandRadii(int hour, int minute, int second);
    QTime shownTime() const { return m_shown; }
    int hourRadius() const { return m_hourRadius; }
    int minuteRadius() const { return m_minuteRadius; }
    int secondRadius() const { return m_secondRadius; }
    // One step as the timer takes it; public so tests can step the clock.
    void tick();

signals:
    void secondTick(const QTime& time);
    void minuteTick(int minute);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void scheduleNext();

    std::function<QTime()> m_source;
    QTimer m_timer;
    QTime m_shown;
    int m_lastMinute = -1;
    int m_hourRadius = 33;
    int m_minuteRadius = 43;
    int m_secondRadius = 48;
};
