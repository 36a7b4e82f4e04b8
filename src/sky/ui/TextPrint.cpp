/*
 * Prints a title and rows of cells as text, with columns that line up over the whole printout. The
 * helpers measure the rows with the printer's own font metrics, and the type size is settled from
 * those measurements before the drawing loop walks down the pages.
 */
#include "sky/ui/TextPrint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace {

// Each column is as wide as its widest cell, and the list grows to the longest row, so any cell of
// these rows has a start. Widths 50 and 30 with a gap of 20 give starts 0 and 70.
std::vector<int> ColumnStarts(const QList<QStringList>& rows, const QFontMetrics& metrics)
{
    std::vector<int> widths;
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (widths.size() <= std::size_t(i))
                widths.resize(std::size_t(i) + 1, 0);
            widths[std::size_t(i)] = std::max(widths[std::size_t(i)], metrics.horizontalAdvance(row[i]));
        }
    const int gap = metrics.horizontalAdvance(QStringLiteral("MMM"));
    std::vector<int> starts;
    int x = 0;
    for (int w : widths) {
        starts.push_back(x);
        x += w + gap;
    }
    return starts;
}

// The starts must come from the same rows. The gap after the last column is not counted, and no
// rows give 0, which always fits.
int RightEdge(const QList<QStringList>& rows, const QFontMetrics& metrics, const std::vector<int>& starts)
{
    int right = 0;
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i)
            right = std::max(right, starts[std::size_t(i)] + metrics.horizontalAdvance(row[i]));
    return right;
}

} // namespace

bool PrintTextRows(QPrinter& printer, const QString& title, const QList<QStringList>& rows)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect area = painter.viewport();
    QFont font = painter.font();
    double size = 10.0;
    std::vector<int> starts;
    // Text width does not follow the point size exactly, so the smaller size is measured again.
    // With 1000 available and 1250 needed, 10 points become 8.
    for (int attempt = 0; attempt < 3; ++attempt) {
        font.setPointSizeF(size);
        const QFontMetrics metrics(font, &printer);
        starts = ColumnStarts(rows, metrics);
        const int right = RightEdge(rows, metrics, starts);
        if (right <= area.width())
            break;
        size *= double(area.width()) / right;
    }

    QFont titleFont = font;
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    int y = painter.fontMetrics().ascent();
    painter.drawText(QPoint(0, y), title);
    y += painter.fontMetrics().descent() + painter.fontMetrics().lineSpacing();

    font.setPointSizeF(size);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int step = metrics.lineSpacing() * 6 / 5;
    for (const QStringList& row : rows) {
        // Here y is the top of the row, not its baseline, so a row that would cross the bottom
        // edge moves whole to the next page.
        if (y + step > area.height()) {
            printer.newPage();
            y = 0;
        }
        for (qsizetype i = 0; i < row.size(); ++i)
            painter.drawText(QPoint(starts[std::size_t(i)], y + metrics.ascent()), row[i]);
        y += step;
    }
    painter.end();
    return true;
}
