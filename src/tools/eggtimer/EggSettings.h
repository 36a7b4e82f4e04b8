#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class IniFile;

// The egg timer's keys in section "EggForm" of settings.ini. Absent keys
// (and "-1") read as empty texts; the position "fEgg" belongs to the window.
struct EggTimes {
    QString hours, minutes, seconds;
    bool operator==(const EggTimes&) const = default;
};

struct EggSettings {
    QString sound;          // "EggSnd"
    QString repetitions;    // "EggMax"
    bool stopwatch = true;  // "StopWatch": "0" is the countdown, anything else the stopwatch
    EggTimes stopwatchTime; // "EggHrs", "EggMin", "EggSec"
    EggTimes countdownTime; // "AlHrs", "AlMin", "AlSec"
};

// What closing and "&Stop" write: the sound, the repetitions, the mode, and
// the three boxes as that mode's time.
struct EggSaveValues {
    QString sound;
    QString repetitions;
    bool stopwatch = true;
    EggTimes boxes;
};

inline QString EggSection() { return QStringLiteral("EggForm"); }
inline QString EggPlaceKey() { return QStringLiteral("fEgg"); }
EggSettings ReadEggSettings(const IniFile& ini);
bool WriteEggSettings(const IniFile& ini, const EggSaveValues& values);

// Where the window opens: the stored "fEgg" (0,top,left), or just below
// the clock window when there is none.
struct EggPlace {
    int top = 0;
    int left = 0;
    bool operator==(const EggPlace&) const = default;
};
EggPlace EggWindowPlace(const QString& storedPlace, int clockTop, int clockLeft, int clockHeight);
QString FormatEggPlace(const EggPlace& place);
// The place moved just enough for a window of `size` (its frame included) to
// lie on the screen's free area; a window larger than the area keeps its top
// left corner on it.
EggPlace KeepOnScreen(const EggPlace& place, const QSize& size, const QRect& screen);
// The window's size on a 120-dpi screen.
inline constexpr int kEggHeight120 = 233;
inline constexpr int kEggWidth120 = 170;

// The sound combo: the designed text first, then the sounds added at the first show.
const QStringList& EggSoundItems();

// Limits of the boxes' arrows and of the repetition box.
inline constexpr int kEggHoursMax = 1440;
inline constexpr int kEggMinutesMax = 60;
inline constexpr int kEggRepetitionsMax = 20;
inline constexpr int kEggRepetitionsLength = 2;

// The text an arrow click leaves in a box: the box's number moved by `step`
// and held within the limits; a box without a number counts from `low`.
QString StepBoxText(const QString& text, int step, int low, int high);
