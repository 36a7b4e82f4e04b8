#pragma once

// The almanac's printed page layout, in printer dots: the title on the first page, the rows
// below it, 45 rows on the first page and 49 on each later one, which carries its number.

#include <QList>
#include <QString>
#include <QStringList>

struct AlmanacPrintItem {
    int page = 0; // 0 for the first
    int x = 0;
    int y = 0;         // top of the text
    int pointSize = 0; // 16 for the title, 10 for the rest
    QString text;
};

inline constexpr int kAlmanacFirstPageRows = 45;
inline constexpr int kAlmanacLaterPageRows = 49;

// pageHeight: the printable height in dots; each row advances by a sixtieth of it plus 10.
QList<AlmanacPrintItem> AlmanacPrintLayout(const QStringList& rows, int year, int pageHeight);
