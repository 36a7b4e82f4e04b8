#include "clock/ui/AnalogClock.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TAMClock::TAMClock(QWidget* parent) : QWidget(parent), m_source([] { return QTime::currentTime(); })
{
    setObjectName(QStringLiteral("AMClock1"));
    setMinimumSize(60, 60);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TAMClock::tick);
    m_shown = m_source();
    m_lastMinute = m_shown.minute();
    scheduleNext();
}

void TAMClock::setTimeSource(std::function<QTime()> source)
{
    m_source = std::move(source);
    m_shown = m_source();
    m_lastMinute = m_shown.minute();
    update();
}

void TAMClock::setHandRadii(int hour, int minute, int second)
{
    m_hourRadius = hour;
    m_minuteRadius = minute;
    m_secondRadius = second;
    update();
}

void TAMClock::scheduleNext()
{
    // Land a few milliseconds after the next full second so the shown
    // second is never the previous one.
    const int ms = QTime::currentTime().msec();
    m_timer.start(1000 - ms + 5);
}

void TAMClock::tick()
{
    m_shown = m_source();
    update();
    emit secondTick(m_shown);
    if (m_shown.minute() != m_lastMinute) {
        m_lastMinute = m_shown.minute();
        emit minuteTick(m_lastMinute);
    }
    scheduleNext();
}

void TAMClock::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mousePressEvent(event);
}

void TAMClock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    // The hand radii are given for a 100-pixel face.
    const double scale = side / 100.0;
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(scale, scale);

    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    p.setBrush(QColor(0xFB, 0xFB, 0xF4));
    p.drawEllipse(QPointF(0, 0), 49, 49);
    for (int i = 0; i < 60; ++i) {
        const bool hour = i % 5 == 0;
        p.setPen(QPen(Qt::black, hour ? 2.2 : 0.8));
        const double a = i * M_PI / 30;
        const double outer = 46, inner = hour ? 39 : 43;
        p.drawLine(QPointF(inner * std::sin(a), -inner * std::cos(a)),
                   QPointF(outer * std::sin(a), -outer * std::cos(a)));
    }

    const QTime t = m_shown;
    auto hand = [&](double turns, double radius, double width) {
        const double a = turns * 2 * M_PI;
        p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 0), QPointF(radius * std::sin(a), -radius * std::cos(a)));
    };
    hand((t.hour() % 12 + t.minute() / 60.0) / 12.0, m_hourRadius, 3.5);
    hand((t.minute() + t.second() / 60.0) / 60.0, m_minuteRadius, 2.2);
    hand(t.second() / 60.0, m_secondRadius, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(0, 0), 2.5, 2.5);
}
