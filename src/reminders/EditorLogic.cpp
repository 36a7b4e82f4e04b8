#include "reminders/EditorLogic.h"

#include "core/AtomicFile.h"
#include "core/DateUtils.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"

#include <QFile>

#include <algorithm>

namespace {
const QString kTab = QStringLiteral("\t");
const QChar kWholeDay(0x00A4); // "¤"
const QChar kOnce(u'*');

QString field(const QString& line, int n) { return ExtractFields(line, kTab, n, 1); }

// Blanks and control characters off both ends, as the file's writers trim lines.
QString trimLine(const QString& line)
{
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && line[first].unicode() <= 32)
        ++first;
    while (last > first && line[last - 1].unicode() <= 32)
        --last;
    return line.mid(first, last - first);
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The leading digits of a text as a number, or -1 when it starts otherwise.
int leadingNumber(const QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && IsDigitChar(text[n]))
        ++n;
    return n == 0 ? -1 : text.left(n).toInt();
}

bool caseBlindLess(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }
} // namespace

QString EditorFilePath(const QString& dataFolder) { return dataFolder + QStringLiteral("Tiksuno3.txt"); }
QString PreviousCopyPath(const QString& dataFolder) { return dataFolder + QStringLiteral("Tiksuno3.~txt"); }

const QStringList& RecurrenceItems()
{
    static const QStringList items{QStringLiteral("Joka päivä"), QStringLiteral("Maanantai"),
                                   QStringLiteral("Tiistai"),    QStringLiteral("Keskiviikko"),
                                   QStringLiteral("Torstai"),    QStringLiteral("Perjantai"),
                                   QStringLiteral("Lauantai"),   QStringLiteral("Sunnuntai"),
                                   QStringLiteral("Arkisin"),    QStringLiteral("Tänään")};
    return items;
}

const QStringList& SoundItems()
{
    static const QStringList items{
        QStringLiteral("Qtc.wav"),     QStringLiteral("qtc.wav"),   QStringLiteral("baby.wav"),
        QStringLiteral("bird.wav"),    QStringLiteral("bugle.wav"), QStringLiteral("horn.wav"),
        QStringLiteral("rooster.wav"), QStringLiteral("ship.wav"),  QStringLiteral("siren.wav")};
    return items;
}

QStringList SortReminderText(const QStringList& lines)
{
    QStringList sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(), caseBlindLess);
    return sorted;
}

QString GridTimeText(const QString& fileTime)
{
    const QString t = TrimBlanks(fileTime);
    if (t.isEmpty() || t.contains(QLatin1Char(':')))
        return t;
    return t.left(2) + QLatin1Char(':') + t.mid(2);
}

QString FileTimeText(const QString& gridTime) { return TrimBlanks(gridTime).remove(QLatin1Char(':')); }

QString MaskedTimeText(const QString& boxText)
{
    QString t = boxText;
    t.remove(QLatin1Char(' '));
    if (t.isEmpty() || t == QLatin1String(":"))
        return {};
    QString hours = t.section(QLatin1Char(':'), 0, 0);
    QString minutes = t.section(QLatin1Char(':'), 1, 1);
    if (!t.contains(QLatin1Char(':')) && t.size() > 2) {
        hours = t.left(2);
        minutes = t.mid(2);
    }
    // A half-filled box reads the missing digits as zeros rather than
    // leaving a time the engine cannot read.
    auto pad = [](const QString& part) {
        return QString(qMax<qsizetype>(0, 2 - part.size()), QLatin1Char('0')) + part;
    };
    return pad(hours) + QLatin1Char(':') + pad(minutes);
}

bool TimeToMinutes(const QString& text, int& minutes)
{
    const QString t = TrimBlanks(text);
    QString h, m;
    if (t.contains(QLatin1Char(':'))) {
        h = t.section(QLatin1Char(':'), 0, 0);
        m = t.section(QLatin1Char(':'), 1, 1);
    } else if (t.size() == 4) {
        h = t.left(2);
        m = t.mid(2);
    } else {
        return false;
    }
    int hh = 0, mm = 0;
    if (!ToIntStrict(h, hh) || !ToIntStrict(m, mm))
        return false;
    minutes = hh * 60 + mm;
    return true;
}

