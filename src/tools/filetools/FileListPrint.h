#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Texts of the file count label and the printed file list.

// A folder's size, given in thousands of bytes: below 1000 "n Kt", up to
// 999999 "n.n Mt", above that "n.n Gt" (one decimal, ties to even).
QString FolderSizeText(qint64 sizeKB);
// The label under a file list: count + " tiedostoa " + " (" + size + ")".
QString FileCountText(qsizetype files, qint64 sizeKB);

// A printed file size: "1 Kt" up to 1000 bytes, else the thousands rounded
// and grouped by spaces in threes ("2 500 Kt"); empty for an empty file.
QString PrintSizeText(qint64 bytes);

// One listed file as the print shows it.
struct PrintedFile {
    QString name;
    qint64 size = 0; // bytes; 0 prints the name only
    QDate date;      // the time stamp's date
};
// Reads size and date of each name in the folder; a missing file prints
// with its name only.
QList<PrintedFile> ReadPrintedFiles(const QString& folder, const QStringList& names);

struct PrinterMetrics {
    int dpiX = 300;
    int dpiY = 300;
    int pageHeight = 3300; // printer pixels
    int pageWidth = 0;     // printer pixels; 0: not known
};

// The width of a text in printer pixels, in the font the list is printed in.
using TextWidth = std::function<int(const QString& text)>;

// One text to draw: x and y in printer pixels, y the top of the text; a
// right-aligned text ends at x.
struct PrintText {
    int page = 1;
    int x = 0;
    int y = 0;
    QString text;
    bool alignRight = false;
};

struct FileListLayout {
    QList<PrintText> texts;
    int pages = 1;
};

// The page layout of "Tulosta hakemiston tiedostot", laid out for 300 dpi
// and scaled by the printer's whole multiple of it. Given the widths of
// texts, nothing lies on top of another or past the page's edge: a name that
// would reach the size column has its size and date on the next line, and a
// name wider than the page goes on as many lines as it needs.
FileListLayout LayoutFileList(const QString& folder, const QList<PrintedFile>& files, const PrinterMetrics& printer,
                              const TextWidth& textWidth = {});
