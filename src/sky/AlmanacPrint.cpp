/*
 * Turns the almanac's grid rows into positioned pieces of text for printing. One function cuts a
 * row back into date, time and event text by the fixed blanks between them; the column measuring
 * uses it to find the widest parts, and the layout uses it again to place them and to break pages.
 * Nothing is kept between calls, so columns fit only the rows and the type they were measured
 * with.
 */
#include "sky/AlmanacPrint.h"

#include <QRegularExpression>

#include <algorithm>

namespace {
const QString kAfterDate = QStringLiteral("   ");
const QString kAfterTime = QStringLiteral("    ");

// The blanks FormatEventTime puts after a time of each length, by precision: none (-1), the
// hour (0 and 1), minutes (2) and seconds (4).
qsizetype PaddingAfter(qsizetype timeLength)
{
    switch (timeLength) {
    case 0:
        return 21;
    case 3:
        return 15;
    case 7:
        return 7;
    case 11:
        return 0;
    default:
        return -1;
    }
}
} // namespace

AlmanacRowParts SplitAlmanacRow(const QString& row)
{
    // Every part is optional, so a row without a time still matches, with length 0; the other
    // lengths are 3, 7 and 11.
    static const QRegularExpression time(QStringLiteral("(?:\\d\\dh(?: \\d\\dm(?: \\d\\ds)?)?)?"));
    const qsizetype dateEnd = row.indexOf(kAfterDate);
    if (dateEnd <= 0)
        return {row, {}, {}};
    const qsizetype timeAt = dateEnd + kAfterDate.size();
    const QRegularExpressionMatch m =
        time.match(row, timeAt, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    const qsizetype length = m.hasMatch() ? m.capturedLength() : 0;
    const qsizetype padding = PaddingAfter(length);
    if (padding < 0)
        return {row, {}, {}};
    // For "05.04.2026   11h 00m" the time starts at 13 and the text at 13 + 7 + 7 + 4 = 31.
    const qsizetype textAt = timeAt + length + padding + kAfterTime.size();
    // A gap that is not wholly blank means another row shape; cutting there would split words.
    if (row.size() < textAt || !row.mid(timeAt + length, padding + kAfterTime.size()).trimmed().isEmpty())
        return {row, {}, {}};
    return {row.left(dateEnd), row.mid(timeAt, length), row.mid(textAt)};
}

AlmanacPrintColumns AlmanacColumnsFor(const QStringList& rows, const std::function<int(const QString&)>& width, int gap)
{
    int date = 0, time = 0;
    for (const QString& row : rows) {
        const AlmanacRowParts p = SplitAlmanacRow(row);
        if (p.time.isEmpty() && p.text.isEmpty())
            continue;
        date = std::max(date, width(p.date));
        time = std::max(time, width(p.time));
    }
    AlmanacPrintColumns c;
    c.time = 300 + date + gap;
    c.text = c.time + time + gap;
    return c;
}

QList<AlmanacPrintItem> AlmanacPrintLayout(const QStringList& rows, int year, int pageHeight,
                                           const AlmanacPrintColumns& columns)
{
    QList<AlmanacPrintItem> items;
    items.append({0, 860, 50, 16, QStringLiteral("Almanakka vuodelle ") + QString::number(year)});
    const int step = pageHeight / 60 + 10;
    int page = 0;
    int onPage = 0;
    int y = 200;
    for (const QString& row : rows) {
        if (row.isEmpty())
            continue;
        const int capacity = page == 0 ? kAlmanacFirstPageRows : kAlmanacLaterPageRows;
        // The page turns only when a further row arrives, so exactly 45 rows leave no empty second
        // page.
        if (onPage == capacity) {
            ++page;
            onPage = 0;
            y = 120;
            items.append({page, 1200, 50, 10, QString::number(page + 1)});
        }
        // Advanced before use: with a height of 6600 the step is 120 and the first row stands at
        // 320.
        y += step;
        const AlmanacRowParts parts = SplitAlmanacRow(row);
        if (columns.text <= 0 || (parts.time.isEmpty() && parts.text.isEmpty())) {
            items.append({page, 300, y, 10, row});
        } else {
            items.append({page, 300, y, 10, parts.date});
            if (!parts.time.isEmpty())
                items.append({page, columns.time, y, 10, parts.time});
            items.append({page, columns.text, y, 10, parts.text});
        }
        ++onPage;
    }
    return items;
}
