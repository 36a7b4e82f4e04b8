#pragma once

// Arguments of the sky commands: a place as "D:M" with its hemisphere letter, and a date.

#include <QString>

#include <optional>

// The Helsinki place of the Orbisto window's defaults.
inline const QString kCliDefaultLat = QStringLiteral("60:9.7N");
inline const QString kCliDefaultLon = QStringLiteral("24:57.3E");

// "D:M" followed by the hemisphere letter, read as the Orbisto window's degree, minute and
// hemisphere fields; a missing minute part is an empty minute field.
struct CliCoordinate {
    QString degrees;
    QString minutes;
    bool negativeHemisphere = false; // south or east
};
std::optional<CliCoordinate> ReadCliCoordinate(const QString& text, QChar positive, QChar negative);

// A date "YYYY-MM-DD" as typed (a positive year, before the common era with beforeCommonEra);
// dates before the Gregorian reform follow the Julian calendar's leap years.
struct CliDate {
    int year, month, day;
};
std::optional<CliDate> ReadCliDate(const QString& text, bool beforeCommonEra);
inline const QString kCliDateMessage = QStringLiteral("Anna päivämäärä muodossa VVVV-KK-PP");

// The star catalogue the sky windows read: "Mstars.dat" of the data folder, else the default
// copy beside the program.
QString CliStarCataloguePath();
