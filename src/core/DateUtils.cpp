#include "core/DateUtils.h"

#include "core/TextUtils.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int monthLength(int month, int year)
{
    switch (month) {
    case 2:
        return isLeap(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

bool toIntWhole(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok;
}

// A date text of this program's short format: day.month.year.
QDate dateFromDotted(const QString& dayMonth, int year)
{
    return QDate(year, ExtractFields(dayMonth, QStringLiteral("."), 2, 1).toInt(),
                 ExtractFields(dayMonth, QStringLiteral("."), 1, 1).toInt());
}
} // namespace

double DateToValue(const QDate& date) { return double(kEpoch.daysTo(date)); }

double DateTimeToValue(const QDateTime& dateTime)
{
    const QTime t = dateTime.time();
    return DateToValue(dateTime.date()) + t.msecsSinceStartOfDay() / 86400000.0;
}

QDate ValueToDate(double value) { return kEpoch.addDays(qint64(std::floor(value))); }

int DayNumber(const QDate& date) { return int(kEpoch.daysTo(date)); }

QString ShortDateText(const QDate& date)
{
    return QStringLiteral("%1.%2.%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QString WeekdayName(const QDate& date)
{
    static const char16_t* const names[] = {u"maanantai", u"tiistai",  u"keskiviikko", u"torstai",
                                            u"perjantai", u"lauantai", u"sunnuntai"};
    const int d = date.dayOfWeek();
    if (d < 1 || d > 7)
        return {};
    return QString::fromUtf16(names[d - 1]);
}

int IsoWeekNumber(const QDate& date) { return date.weekNumber(); }

int IsoWeekday(const QDate& date) { return date.dayOfWeek(); }

bool NormalizeDateParts(QString& day, QString& month, QString& year)
{
    QString* parts[] = {&day, &month, &year};
    for (QString* part : parts) {
        int v = 0;
        if (!toIntWhole(*part, v))
            return false;
        if (!IsAllDigits(*part))
            *part = QString::number(std::abs(v));
    }
    if (day.size() == 1)
        day.prepend(QLatin1Char('0'));
    if (month.size() == 1)
        month.prepend(QLatin1Char('0'));
    if (year.size() == 2)
        year.prepend(QStringLiteral("20"));
    return true;
}

bool ParseDateText(const QString& text, QString& day, QString& month, QString& year)
{
    if (text.isEmpty())
        return false;
    // "/" and "-" texts whose first field has four characters are year first;
    // otherwise the order is day, month, year. The short date format here is
    // d.M.yyyy, so a "/" text is never read month first.
    const QChar sepChar = text.contains(QLatin1Char('/'))   ? QLatin1Char('/')
                          : text.contains(QLatin1Char('-')) ? QLatin1Char('-')
                                                            : QLatin1Char('.');
    const QString sep(sepChar);
    QString parts[3];
    for (int i = 0; i < 3; ++i)
        parts[i] = TrimBlanks(ExtractFields(text, sep, i + 1, 1));
    const bool yearFirst = sepChar != QLatin1Char('.') && parts[0].size() == 4;
    day = yearFirst ? parts[2] : parts[0];
    month = parts[1];
    year = yearFirst ? parts[0] : parts[2];
    const bool needFourDigitYear = sepChar == QLatin1Char('.');
    if (!NormalizeDateParts(day, month, year))
        return false;
    if (needFourDigitYear && year.size() != 4)
        return false;
    const int d = day.toInt(), m = month.toInt(), y = year.toInt();
    if (m < 1 || m > 12)
        return false;
    if (d < 1 || d > monthLength(m, y))
        return false;
    return y <= 1000 || (y >= 1900 && y <= 2100);
}

DateRec DecodeDateRec(const QDate& date)
{
    DateRec r;
    r.day = date.day();
    r.month = date.month();
    r.year = date.year();
    r.text = ShortDateText(date).left(10);
    return r;
}

QDate SundayBefore(const QDate& date)
{
    QDate d = date.addDays(-1);
    while (d.dayOfWeek() != Qt::Sunday)
        d = d.addDays(-1);
    return d;
}

bool IsSummerTime(const QDate& date)
{
    const int year = date.year();
    const QDate start = SundayBefore(dateFromDotted(QStringLiteral("31.3."), year));
    const QDate end = SundayBefore(dateFromDotted(QStringLiteral("31.10."), year));
    return date >= start && date < end;
}
