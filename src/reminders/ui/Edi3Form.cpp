/*
 * Moves reminders between the edit fields, the grid and the file. Picking a row spreads its cells
 * over the fields, and btToGridClick composes the fields into a line that goes back into a row.
 * edNro ties the two together: it holds the row, counted from 1, that putting in and deleting act
 * on. Rows put into the grid reach the file through saveGrid, and a new showing of the window
 * reloads the grid. Changes in the fields end in fieldChanged, which enables btToGrid, so code
 * that wants the button off turns it off last.
 */
#include "reminders/ui/Edi3Form.h"
#include "reminders/ui/Edi3FormDetail.h"

#include "core/AppFolders.h"
#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/SettingsFiles.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "core/ui/Dialogs.h"
#include "core/ui/WindowGeometry.h"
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
#include <QDesktopServices>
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

TEdi3Form::TEdi3Form(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Edi3Form"));
    setWindowTitle(QStringLiteral("Muistutuseditori"));
    const QScreen* s = QGuiApplication::primaryScreen();
    // FormCreate sizes the window and places the fields by this flag, so it is set first.
    m_highDpi = s && s->logicalDotsPerInch() >= 120;
    FormCreate();
}

TEdi3Form::~TEdi3Form()
{
    // The scratch window is the editor's own.
    delete m_uni.data();
}

TLook1Form* TEdi3Form::searchWindow() const { return m_look.data(); }
TUniForm* TEdi3Form::scratchWindow() const { return m_uni.data(); }

QString TEdi3Form::settingsPath() const { return Settings().mainPath(); }

void TEdi3Form::post(const QString& text)
{
    if (m_hooks.postNotice)
        m_hooks.postNotice(text);
}

void TEdi3Form::setHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
    mnCheck->setEnabled(bool(m_hooks.showTextEditor));
}

bool TEdi3Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edMessage && event->type() == QEvent::MouseButtonDblClick)
        StringGrid1->setColumnWidth(kColMessage, edMessage->width() + 60);
    return QMainWindow::eventFilter(watched, event);
}

void TEdi3Form::showEditor()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TEdi3Form::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The window system sends such an event when a minimized window comes back; reloading then
    // would throw away grid rows not yet saved.
    if (event->spontaneous())
        return;
    LoadGrid();
    // Filling the fields in FormCreate enabled btToGrid through their change signals; a freshly
    // shown editor has nothing to put in, delete or save.
    btToGrid->setEnabled(false);
    btDelete->setEnabled(false);
    btSaveGrid->setEnabled(false);
}

void TEdi3Form::closeEvent(QCloseEvent* event)
{
    const IniFile ini(settingsPath());
    // FormCreate reads Set, iMeet and mDay back; the choices are those of the last btToGridClick,
    // not what the fields show now.
    ini.writeString(kMamSection, QStringLiteral("Set"), m_lastChoices);
    ini.writeString(kMamSection, QStringLiteral("Marks"), edWidth->text());
    ini.writeString(kMamSection, QStringLiteral("Lines"), edLines->text());
    ini.writeInteger(kSection, QStringLiteral("iMeet"), m_leadMinutes);
    ini.writeString(kSection, QStringLiteral("mDay"), m_defaultAlarm);
    SaveWindowGeometry(this, ini, kMamSection, QStringLiteral("fEdi"), GeometryLayout::ConstTopLeftHeightWidth, true);
    if (m_look)
        m_look->close();
    event->accept();
}

void TEdi3Form::setListLineWidth(int width)
{
    m_listLineWidth = width;
    // Unblocked, the text change would come back as listLineWidthChanged, a setting echoed to its
    // sender.
    const QSignalBlocker block(edWidth);
    edWidth->setText(QString::number(width));
}

void TEdi3Form::setListLineLimit(int limit)
{
    m_listLineLimit = limit;
    const QSignalBlocker block(edLines);
    edLines->setText(QString::number(limit));
}