GridRow GridRowFromLine(const QString& line, int rowNumber)
{
    GridRow row;
    row[kColNumber] = QString::number(rowNumber);
    row[kColDayText] = TrimBlanks(field(line, 3));
    row[kColAlarm] = GridTimeText(field(line, 2));
    row[kColCount] = field(line, 4);
    row[kColSound] = field(line, 5);
    row[kColEvent] = GridTimeText(field(line, 6));
    row[kColMessage] = field(line, 7);
    row[kColYear] = field(line, 8);
    row[kColEmail] = field(line, 9);
    row[kColDayNumber] = TrimBlanks(field(line, 1));
    return row;
}

QList<GridRow> GridRowsFromFile(const QStringList& fileLines)
{
    QList<GridRow> rows;
    for (const QString& line : SortReminderText(fileLines)) {
        if (trimLine(line).isEmpty() || !IsAllDigits(TrimBlanks(field(line, 1))))
            continue;
        rows.append(GridRowFromLine(line, int(rows.size()) + 1));
    }
    return rows;
}

QString LineFromGridRow(const GridRow& row)
{
    const QString day = TrimBlanks(row[kColDayNumber]);
    if (day.isEmpty())
        return {};
    return QStringList{day,
                       FileTimeText(row[kColAlarm]),
                       row[kColDayText],
                       row[kColCount],
                       row[kColSound],
                       FileTimeText(row[kColEvent]),
                       row[kColMessage],
                       row[kColYear],
                       row[kColEmail]}
        .join(kTab);
}

ComposedLine ComposeReminderLine(const ComposeInput& in, const QDate& today)
{
    ComposedLine c;
    QString kind;
    int dayNumber = DayNumber(today);
    if (in.recurring) {
        QString text = in.comboText;
        QString item = text;
        if (item.endsWith(kWholeDay))
            item.chop(1);
        kind = QString::number(RecurrenceItems().indexOf(item));
        if (text.left(2) == QStringLiteral("Tä")) {
            text = ShortDateText(today) + kOnce;
            c.today = true;
        } else {
            if (in.wholeDay && !text.contains(kWholeDay))
                text += kWholeDay;
            else if (!in.wholeDay && text.endsWith(kWholeDay))
                text.chop(1);
            if (in.wholeDay)
                kind += kWholeDay;
        }
        c.dayText = text;
    } else {
        c.dayText = ShortDateText(in.pickerDate);
        dayNumber = DayNumber(in.pickerDate);
        if (!in.everyYear) {
            c.dayText += kOnce;
            kind = QString(kOnce);
        }
    }
    c.alarm = MaskedTimeText(in.alarmBox);
    c.event = MaskedTimeText(in.eventBox);
    const QString count = in.repetitions.trimmed();
    c.lastChoices = kind + QLatin1Char(',') + c.alarm + QLatin1Char(',') + count + QLatin1Char(',') +
                    QString::number(SoundItems().indexOf(in.soundText));
    c.line =
        QStringList{QString::number(dayNumber), c.alarm,           c.dayText, count, in.soundText, c.event, in.message,
                    in.year.trimmed(),          in.email.trimmed()}
            .join(kTab);
    return c;
}

LastChoices ParseLastChoices(const QString& value)
{
    const QString comma = QStringLiteral(",");
    LastChoices lc;
    const QString kind = ExtractFields(value, comma, 1, 1);
    if (kind == QString(kOnce)) {
        lc.kind = LastChoices::Kind::DateOnce;
    } else if (kind.isEmpty()) {
        lc.kind = LastChoices::Kind::DateYearly;
    } else {
        lc.kind = LastChoices::Kind::Recurring;
        if (IsDigitChar(kind[0]))
            lc.recurrenceIndex = leadingNumber(kind);
        lc.wholeDay = kind.size() > 1 && kind[1] == kWholeDay;
    }
    lc.count = ExtractFields(value, comma, 3, 1);
    lc.soundIndex = leadingNumber(ExtractFields(value, comma, 4, 1).left(1));
    return lc;
}

QString AlarmFromEvent(const QString& eventText, int leadMinutes, const QString& defaultAlarm)
{
    int minutes = 0;
    if (!TimeToMinutes(eventText, minutes))
        return defaultAlarm;
    // An event just after midnight gets its alarm the evening before.
    minutes = ((minutes - leadMinutes) % 1440 + 1440) % 1440;
    return twoDigits(minutes / 60) + QLatin1Char(':') + twoDigits(minutes % 60);
}

