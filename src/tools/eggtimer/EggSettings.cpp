/*
 * Translates between the egg timer's ini keys and plain structs, and does the small sums for
 * window placement and arrow clicks. Each mode's time has its own three keys, so reading fetches
 * both times while saving touches only the mode in use.
 */
#include "tools/eggtimer/EggSettings.h"

#include "core/Geometry.h"
#include "core/IniFile.h"
#include "core/TextUtils.h"

#include <algorithm>

namespace {
QString read(const IniFile& ini, const QString& key)
{
    const QString value = ini.readString(EggSection(), key, QStringLiteral("-1"));
    return value == QStringLiteral("-1") ? QString() : value;
}

// Index 0 is the stopwatch's key and index 1 the countdown's; readTimes and WriteEggSettings both
// rely on that order.
const QString kHours[] = {QStringLiteral("EggHrs"), QStringLiteral("AlHrs")};
const QString kMinutes[] = {QStringLiteral("EggMin"), QStringLiteral("AlMin")};
const QString kSeconds[] = {QStringLiteral("EggSec"), QStringLiteral("AlSec")};

EggTimes readTimes(const IniFile& ini, int mode)
{
    return {read(ini, kHours[mode]), read(ini, kMinutes[mode]), read(ini, kSeconds[mode])};
}
} // namespace

EggSettings ReadEggSettings(const IniFile& ini)
{
    EggSettings s;
    s.sound = read(ini, QStringLiteral("EggSnd"));
    s.repetitions = read(ini, QStringLiteral("EggMax"));
    // An absent key reads as empty text, which is not "0", so a new settings file starts with the
    // stopwatch.
    s.stopwatch = read(ini, QStringLiteral("StopWatch")).trimmed() != QStringLiteral("0");
    s.stopwatchTime = readTimes(ini, 0);
    s.countdownTime = readTimes(ini, 1);
    return s;
}

bool WriteEggSettings(const IniFile& ini, const EggSaveValues& v)
{
    const QString section = EggSection();
    const int mode = v.stopwatch ? 0 : 1;
    bool ok = ini.writeString(section, QStringLiteral("EggSnd"), v.sound);
    // The write stands before `&& ok`, so an earlier failure does not skip the later keys, yet
    // still makes the result false.
    ok = ini.writeString(section, QStringLiteral("EggMax"), v.repetitions) && ok;
    ok = ini.writeString(section, QStringLiteral("StopWatch"),
                         v.stopwatch ? QStringLiteral("1") : QStringLiteral("0")) &&
         ok;
    ok = ini.writeString(section, kSeconds[mode], v.boxes.seconds) && ok;
    ok = ini.writeString(section, kMinutes[mode], v.boxes.minutes) && ok;
    ok = ini.writeString(section, kHours[mode], v.boxes.hours) && ok;
    return ok;
}

EggPlace EggWindowPlace(const QString& storedPlace, int clockTop, int clockLeft, int clockHeight)
{
    if (const auto g = ParseGeometry(storedPlace, GeometryLayout::ConstTopLeft))
        return {g->top, g->left};
    // A clock window at top 100 and 60 high puts this one at top 160, with the same left edge.
    return {clockTop + clockHeight, clockLeft};
}

QString FormatEggPlace(const EggPlace& place)
{
    return FormatGeometry({place.top, place.left, {}, {}}, GeometryLayout::ConstTopLeft);
}

EggPlace KeepOnScreen(const EggPlace& place, const QSize& size, const QRect& screen)
{
    if (!screen.isValid())
        return place;
    // The right and bottom edges first, so that the top left corner wins.
    const int left = std::max(std::min(place.left, screen.x() + screen.width() - size.width()), screen.x());
    // On a screen from 0 with height 1000, a window 300 high at top 900 moves to 700. One 1200
    // high would get -200, which the outer max lifts to 0.
    const int top = std::max(std::min(place.top, screen.y() + screen.height() - size.height()), screen.y());
    return {top, left};
}

const QStringList& EggSoundItems()
{
    static const QStringList items{QStringLiteral("Qtc.wav"),   QStringLiteral("bird.wav"),
                                   QStringLiteral("bugle.wav"), QStringLiteral("baby.wav"),
                                   QStringLiteral("horn.wav"),  QStringLiteral("rooster.wav"),
                                   QStringLiteral("ship.wav"),  QStringLiteral("siren.wav")};
    return items;
}

QString StepBoxText(const QString& text, int step, int low, int high)
{
    int value = low;
    if (!ToIntStrict(text, value))
        value = low;
    // Added in 64 bits, so a huge typed number cannot overflow before it is clamped. With limits 0
    // to 60 and step 1, "59" gives "60", "60" stays, and a box without a number gives "1".
    return QString::number(std::clamp<qint64>(qint64(value) + step, low, high));
}
