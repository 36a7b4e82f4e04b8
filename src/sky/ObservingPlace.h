#pragma once

#include <QString>
#include <QStringList>

class IniFile;

// The observing place as the user typed it; texts are converted to numbers
// only by the computations that need them.
struct ObservingPlace {
    QString place;
    QString latDeg, latMin;
    bool north = true; // "Pohjoista", else "Eteläistä"
    QString lonDeg, lonMin;
    bool west = false; // "Läntistä", else "Itäistä"
    QString height, pressure, temperature;
    QString difference; // UT minus local time in hours

    bool operator==(const ObservingPlace&) const = default;
};

inline const QString kOrbistoSection = QStringLiteral("OrbistoForm");
inline const QString kMamSection = QStringLiteral("MamForm");

// Helsinki, used when the settings hold no place; the difference comes from the PC clock.
ObservingPlace DefaultPlace();

// The place keys of section "OrbistoForm" as stored, "-1" for a missing key.
struct StoredPlaceKeys {
    QString latDeg, latMin, lonDeg, lonMin, latPos, lonPos;
    QString height, place, temp, pressure, dif, delta, pcTime;
    bool hasPlace() const { return latDeg != QStringLiteral("-1"); }
};
StoredPlaceKeys ReadPlaceKeys(const IniFile& ini);

// "LatDeg", "LatMin", "LonDeg", "LonMin", "Dif", "Height", "Place", "Temp",
// "Pressure", "LatPos", "LonPos" from the fields as typed.
bool WritePlaceKeys(const IniFile& ini, const ObservingPlace& place);

// Screen kind for the default window positions: 2 for large fonts, else 1
// on a screen wider than 1000 pixels, else 0.
int ScreenKind(double logicalDpi, int screenWidth);
// The default positions of the sky windows for a screen kind.
bool WriteLayoutDefaults(const IniFile& ini, int kind);
// The values WriteLayoutDefaults may write for a key, whatever the screen kind.
QStringList LayoutDefaults(const QString& key);
// Writes the defaults when the stored screen kind is missing or differs, or
// once more (with "NewSet") when it is the same but they were never written.
void CheckScreenLayout(const IniFile& ini, int kind);
