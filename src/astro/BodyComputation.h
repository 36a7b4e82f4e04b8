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

// The window's fields by their control names; empty texts are cleared fields.
struct BodyOutput {
    BodyFailure failure = BodyFailure::None;
    // Messages to show, in order (failures and "Käytä pistettä").
    std::vector<std::string> messages;
    bool raiseSkyWindow = false; // bring the sky window to the front (invalid place)

    std::string Label12; // title: body name or the star's name
    std::string Edit1;   // Julian day
    std::string Edit3;   // Delta T
    std::string Edit5;   // right ascension
    std::string Edit7;   // declination
    std::string Edit9;   // Greenwich hour angle
    std::string Edit10;  // local hour angle
    std::string Edit11;  // altitude
    std::string Edit12;  // azimuth
    std::string Edit13;  // altitude with refraction
    bool Panel2Visible = false;
    std::string Edit4, Edit6, Edit8; // rising (or the text), transit, setting
    std::string Edit14, Edit15;      // civil twilight: begins, ends
    std::string Edit16, Edit17;      // nautical
    std::string Edit18, Edit19;      // astronomical
    std::string edMagn;
    bool magnitudeVisible = false;  // lbMagn and edMagn
    std::string lblPros;            // the Moon's illuminated percentage + "%"
    std::string lbFas;              // the Moon's phase text (hidden label, for repainting)
    bool phaseVisible = false;      // Label22, lblPros, PaintBox1
    bool twilightVisible = false;   // pnlTwilight
    bool satellitesVisible = false; // btnSatellit
    // Text to write into the sky window's empty Delta T field, or empty.
    std::string deltaTFieldText;

    BodyReport report; // Memo1 and Memo2
};

BodyOutput ComputeBody(const BodyInput& input);

} // namespace astro
