// The reminder editor: the reminder file as a grid, with fields to compose one reminder.
#pragma once

#include "reminders/EditorLogic.h"
#include "reminders/ui/ReminderGrid.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;
class TLook1Form;
class TUniForm;

// The reminder editor: the reminder file as a grid, edit fields that compose
// one reminder, and the commands that put it into the grid and save the grid
// back to the file, keeping the previous file as "Tiksuno3.~txt".
class TEdi3Form : public QMainWindow {
    Q_OBJECT
public:
    // Services of other windows; an empty hook does nothing (the text editor's
    // menu item stays disabled while its hook is empty).
    struct Hooks {
        std::function<void(const QString& text)> postNotice;        // the notification window's line
        std::function<void(const QString& message)> showTestNotice; // the test button's notice
        std::function<void(const QString& soundFile, int count)> playSound;
        std::function<void()> showTextEditor;
        std::function<void()> openReadMe;
    };

    explicit TEdi3Form(QWidget* parent = nullptr);
    ~TEdi3Form() override;

    // The clock window's "&Muistutukset": show, reload the grid, bring to front.
    void showEditor();

    void setHooks(Hooks hooks);
    // The scratch window that "&Näytä <tab>" fills; one of its own otherwise.
    // The current local time (tests set their own).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // The clock window's list settings, shown in the two boxes.
    void setListLineWidth(int width);
    void setListLineLimit(int limit);
    int listLineWidth() const { return m_listLineWidth; }
    int listLineLimit() const { return m_listLineLimit; }

    QString lastChoices() const { return m_lastChoices; }
    QString defaultAlarm() const { return m_defaultAlarm; }
    int leadMinutes() const { return m_leadMinutes; }

    // Grid access for the search window and tests; grid rows count from 1.
    QTableWidget* grid() const { return StringGrid1; }
    int gridRowCount() const;
    QString cell(int row, int column) const;
    QStringList messageColumn() const;
    // Selects a cell without the effects of a user's click; row 0 clears the selection.
    void selectGridCell(int row, int column);
    TLook1Form* searchWindow() const;
    TUniForm* scratchWindow() const;

signals:
    void listLineWidthChanged(int width);
    void listLineLimitChanged(int limit);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void buildMenu();
    void buildPanel(QWidget* panel);
    void setUpGrid();
    void applyLastChoices();
    void buildWhenRows(QWidget* panel);
    void buildAlarmRows(QWidget* panel);
    void buildMessageRows(QWidget* panel);
    void buildButtons(QWidget* panel);
    void connectPanel();
    void applyLayout(QWidget* panel);
    void LoadGrid();
    void clearGrid(int firstColumn, int lastColumn);
    void setGridRow(int row, const GridRow& cells);
    QList<GridRow> gridRows() const;
    int nextFreeRow() const;
    QDate today() const { return m_clock().date(); }
    QString settingsPath() const;
    void post(const QString& text);

    // Handlers.
    void StringGrid1Click(int row);
    void kindChanged();
    void fieldChanged();
    void btToGridClick();
    void btNewClick();
    void btDeleteClick();
    void btSaveGridClick();
    void btClearClick();
    void btSoundFileClick();
    void btProgramClick();
    void btTestClick();
    void ClearAllClick();
    void ShowTabsClick();
    void CopyClick();
    void CutClick();
    void PasteClick();
    void categoryClick(int category);
    void TimeCheckClick();
    void UndoClick();
    void PrintClick();
    void FindClick();
    void ReadMeClick();
    bool saveGrid(int skipRow);
    void setYearEmailVisible(bool year, bool email);
    ComposeInput composeInput() const;

    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
    Hooks m_hooks;
    bool m_highDpi = false;
    bool m_selecting = false;
    ReminderGrid m_grid;
    QString m_lastChoices = QStringLiteral("-1");
    QString m_defaultAlarm = QStringLiteral("07:00");
    int m_leadMinutes = 15;
    int m_listLineWidth = 19;
    int m_listLineLimit = 0;
    QString m_clipboard;
    QPointer<TLook1Form> m_look;
    QPointer<TUniForm> m_uni;

    QTableWidget* StringGrid1 = nullptr;
    QLineEdit* edNro = nullptr;
    QButtonGroup* kindGroup = nullptr;
    QCheckBox* cbRecurring = nullptr;
    QCheckBox* cbDate = nullptr;
    QComboBox* cbxDay = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QLabel* lbWeekday = nullptr;
    QCheckBox* cbEveryYear = nullptr;
    QLineEdit* edAlarm = nullptr;
    QCheckBox* cbWholeDay = nullptr;
    QComboBox* cbxSound = nullptr;
    QPushButton* btSoundFile = nullptr;
    QPushButton* btTest = nullptr;
    QSpinBox* edRepeat = nullptr;
    QLineEdit* edEvent = nullptr;
    QLineEdit* edMessage = nullptr;
    QPushButton* btProgram = nullptr;
    QLabel* lbYear = nullptr;
    QLineEdit* edYear = nullptr;
    QLabel* lbEmail = nullptr;
    QLineEdit* edEmail = nullptr;
    QLineEdit* edWidth = nullptr;
    QLineEdit* edLines = nullptr;
    QPushButton* btNew = nullptr;
    QPushButton* btToGrid = nullptr;
    QPushButton* btDelete = nullptr;
    QPushButton* btSaveGrid = nullptr;
    QPushButton* btClear = nullptr;
    QAction* mnCheck = nullptr;
};
