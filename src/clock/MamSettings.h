#pragma once

#include "core/Geometry.h"

#include <QString>

// The clock window's keys in section "MamForm" of settings.ini, with their
// defaults and fallbacks.
struct ScreenMetrics {
    int width = 1920;
    int height = 1080;
    int logicalDpi = 96;
    bool highDpi() const { return logicalDpi >= 120; }
};

struct MamSettings {
    std::optional<WindowGeometry> stored; // "fAm" as stored, when readable
    int top = 0;
    int left = 0;
    int height = 205;
    int storedHeight = -1;  // height field of "fAm", -1 when absent
    int listLineWidth = 19; // "Marks"
    int listLineLimit = 0;  // "Lines"
    int openHeight = 0;     // "Height", or its default from the screen
    bool openHeightStored = false;
    QString sound;    // "Sound"
    QString maxCount; // "Max"
    QString mcolor;   // "Mcolor"
    QString tcolor;   // "Tcolor"
    QString file;     // "File"
    bool utc = false;
    bool moonAz = false;
    bool memoScr = false;
    bool calScr = false;
    bool every = false;
    bool planet = false;
    bool onTop = false;
    QString backup; // "Backup"
};

inline constexpr int kMamWidth96 = 116;
inline constexpr int kMamWidth120 = 138;
int MamWindowWidth(const ScreenMetrics& screen);
int MamMinimumHeight(const ScreenMetrics& screen);

// Reads every key and applies the position correction and minimum height.
MamSettings ReadMamSettings(const QString& iniPath, const ScreenMetrics& screen);

struct MamCloseState {
    int top = 0;
    int left = 0;
    int height = 0;
    int openHeight = 0; // stored or remembered during the run; 0 when neither
    QString sound, maxCount, mcolor, tcolor, file;
    bool utc = false;
    bool onTop = false;
};
// The close step's writes; false when the file could not be written.
bool WriteMamSettings(const QString& iniPath, const ScreenMetrics& screen, const MamCloseState& state);
