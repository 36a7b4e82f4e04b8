/*
 * Builds the editor window once, at construction: the menu, the grid above a panel of fields, then
 * starting values from the settings and the last choices. FormCreate leads, and its order matters:
 * the panel comes before setUpGrid, which measures edMessage, and the boxes get their items before
 * applyLastChoices picks by index. The build functions create named controls without positions,
 * and applyLayout finds them by name and places them. connectPanel follows, so values given while
 * building run no handlers, while later ones do. From then on the fields report changes to
 * fieldChanged and the grid reports picked rows to StringGrid1Click.
 */
#include "reminders/ui/Edi3Form.h"
#include "reminders/ui/Edi3FormDetail.h"

#include "core/AppFolders.h"
#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "core/ui/DateField.h"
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

namespace {
// The name is more than a label: applyLayout finds the control by it, so a control whose name is
// missing from its table stays unplaced. The panel owns the control and deletes it.
QLabel* PanelLabel(QWidget* panel, const QString& text, const char* name)
{
    auto* l = new QLabel(text, panel);
    l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton* PanelButton(QWidget* panel, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, panel);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QCheckBox* PanelCheck(QWidget* panel, const QString& text, const char* name)
{
    auto* c = new QCheckBox(text, panel);
    c->setObjectName(QLatin1String(name));
    return c;
}

QLineEdit* PanelEdit(QWidget* panel, const char* name)
{
    auto* e = new QLineEdit(panel);
    e->setObjectName(QLatin1String(name));
    return e;
}
} // namespace

namespace {
// Widths and titles run in the same column order. A width list left shorter than kEditorColumns
// would be filled up with zeros without a compile error, giving columns of no width. The 0 stands
// under "Viesti tai ohjelma", and setUpGrid takes the message column's width from edMessage
// instead.
const int kWidths96[kEditorColumns] = {25, 85, 40, 35, 80, 40, 0, 40, 180, 40};
const char16_t* const kTitles[kEditorColumns] = {
    u"Nro", u"Päivä", u"Hälytysaika ", u"Kerrat", u"Ääni", u"Aika", u"Viesti tai ohjelma", u"Vuosi", u"Osoite", u""};

// Panel positions in 120-dpi pixels; a 96-dpi screen gets them scaled by 0.8.
struct Place {
    int x, y, w, h;
};

QString fromUtf16(const char16_t* text) { return QString::fromUtf16(text); }
} // namespace

using namespace edi3;

// The reminder editor's controls, menus and layout.

void TEdi3Form::FormCreate()
{
    const int width = m_highDpi ? 928 : 762;
    // When the marker exists in the program's folder, that folder becomes the data folder. This
    // comes before the settings path is asked for and before LoadGrid.
    if (PortableMarkerExists(ExeFolder()))
        SetDataFolder(ExeFolder());
    const IniFile ini(settingsPath());
    // "-1" tells applyLastChoices that the key was absent; the other two defaults equal the
    // members' own starting values.
    m_lastChoices = ini.readString(kMamSection, QStringLiteral("Set"), QStringLiteral("-1"));
    m_defaultAlarm = ini.readString(kSection, QStringLiteral("mDay"), QStringLiteral("07:00"));
    m_leadMinutes = ini.readInteger(kSection, QStringLiteral("iMeet"), 15);

    // The small dialogue font the field sizes were laid out for.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    buildMenu();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    StringGrid1 = new QTableWidget(1, kEditorColumns, central);
    m_grid.setTable(StringGrid1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    layout->addWidget(StringGrid1, 1);
    auto* panel = new QWidget(central);
    panel->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(panel, 0);
    setCentralWidget(central);
    // applyLayout inside this call gives edMessage the width that setUpGrid needs for the message
    // column.
    buildPanel(panel);

    setUpGrid();

    if (m_highDpi)
        setMinimumSize(923, 230);
    else
        setMinimumSize(790, 196);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        setMaximumSize(s->size());
    // The default size comes before the stored geometry, which it would otherwise overwrite.
    resize(width, m_highDpi ? 600 : 480);
    RestoreWindowGeometry(this, ini, kMamSection, QStringLiteral("fEdi"), GeometryLayout::ConstTopLeftHeightWidth);

    LoadGrid();
    // The list must be filled before applyLastChoices, which picks the sound by index. The name
    // set next stands if there is no usable index.
    cbxSound->addItems(SoundItems());
    cbxSound->setCurrentText(QStringLiteral("bird.wav"));
    DateTimePicker1->setDate(m_clock().date());
    // Set by hand because dateChanged is sent only when the date really changes.
    lbWeekday->setText(WeekdayName(DateTimePicker1->date()));
    edAlarm->setText(m_defaultAlarm);

    applyLastChoices();
    // Without stored choices the recurring box stays checked from the start and sends no signal,
    // so this call is what disables the date picker and hides cbEveryYear.
    kindChanged();
    setListLineWidth(m_listLineWidth);
    setListLineLimit(m_listLineLimit);
    setYearEmailVisible(false, false);
}

void TEdi3Form::setUpGrid()
{
    // The grid: a sky-blue title row, fixed row heights, cells changed only
    // through the edit fields and the "&Muuta" menu.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(19);
    StringGrid1->horizontalHeader()->setFixedHeight(18);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: #A6CAF0; padding: 0px 2px; border: 0px;"
                       " border-right: 1px solid #7F9DB9; border-bottom: 1px solid #7F9DB9; }"));
    QStringList titles;
    for (const char16_t* t : kTitles)
        titles << fromUtf16(t);
    StringGrid1->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < kEditorColumns; ++c)
        StringGrid1->setColumnWidth(c, kWidths96[c]);
    // The field has its scaled size by now: at 96 dpi it is int(170 * 0.8 + 0.5) = 136 wide and
    // the column 196, while at high resolution 170 gives 160. A double click on edMessage sets the
    // field's width plus 60 on both.
    StringGrid1->setColumnWidth(kColMessage, m_highDpi ? edMessage->width() - 10 : edMessage->width() + 60);
    if (m_highDpi)
        StringGrid1->setColumnWidth(kColEmail, 210);
    // The day number is for the file, not for the user.
    StringGrid1->setColumnHidden(kColDayNumber, true);
    // Moving with the keys counts as a click; the first current cell that the
    // grid picks itself when it takes the focus does not.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // Table rows count from 0 and grid rows from 1, hence the + 1. previousRow is -1 when
        // there was no current cell, and while m_selecting is set the fields are left alone.
        if (!m_selecting && row >= 0 && previousRow >= 0)
            StringGrid1Click(row + 1);
    });
    // A click on the cell that is already current changes no cell, so only this signal refills the
    // fields. A click on another row sends both signals, and the second fills in the same values
    // again.
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (!m_selecting)
            StringGrid1Click(row + 1);
    });
}

