#include "reminders/ui/Edi3Form.h"
#include "reminders/ui/Edi3FormDetail.h"

#include "core/AppFolders.h"
#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "core/ui/Dialogs.h"
#include "core/ui/WindowGeometry.h"
#include "reminders/ReminderList.h"
#include "reminders/ui/Look1Form.h"
#include "reminders/ui/UniForm.h"

#include <QLineEdit>
#include <QTableWidget>

using namespace edi3;

// The grid's rows, through the row model.

int TEdi3Form::gridRowCount() const { return m_grid.rowCount(); }

QString TEdi3Form::cell(int row, int column) const { return m_grid.cell(row, column); }

QStringList TEdi3Form::messageColumn() const { return m_grid.column(kColMessage); }

void TEdi3Form::selectGridCell(int row, int column)
{
    // Selecting in code is not the user's click: no fields are loaded.
    m_selecting = true;
    m_grid.select(row, column);
    m_selecting = false;
}

void TEdi3Form::setGridRow(int row, const GridRow& cells) { m_grid.setRow(row, cells); }

QList<GridRow> TEdi3Form::gridRows() const { return m_grid.rows(); }

void TEdi3Form::clearGrid(int firstColumn, int lastColumn) { m_grid.clear(firstColumn, lastColumn); }

void TEdi3Form::LoadGrid()
{
    m_grid.load(GridRowsFromFile(ReadTextLines(EditorFilePath(DataFolder()))));
    selectGridCell(0, 0);
    // A row number of the earlier grid would now name another reminder.
    edNro->clear();
}

int TEdi3Form::nextFreeRow() const { return m_grid.nextFreeRow(); }
