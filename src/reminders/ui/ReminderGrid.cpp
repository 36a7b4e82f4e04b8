/*
 * Presents a table widget as numbered rows of reminder fields, turning rows counted from 1 into
 * the table's rows counted from 0. Reading a cell without an item gives an empty text, and writing
 * creates the item. Writing can add rows, but nothing here removes them, so a shorter load leaves
 * blank rows at the end.
 */
#include "reminders/ui/ReminderGrid.h"

#include <QTableWidget>

int ReminderGrid::rowCount() const { return m_table->rowCount(); }

QString ReminderGrid::cell(int row, int column) const
{
    const QTableWidgetItem* item = m_table->item(row - 1, column);
    return item ? item->text() : QString();
}

GridRow ReminderGrid::row(int row) const
{
    GridRow cells;
    for (int c = 0; c < kEditorColumns; ++c)
        cells[c] = cell(row, c);
    return cells;
}

QList<GridRow> ReminderGrid::rows() const
{
    QList<GridRow> all;
    for (int r = 1; r <= rowCount(); ++r)
        all.append(row(r));
    return all;
}

QStringList ReminderGrid::column(int column) const
{
    QStringList cells;
    for (int r = 1; r <= rowCount(); ++r)
        cells << cell(r, column);
    return cells;
}

void ReminderGrid::setRow(int row, const GridRow& cells)
{
    if (row > m_table->rowCount())
        m_table->setRowCount(row);
    for (int c = 0; c < kEditorColumns; ++c) {
        QTableWidgetItem* item = m_table->item(row - 1, c);
        if (!item) {
            item = new QTableWidgetItem;
            m_table->setItem(row - 1, c, item);
        }
        item->setText(cells[c]);
    }
}

void ReminderGrid::clear(int firstColumn, int lastColumn)
{
    // Only the texts go; the items and the row count stay.
    for (int r = 0; r < m_table->rowCount(); ++r)
        for (int c = firstColumn; c <= lastColumn; ++c)
            if (QTableWidgetItem* item = m_table->item(r, c))
                item->setText(QString());
}

void ReminderGrid::load(const QList<GridRow>& rows)
{
    // Without this, rows of a longer earlier list would remain below the new ones.
    clear(0, kEditorColumns - 1);
    for (qsizetype i = 0; i < rows.size(); ++i)
        setRow(int(i) + 1, rows[i]);
}

int ReminderGrid::nextFreeRow() const
{
    // Gaps are not reused: day texts in rows 1 and 3 give 4, and an empty grid gives 1. The result
    // may be one past the end, which setRow accepts by growing the table.
    int last = 0;
    for (int r = 1; r <= rowCount(); ++r)
        if (!cell(r, kColDayText).isEmpty())
            last = r;
    return last + 1;
}

void ReminderGrid::select(int row, int column)
{
    if (row <= 0) {
        m_table->clearSelection();
        // Clearing the selection alone would leave a current cell; an invalid index makes the
        // table report row -1.
        m_table->setCurrentIndex(QModelIndex());
    } else {
        m_table->setCurrentCell(row - 1, column);
        m_table->scrollToItem(m_table->item(row - 1, column));
    }
}