void TEdi3Form::StringGrid1Click(int row)
{
    if (row < 1)
        return;
    btToGrid->setEnabled(true);
    btDelete->setEnabled(true);
    edNro->setText(QString::number(row));
    QString day = TrimBlanks(cell(row, kColDayText));
    // A star marks a date that falls once: "6.12.2030*" clears cbEveryYear and leaves "6.12.2030"
    // for ParseDateText.
    if (day.endsWith(QLatin1Char('*'))) {
        cbEveryYear->setChecked(false);
        day.chop(1);
    } else {
        cbEveryYear->setChecked(true);
    }
    QString d, m, y;
    if (ParseDateText(day, d, m, y)) {
        cbDate->setChecked(true);
        DateTimePicker1->setDate(QDate(y.toInt(), m.toInt(), d.toInt()));
        cbWholeDay->setChecked(true);
    } else {
        // Text that is no date is taken as a recurring day and goes into the editable cbxDay as it
        // stands, in the list or not.
        cbRecurring->setChecked(true);
        cbxDay->setCurrentText(day);
        cbWholeDay->setChecked(day.contains(kWholeDay));
    }
    // Called directly because the group signals only a switch of kind: from one dated row to
    // another there is none.
    kindChanged();
    edAlarm->setText(cell(row, kColAlarm).trimmed());
    int count = 0;
    // An empty or non-numeric count becomes 0, which composeInput turns back into an empty text,
    // so a row without a count keeps none.
    edRepeat->setValue(ToIntStrict(cell(row, kColCount).trimmed(), count) ? count : 0);
    cbxSound->setCurrentText(cell(row, kColSound).trimmed());
    edEvent->setText(cell(row, kColEvent).trimmed());
    const QString message = cell(row, kColMessage).trimmed();
    edMessage->setText(message);
    const QString year = cell(row, kColYear).trimmed();
    edYear->setText(IsAllDigits(year) ? year : QString());
    const QString email = cell(row, kColEmail).trimmed();
    edEmail->setText(email);
    const QStringList& words = CategoryWords();
    // The year shows for birthdays and weddings, the address also for name days or when the row
    // has one.
    const bool showYear = message.contains(words[Birthday]) || message.contains(words[Wedding]);
    setYearEmailVisible(showYear, !email.isEmpty() || showYear || message.contains(words[NameDay]));
}

// ---- edit fields ----

void TEdi3Form::kindChanged()
{
    const bool recurring = cbRecurring->isChecked();
    cbxDay->setEnabled(recurring);
    DateTimePicker1->setEnabled(!recurring);
    cbEveryYear->setVisible(!recurring);
    fieldChanged();
}

void TEdi3Form::fieldChanged()
{
    if (btToGrid)
        btToGrid->setEnabled(true);
}

void TEdi3Form::setYearEmailVisible(bool year, bool email)
{
    lbYear->setVisible(year);
    edYear->setVisible(year);
    lbEmail->setVisible(email);
    edEmail->setVisible(email);
}

ComposeInput TEdi3Form::composeInput() const
{
    ComposeInput in;
    in.recurring = cbRecurring->isChecked();
    in.comboText = cbxDay->currentText();
    in.wholeDay = cbWholeDay->isChecked();
    in.pickerDate = DateTimePicker1->date();
    in.everyYear = cbEveryYear->isChecked();
    in.alarmBox = edAlarm->text();
    in.repetitions = edRepeat->value() == 0 ? QString() : QString::number(edRepeat->value());
    in.soundText = cbxSound->currentText();
    in.eventBox = edEvent->text();
    in.message = edMessage->text();
    in.year = edYear->text();
    in.email = edEmail->text();
    return in;
}

void TEdi3Form::btToGridClick()
{
    btToGrid->setEnabled(false);
    btDelete->setEnabled(false);
    btSaveGrid->setEnabled(true);
    int row = 0;
    // edNro is empty after ClearAllClick, and then a free row is taken; a number from 1 up
    // overwrites that row.
    if (!ToIntStrict(edNro->text(), row) || row < 1) {
        row = nextFreeRow();
        edNro->setText(QString::number(row));
    }
    const ComposedLine c = ComposeReminderLine(composeInput(), today());
    if (c.today) {
        // The picker is blocked so that its dateChanged does not run fieldChanged; the weekday
        // label, normally set by that signal, is therefore set here.
        const QSignalBlocker block(DateTimePicker1);
        DateTimePicker1->setDate(today());
        lbWeekday->setText(WeekdayName(today()));
    }
    m_lastChoices = c.lastChoices;
    setGridRow(row, GridRowFromLine(c.line, row));
    selectGridCell(row, kColDayText);
    // The times used here become the next suggestions in categoryClick: an event time teaches the
    // lead, an alarm alone the default alarm.
    if (!c.event.isEmpty())
        m_leadMinutes = LeadMinutesBetween(c.event, c.alarm);
    else if (!c.alarm.isEmpty())
        m_defaultAlarm = c.alarm;
    btToGrid->setEnabled(false);
}

void TEdi3Form::btNewClick()
{
    btToGrid->setEnabled(true);
    btDelete->setEnabled(false);
    btSaveGrid->setEnabled(false);
    const int row = nextFreeRow();
    edNro->setText(QString::number(row));
    // Grid rows count from 1 and table rows from 0, so row 8 needs eight table rows.
    StringGrid1->setRowCount(row);
    selectGridCell(row, kColDayText);
}

