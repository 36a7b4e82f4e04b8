#include "reminders/IcsExport.h"

#include "core/TextUtils.h"
#include "reminders/ReminderEngine.h"
#include "reminders/ReminderFile.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Takes what a pass decides without doing any of it.
class ForecastActions : public AlarmActions {
public:
    void notice(const QString& text) override { notices << text; }
    void sound(const QString&, const QString& count) override
    {
        int times = 0;
        sounded = ToIntStrict(count, times) && times > 0;
    }
    bool run(const QString&) override
    {
        ran = true;
        return true;
    }
    bool open(const QString&) override
    {
        opened = true;
        return true;
    }
    void mail(const QString&) override {}
    // The correction is taken to succeed, so its reminder sounds.
    void timeCheck(TimeCheckDone done) override { done(*this, true); }
    void error(const QString& text) override { errors << text; }

    void clear()
    {
        notices.clear();
        errors.clear();
        sounded = ran = opened = false;
    }

    QStringList notices;
    QStringList errors;
    bool sounded = false;
    bool ran = false;
    bool opened = false;
};

// The wall-clock minute of `day`, or the first one after it when the clocks
// skip it; invalid past the end of the day.
QDateTime passTime(const QDate& day, int minute)
{
    for (; minute < 24 * 60; ++minute) {
        const QTime time(minute / 60, minute % 60);
        const QDateTime at(day, time);
        if (at.isValid() && at.date() == day && at.time() == time)
            return at;
    }
    return {};
}

// The first minute of the day whose hour * 100 + minute reaches `alarm`,
// the only comparison the engine makes with the clock; nothing when no
// minute does.
std::optional<int> firstMinuteReaching(int alarm)
{
    if (alarm <= 0)
        return 0;
    int hour = alarm / 100;
    int minute = alarm % 100;
    if (minute > 59) {
        ++hour;
        minute = 0;
    }
    if (hour > 23)
        return std::nullopt;
    return hour * 60 + minute;
}

// The alarm time as the engine reads it: empty reads as 2400, which no
// clock reaches; nothing when it is no number.
std::optional<int> alarmValue(const QString& line)
{
    QString alarm = TrimLine(ReminderField(line, 2));
    if (alarm.size() >= 3 && alarm[2] == QLatin1Char(':'))
        alarm = alarm.left(2) + alarm.mid(3, 2);
    if (alarm.isEmpty())
        return 2400;
    int value = 0;
    if (!ToIntStrict(alarm, value))
        return std::nullopt;
    return value;
}

// What the calendar shows: the notice, except that a program or a document
// is never named there.
QString summaryOf(const QString& line, const ForecastActions& actions)
{
    QString summary = actions.notices.value(0);
    const QString text = TrimLine(ReminderField(line, 7));
    if (ReminderTargetPath(text).isEmpty())
        return summary;
    const QString missing = QStringLiteral(" ei löydy");
    QString what = QStringLiteral("Ohjelman käynnistys");
    if (!actions.ran && actions.opened)
        what = QStringLiteral("Tiedoston avaus");
    else if (!actions.ran && summary.endsWith(missing)) {
        summary.chop(missing.size());
        what = QStringLiteral("Ohjelmaa tai tiedostoa ei löydy");
    }
    const qsizetype at = summary.indexOf(text);
    return at < 0 ? what : summary.replace(at, text.size(), what);
}

// What stays of a reminder from one firing to the next: a yearly date moves
// on a year each time, its day and month stay.
QString reminderKey(const QString& line)
{
    QString alarm = TrimLine(ReminderField(line, 2));
    alarm.remove(QLatin1Char(':'));
    QString dayText = TrimLine(ReminderField(line, 3));
    QString dateText = dayText;
    QDate date;
    if (!dayText.contains(kOnceMarker) && ParseReminderDate(TrimLine(dateText.remove(kWholeDayMarker)), &date))
        dayText = QStringLiteral("%1.%2").arg(date.day()).arg(date.month());
    QStringList parts{alarm, dayText};
    for (int n = 4; n <= 9; ++n)
        parts << TrimLine(ReminderField(line, n));
    const QByteArray hash =
        QCryptographicHash::hash(parts.join(QLatin1Char('\t')).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(hash.left(16));
}

void forecastListed(const QStringList& lines, int index, const QStringList& one, const QDate& day,
                    const ReminderEngineState& state, OccurrenceForecast& out)
{
    const QDateTime start = passTime(day, 0);
    const std::optional<ReminderPassContext> ctx = start.isValid() ? ReminderPassContext::make(start) : std::nullopt;
    if (!ctx || one.isEmpty())
        return;
    const QString line = one.front();
    QStringList probe{ReminderField(line, 1) + QStringLiteral("\t0000\t") + ReminderFieldsFrom(line, 3)};
    QStringList judged = probe;
    ReminderEngineState probeState = state;
    ForecastActions actions;
    DueDetails due;
    // A once-only reminder whose day passed stays in the file unraised; it is
    // no longer listed.
    if (!ReminderAppliesNow(*ctx, judged, 0, probeState, actions, &due) || due.late)
        return;
    probeState = state;
    actions.clear();
    int fired = 0;
    RunReminderPassOnLines(probe, *ctx, probeState, actions, &fired);
    if (fired > 0)
        out.occurrences.append({index, start, true, false, summaryOf(lines[index], actions), {}});
}

// The occurrences of one line, stepped on its own: lines never meet in the
// engine except that a bad alarm time stops every line, which the caller does.
void forecastLine(const QStringList& lines, int index, const QDateTime& now, int days, OccurrenceForecast& out)
{
    QStringList one{lines[index]};
    ReminderEngineState state;
    ForecastActions actions;
    const int firstMinute = now.time().hour() * 60 + now.time().minute();
    for (int d = 0; d < days && !one.isEmpty(); ++d) {
        const QDate day = now.date().addDays(d);
        // The first pass of the day moves on what has passed; then the
        // minute the alarm time is reached is the only one that can fire.
        const int from = d == 0 ? firstMinute : 0;
        std::vector<int> minutes{from};
        const std::optional<int> alarm = alarmValue(one.front());
        const std::optional<int> reached = alarm ? firstMinuteReaching(*alarm) : std::nullopt;
        if (reached && *reached > from)
            minutes.push_back(*reached);
        for (const int minute : minutes) {
            const QDateTime at = passTime(day, minute);
            if (!at.isValid())
                break;
            const std::optional<ReminderPassContext> ctx = ReminderPassContext::make(at);
            actions.clear();
            int fired = 0;
            if (ctx)
                one = RunReminderPassOnLines(std::move(one), *ctx, state, actions, &fired);
            if (fired > 0)
                out.occurrences.append({index, at, false, actions.sounded, summaryOf(lines[index], actions), {}});
            if (!ctx || !state.checkEnabled) {
                if (!out.stoppedAt.isValid() || at < out.stoppedAt) {
                    out.stopError = ctx ? actions.errors.value(0)
                                        : QStringLiteral("Windowsin päiväasetus virheellinen. UT aika pysäytetään.");
                    out.stoppedAt = at;
                }
                return;
            }
            if (one.isEmpty())
                return;
        }
        // A reminder whose alarm time no clock reaches is only listed: it
        // belongs to the days on which it would fire at the day's start.
        if (alarm && !reached)
            forecastListed(lines, index, one, day, state, out);
    }
}

QString icsText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(','))
            out += QLatin1Char('\\');
        // Control characters have no place in a calendar's text.
        out += (c.unicode() < 0x20 || c.unicode() == 0x7F) ? QLatin1Char(' ') : c;
    }
    return out;
}

