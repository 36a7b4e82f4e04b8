// The egg timer's settings of any content: the window shows numbers it can count from.
#include "FuzzSupport.h"

#include "core/IniFile.h"
#include "core/TextUtils.h"
#include "tools/eggtimer/EggTimer.h"

namespace {
// The input goes to a scratch settings file, comes back through IniFile as EggSettings, and is
// shown by an EggTimer whose boxes and total must then agree. StillClock holds the time at zero
// and returns from a sleep at once, so no run waits on real time. Calls whose results are dropped
// only have to get through the input.
class StillClock : public EggClock {
public:
    Duration now() const override { return Duration(0); }
    bool sleepFor(Duration, const std::function<bool()>&) override { return true; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteScratch("settings.ini", fuzz::Bytes(data, size));
    const IniFile ini(path);
    const EggSettings settings = ReadEggSettings(ini);
    EggWindowPlace(ini.readString(EggSection(), EggPlaceKey(), QStringLiteral("-1")), 100, 200, 205);
    QFile::remove(path);

    StillClock clock;
    EggTimer timer(clock, {});
    timer.Show(settings);
    const EggTimes& boxes = timer.view().boxes;
    for (const QString* box : {&boxes.hours, &boxes.minutes, &boxes.seconds})
        if (!IsAllDigits(*box))
            fuzz::Fail("a time box shows something other than digits");
    // Hours and minutes are widened before the multiplication, so the expected sum is formed in 64
    // bits; 1 h 2 min 3 s must give 3723.
    if (timer.total() != qint64(timer.hours()) * 3600 + qint64(timer.minutes()) * 60 + timer.seconds())
        fuzz::Fail("the total is not the boxes' time");
    // A stopwatch started from what was shown counts on without trouble.
    if (timer.view().mode == EggTimer::Mode::Stopwatch) {
        timer.setVisible(true);
        timer.Start();
        timer.Tick();
    }
    for (const QString* box : {&settings.repetitions, &settings.countdownTime.minutes})
        StepBoxText(*box, 1, 0, kEggRepetitionsMax);
    return 0;
}
