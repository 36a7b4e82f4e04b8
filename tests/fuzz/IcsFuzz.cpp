// A reminder file as the calendar export meets it: every line stepped through
// the engine for some weeks and written as iCalendar, whose content lines must
// stay within the format whatever the file holds.
#include "FuzzSupport.h"

#include "core/TextFile.h"
#include "reminders/IcsExport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = SplitLines(DecodeText(fuzz::Bytes(data, size)));
    const QDateTime now(QDate(2026, 3, 28), QTime(23, 50));
    const OccurrenceForecast forecast = ForecastOccurrences(lines, now, 40);
    for (const ReminderOccurrence& o : forecast.occurrences) {
        if (o.line < 0 || o.line >= lines.size() || !o.start.isValid() || o.start < now.addDays(-1))
            fuzz::Fail("an occurrence outside the file or the days asked for");
        if (o.uid.isEmpty())
            fuzz::Fail("an occurrence without a UID");
    }
    const QByteArray calendar = IcsCalendar(forecast.occurrences, now);
    if (!calendar.startsWith("BEGIN:VCALENDAR\r\n") || !calendar.endsWith("END:VCALENDAR\r\n"))
        fuzz::Fail("the calendar is not closed");
    for (const QByteArray& line : calendar.chopped(1).split('\n')) {
        const QByteArray content = line.chopped(1);
        if (!line.endsWith('\r') || content.size() > 75 || content.contains('\r'))
            fuzz::Fail("a content line that is not CR LF ended or is too long");
        if (QString::fromUtf8(content).toUtf8() != content)
            fuzz::Fail("a content line cut inside a character");
        for (const char c : content)
            if (uchar(c) < 0x20 || c == 0x7F)
                fuzz::Fail("a control character in the calendar");
    }
    return 0;
}
