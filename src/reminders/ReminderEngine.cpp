#include "reminders/ReminderEngine.h"

#include "core/DateUtils.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "reminders/ReminderFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
const QString kTab = QStringLiteral("\t");

bool isWorkingDay(const QString& weekday) { return QStringLiteral("ma ti ke to pe").contains(weekday); }

// Only the first two letters of a recurrence word count.
bool recurrenceMatches(const QString& two, const QString& weekday)
{
    return two == weekday || LowerCaseFi(two) == LowerCaseFi(weekday) || two == QStringLiteral("Jo") ||
           (two == QStringLiteral("Ar") && isWorkingDay(weekday));
}

// The first day from today on that a recurrence word matches.
std::optional<int> nextRecurrenceDay(const QString& two, const ReminderPassContext& ctx)
{
    for (int k = 0; k < 7; ++k)
        if (recurrenceMatches(two, WeekdayName(ctx.today.addDays(k)).left(2)))
            return ctx.dayNumber + k;
    return std::nullopt;
}

// Field `n` (1-based) of a line without copying it.
QStringView fieldView(QStringView line, int n)
{
    for (int k = 1; k < n; ++k) {
        const qsizetype at = line.indexOf(u'\t');
        if (at < 0)
            return {};
        line = line.mid(at + 1);
    }
    const qsizetype at = line.indexOf(u'\t');
    return at < 0 ? line : line.left(at);
}

QStringView trimmedView(QStringView text)
{
    while (!text.isEmpty() && text.front().unicode() <= 0x20)
        text = text.mid(1);
    while (!text.isEmpty() && text.back().unicode() <= 0x20)
        text.chop(1);
    return text;
}

// The day number of field 1: plain digits are read here, anything else as
// the number reader takes it.
bool readDayNumber(QStringView field, double& day)
{
    if (!field.isEmpty() && field.size() <= 9) {
        qint64 value = 0;
        bool digits = true;
        for (const QChar c : field) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            value = value * 10 + (c.unicode() - u'0');
        }
        if (digits) {
            day = double(value);
            return true;
        }
    }
    bool ok = false;
    day = field.toDouble(&ok);
    return ok && std::isfinite(day);
}

QString beforeMarker(const QString& text, QChar marker)
{
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? text : text.left(at);
}

// Returns true when the line was removed from the list.
bool fireReminder(const ReminderPassContext& ctx, QStringList& lines, int index, const DueDetails& due,
                  ReminderEngineState& state, AlarmActions& actions)
{
    const QString line = TrimLine(lines[index]);
    state.lastAlarmCount = TrimLine(ReminderField(line, 4));
    state.lastAlarmSound = TrimLine(ReminderField(line, 5));

    const QString text = TrimLine(ReminderField(line, 7));
    QString message = text;
    QString eventTime = TrimLine(ReminderField(line, 6));
    if (eventTime == QStringLiteral(":"))
        eventTime.clear();
    if (!eventTime.isEmpty()) {
        if (!eventTime.contains(QLatin1Char(':')))
            eventTime.insert(std::min<qsizetype>(2, eventTime.size()), QLatin1Char(':'));
        message = eventTime + QLatin1Char(' ') + message;
    }
    // A reminder raised after its day says which day it was for.
    if (due.late)
        message = due.dayText + QLatin1Char(' ') + message;
    const QString startYear = TrimLine(ReminderField(line, 8));
    if (IsAllDigits(startYear)) {
        bool ok = false;
        const qint64 year = startYear.toLongLong(&ok);
        if (ok)
            message += QLatin1Char(' ') + QString::number(ctx.today.year() - year) + QStringLiteral(" v");
    }

    // The path is the message as typed: the event time and age around it are
    // not part of the file name.
    const QString target = ReminderTargetPath(text);
    QString startFailure;
    if (!target.isEmpty()) {
        const QFileInfo info(target);
        if (!info.exists())
            message += QStringLiteral(" ei löydy");
        else if (info.isFile() && info.isExecutable()) {
            if (!actions.run(target))
                startFailure = QStringLiteral("Ohjelmaa ei voitu käynnistää: ") + target;
        } else if (!actions.open(target))
            startFailure = OpenFailedMessage(target);
    }
    actions.notice(message);
    if (!startFailure.isEmpty())
        actions.notice(startFailure);

    const QString address = TrimLine(ReminderField(line, 9));
    if (text == QStringLiteral("Ajan tarkistus")) {
        // The rest of this reminder follows the correction. A failed correction silences
        // its own reminder only; the reminders after it in the pass still sound.
        AlarmActions::TimeCheckDone done = [address, sound = state.lastAlarmSound,
                                            count = state.lastAlarmCount](AlarmActions& then, bool corrected) {
            then.notice(corrected ? QStringLiteral("Aika korjattu") : QStringLiteral("Yhteyttä ei saatu"));
            if (!address.isEmpty())
                then.mail(address);
            if (corrected)
                then.sound(sound, count);
        };
        try {
            actions.timeCheck(done);
        } catch (...) {
            done(actions, false);
        }
    } else {
        if (!address.isEmpty())
            actions.mail(address);
        actions.sound(state.lastAlarmSound, state.lastAlarmCount);
    }

    if (due.dated) {
        if (!due.yearly)
            return true; // the caller drops the line

        lines[index] =
            ctx.nextYearNumber + kTab + due.alarmTime + kTab + ctx.nextYearText + kTab + ReminderFieldsFrom(line, 4);
        return false;
    }
    const QString two = due.dayText.left(2);
    if (two == QStringLiteral("Jo") || two == QStringLiteral("Ar"))
        lines[index] = QString::number(ctx.dayNumber + 1) + kTab + ReminderFieldsFrom(line, 2);
    else if (LowerCaseFi(two) == LowerCaseFi(ctx.weekday))
        lines[index] = QString::number(ctx.dayNumber + 7) + kTab + ReminderFieldsFrom(line, 2);
    return false;
}
} // namespace

