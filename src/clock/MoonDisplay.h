#pragma once

#include <QDateTime>
#include <QString>

struct ObservingPlace;

// The clock window's Moon: its phase, and its altitude and direction at
// the sky window's observing place.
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
MoonDisplay ComputeMoonDisplay(const QDateTime& universal, const ObservingPlace& place, bool beforeCommonEra,
                               bool degrees);
