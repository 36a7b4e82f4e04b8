/*
 * Carries out the editor's menu commands on the current cell, the whole grid or the reminder file.
 * Cut and paste change the grid through the row model and enable the save button, so the file
 * keeps its old contents until a save. Showing the file as text and undoing a save work on the
 * data folder instead, and a successful undo reloads the grid. Printing takes the rows as they
 * stand in the grid, saved or not.
 */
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
#include "platform/ShellOpen.h"
#include "reminders/ReminderList.h"
#include "reminders/ui/Look1Form.h"
#include "reminders/ui/UniForm.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace edi3;

// ---- menu ----

void TEdi3Form::CopyClick()
{
    const int r = StringGrid1->currentRow();
    const int c = StringGrid1->currentColumn();
    // The table reports -1 when no cell is current. It counts rows from 0 while the row model
    // counts from 1, hence r + 1.
    if (r >= 0 && c >= 0)
        m_clipboard = cell(r + 1, c);
}

void TEdi3Form::CutClick()
{
    const int r = StringGrid1->currentRow();
    const int c = StringGrid1->currentColumn();
    if (r < 0 || c < 0)
        return;
    m_clipboard = cell(r + 1, c);
    // The model writes whole rows, so the row is fetched, one field is changed and the row is put
    // back; the other fields survive unchanged.
    GridRow row = m_grid.row(r + 1);
    row[c].clear();
    setGridRow(r + 1, row);
    btSaveGrid->setEnabled(true);
}

void TEdi3Form::PasteClick()
{
    const int r = StringGrid1->currentRow();
    const int c = StringGrid1->currentColumn();
    if (r < 0 || c < 0)
        return;
    GridRow row = m_grid.row(r + 1);
    row[c] = m_clipboard;
    setGridRow(r + 1, row);
    btSaveGrid->setEnabled(true);
}

void TEdi3Form::ShowTabsClick()
{
    if (!m_uni)
        m_uni = new TUniForm;
    // These lines come from the file, so grid edits not yet saved are missing from them.
    const QStringList shown = TabShownLines(ReadTextLines(EditorFilePath(DataFolder())));
    for (const QString& line : shown)
        m_uni->memo()->appendPlainText(line);
    m_uni->show();
    m_uni->raise();
}

void TEdi3Form::UndoClick()
{
    const UndoOutcome out = UndoReminderSave(DataFolder());
    if (!out.hadCopy)
        return;
    if (!out.ok) {
        MessagePort::error(QStringLiteral("Tiedostoa ei löydy ") + QStringLiteral("Tiksuno3.txt"));
        return;
    }
    // The file has changed beneath the grid; without a reload the next save would write the undone
    // rows back.
    LoadGrid();
    MessagePort::inform(out.copyPath + QStringLiteral(" palautettu tiedostoksi ") + QStringLiteral("Tiksuno3.txt"));
}

void TEdi3Form::PrintClick()
{
    const QStringList lines = PrintReminderLines(gridRows());
    const QString text = lines.join(QStringLiteral("\n"));
    if (text.isEmpty()) {
        MessagePort::error(QStringLiteral("Ei tulostettavaa tekstiä"));
        return;
    }
    // Two empty lines join to a lone line break, which passes the test above but would print as
    // blank paper; it ends here without a message.
    if (text.trimmed().isEmpty())
        return;
    QPrinter printer;
    if (!Dialogs::print(this, printer))
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    QFont font(QStringLiteral("Courier New"), 9);
    font.setStyleHint(QFont::TypeWriter);
    painter.setFont(font);
    // Measured after the painter has begun on the printer and has its font, so the height is in
    // the printer's own units.
    const int lineHeight = painter.fontMetrics().lineSpacing();
    const QRect page = painter.viewport();
    int y = 0;
    QStringList printed{QStringLiteral(" ")};
    for (const QString& line : lines)
        printed << QLatin1Char(' ') + line;
    for (const QString& line : printed) {
        if (y + lineHeight > page.height()) {
            printer.newPage();
            y = 0;
        }
        painter.drawText(QRect(0, y, page.width(), lineHeight), Qt::TextExpandTabs | Qt::AlignLeft, line);
        y += lineHeight;
    }
    painter.end();
}

void TEdi3Form::FindClick()
{
    if (!m_look)
        m_look = new TLook1Form(this);
    m_look->showSearch();
}

void TEdi3Form::ReadMeClick()
{
    // An installed hook replaces the file search and the desktop call altogether.
    if (m_hooks.openReadMe) {
        m_hooks.openReadMe();
        return;
    }
    const QString path = FindDataFile(QStringLiteral("Lueminut.txt"));
    if (path.isEmpty()) {
        post(QStringLiteral("Tiedostoa ei löydy ") + QStringLiteral("Lueminut.txt"));
        return;
    }
    OpenDocumentWithDesktop(path, this, [this] { post(QStringLiteral("Ei voida nyt aukaista")); });
}
