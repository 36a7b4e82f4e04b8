#pragma once

#include "sky/ObservingPlace.h"

#include <QDate>
#include <QObject>
#include <QString>

// The sky context: the observing place, the civil date, the UT time, the
// difference, Delta T, the "e.Kr." box and the body asked for last. The
// Orbisto window writes it as the user types; every other window that
// computes for the sky reads it here, never from the Orbisto window's controls.
class SkyContext : public QObject {
    Q_OBJECT
public:
    explicit SkyContext(QObject* parent = nullptr);

    // The place with its UT minus local time difference, as typed.
    const ObservingPlace& place() const { return m_place; }
    QDate date() const { return m_date; }
    QString utTime() const { return m_utTime; } // "hh:mm:ss" as typed
    bool beforeCommonEra() const { return m_bce; }
    QString deltaT() const { return m_deltaT; } // a manual Delta T in seconds, as typed
    bool deltaTVisible() const { return m_deltaTVisible; }
    QString body() const { return m_body; } // "AURINKO", "KUU", ..., "STAR"
    // The difference is the PC clock's own ("PC-aika", not typed over): a computation over
    // many dates may then take the clock's difference on each date.
    bool differenceFromPc() const { return m_differenceFromPc; }

    // Each setter signals only a real change.
    void setPlace(const ObservingPlace& place);
    void setDate(const QDate& date);
    void setUtTime(const QString& time);
    void setBeforeCommonEra(bool on);
    void setDeltaT(const QString& seconds);
    void setDeltaTVisible(bool visible);
    void setBody(const QString& body);
    void setDifferenceFromPc(bool on);

signals:
    void changed();
    // The date or the UT time changed: views of one instant (Jupiter's moons) are stale.
    void instantChanged();

private:
    void touch(bool instant = false);

    ObservingPlace m_place;
    QDate m_date;
    QString m_utTime;
    bool m_bce = false;
    QString m_deltaT;
    bool m_deltaTVisible = false;
    QString m_body;
    bool m_differenceFromPc = false;
};
