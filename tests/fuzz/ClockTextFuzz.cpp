// Clock and date texts as users type them into boxes and files.
#include "FuzzSupport.h"

#include "core/ClockText.h"
#include "core/DateUtils.h"
#include "core/TextUtils.h"

// One text goes through all the parsers, and their results are not compared; a run fails only if a
// call crashes or is stopped by a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    ClockRec rec;
    bool ok = true;
    ParseClockTime(text, rec, ok);
    HmsToHours(text);
    SecondsToClock(ClockToSeconds(text));
    AddHoursToClock(text, 2.5);
    // A negative amount covers subtraction with the sign reversed.
    SubtractHoursFromClock(text, -3);
    QString day, month, year;
    ParseDateText(text, day, month, year);
    ExtractFields(text, QStringLiteral("\t"), 3, 2);
    LowerCaseFi(text);
    TrimBlanks(text);
    return 0;
}
