/*
 * Turns sizes and counts into label texts and lays a file list out as positioned texts, page by
 * page, without drawing anything. ReadPrintedFiles gathers sizes and dates, and LayoutFileList
 * turns them into PrintText entries while it carries a running page and y. Long names and folders
 * are wrapped only when the caller gives both a width function and a page width.
 */
#include "tools/filetools/FileListPrint.h"

#include "core/DateUtils.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// n / d rounded, ties to even.
qint64 roundDiv(qint64 n, qint64 d)
{
    qint64 q = n / d;
    const qint64 r2 = 2 * (n % d);
    // Integers keep the ties exact: 1250 / 100 gives 12 with r2 = 100, and the even 12 stays,
    // while 1350 / 100 gives 13 and goes up to 14.
    if (r2 > d || (r2 == d && (q % 2) != 0))
        ++q;
    return q;
}

QString oneDecimal(qint64 tenths)
{
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
}

QString grouped(qint64 n)
{
    QString digits = QString::number(n);
    // Works from the right, so an insertion doesn't shift the places still to come: 1234567 gets a
    // space at 4 and then at 1, giving "1 234 567".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return digits;
}

// Pixels per inch as a multiple of 300, at least 1 so nothing piles up at 0.
int scale(int dpi) { return std::max(1, int(std::lround(dpi / 300.0))); }

} // namespace

QString FolderSizeText(qint64 sizeKB)
{
    if (sizeKB < 1000)
        return QString::number(sizeKB) + QStringLiteral(" Kt");
    // The rounded quotient counts tenths: 1250 gives 12 and reads "1.2 Mt".
    if (sizeKB <= 999999)
        return oneDecimal(roundDiv(sizeKB, 100)) + QStringLiteral(" Mt");
    return oneDecimal(roundDiv(sizeKB, 100000)) + QStringLiteral(" Gt");
}

QString FileCountText(qsizetype files, qint64 sizeKB)
{
    return QString::number(files) + QStringLiteral(" tiedostoa ") + QStringLiteral(" (") + FolderSizeText(sizeKB) +
           QLatin1Char(')');
}

QString PrintSizeText(qint64 bytes)
{
    if (bytes <= 0)
        return {};
    if (bytes <= 1000)
        return QStringLiteral("1 Kt");
    return grouped(roundDiv(bytes, 1000)) + QStringLiteral(" Kt");
}

QList<PrintedFile> ReadPrintedFiles(const QString& folder, const QStringList& names)
{
    QList<PrintedFile> files;
    for (const QString& name : names) {
        PrintedFile f;
        f.name = name;
        const QFileInfo info(folder + QLatin1Char('/') + name);
        // A folder, like a missing name, keeps size 0 and a null date but still gets its row.
        if (info.isFile()) {
            f.size = info.size();
            f.date = info.lastModified().toLocalTime().date();
        }
        files << f;
    }
    return files;
}

namespace {

// The pieces of a text that each fit in `room`, cut between characters.
QStringList piecesWithin(const QString& text, int room, const TextWidth& width)
{
    QStringList pieces;
    QString rest = text;
    while (!rest.isEmpty() && width(rest) > room) {
        // Starts at one character even when that alone is wider than the room, so each round
        // removes something and the loop ends.
        qsizetype fit = 1;
        while (fit < rest.size() && width(rest.left(fit + 1)) <= room)
            ++fit;
        pieces << rest.left(fit);
        rest.remove(0, fit);
    }
    // An empty text still yields one empty piece, which LayoutFileList relies on when it takes
    // pieces.last().
    if (!rest.isEmpty() || pieces.isEmpty())
        pieces << rest;
    return pieces;
}

} // namespace

FileListLayout LayoutFileList(const QString& folder, const QList<PrintedFile>& files, const PrinterMetrics& printer,
                              const TextWidth& textWidth)
{
    const int sx = scale(printer.dpiX);
    const int sy = scale(printer.dpiY);
    const int nameX = 200 * sx;
    const int sizeRight = (200 + 1300) * sx;
    const int dateRight = (200 + 1700) * sx;
    const int gap = 25 * sx;
    const bool measured = bool(textWidth);
    // 0 turns wrapping off: no width function was given, or the page width is unknown or doesn't
    // reach past the name column.
    const int pageRoom = measured && printer.pageWidth > nameX ? printer.pageWidth - nameX : 0;
    FileListLayout layout;
    int page = 1;
    int y = 40 * sy;
    // Each line of the list moves down one step; a page that has no room for
    // the next starts a new one with its number.
    const auto nextLine = [&] {
        // At 300 dpi and a height of 3300, a y above 3150 breaks the page: the page number goes at
        // 40 and the next line at 190.
        if (printer.pageHeight < y + 150 * sy) {
            ++page;
            y = 40 * sy;
            layout.texts << PrintText{page, 400 * sx, y, QString::number(page), false};
            y += 100 * sy;
        }
        y += 50 * sy;
    };
    const QStringList folderPieces = pageRoom > 0 ? piecesWithin(folder, pageRoom, textWidth) : QStringList{folder};
    for (qsizetype i = 0; i < folderPieces.size(); ++i) {
        if (i > 0)
            y += 50 * sy;
        layout.texts << PrintText{page, nameX, y, folderPieces[i], false};
    }
    y += 150 * sy;
    for (qsizetype f = 0; f < files.size(); ++f) {
        const PrintedFile& file = files[f];
        const QStringList pieces = pageRoom > 0 ? piecesWithin(file.name, pageRoom, textWidth) : QStringList{file.name};
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                nextLine();
            layout.texts << PrintText{page, nameX, y, pieces[i], false};
        }
        if (file.size > 0) {
            const QString size = PrintSizeText(file.size);
            // The size keeps its column: a name that reaches it leaves the line to the name.
            if (measured && nameX + textWidth(pieces.last()) + gap > sizeRight - textWidth(size))
                nextLine();
            layout.texts << PrintText{page, sizeRight, y, size, true};
            layout.texts << PrintText{page, dateRight, y, ShortDateText(file.date), true};
        }
        nextLine();
    }
    // The last file has already moved y on, so the total gets a line of its own, on a new page if
    // the old one was full.
    layout.texts << PrintText{page, 170 * sx, y, QString::number(files.size()), false};
    layout.pages = page;
    return layout;
}