// The kind, day, repetitions and sound chosen last time.
void TEdi3Form::applyLastChoices()
{
    // An absent key keeps the designed choices.
    if (m_lastChoices == QLatin1String("-1"))
        return;
    const LastChoices lc = ParseLastChoices(m_lastChoices);
    switch (lc.kind) {
    case LastChoices::Kind::DateOnce:
    case LastChoices::Kind::DateYearly:
        cbDate->setChecked(true);
        cbEveryYear->setChecked(lc.kind == LastChoices::Kind::DateYearly);
        break;
    case LastChoices::Kind::Recurring:
        cbRecurring->setChecked(true);
        // An index from a longer list is ignored and the box keeps its item: with 12 items 11 is
        // accepted, 12 is not.
        if (lc.recurrenceIndex >= 0 && lc.recurrenceIndex < cbxDay->count())
            cbxDay->setCurrentIndex(lc.recurrenceIndex);
        cbWholeDay->setChecked(lc.wholeDay);
        break;
    }
    // A stored count that is no number leaves the repetitions at 1; a number outside 0 to 99 is
    // pulled to the nearer end by the spin box.
    int count = 0;
    if (ToIntStrict(lc.count, count))
        edRepeat->setValue(count);
    // The box is filled from SoundItems at each start, so a stored index can point past its end;
    // bird.wav then stays.
    if (lc.soundIndex >= 0 && lc.soundIndex < cbxSound->count())
        cbxSound->setCurrentIndex(lc.soundIndex);
}