// skipRow leaves one row out of the file, which is how a reminder is deleted; 0 matches no row.
// False means the save failed and the error has been shown, while bad years only give a warning
// after a successful save.
bool TEdi3Form::saveGrid(int skipRow)
{
    const SaveOutcome out = SaveReminderGrid(DataFolder(), gridRows(), skipRow);
    if (!out.ok) {
        MessagePort::error(QStringLiteral("Tiedostoa ei voitu tallentaa: ") + EditorFilePath(DataFolder()));
        return false;
    }
    setWindowTitle(QStringLiteral("Tiksuno3.txt") + QStringLiteral(" tallennettu"));
    if (!out.badYearLines.isEmpty())
        MessagePort::warn(BadYearMessage(out.badYearLines));
    return true;
}

void TEdi3Form::btDeleteClick()
{
    btSaveGrid->setEnabled(true);
    int row = 0;
    if (!ToIntStrict(edNro->text(), row))
        row = 0;
    // Deleting writes the whole grid without the row and loads it again, so other unsaved rows are
    // saved too. If the save fails, the grid stays as it was.
    if (!saveGrid(row))
        return;
    clearGrid(kColDayText, kColEmail);
    LoadGrid();
    // The fields still show the deleted reminder; put back, it is a new row.
    btToGrid->setEnabled(false);
    btDelete->setEnabled(false);
}

void TEdi3Form::btSaveGridClick()
{
    // Closing only after a good save keeps the rows on screen when the file cannot be written. The
    // emptied grid is filled again by showEvent.
    if (!saveGrid(0))
        return;
    clearGrid(0, kEditorColumns - 1);
    close();
}

void TEdi3Form::btClearClick()
{
    edEvent->clear();
    edMessage->clear();
    edEmail->clear();
    edYear->clear();
}

void TEdi3Form::ClearAllClick()
{
    btClearClick();
    edNro->clear();
    cbEveryYear->setChecked(false);
    cbWholeDay->setChecked(false);
    DateTimePicker1->setDate(today());
    cbxDay->setCurrentIndex(-1);
    cbxDay->setEditText(QString());
    edAlarm->clear();
    edRepeat->setValue(0);
    cbxSound->setCurrentIndex(-1);
    cbxSound->setEditText(QString());
    clearGrid(kColDayText, kColEmail);
}

void TEdi3Form::btSoundFileClick()
{
    const QString chosen = Dialogs::openFileName(this, QString(), ExeFolder(), QStringLiteral("Wav File (*.wav)"));
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    if (!info.exists()) {
        post(QStringLiteral("Tiedostoa ei löydy "));
        return;
    }
    cbxSound->setCurrentText(info.fileName());
    // The alarms find their sounds in the data folder and beside the program.
    const QString folder = info.absoluteDir().canonicalPath();
    // Canonical paths resolve links and "..", so one folder reached by two routes compares equal.
    const QString exe = QDir(ExeFolder()).canonicalPath();
    const QString dataFolder = QDir(DataFolder()).canonicalPath();
    if (folder != exe && folder != dataFolder)
        post(QStringLiteral("Jos käytät tätä, siirrä se Tiksuno -kansioon"));
}

void TEdi3Form::btProgramClick()
{
    const QString chosen = Dialogs::openFileName(this, QString(), ExeFolder(), QString());
    if (!chosen.isEmpty())
        edMessage->setText(chosen);
}

void TEdi3Form::btTestClick()
{
    if (m_hooks.showTestNotice)
        m_hooks.showTestNotice(edMessage->text());
    if (m_hooks.playSound)
        m_hooks.playSound(cbxSound->currentText(), 1);
}

void TEdi3Form::categoryClick(int category)
{
    const QString word = CategoryWords().value(category);
    edMessage->setText(word);
    switch (category) {
    case Birthday:
    case Wedding:
        edAlarm->setText(m_defaultAlarm);
        setYearEmailVisible(true, true);
        break;
    case NameDay:
        edAlarm->setText(m_defaultAlarm);
        setYearEmailVisible(false, true);
        break;
    default: {
        // The remaining categories take the alarm from the event time and the learnt lead; without
        // an event time edAlarm keeps its text.
        const QString event = MaskedTimeText(edEvent->text());
        if (!event.isEmpty())
            edAlarm->setText(AlarmFromEvent(event, m_leadMinutes, m_defaultAlarm));
        setYearEmailVisible(false, false);
        break;
    }
    }
    edMessage->setFocus();
    // The cursor goes behind the word so that typing adds to it.
    edMessage->setCursorPosition(int(edMessage->text().size()));
}

void TEdi3Form::TimeCheckClick()
{
    edMessage->setText(QStringLiteral("Ajan tarkistus"));
    edRepeat->setValue(1);
    edEvent->clear();
    setYearEmailVisible(false, false);
}