std::optional<ReminderPassContext> ReminderPassContext::make(const QDateTime& now)
{
    if (!now.isValid())
        return std::nullopt;
    ReminderPassContext ctx;
    ctx.today = now.date();
    ctx.dateText = ShortDateText(ctx.today);
    // The short date must read back as the same day.
    if (QDate::fromString(ctx.dateText, QStringLiteral("d.M.yyyy")) != ctx.today)
        return std::nullopt;
    ctx.dayNumber = DayNumber(ctx.today);
    ctx.hhmm = now.time().hour() * 100 + now.time().minute();
    ctx.weekday = WeekdayName(ctx.today).left(2);
    const QDate next = SameDayInYear(ctx.today, ctx.today.year() + 1);
    ctx.nextYearNumber = QString::number(DayNumber(next)) + QLatin1Char(' ');
    ctx.nextYearText = ShortDateText(next).leftJustified(14, QLatin1Char(' '));
    return ctx;
}

QString OpenFailedMessage(const QString& path) { return QStringLiteral("Tiedostoa ei voitu avata: ") + path; }

bool ReminderAppliesNow(const ReminderPassContext& ctx, QStringList& lines, int index, ReminderEngineState& state,
                        AlarmActions& actions, DueDetails* details)
{
    // Most lines lie ahead; their day number alone decides.
    QStringView dayField = fieldView(trimmedView(lines[index]), 1);
    while (dayField.endsWith(u' '))
        dayField.chop(1);
    double day = 0;
    if (!readDayNumber(dayField, day))
        return false;
    const double today = ctx.dayNumber;
    if (day > today)
        return false;
    const QString line = TrimLine(lines[index]);
    QString dayText = TrimTrailingSpaces(ReminderField(line, 3));
    DueDetails due;
    bool applies = false;

    if (day == today) {
        QString dateText = dayText;
        if (dayText.contains(kOnceMarker)) {
            dayText = beforeMarker(dayText, kOnceMarker);
            dateText = dayText;
            due.yearly = false;
            due.wholeDay = true;
        } else if (dayText.contains(kWholeDayMarker)) {
            due.wholeDay = true;
            dateText = beforeMarker(dayText, kWholeDayMarker);
        }
        QDate date;
        if (ParseReminderDate(TrimTrailingSpaces(dateText), &date)) {
            due.dated = true;
            // The day number is today's; a once-only text must name today too.
            applies = due.yearly || date == ctx.today;
        } else {
            applies = recurrenceMatches(dayText.left(2), ctx.weekday);
        }
    }

    if (!applies && day < today) {
        const bool once = dayText.contains(kOnceMarker);
        if (once)
            dayText = beforeMarker(dayText, kOnceMarker);
        QDate date;
        const bool dated = ParseReminderDate(TrimTrailingSpaces(dayText), &date);
        if (dated && !once) {
            // A yearly reminder missed while the program was not running moves
            // on to its next date without sounding.
            QDate next;
            for (int year = date.year() + 1, guard = 0; guard < 20000; ++year, ++guard) {
                next = SameDayInYear(date, year);
                if (next.isValid() && next > ctx.today)
                    break;
            }
            if (!next.isValid() || next <= ctx.today)
                return false;
            lines[index] = QString::number(DayNumber(next)) + kTab + TrimLine(ReminderField(line, 2)) + kTab +
                           ShortDateText(next) + kTab + ReminderFieldsFrom(line, 4);
            return false;
        }
        if (dated && once) {
            if (date >= ctx.today) {
                // The day number lags behind its date: put it right.
                lines[index] = QString::number(DayNumber(date)) + kTab + ReminderFieldsFrom(line, 2);
                return date == ctx.today && ReminderAppliesNow(ctx, lines, index, state, actions, details);
            }
            // A once-only reminder whose day passed unseen is raised now
            // rather than kept silently in the past.
            due.dated = true;
            due.yearly = false;
            due.wholeDay = true;
            due.late = true;
            applies = true;
        } else if (!dated) {
            // A recurring reminder whose day passed moves to its next day and
            // is judged there, so that one that missed its minutes does not
            // stay in the past for good; a whole-day one still fires today.
            const std::optional<int> next = nextRecurrenceDay(dayText.left(2), ctx);
            if (!next)
                return false;
            lines[index] = QString::number(*next) + kTab + ReminderFieldsFrom(line, 2);
            return *next == ctx.dayNumber && ReminderAppliesNow(ctx, lines, index, state, actions, details);
        }
    }
    if (!applies)
        return false;

    QString alarm = TrimLine(ReminderField(line, 2));
    if (alarm.size() >= 3 && alarm[2] == QLatin1Char(':'))
        alarm = alarm.left(2) + alarm.mid(3, 2);
    if (alarm.isEmpty())
        alarm = QStringLiteral("2400"); // no clock time reaches it
    int alarmTime = 0;
    if (!ToIntStrict(alarm, alarmTime)) {
        state.checkEnabled = false;
        if (state.lastTimeError != alarm)
            actions.error(QStringLiteral("Aikavirhe ") + line);
        state.lastTimeError = alarm;
        return false;
    }
    due.dayText = dayText;
    due.alarmTime = alarm;
    if (details)
        *details = due;
    if (due.late)
        return alarmTime < 2400;
    return ctx.hhmm >= alarmTime && (due.dated || due.wholeDay || ctx.hhmm < alarmTime + 20);
}