void TEdi3Form::buildMenu()
{
    QMenuBar* bar = menuBar();
    auto named = [](QAction* a, const char* name) {
        a->setObjectName(QLatin1String(name));
        return a;
    };
    connect(named(bar->addAction(QStringLiteral("&Sulje")), "mnClose"), &QAction::triggered, this, &QWidget::close);

    QMenu* change = bar->addMenu(QStringLiteral("&Muuta"));
    // Qt shows no tooltips in a menu unless asked; without this the hint that clearing empties the
    // grid too would not pop up.
    change->setToolTipsVisible(true);
    connect(named(change->addAction(QStringLiteral("&Kopioi")), "mnCopy"), &QAction::triggered, this,
            &TEdi3Form::CopyClick);
    connect(named(change->addAction(QStringLiteral("&Leikkaa")), "mnCut"), &QAction::triggered, this,
            &TEdi3Form::CutClick);
    connect(named(change->addAction(QStringLiteral("L&iitä")), "mnPaste"), &QAction::triggered, this,
            &TEdi3Form::PasteClick);
    QAction* clearAll = named(change->addAction(QStringLiteral("&Tyhjennä koko editori")), "mnClearAll");
    clearAll->setToolTip(QStringLiteral("Myös ristikko"));
    clearAll->setStatusTip(QStringLiteral("Myös ristikko"));
    connect(clearAll, &QAction::triggered, this, &TEdi3Form::ClearAllClick);
    connect(named(change->addAction(QStringLiteral("&Näytä <tab>")), "mnShowTabs"), &QAction::triggered, this,
            &TEdi3Form::ShowTabsClick);

    QMenu* choose = bar->addMenu(QStringLiteral("&Valitse  muistutus"));
    const struct {
        const char16_t* caption;
        const char* name;
        Category category;
    } items[] = {{u"&Syntymäpäivä", "mnBirthday", Birthday},
                 {u"&Nimipäivä", "mnNameDay", NameDay},
                 {u"&Hääpäivä", "mnWedding", Wedding},
                 {u"&Tapaaminen", "mnAppointment", Appointment},
                 {u"&Kokous", "mnMeeting", Meeting},
                 {u"T&ehtävä", "mnTask", Task},
                 {u"&Meno", "mnOuting", Outing}};
    for (const auto& item : items) {
        // Copied so that the lambda holds a value: items and the loop's reference are gone when
        // the action is triggered.
        const Category category = item.category;
        connect(named(choose->addAction(fromUtf16(item.caption)), item.name), &QAction::triggered, this,
                [this, category] { categoryClick(category); });
    }
    connect(named(choose->addAction(QStringLiteral("&Ajan tarkistus")), "mnTimeCheck"), &QAction::triggered, this,
            &TEdi3Form::TimeCheckClick);

    // Saves and stays open with the grid in place, unlike btSaveGridClick, which empties the grid
    // and closes. The result can be ignored, since saveGrid reports a failure itself.
    connect(named(bar->addAction(QStringLiteral("&Tallenna")), "mnSave"), &QAction::triggered, this,
            [this] { saveGrid(0); });
    connect(named(bar->addAction(QStringLiteral("&Peruuta tallennus")), "mnUndo"), &QAction::triggered, this,
            &TEdi3Form::UndoClick);
    mnCheck = named(bar->addAction(QStringLiteral("Ta&rkista")), "mnCheck");
    // setHooks enables it once there is a text editor to show.
    mnCheck->setEnabled(false);
    connect(mnCheck, &QAction::triggered, this, [this] {
        if (m_hooks.showTextEditor)
            m_hooks.showTextEditor();
    });
    connect(named(bar->addAction(QStringLiteral("T&ulosta")), "mnPrint"), &QAction::triggered, this,
            &TEdi3Form::PrintClick);
    connect(named(bar->addAction(QStringLiteral("&Etsi")), "mnFind"), &QAction::triggered, this, &TEdi3Form::FindClick);
    connect(named(bar->addAction(QStringLiteral("&Lueminut")), "mnReadMe"), &QAction::triggered, this,
            &TEdi3Form::ReadMeClick);
}

// Layout comes after the rows because it looks the controls up by name, and the connections last
// of all: buildWhenRows already checks cbRecurring, and a connected kindChanged would then use
// cbxDay before it exists.
void TEdi3Form::buildPanel(QWidget* panel)
{
    buildWhenRows(panel);
    buildAlarmRows(panel);
    buildMessageRows(panel);
    buildButtons(panel);
    applyLayout(panel);
    connectPanel();
}