// Content lines longer than 75 octets continue on lines that start with a
// space, never inside a UTF-8 sequence.
void appendFolded(QByteArray& out, const QByteArray& line)
{
    qsizetype start = 0;
    int limit = 75;
    while (line.size() - start > limit) {
        qsizetype cut = start + limit;
        while (cut > start && (uchar(line[cut]) & 0xC0) == 0x80)
            --cut;
        out += line.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        limit = 74;
    }
    out += line.mid(start);
    out += "\r\n";
}

} // namespace

OccurrenceForecast ForecastOccurrences(const QStringList& lines, const QDateTime& now, int days)
{
    OccurrenceForecast forecast;
    if (!now.isValid() || days <= 0)
        return forecast;
    for (int i = 0; i < lines.size(); ++i) {
        if (ReminderLineTooLong(lines[i]) || TrimLine(lines[i]).isEmpty())
            continue;
        forecastLine(lines, i, now, days, forecast);
    }
    QList<ReminderOccurrence>& all = forecast.occurrences;
    // Once the engine stops, nothing more is raised; the stopping day's list stays.
    if (forecast.stoppedAt.isValid()) {
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [&](const ReminderOccurrence& o) {
                                     return o.allDay ? o.start.date() > forecast.stoppedAt.date()
                                                     : o.start > forecast.stoppedAt;
                                 }),
                  all.end());
    }
    std::stable_sort(all.begin(), all.end(), [](const ReminderOccurrence& a, const ReminderOccurrence& b) {
        return std::pair(a.start, a.line) < std::pair(b.start, b.line);
    });
    QHash<QString, int> seen;
    for (ReminderOccurrence& o : all) {
        const QString base =
            o.start.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + reminderKey(lines[o.line]);
        // Identical reminders on one day are told apart by their order.
        const int copy = ++seen[base];
        o.uid = base + (copy > 1 ? QStringLiteral("-%1").arg(copy) : QString()) + QStringLiteral("@tiksuno3");
    }
    return forecast;
}

QByteArray IcsCalendar(const QList<ReminderOccurrence>& occurrences, const QDateTime& stamp)
{
    const auto utc = [](const QDateTime& t) {
        return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    };
    QByteArray out;
    const auto add = [&out](const QByteArray& line) { appendFolded(out, line); };
    add("BEGIN:VCALENDAR");
    add("VERSION:2.0");
    add("PRODID:-//Tiksuno3//Tiksuno3 " TIKSU_VERSION "//FI");
    add("CALSCALE:GREGORIAN");
    add("METHOD:PUBLISH");
    add("X-WR-CALNAME:Tiksuno3");
    const QByteArray stampText = utc(stamp);
    for (const ReminderOccurrence& o : occurrences) {
        const QByteArray summary = icsText(o.summary).toUtf8();
        add("BEGIN:VEVENT");
        add("UID:" + icsText(o.uid).toUtf8());
        add("DTSTAMP:" + stampText);
        if (o.allDay)
            add("DTSTART;VALUE=DATE:" + o.start.date().toString(QStringLiteral("yyyyMMdd")).toLatin1());
        else
            add("DTSTART:" + utc(o.start));
        add("SUMMARY:" + summary);
        // A reminder takes no time from the user's day.
        add("TRANSP:TRANSPARENT");
        if (o.sounds) {
            add("BEGIN:VALARM");
            add("ACTION:DISPLAY");
            add("DESCRIPTION:" + summary);
            add("TRIGGER:PT0S");
            add("END:VALARM");
        }
        add("END:VEVENT");
    }
    add("END:VCALENDAR");
    return out;
}