int LeadMinutesBetween(const QString& eventText, const QString& alarmText)
{
    int event = 0, alarm = 0;
    if (!TimeToMinutes(eventText, event) || !TimeToMinutes(alarmText, alarm))
        return 0;
    return event - alarm;
}

SavePlan PlanReminderSave(const QList<GridRow>& rows, int skipRow)
{
    struct Keyed {
        QString key;
        QString line;
    };
    QList<Keyed> kept;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i + 1 == skipRow)
            continue;
        const QString line = LineFromGridRow(rows[i]);
        if (line.isEmpty())
            continue;
        const QString day = field(line, 1);
        const QString dayText = field(line, 3);
        if (day.size() != 5 || !IsAllDigits(day) || TrimBlanks(dayText).isEmpty() ||
            TrimBlanks(field(line, 7)).isEmpty())
            continue;
        kept.append({day + dayText, line});
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Keyed& a, const Keyed& b) { return caseBlindLess(a.key, b.key); });
    SavePlan plan;
    for (const Keyed& k : kept) {
        const QString line = trimLine(k.line);
        if (line.isEmpty())
            continue;
        plan.lines.append(line);
        const QString year = TrimBlanks(field(line, 8));
        if (!year.isEmpty() && !IsAllDigits(year))
            plan.badYearLines.append(int(plan.lines.size()));
    }
    return plan;
}

SaveOutcome SaveReminderGrid(const QString& dataFolder, const QList<GridRow>& rows, int skipRow)
{
    SaveOutcome out;
    const SavePlan plan = PlanReminderSave(rows, skipRow);
    out.badYearLines = plan.badYearLines;
    const QString path = EditorFilePath(dataFolder);
    if (QFile::exists(path)) {
        // The copy is written before the file changes, so the user always has
        // either the old file or the new one together with the old copy.
        QByteArray previous;
        if (!ReadWholeFile(path, previous)) {
            out.error = QStringLiteral("cannot read ") + path;
            return out;
        }
        out.error = SaveFileAtomically(PreviousCopyPath(dataFolder), previous);
        if (!out.error.isEmpty())
            return out;
    }
    out.error = WriteTextLines(path, plan.lines);
    out.ok = out.error.isEmpty();
    return out;
}

QString BadYearMessage(const QList<int>& lineNumbers)
{
    QString text = QStringLiteral("Rivissä ");
    for (int n : lineNumbers)
        text += QString::number(n) + QLatin1Char(' ');
    return text + QStringLiteral("syntymävuosi ei ole numeroina!");
}

UndoOutcome UndoReminderSave(const QString& dataFolder)
{
    UndoOutcome out;
    out.copyPath = PreviousCopyPath(dataFolder);
    if (!QFile::exists(out.copyPath))
        return out;
    out.hadCopy = true;
    QByteArray bytes;
    if (!ReadWholeFile(out.copyPath, bytes))
        return out;
    if (!SaveFileAtomically(EditorFilePath(dataFolder), bytes).isEmpty())
        return out;
    QFile::remove(out.copyPath);
    out.ok = true;
    return out;
}

QStringList PrintReminderLines(const QList<GridRow>& rows)
{
    QStringList lines;
    for (const GridRow& row : rows) {
        const QString line = LineFromGridRow(row);
        if (!line.isEmpty())
            lines.append(line);
    }
    return SortReminderText(lines);
}

QStringList TabShownLines(const QStringList& fileLines)
{
    QStringList shown;
    for (QString line : SortReminderText(fileLines)) {
        if (line.isEmpty())
            shown.append(QStringLiteral("<cr>"));
        else
            shown.append(line.replace(kTab, QStringLiteral("->\t")));
    }
    return shown;
}

int FindMessageRow(const QStringList& messages, int afterRow, const QString& text)
{
    const QString needle = LowerCaseFi(text);
    // An empty search finds nothing rather than every row.
    if (needle.isEmpty())
        return -1;
    for (int row = qMax(afterRow + 1, 1); row <= messages.size(); ++row)
        if (LowerCaseFi(messages[row - 1]).contains(needle))
            return row;
    return -1;
}