// The row number and when the reminder falls: a recurring day or a date.
void TEdi3Form::buildWhenRows(QWidget* panel)
{
    auto label = [panel](const QString& text, const char* name) { return PanelLabel(panel, text, name); };
    auto check = [panel](const QString& text, const char* name) { return PanelCheck(panel, text, name); };
    auto edit = [panel](const char* name) { return PanelEdit(panel, name); };

    label(QStringLiteral("Nro"), "lbNro");
    edNro = edit("edNro");
    // The number comes from picking a row, btNewClick or btToGridClick and is not typed;
    // btToGridClick and btDeleteClick read their row from it.
    edNro->setReadOnly(true);
    // Four digits: a longer file must not have its row 100 taken for row 10.
    edNro->setMaxLength(4);

    cbRecurring = check({}, "cbRecurring");
    cbDate = check({}, "cbDate");
    // The group makes the two check boxes behave as radio buttons: checking one clears the other,
    // and a click cannot clear the checked one.
    kindGroup = new QButtonGroup(this);
    kindGroup->setExclusive(true);
    kindGroup->addButton(cbRecurring);
    kindGroup->addButton(cbDate);
    cbRecurring->setChecked(true);
    cbxDay = new QComboBox(panel);
    cbxDay->setObjectName(QStringLiteral("cbxDay"));
    // Typed days are accepted, but NoInsert keeps them out of the list, so they do not shift the
    // positions that the stored recurrence index refers to.
    cbxDay->setEditable(true);
    cbxDay->setInsertPolicy(QComboBox::NoInsert);
    cbxDay->addItems(RecurrenceItems());
    cbxDay->setMaxVisibleItems(10);
    DateTimePicker1 = new QDateEdit(panel);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("d.M.yyyy"));
    DateTimePicker1->setCalendarPopup(true);
    PlaceCalendarOnScreen(DateTimePicker1);
    TakeTypedDates(DateTimePicker1);
    // Only dates whose day number has the file's five digits.
    DateTimePicker1->setDateRange(ValueToDate(10000), ValueToDate(99999));
    lbWeekday = label({}, "lbWeekday");
    cbEveryYear = check(QStringLiteral("Joka vuosi"), "cbEveryYear");
    cbEveryYear->setChecked(true);
}

// The alarm's time, its sound and repetitions, and the event's time.
void TEdi3Form::buildAlarmRows(QWidget* panel)
{
    auto label = [panel](const QString& text, const char* name) { return PanelLabel(panel, text, name); };
    auto button = [panel](const QString& text, const char* name) { return PanelButton(panel, text, name); };
    auto check = [panel](const QString& text, const char* name) { return PanelCheck(panel, text, name); };
    auto edit = [panel](const char* name) { return PanelEdit(panel, name); };

    label(QStringLiteral("Hälytys"), "lbAlarm");
    edAlarm = edit("edAlarm");
    // The mask permits digits without requiring them, so an empty box reads as ":" and not as an
    // empty text; code that reads edAlarm or edEvent must allow for that.
    edAlarm->setInputMask(QStringLiteral("00:00"));
    cbWholeDay = check(QStringLiteral("KP"), "cbWholeDay");
    cbWholeDay->setToolTip(QStringLiteral("Jos rasti hälytys voimassa koko päivän, muuten 20min"));
    cbWholeDay->setChecked(true);

    label(QStringLiteral("Hälytysääni"), "lbSound");
    cbxSound = new QComboBox(panel);
    cbxSound->setObjectName(QStringLiteral("cbxSound"));
    // Editable so that a file picked by btSoundFileClick can be shown though it is not in the
    // list; a fixed list would ignore the unknown name.
    cbxSound->setEditable(true);
    cbxSound->setInsertPolicy(QComboBox::NoInsert);
    btSoundFile = button(QStringLiteral("...."), "btSoundFile");
    btTest = button(QStringLiteral("T"), "btTest");

    label(QStringLiteral("Toistot"), "lbRepeat");
    edRepeat = new QSpinBox(panel);
    edRepeat->setObjectName(QStringLiteral("edRepeat"));
    // 0 shows as an empty box: the repetitions can be cleared as a text can.
    edRepeat->setRange(0, 99);
    // A blank and not an empty text, because an empty one would turn the special value off and
    // show 0.
    edRepeat->setSpecialValueText(QStringLiteral(" "));
    edRepeat->setValue(1);

    label(QStringLiteral("Klo"), "lbEvent");
    edEvent = edit("edEvent");
    edEvent->setInputMask(QStringLiteral("00:00"));
}

