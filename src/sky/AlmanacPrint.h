#pragma once

// The almanac's printed page layout, in printer dots: the title on the first page, the rows
// below it, 45 rows on the first page and 49 on each later one, which carries its number.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct AlmanacPrintItem {
    int page = 0; // 0 for the first
    int x = 0;
    int y = 0;         // top of the text
    int pointSize = 0; // 16 for the title, 10 for the rest
    QString text;
};

inline constexpr int kAlmanacFirstPageRows = 45;
inline constexpr int kAlmanacLaterPageRows = 49;

// A grid row's date, time and event text; a row of another shape is all date.
struct AlmanacRowParts {
    QString date, time, text;
};
AlmanacRowParts SplitAlmanacRow(const QString& row);

// Where a row's time and text begin on the page. The grid's spaces line the parts up only in
// type whose letters are all as wide; in the printer's type they are put at columns. Zero:
// each row is printed whole at 300.
struct AlmanacPrintColumns {
    int time = 0;
    int text = 0;
};
// Columns from 300 as wide as the widest date and time and a gap, for the printer's own type.
AlmanacPrintColumns AlmanacColumnsFor(const QStringList& rows, const std::function<int(const QString&)>& width,
                                      int gap);

// pageHeight: the printable height in dots; each row advances by a sixtieth of it plus 10.
QList<AlmanacPrintItem> AlmanacPrintLayout(const QStringList& rows, int year, int pageHeight,
                                           const AlmanacPrintColumns& columns = {});
