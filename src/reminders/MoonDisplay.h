#pragma once

#include <QDateTime>
#include <QString>

// The clock window's Moon: its phase, and its altitude and direction at
// the observing place, from the sky window's place fields.
struct PlaceFields {
    QString latDeg = QStringLiteral("60");
    QString latMin = QStringLiteral("9.7");
    bool south = false;
    QString lonDeg = QStringLiteral("24");
    QString lonMin = QStringLiteral("57.3");
    bool east = true;
    QString height = QStringLiteral("0");
    QString pressure = QStringLiteral("1010");
    QString temperature = QStringLiteral("10");
    bool beforeCommonEra = false;
};

struct MoonDisplay {
    double altitude = 0;
    double azimuth = 0;
    QString altitudeText;  // " 5°", "-4°"
    QString directionText; // "SE", or "133°"
    std::string percentText;
    std::string phaseText;
};

// Compass word of an azimuth (degrees from north through east).
QString CompassWord(double azimuth);
// The altitude label: rounded, a leading space above -1, and the degree sign.
QString MoonAltitudeText(double altitude);

// Empty degree fields count as "0" and empty minute fields as "0.0".
MoonDisplay ComputeMoonDisplay(const QDateTime& universal, const PlaceFields& place, bool degrees);
