#pragma once

#include "reminders/EditorLogic.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

// The reminder editor's grid as rows of reminder fields. Rows are numbered
// from 1, as the editor's row-number box shows them; a cell never written
// reads as empty.
class ReminderGrid {
public:
    explicit ReminderGrid(QTableWidget* table = nullptr) : m_table(table) {}
    void setTable(QTableWidget* table) { m_table = table; }

    int rowCount() const;
    QString cell(int row, int column) const;
    GridRow row(int row) const;
    QList<GridRow> rows() const;
    QStringList column(int column) const;
    // Grows the grid when the row lies past its end.
    void setRow(int row, const GridRow& cells);
    void clear(int firstColumn, int lastColumn);
    // Empties the grid and writes `rows` from row 1 on.
    void load(const QList<GridRow>& rows);
    // The row after the last one in use: never a row that holds a reminder.
    int nextFreeRow() const;
    // Row 0 clears the selection.
    void select(int row, int column);

private:
    QTableWidget* m_table;
};
