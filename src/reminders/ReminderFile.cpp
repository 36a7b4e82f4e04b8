#include "reminders/ReminderFile.h"

#include "core/DateUtils.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {
const QString kTab = QStringLiteral("\t");

bool isBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

// An alarm time as the current layout writes it: empty, digits, or hours and
// minutes with a colon.
bool looksLikeAlarmTime(const QString& text)
{
    if (text.isEmpty() || IsAllDigits(text))
        return true;
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 1 || colon > 2 || text.size() != colon + 3)
        return false;
    return IsAllDigits(text.left(colon)) && IsAllDigits(text.mid(colon + 1));
}
} // namespace

QString ReminderFileName() { return QStringLiteral("Tiksuno3.txt"); }

QString TrimTrailingSpaces(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString TrimLine(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlankOrControl(text[start]))
        ++start;
    while (end > start && isBlankOrControl(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString ReminderField(const QString& line, int n) { return ExtractFields(line, kTab, n, 1); }

QString ReminderFieldsFrom(const QString& line, int n) { return ExtractFields(line, kTab, n, INT_MAX); }

namespace {
// Qt's case-blind order, with the common case (identical or ASCII text)
// decided here: the file is read and sorted every minute.
int compareCaseBlind(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x < 0x80 && y < 0x80) {
            const char16_t lx = x >= u'A' && x <= u'Z' ? char16_t(x + 32) : x;
            const char16_t ly = y >= u'A' && y <= u'Z' ? char16_t(y + 32) : y;
            if (lx == ly)
                continue;
            return lx < ly ? -1 : 1;
        }
        // Folded the same as Qt does from here on; a surrogate pair is
        // folded whole, so start at its first half.
        const qsizetype from = i > 0 && a[i - 1].isHighSurrogate() ? i - 1 : i;
        return QStringView(a).sliced(from).compare(QStringView(b).sliced(from), Qt::CaseInsensitive);
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
} // namespace

bool SortReminderLines(QStringList& lines)
{
    const auto before = [](const QString& a, const QString& b) { return compareCaseBlind(a, b) < 0; };
    // A file the last pass wrote is already in order.
    if (std::is_sorted(lines.cbegin(), lines.cend(), before))
        return false;
    std::stable_sort(lines.begin(), lines.end(), before);
    return true;
}

bool ParseReminderDate(const QString& dayText, QDate* date)
{
    QString d, m, y;
    if (!ParseDateText(dayText, d, m, y))
        return false;
    if (date) {
        // Years up to 1000 are accepted as typed; Qt has no year 0.
        const int year = y.toInt();
        *date = QDate(year == 0 ? 1 : year, m.toInt(), d.toInt());
        if (!date->isValid())
            *date = SameDayInYear(QDate(2000, m.toInt(), d.toInt()), year == 0 ? 1 : year);
    }
    return true;
}

QDate SameDayInYear(const QDate& date, int year)
{
    if (year == 0)
        year = 1;
    const QDate same(year, date.month(), date.day());
    if (same.isValid())
        return same;
    if (date.month() == 2 && date.day() == 29)
        return QDate(year, 3, 1);
    return {};
}

QString ReminderTargetPath(const QString& message)
{
    if (message.contains(QStringLiteral(":\\")))
        return message;
    if (message.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + message.mid(1);
    if (message.startsWith(QLatin1Char('/')))
        return message;
    return {};
}

QString NotReminderFileMessage(const QString& path)
{
    return QStringLiteral("Tiedosto ") + path +
           QStringLiteral(" ei ole muistutustiedosto: muistutuksia ei lueta siitä");
}

MigrationResult MigrateReminderFile(const QString& path)
{
    MigrationResult result;
    if (!QFileInfo::exists(path)) {
        result.error = WriteTextLines(path, {});
        result.created = result.error.isEmpty();
        return result;
    }
    const TextFileContent content = ReadTextFile(path);
    if (!content.ok) {
        result.error = QStringLiteral("cannot read");
        return result;
    }
    if (content.binary)
        return result; // not the program's text: left alone
    // The old layout had the day text in field 2 and the alarm time in field 3.
    // A file is taken for old only when no numbered line has an alarm time in
    // field 2 and at least one has one in field 3: a current file whose alarm
    // times are all empty or written with a colon must not be swapped.
    QStringList converted;
    QStringList others;
    bool oldLayoutSeen = false;
    for (const QString& raw : content.lines) {
        if (ReminderLineTooLong(raw)) {
            others << raw;
            continue;
        }
        const QString line = TrimLine(raw);
        if (line.isEmpty())
            continue;
        const QString f1 = TrimLine(ReminderField(line, 1));
        if (!IsAllDigits(f1)) {
            others << raw;
            continue;
        }
        const QString f2 = TrimLine(ReminderField(line, 2));
        const QString f3 = TrimLine(ReminderField(line, 3));
        if (looksLikeAlarmTime(f2))
            return result;
        if (looksLikeAlarmTime(f3))
            oldLayoutSeen = true;
        converted << f1 + kTab + f3 + kTab + f2 + kTab + ReminderFieldsFrom(line, 4);
    }
    if (!oldLayoutSeen)
        return result;
    // Lines that are not reminders are kept: the conversion must not lose text.
    converted << others;
    SortReminderLines(converted);
    result.error = WriteTextLines(path, converted, content.format());
    result.converted = result.error.isEmpty();
    return result;
}

RollResult RollPastYearly(const QString& path, const QDate& today)
{
    RollResult result;
    if (!QFileInfo::exists(path))
        return result;
    const TextFileContent content = ReadTextFile(path);
    if (!content.ok) {
        result.error = QStringLiteral("cannot read");
        return result;
    }
    if (content.binary)
        return result;
    const int todayNumber = DayNumber(today);
    QStringList kept;
    QStringList rolled;
    for (const QString& raw : content.lines) {
        const QString line = ReminderLineTooLong(raw) ? QString() : TrimLine(raw);
        if (line.isEmpty()) {
            kept << raw;
            continue;
        }
        const QString head = line.left(5);
        int ignored = 0;
        if (!ToIntStrict(head, ignored)) {
            result.report << QStringLiteral("Virhe: sDT=") + head + QLatin1Char(' ') + line;
            kept << raw;
            continue;
        }
        const QString dayText = TrimLine(ReminderField(line, 3));
        int day = 0;
        const bool yearlyDated = !dayText.contains(kOnceMarker) && !dayText.isEmpty() && IsDigitChar(dayText[0]);
        if (!yearlyDated || !ToIntStrict(TrimLine(ReminderField(line, 1)), day) || day >= todayNumber) {
            kept << raw;
            continue;
        }
        QDate date = ValueToDate(day);
        if (date.month() == 2 && date.day() == 29)
            date = QDate(date.year(), 3, 1);
        const QDate next = SameDayInYear(date, date.year() + 1);
        if (!next.isValid()) {
            kept << raw;
            continue;
        }
        rolled << QString::number(DayNumber(next)) + QLatin1Char(' ') + kTab + TrimBlanks(ReminderField(line, 2)) +
                      kTab + ShortDateText(next) + kTab + ReminderFieldsFrom(line, 4);
    }
    result.rolled = int(rolled.size());
    if (rolled.isEmpty())
        return result;
    result.error = WriteTextLines(path, kept + rolled, content.format());
    result.wrote = result.error.isEmpty();
    return result;
}
