#pragma once

#include "sky/ObservingPlace.h"

#include <QString>
#include <QStringList>

#include <optional>

// The list of known places, "Positiot.txt": one "name=coordinates" a line,
// e.g. "Helsinki=60_9.7_N,24_57.3_E,-2".

inline const QString kPlaceFileName = QStringLiteral("Positiot.txt");

// Messages of the place list operations.
QString PlaceFileMissingMessage();  // the sky window: " Tiedosto puuttuu ..." + file name
QString PlaceFileNotFoundMessage(); // the settings window: "Tiedostoa ei löydy " + file name

struct PlaceListFile {
    bool exists = false;
    QStringList lines;
};
PlaceListFile ReadPlaceList(const QString& path);

// Names in file order; lines without a name are left out.
QStringList PlaceNames(const QStringList& lines);

// The text after the first "=" of the first line whose name matches without
// regard to case; empty when there is none.
QString FindPlaceText(const QStringList& lines, const QString& name);

struct PlaceCoordinates {
    QString latDeg, latMin;
    bool north = true;
    QString lonDeg, lonMin;
    bool west = false;
    bool hasDifference = false;
    QString difference;
};
// Splits the coordinates of a line; nothing when the latitude or the
// longitude lacks its degrees_minutes_letter form.
std::optional<PlaceCoordinates> ParsePlaceText(const QString& text);

// name "=" coordinates, from the fields as typed.
QString PlaceLine(const ObservingPlace& place);

enum class SavePlaceResult { MissingFields, AlreadyListed, Saved, FileMissing, WriteFailed };
// Appends the place to the list unless it is incomplete or already listed.
SavePlaceResult SavePlaceToList(const QString& path, const ObservingPlace& place);
QString SavePlaceMessage(SavePlaceResult result); // empty when nothing is said