// The text, the program it starts, the year and address, and the list's size.
void TEdi3Form::buildMessageRows(QWidget* panel)
{
    auto label = [panel](const QString& text, const char* name) { return PanelLabel(panel, text, name); };
    auto button = [panel](const QString& text, const char* name) { return PanelButton(panel, text, name); };
    auto edit = [panel](const char* name) { return PanelEdit(panel, name); };

    label(QStringLiteral("Muistutus"), "lbMessage");
    edMessage = edit("edMessage");
    edMessage->setToolTip(
        QStringLiteral("Valitse valikosta muistutus tai kirjoita itse. Tuplaklikkaus muuttaa ristikkokentän kokoa. "));
    edMessage->installEventFilter(this);
    btProgram = button(QStringLiteral("...."), "btProgram");
    btProgram->setToolTip(QStringLiteral("Hae tällä haluttu käynnistettävä tiedosto. "));
    lbYear = label(QStringLiteral("S-vuosi"), "lbYear");
    edYear = edit("edYear");
    edYear->setInputMask(QStringLiteral("0000"));
    lbEmail = label(QStringLiteral(" S-posti"), "lbEmail");
    edEmail = edit("edEmail");

    label(QStringLiteral("Max   merkkejä"), "lbWidth");
    // Plain text boxes without a validator; connectPanel turns what cannot be read as a number
    // into a fallback.
    edWidth = edit("edWidth");
    edLines = edit("edLines");
    label(QStringLiteral("rivejä"), "lbLines");
    label(QStringLiteral("reunakalenterissa"), "lbLines2");
}

// The buttons under the fields.
void TEdi3Form::buildButtons(QWidget* panel)
{
    auto button = [panel](const QString& text, const char* name) { return PanelButton(panel, text, name); };

    btNew = button(QStringLiteral("&Uusi muistutus"), "btNew");
    btToGrid = button(QStringLiteral("&Ristikkoon"), "btToGrid");
    btToGrid->setToolTip(QStringLiteral("Siirtää oheisen uuden tai korjatun muistutuksen ristikkoon"));
    btDelete = button(QStringLiteral("&Poista ristikosta"), "btDelete");
    btDelete->setToolTip(QStringLiteral("Poista valittu rivi ristikosta"));
    btSaveGrid = button(QStringLiteral("&Tallenna ristikko"), "btSaveGrid");
    btSaveGrid->setToolTip(QStringLiteral("Tallenna ristikko tiedostoksi"));
    btClear = button(QStringLiteral("Tyhjennä kentät"), "btClear");
    btClear->setToolTip(QStringLiteral("Klo, Muistutus, Vuosi, S-postiosoite tyhjennetään"));
}

void TEdi3Form::connectPanel()
{
    connect(kindGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        // A change of kind toggles both boxes; acting only on the one switched on runs kindChanged
        // once.
        if (on)
            kindChanged();
    });
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this](QDate d) {
        lbWeekday->setText(WeekdayName(d));
        fieldChanged();
    });
    // Filling the fields from code sends these signals too, so picking a grid row also enables
    // btToGrid.
    connect(cbxDay, &QComboBox::currentTextChanged, this, &TEdi3Form::fieldChanged);
    connect(cbEveryYear, &QCheckBox::toggled, this, &TEdi3Form::fieldChanged);
    for (QLineEdit* e : {edAlarm, edEvent, edMessage, edYear, edEmail})
        connect(e, &QLineEdit::textChanged, this, &TEdi3Form::fieldChanged);
    connect(cbWholeDay, &QCheckBox::toggled, this, &TEdi3Form::fieldChanged);
    connect(cbxSound, &QComboBox::currentTextChanged, this, &TEdi3Form::fieldChanged);
    connect(edRepeat, &QSpinBox::valueChanged, this, &TEdi3Form::fieldChanged);
    // Each keystroke counts: emptying the box announces 32, and typing 40 after that announces 4
    // and then 40.
    connect(edWidth, &QLineEdit::textChanged, this, [this](const QString& text) {
        int v = 0;
        m_listLineWidth = ToIntStrict(text, v) ? v : 32;
        emit listLineWidthChanged(m_listLineWidth);
    });
    connect(edLines, &QLineEdit::textChanged, this, [this](const QString& text) {
        int v = 0;
        m_listLineLimit = ToIntStrict(text, v) ? v : 19;
        emit listLineLimitChanged(m_listLineLimit);
    });

    connect(btNew, &QPushButton::clicked, this, &TEdi3Form::btNewClick);
    connect(btToGrid, &QPushButton::clicked, this, &TEdi3Form::btToGridClick);
    connect(btDelete, &QPushButton::clicked, this, &TEdi3Form::btDeleteClick);
    connect(btSaveGrid, &QPushButton::clicked, this, &TEdi3Form::btSaveGridClick);
    connect(btClear, &QPushButton::clicked, this, &TEdi3Form::btClearClick);
    connect(btSoundFile, &QPushButton::clicked, this, &TEdi3Form::btSoundFileClick);
    connect(btProgram, &QPushButton::clicked, this, &TEdi3Form::btProgramClick);
    connect(btTest, &QPushButton::clicked, this, &TEdi3Form::btTestClick);
}

