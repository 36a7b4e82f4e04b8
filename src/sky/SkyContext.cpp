#include "sky/SkyContext.h"

SkyContext::SkyContext(QObject* parent) : QObject(parent), m_place(DefaultPlace()) {}

void SkyContext::touch(bool instant)
{
    if (instant)
        emit instantChanged();
    emit changed();
}

void SkyContext::setPlace(const ObservingPlace& place)
{
    if (place == m_place)
        return;
    m_place = place;
    touch();
}

void SkyContext::setDate(const QDate& date)
{
    if (date == m_date)
        return;
    m_date = date;
    touch(true);
}

void SkyContext::setUtTime(const QString& time)
{
    if (time == m_utTime)
        return;
    m_utTime = time;
    touch(true);
}

void SkyContext::setBeforeCommonEra(bool on)
{
    if (on == m_bce)
        return;
    m_bce = on;
    touch();
}

void SkyContext::setDeltaT(const QString& seconds)
{
    if (seconds == m_deltaT)
        return;
    m_deltaT = seconds;
    touch();
}

void SkyContext::setDeltaTVisible(bool visible)
{
    if (visible == m_deltaTVisible)
        return;
    m_deltaTVisible = visible;
    touch();
}

void SkyContext::setBody(const QString& body)
{
    if (body == m_body)
        return;
    m_body = body;
    touch();
}

void SkyContext::setDifferenceFromPc(bool on)
{
    if (on == m_differenceFromPc)
        return;
    m_differenceFromPc = on;
    touch();
}
