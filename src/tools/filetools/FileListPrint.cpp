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
        if (info.isFile()) {
            f.size = info.size();
            f.date = info.lastModified().toLocalTime().date();
        }
        files << f;
    }
    return files;
}

FileListLayout LayoutFileList(const QString& folder, const QList<PrintedFile>& files, const PrinterMetrics& printer)
{
    const int sx = scale(printer.dpiX);
    const int sy = scale(printer.dpiY);
    FileListLayout layout;
    int page = 1;
    int y = 40 * sy;
    layout.texts << PrintText{page, 200 * sx, y, folder, false};
    y += 150 * sy;
    for (const PrintedFile& f : files) {
        layout.texts << PrintText{page, 200 * sx, y, f.name, false};
        if (f.size > 0) {
            layout.texts << PrintText{page, (200 + 1300) * sx, y, PrintSizeText(f.size), true};
            layout.texts << PrintText{page, (200 + 1700) * sx, y, ShortDateText(f.date), true};
        }
        if (printer.pageHeight < y + 150 * sy) {
            ++page;
            y = 40 * sy;
            layout.texts << PrintText{page, 400 * sx, y, QString::number(page), false};
            y += 100 * sy;
        }
        y += 50 * sy;
    }
    layout.texts << PrintText{page, 170 * sx, y, QString::number(files.size()), false};
    layout.pages = page;
    return layout;
}
