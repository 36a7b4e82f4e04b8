#include "reminders/ReminderList.h"

#include "core/DateUtils.h"
#include "core/TextUtils.h"
#include "reminders/ReminderFile.h"

namespace {
const QString kTab = QStringLiteral("\t");

QString field(const QString& line, int n) { return ExtractFields(line, kTab, n, 1); }

bool dayNumberOf(const QString& line, int& day) { return ToIntStrict(TrimBlanks(field(line, 1)), day); }

// "0930" and "09:30" both show as "09:30"; anything else is not a time.
QString eventTimeText(const QString& raw)
{
    const QString t = TrimBlanks(raw);
    if (t.size() == 4 && IsAllDigits(t))
        return t.left(2) + QLatin1Char(':') + t.mid(2);
    if (t.size() == 5 && IsDigitChar(t[0]) && IsDigitChar(t[1]) && t[2] == QLatin1Char(':') && IsDigitChar(t[3]) &&
        IsDigitChar(t[4]))
        return t;
    return {};
}

// Day and month of the line's date in the order its text uses.
QString shortDayMonth(const QString& dayText, const QDate& date)
{
    const QString text = dayText.section(QLatin1Char('*'), 0, 0).trimmed();
    QString sep = QStringLiteral(",");
    for (const char* s : {".", "-", "/"})
        if (text.contains(QLatin1String(s))) {
            sep = QLatin1String(s);
            break;
        }
    const QString d = QString::number(date.day());
    const QString m = QString::number(date.month());
    const bool dayFirst = text.startsWith(d + sep) || text.startsWith(QLatin1Char('0') + d + sep);
    return dayFirst ? d + sep + m : m + sep + d;
}

bool hasCategory(const QString& message)
{
    for (const QString& word : CategoryWords())
        if (message.contains(word))
            return true;
    return false;
}
} // namespace

const QStringList& CategoryWords()
{
    static const QStringList words{QStringLiteral("Syntymäpäivä "), QStringLiteral("Nimipäivä "),
                                   QStringLiteral("Hääpäivä "),     QStringLiteral("Tapaaminen "),
                                   QStringLiteral("Kokous "),       QStringLiteral("Tehtävä "),
                                   QStringLiteral("Meno ")};
    return words;
}

QString DatedListLine(const QString& line, int width)
{
    int day = 0;
    dayNumberOf(line, day);
    const QDate date = ValueToDate(day);
    const QString when = shortDayMonth(field(line, 3), date);
    const QString weekday = WeekdayName(date).left(2);
    const QString time = eventTimeText(field(line, 6));
    QString message = TrimBlanks(field(line, 7));
    if (width < 30 && hasCategory(message)) {
        const QStringList words = message.split(QLatin1Char(' '));
        message = words.mid(1, 9).join(QLatin1Char(' '));
    }
    if (!time.isEmpty())
        message = time + QLatin1Char(' ') + message;
    const QString year = field(line, 8);
    if (year.size() == 4 && IsAllDigits(year))
        message = message.left(6) + QLatin1Char(' ') + QString::number(date.year() - year.toInt()) + QLatin1Char('v');
    return (weekday + QLatin1Char(' ') + when + QLatin1Char(' ') + message).left(width);
}

QStringList FillReminderList(const QStringList& fileLines, const QDate& today, int width, int limit)
{
    QStringList list;
    const int todayNumber = DayNumber(today);
    int count = 0;
    for (const QString& line : fileLines) {
        if (line.isEmpty() || ReminderLineTooLong(line))
            continue;
        int day = 0;
        if (!dayNumberOf(line, day))
            continue;
        const QString dayText = field(line, 3);
        if (!dayText.isEmpty() && day >= todayNumber && IsDigitChar(dayText[0])) {
            list << DatedListLine(line, width);
            ++count;
        }
        if (count == limit)
            break;
    }
    return list;
}

QStringList DayListHeader(const QString& dateText, const QString& weekday)
{
    return {kStars51, dateText + QStringLiteral("  ") + weekday, QString()};
}

QStringList DayListEntries(const QStringList& fileLines, const QString& dateText)
{
    QStringList out;
    for (const QString& line : fileLines) {
        if (ReminderLineTooLong(line) || !field(line, 3).startsWith(dateText))
            continue;
        QString entry;
        const QString time = TrimBlanks(field(line, 6));
        if (!time.isEmpty()) {
            // "09:30" is already a clock text; "0930" gets its colon.
            const QString shown = eventTimeText(time);
            entry +=
                QStringLiteral("  ") + (shown.isEmpty() ? time.left(2) + QLatin1Char(':') + time.mid(2, 2) : shown);
        }
        const QString message = TrimBlanks(field(line, 7));
        if (!message.isEmpty())
            entry += QStringLiteral("  ") + message;
        const QString year = TrimBlanks(field(line, 8));
        int day = 0;
        if (IsAllDigits(year) && dayNumberOf(line, day)) {
            entry += QLatin1Char(' ') + QString::number(ValueToDate(day).year() - year.toInt()) +
                     QStringLiteral("v  (") + year + QLatin1Char(')');
        }
        const QString mail = TrimBlanks(field(line, 9));
        if (!mail.isEmpty())
            entry += QStringLiteral("  ") + mail;
        out << entry << QString();
    }
    return out;
}

int WeekFromLabel(const QString& label)
{
    const int space = int(label.indexOf(QLatin1Char(' ')));
    const QString rest = space < 0 ? QString() : label.mid(space + 1).trimmed();
    const QString digits = rest.size() >= 2 && rest[1] != QLatin1Char('.') ? rest.left(2) : rest.left(1);
    return digits.toInt();
}

QDate WeekListStart(int year, int week)
{
    // ISO week 1 holds the year's first Thursday; its Monday may lie in December.
    const QDate jan4(year, 1, 4);
    return jan4.addDays(1 - jan4.dayOfWeek()).addDays(7 * (week - 1));
}

QStringList WeekList(const QStringList& fileLines, int year, int week)
{
    QStringList out{QStringLiteral("Viikko ") + QString::number(week)};
    const QDate start = WeekListStart(year, week);
    for (int i = 0; i < 7; ++i) {
        const QDate d = start.addDays(i);
        out << QString() << DayListHeader(ShortDateText(d), WeekdayName(d));
        out << DayListEntries(fileLines, ShortDateText(d));
    }
    out << QString() << kStars51;
    return out;
}

QString WeekdayLabelText(const QDate& date)
{
    return WeekdayName(date) + QStringLiteral("  ") + QString::number(IsoWeekNumber(date)) + QStringLiteral(".vk");
}