QStringList RunReminderPassOnLines(QStringList lines, const ReminderPassContext& ctx, ReminderEngineState& state,
                                   AlarmActions& actions, int* fired, bool* changed)
{
    int count = 0;
    bool rewritten = false;
    // The e-mail button belongs to the latest alarm: it goes when another
    // alarm comes, not at every quiet minute while the user is away.
    bool mailHidden = false;
    // Once-only reminders that fired are dropped after the pass, so that the
    // pass stays linear however many fire.
    std::vector<bool> dropped(size_t(lines.size()), false);
    for (int i = 0; i < lines.size(); ++i) {
        const QString original = std::as_const(lines)[i];
        if (ReminderLineTooLong(original))
            continue;
        try {
            if (!trimmedView(original).isEmpty()) {
                DueDetails due;
                if (ReminderAppliesNow(ctx, lines, i, state, actions, &due)) {
                    if (!std::exchange(mailHidden, true))
                        actions.hideMail();
                    ++count;
                    dropped[size_t(i)] = fireReminder(ctx, lines, i, due, state, actions);
                }
            }
        } catch (...) {
            // A failure on one line ends that line's handling only.
        }
        const QString& now = std::as_const(lines)[i];
        rewritten = rewritten || dropped[size_t(i)] || (now.constData() != original.constData() && now != original);
    }
    if (std::find(dropped.begin(), dropped.end(), true) != dropped.end()) {
        QStringList kept;
        kept.reserve(lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (!dropped[size_t(i)])
                kept << std::move(lines[i]);
        lines = std::move(kept);
    }
    rewritten = SortReminderLines(lines) || rewritten;
    if (fired)
        *fired = count;
    if (changed)
        *changed = rewritten;
    return lines;
}

PassResult RunReminderPass(const QString& path, const QDateTime& now, ReminderEngineState& state, AlarmActions& actions)
{
    PassResult result;
    const std::optional<ReminderPassContext> ctx = ReminderPassContext::make(now);
    if (!ctx) {
        actions.beep();
        state.checkEnabled = false;
        if (state.lastTimeError != QStringLiteral("1"))
            actions.error(QStringLiteral("Windowsin päiväasetus virheellinen. UT aika pysäytetään."));
        state.lastTimeError = QStringLiteral("1");
        return result;
    }
    if (!QFileInfo::exists(path))
        return result;
    // Read piece by piece: a large file is never held as bytes and as
    // lines at once.
    TextFileContent content = ReadTextFile(path);
    if (!content.ok) {
        // Never write over a file that could not be read.
        result.error = QStringLiteral("cannot read ") + path;
        return result;
    }
    // A file with NUL bytes is no reminder file: it is neither judged nor
    // rewritten, and the user hears of it once.
    if (content.binary) {
        if (!std::exchange(state.notTextNoticed, true))
            actions.notice(NotReminderFileMessage(path));
        return result;
    }
    state.notTextNoticed = false;
    result.ran = true;
    bool changed = false;
    const QStringList lines =
        RunReminderPassOnLines(std::move(content.lines), *ctx, state, actions, &result.fired, &changed);
    // A quiet minute leaves the file as it was: the same bytes are not
    // flushed to the disk again every minute of the day.
    if (!changed)
        return result;
    result.error = WriteTextLines(path, lines, content.format());
    result.wrote = result.error.isEmpty();
    return result;
}
