#include "sky/AlmanacPrint.h"

QList<AlmanacPrintItem> AlmanacPrintLayout(const QStringList& rows, int year, int pageHeight)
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
        if (onPage == capacity) {
            ++page;
            onPage = 0;
            y = 120;
            items.append({page, 1200, 50, 10, QString::number(page + 1)});
        }
        y += step;
        items.append({page, 300, y, 10, row});
        ++onPage;
    }
    return items;
}