// The panel has no Qt layout, so resizing the window moves no control, and the extra height goes
// to the grid.
void TEdi3Form::applyLayout(QWidget* panel)
{
    const struct {
        const char* name;
        Place p;
    } places[] = {
        {"lbNro", {6, 4, 36, 18}},          {"edNro", {6, 22, 36, 26}},          {"cbRecurring", {48, 26, 20, 20}},
        {"cbxDay", {70, 22, 134, 26}},      {"cbDate", {48, 78, 20, 20}},        {"DateTimePicker1", {70, 74, 134, 26}},
        {"lbWeekday", {72, 102, 130, 18}},  {"cbEveryYear", {70, 122, 134, 22}}, {"lbAlarm", {212, 4, 60, 18}},
        {"edAlarm", {212, 22, 56, 26}},     {"cbWholeDay", {274, 24, 46, 22}},   {"lbRepeat", {212, 56, 60, 18}},
        {"edRepeat", {212, 74, 56, 26}},    {"lbSound", {322, 4, 110, 18}},      {"cbxSound", {322, 22, 110, 26}},
        {"btSoundFile", {434, 22, 34, 26}}, {"btTest", {470, 22, 26, 26}},       {"lbEvent", {322, 56, 60, 18}},
        {"edEvent", {322, 74, 56, 26}},     {"btClear", {382, 74, 116, 26}},     {"lbMessage", {501, 4, 170, 18}},
        {"edMessage", {501, 22, 170, 26}},  {"btProgram", {675, 22, 36, 26}},    {"lbYear", {719, 4, 54, 18}},
        {"edYear", {715, 22, 49, 26}},      {"lbEmail", {501, 56, 170, 18}},     {"edEmail", {501, 74, 170, 26}},
        {"lbWidth", {212, 124, 124, 18}},   {"edWidth", {340, 120, 40, 26}},     {"edLines", {400, 120, 40, 26}},
        {"lbLines", {446, 124, 54, 18}},    {"lbLines2", {501, 124, 170, 18}},   {"btNew", {777, 4, 144, 30}},
        {"btToGrid", {777, 38, 144, 30}},   {"btDelete", {777, 72, 144, 30}},    {"btSaveGrid", {777, 106, 144, 30}},
    };
    const double scale = m_highDpi ? 1.0 : 0.8;
    // Adding 0.5 before the cut rounds to the nearest pixel: 26 * 0.8 = 20.8 gives 21, where the
    // bare cut would give 20.
    auto sc = [scale](int v) { return int(v * scale + 0.5); };
    for (const auto& item : places) {
        // A name without a control is passed over silently, so renaming a control means changing
        // its name here too.
        auto* w = panel->findChild<QWidget*>(QLatin1String(item.name));
        if (w)
            w->setGeometry(sc(item.p.x), sc(item.p.y), sc(item.p.w), sc(item.p.h));
    }
    // The lowest controls end at 120 + 26 = 146, so 150 holds them; at 96 dpi it becomes 120. A
    // control placed lower needs a higher panel, or it is cut off.
    panel->setFixedHeight(sc(150));
}
