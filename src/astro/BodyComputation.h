#pragma once

// Everything the celestial-body window shows for one body, computed from the texts of the
// sky context without any window: the window (and the command line) only display it.

#include "astro/BodyReport.h"

#include <string>
#include <vector>

namespace astro {

// Body names as the sky window gives them.
inline constexpr const char* kBodySun = "AURINKO";
inline constexpr const char* kBodyMoon = "KUU";
inline constexpr const char* kBodyJupiter = "JUPITER";
inline constexpr const char* kBodySaturn = "SATURNUS";
inline constexpr const char* kBodyStar = "STAR";

// A catalogue star as the star window passes it: texts of its fields.
struct StarData {
    std::string name;
    std::string rightAscension;  // "hh:mm:ss.s", J2000
    std::string declination;     // "dd:mm:ss.s", "-00:30:00" is south
    std::string properMotionRa;  // seconds of time a year
    std::string properMotionDec; // seconds of arc a year
    std::string magnitude;
};

// The sky context's fields as typed.
struct BodyInput {
    std::string bodyName;
    std::string latDeg, latMin;
    bool south = false; // "Eteläistä"
    std::string lonDeg, lonMin;
    bool east = false; // "Itäistä"
    std::string height, pressure, temperature;
    int day = 1, month = 1, year = 2000; // from the date picker, always a valid date
    bool beforeCommonEra = false;        // "e.Kr."
    std::string timeUT;                  // "hh:mm:ss"
    std::string difference;              // UT minus local time, hours ("Ero tunteina")
    std::string deltaT;                  // the sky window's Delta T field
    bool deltaTFieldVisible = true;
    StarData star; // for "STAR"
};

enum class BodyFailure { None, Place, Time, Computation };

inline constexpr const char* kPlaceMessage =
    "Anna sijainti asteina ja minuutteina; korkeus, paine ja lämpötila kokonaislukuina";
inline constexpr const char* kTimeMessage = "Anna aika hh:mm:ss";
inline constexpr const char* kDecimalPointMessage = "Käytä pistettä";

// What the celestial-body window shows; empty texts are cleared fields.
struct BodyOutput {
    BodyFailure failure = BodyFailure::None;
    // Messages to show, in order (failures and "Käytä pistettä").
    std::vector<std::string> messages;
    bool raiseSkyWindow = false; // bring the sky window to the front (invalid place)

    std::string title; // body name or the star's name
    std::string julianDay;
    std::string deltaT;
    std::string rightAscension;
    std::string declination;
    std::string greenwichHourAngle;
    std::string localHourAngle;
    std::string altitude;
    std::string azimuth;
    std::string refractionAltitude; // altitude with refraction
    bool refractionVisible = false;
    std::string rising, transit, setting; // rising is the text when there is none
    std::string civilBegins, civilEnds;
    std::string nauticalBegins, nauticalEnds;
    std::string astronomicalBegins, astronomicalEnds;
    std::string magnitude;
    bool magnitudeVisible = false;  // lbMagn and edMagn
    std::string illuminatedPercent; // the Moon's illuminated percentage + "%"
    std::string phaseText;          // the Moon's phase text, for repainting
    bool phaseVisible = false;      // Label22, lblPros, PaintBox1
    bool twilightVisible = false;   // pnlTwilight
    bool satellitesVisible = false; // btnSatellit
    // Text to write into the sky window's empty Delta T field, or empty.
    std::string deltaTFieldText;

    BodyReport report; // Memo1 and Memo2
};

BodyOutput ComputeBody(const BodyInput& input);

// The result fields in the window's order with their captions, so that the
// window and the command line show one list. `shown` is false for a field the
// window hides for this body (its value is then not meant to be read).
enum class BodyField {
    Title,
    JulianDay,
    DeltaT,
    RightAscension,
    Declination,
    GreenwichHourAngle,
    LocalHourAngle,
    Altitude,
    Azimuth,
    RefractionAltitude,
    Rising,
    Transit,
    Setting,
    CivilBegins,
    CivilEnds,
    NauticalBegins,
    NauticalEnds,
    AstronomicalBegins,
    AstronomicalEnds,
    Magnitude,
    Phase,
};
struct BodyFieldRow {
    BodyField field;
    const char* caption;
    const std::string* value;
    bool shown = true;
};
std::vector<BodyFieldRow> BodyFieldRows(const BodyOutput& out);

} // namespace astro
