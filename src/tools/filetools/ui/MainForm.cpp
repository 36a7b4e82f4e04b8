/*
 * Lets the user choose a file operation and runs it a step at a time without blocking the window.
 * A click on an operation button arranges the inputs and helper windows; btOkClick collects the
 * inputs, asks where names or files are at stake, and startRun builds a KansixRun that reports to
 * this window as its KansixSink. A timer then drives stepRun until the run has no more to do and
 * finishRun cleans up. A non-null m_run means a run is going on. Printing stands apart: it starts
 * from the click on its button and needs no run.
 */
#include "tools/filetools/ui/MainForm.h"

#include "core/AppFolders.h"
#include "core/MessagePort.h"
#include "core/ui/Dialogs.h"
#include "core/ui/Form3.h"
#include "core/ui/MsgForm.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"
#include "tools/filetools/FileListPrint.h"
#include "tools/filetools/FileMask.h"
#include "tools/filetools/KansixSettings.h"
#include "tools/filetools/ui/CopyForm.h"
#include "tools/filetools/ui/FolderViews.h"
#include "tools/filetools/ui/Form1.h"
#include "tools/filetools/ui/Form2.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

// The object name, caption and tooltip of one operation button. The texts are UTF-16 literals,
// turned into QString when the button is made.
struct ButtonText {
    const char* name;
    const char16_t* caption;
    const char16_t* hint;
};

// In the order of KansixOperation.
const ButtonText kButtons[] = {
    {"rbFind", u"Etsi tiedostoista", u"Merkkijono tekstitiedostoista"},
    {"rbFindFnams", u"Etsi tiedostonimistä", u"Merkkijono tiedostonimistä"},
    {"rbReplace", u"Korvaa merkkijono tiedostoissa", u"Tekstitiedostoissa"},
    {"rbRepFilStr", u"Korvaa merkit tiedostonimissä", u"Merkkijono "},
    {"rbLower", u"Tiedostonimet pikkukirjaimilla", u""},
    {"rbFirstUp", u"Alkukirjain isoksi", u"Tiedostonimien"},
    {"rbModDte", u"Muutettu tietyn päivän jälkeen", u"Tiedostot, jotka muutettu"},
    {"rbCopy", u"Kopioi tiedostot muualle", u"Johonkin toiseen hakemistoon"},
    {"rbDelete", u"Poista tietyt tiedostot", u""},
    {"rbPrint", u"Tulosta hakemiston tiedostot", u""},
    {"rbLines", u"Tiedostorivi järjestysnumerolla", u"Millainen rivi on annetulla numerolla"},
    {"rbNumbers", u"Tietyn rivin järjestysnumero", u"Rivillä olevan merkkijonon perusteella"},
};

// The date picker's value until the user chooses one.
const QDateTime kPickerStart(QDate(1999, 12, 2), QTime(16, 36, 33));

bool isOneOf(KansixOperation op, std::initializer_list<KansixOperation> ops)
{
    return std::find(ops.begin(), ops.end(), op) != ops.end();
}

} // namespace

TMainForm::TMainForm(TForm3* output, TForm2* replace, QWidget* parent)
    : QMainWindow(parent), m_output(output), m_replace(replace)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kansix"));
    auto* central = new QWidget(this);
    // Made before the panels, because the layouts below and createBottomPanel place its widgets.
    m_views = new FolderViews(central, "DriveComboBox", "DirectoryListBox", "FileList", "lbFiles");
    m_views->list()->setToolTip(QStringLiteral("Select files with shift and ctrl, double click to edit name"));
    createOperationButtons(central);
    createSearchInputs(central);

    auto* left = new QVBoxLayout;
    left->addWidget(m_views->drives());
    left->addWidget(m_views->tree(), 1);
    left->addWidget(gbOperations);
    left->addWidget(lbSearchStr);
    left->addWidget(edString);
    left->addWidget(lbDate);
    left->addWidget(DTPicker1);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addWidget(m_views->list(), 3);

    auto* main = new QVBoxLayout(central);
    main->addLayout(top, 1);
    main->addLayout(createBottomPanel(central));
    setCentralWidget(central);
    resize(740, 740);

    connectControls();
    // Needs the mask box to exist and folderChanged to be connected, as it fills the first and
    // opens the stored folder.
    FormCreate();
    paintButtons(KansixOperation::Find);
    // Connected last: filling the mask box in FormCreate changes its text, and that must not count
    // as the user choosing a mask.
    connect(cbxLbls, &QComboBox::currentTextChanged, this, &TMainForm::cbxLblsChange);
}

void TMainForm::createOperationButtons(QWidget* central)
{
    gbOperations = Named(new QGroupBox(QStringLiteral("Toiminnot"), central), "gbOperations");
    gbOperations->setToolTip(QStringLiteral("Alihakemistot mahdollisia ensi ryhmässä"));
    auto* ops = new QVBoxLayout(gbOperations);
    ops->setSpacing(1);
    for (const ButtonText& b : kButtons) {
        auto* rb = Named(new QRadioButton(QString::fromUtf16(b.caption), gbOperations), b.name);
        rb->setToolTip(QString::fromUtf16(b.hint));
        // Buttons fill with their button colour; these show the window role, white when chosen.
        rb->setBackgroundRole(QPalette::Window);
        rb->setAutoFillBackground(true);
        ops->addWidget(rb);
        // The number of buttons made so far is this button's operation: rbFind is made when the
        // list is empty and gets 0, rbFindFnams gets 1. operation() turns the index back the same
        // way, so a row moved in kButtons without moving its KansixOperation value would start
        // another operation.
        const auto op = KansixOperation(m_buttons.size());
        connect(rb, &QRadioButton::clicked, this, [this, op] { operationClick(op); });
        m_buttons << rb;
    }
    // setChecked does not send clicked, so operationClick does not run here. The starting state
    // for Find is set by hand instead: createSearchInputs hides the date and the constructor
    // paints the buttons.
    m_buttons.first()->setChecked(true);
}

void TMainForm::createSearchInputs(QWidget* central)
{
    lbSearchStr = Named(new QLabel(QStringLiteral("Hakumerkkijono"), central), "lbSearchStr");
    edString = Named(new QLineEdit(central), "edString");
    lbSearchStr->setBuddy(edString);
    lbDate = Named(new QLabel(QStringLiteral("Päivä"), central), "lbDate");
    DTPicker1 = Named(new QDateTimeEdit(kPickerStart, central), "DTPicker1");
    DTPicker1->setCalendarPopup(true);
    PlaceCalendarOnScreen(DTPicker1);
    // The time shows too: a chosen day keeps it, and the run compares with both.
    DTPicker1->setDisplayFormat(QStringLiteral("d.M.yyyy H:mm:ss"));
    DTPicker1->setToolTip(QStringLiteral("Napsauta kalenteri auki"));
    // The inputs keep their room while hidden, so the buttons above never move under the mouse.
    for (QWidget* w : std::initializer_list<QWidget*>{lbSearchStr, edString, lbDate, DTPicker1}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    lbDate->hide();
    DTPicker1->hide();
}

QGridLayout* TMainForm::createBottomPanel(QWidget* central)
{
    auto* bottom = new QGridLayout;
    auto* lbChoose = new QLabel(QStringLiteral("Valitse tiedostot tai tarkennintyyppi"), central);
    auto* lbMasks = new QLabel(QStringLiteral("Tarkentimet"), central);
    cbxLbls = Named(new QComboBox(central), "cbxLbls");
    cbxLbls->setEditable(true);
    cbxLbls->setInsertPolicy(QComboBox::NoInsert);
    cbxLbls->setMaxVisibleItems(14);
    cbxLbls->setMinimumContentsLength(16);
    lbMasks->setBuddy(cbxLbls);
    cbAll = Named(new QCheckBox(QStringLiteral("Alikansiot myös"), central), "cbAll");
    btClose = Named(new QPushButton(QStringLiteral("&Sulje"), central), "btClose");
    btCancel = Named(new QPushButton(QStringLiteral("&Keskeytä"), central), "btCancel");
    btAll = Named(new QPushButton(QStringLiteral("&Valitse kaikki"), central), "btAll");
    btOk = Named(new QPushButton(QStringLiteral("&OK"), central), "btOk");
    btOk->setDefault(true);
    bottom->addWidget(lbChoose, 0, 0, 1, 3);
    bottom->addWidget(lbMasks, 1, 0);
    bottom->addWidget(cbxLbls, 2, 0);
    bottom->addWidget(cbAll, 2, 1);
    bottom->addWidget(m_views->countLabel(), 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btClose, btCancel, btAll, btOk})
        buttons->addWidget(b);
    bottom->addLayout(buttons, 3, 0, 1, 3);
    bottom->setColumnStretch(2, 1);
    return bottom;
}

void TMainForm::connectControls()
{
    // Single shot, because stepRun starts the timer again only after a step has returned with more
    // to do; two steps then cannot overlap, even if one of them opens a window and waits.
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setInterval(0);
    connect(&m_stepTimer, &QTimer::timeout, this, &TMainForm::stepRun);
    connect(btOk, &QPushButton::clicked, this, &TMainForm::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TMainForm::btCancelClick);
    connect(btClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btAll, &QPushButton::clicked, this, &TMainForm::btAllClick);
    connect(cbAll, &QCheckBox::clicked, this, &TMainForm::cbAllClick);
    connect(m_views, &FolderViews::fileClicked, this, &TMainForm::FileListClick);
    connect(m_views, &FolderViews::fileDoubleClicked, this, &TMainForm::FileEdit);
    connect(m_views, &FolderViews::folderChanged, this, [this](const QString& f) { m_output->setPrintFolder(f); });
}

// Defined here, where TCopyForm and TForm1 are complete types, which deleting them through
// unique_ptr requires.
TMainForm::~TMainForm() = default;

void TMainForm::FormCreate()
{
    QDir().mkpath(KansixFolder());
    const KansixMainSettings s = LoadKansixMainSettings(KansixSettingsPath(KansixFolder()), ExeFolder());
    // Only the place is taken; the window keeps its designed size.
    if (s.geometry)
        move(s.geometry->left, s.geometry->top);
    PlaceOnScreen(this);
    m_copy = std::make_unique<TCopyForm>();
    // The items go in before the text is set, since the first item added to an empty editable box
    // also becomes its text.
    cbxLbls->addItems(KansixMaskList());
    cbxLbls->setEditText(s.mask);
    // An empty mask is a normal stored value, left when a click in the list emptied the box; the
    // list then shows every file. The filter is set before the folder, so the list is read once,
    // with the right mask.
    m_views->setFilter(s.mask.isEmpty() ? QStringLiteral("*.*") : s.mask);
    m_views->setFolder(QFileInfo(s.directory).isDir() ? s.directory : s.drive);
    m_output->setPrintFolder(m_views->folder());
}

QString TMainForm::folder() const { return m_views->folder(); }
void TMainForm::setFolder(const QString& folder) { m_views->setFolder(folder); }

KansixOperation TMainForm::operation() const
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return KansixOperation(i);
    return KansixOperation::Find;
}

void TMainForm::operationClick(KansixOperation op)
{
    using K = KansixOperation;
    // Puts the window into the state the operation needs, whatever the one before it was: search
    // box, replace window, copy window, output window and date. Print is the exception for the
    // search box, which it empties but leaves shown or hidden as it was.
    paintButtons(op);
    if (isOneOf(op, {K::Find, K::FindNames, K::Lines, K::Numbers})) {
        lbSearchStr->setText(op == K::Lines ? QStringLiteral("Rivinumero") : QStringLiteral("Etsi merkkijono"));
        lbSearchStr->show();
        edString->show();
    } else if (op == K::Print) {
        edString->clear();
    } else {
        lbSearchStr->hide();
        edString->hide();
    }
    if (op == K::Replace || op == K::RepFilStr) {
        m_replace->showCaseBox(op == K::Replace);
        m_replace->show();
        m_replace->raise();
    } else {
        m_replace->hide();
    }
    if (op == K::Copy) {
        m_copy->show();
        m_copy->raise();
    } else {
        m_copy->hide();
    }
    // Only the date search opens the output window at once. The four search operations leave it as
    // it is, so earlier results stay in view, and the rest hide it.
    if (op == K::ModDte) {
        m_output->setPrintFolder(folder());
        m_output->showOutput();
    } else if (!isOneOf(op, {K::Find, K::FindNames, K::Lines, K::Numbers})) {
        m_output->hide();
    }
    lbDate->setVisible(op == K::ModDte);
    DTPicker1->setVisible(op == K::ModDte);
    // These work on one folder only, so a tick left from another operation is taken away;
    // cbAllClick refuses a new one through SubfoldersAllowed.
    if (isOneOf(op, {K::Copy, K::Delete, K::Print}))
        setSubfolders(false);
    if (op == K::Print)
        PrintFileList();
}

void TMainForm::paintButtons(KansixOperation op)
{
    // The chosen button is white, the others the colour of buttons.
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        QPalette p = m_buttons[i]->palette();
        p.setColor(QPalette::Window, KansixOperation(i) == op ? QColor(Qt::white) : palette().color(QPalette::Button));
        m_buttons[i]->setPalette(p);
    }
}

// Selecting files has no meaning with subfolders, because startRun then passes the folder and no
// selection; the select-all button is hidden for that time. setChecked does not send clicked, so
// cbAllClick is not called from here.
void TMainForm::setSubfolders(bool checked)
{
    cbAll->setChecked(checked);
    btAll->setVisible(!checked);
}

void TMainForm::cbAllClick()
{
    // The click has already ticked the box by now, so it is unticked again before the notice
    // appears.
    if (!SubfoldersAllowed(operation())) {
        setSubfolders(false);
        notice(QStringLiteral("Ei alikansioita"));
        return;
    }
    btAll->setVisible(!cbAll->isChecked());
}

void TMainForm::cbxLblsChange(const QString& text)
{
    // Choosing a mask leaves the selection behind.
    m_views->clearSelection();
    // An emptied box keeps the filter that was in force, so the list does not change while the
    // user clears the text to type another mask.
    if (!text.isEmpty())
        m_views->setFilter(text);
}

void TMainForm::FileListClick()
{
    // A click in the list chooses by selection: the mask box is emptied, the list keeps its filter.
    const QSignalBlocker block(cbxLbls);
    // Without the blocker the emptied text would reach cbxLblsChange, which would clear the
    // selection the click has just made.
    cbxLbls->setEditText(QString());
}

void TMainForm::FileEdit(const QString& name) { edString->setText(name); }

void TMainForm::btAllClick()
{
    // Setting the filter makes a new list model that fills later, so it is skipped when every file
    // is already shown; selectAll waits for the new model when there is one.
    if (m_views->filter() != QStringLiteral("*.*"))
        m_views->setFilter(QStringLiteral("*.*"));
    m_views->selectAll();
}

// Only tells the run to stop. The timer still brings the next step, and finishRun follows once
// step returns false, so a cancelled run is cleaned up like a finished one.
void TMainForm::btCancelClick()
{
    if (m_run)
        m_run->cancel();
}

void TMainForm::btOkClick()
{
    // One run at a time: a second one would replace m_run while it is still being stepped.
    if (m_run)
        return;
    using K = KansixOperation;
    KansixInputs in;
    in.operation = operation();
    in.mask = cbxLbls->currentText();
    in.searchText = edString->text();
    // Stays false for operations that need the user's consent and for Print, whose work is done on
    // the button click; those that may start at once set it in the switch.
    bool go = false;
    switch (in.operation) {
    case K::Replace:
        in.replace = {m_replace->oldText(), m_replace->newText(), m_replace->ignoreCase()};
        go = true;
        break;
    case K::RepFilStr:
        // File names are replaced with letter case counting, whatever the box in the replace
        // window held from earlier use.
        in.replace = {m_replace->oldText(), m_replace->newText(), false};
        break;
    case K::Find:
    case K::FindNames:
    case K::Numbers:
        go = true;
        break;
    case K::Lines: {
        QString why;
        in.lineNumber = ReadLineNumber(edString->text(), why);
        // An empty why means the number was read; otherwise it is the text to show, and the run
        // does not start.
        go = why.isEmpty();
        if (!go)
            MessagePort::warn(why);
        break;
    }
    case K::ModDte:
        in.after = DTPicker1->dateTime();
        // Gives the list a fresh model, so startRun finds nothing selected and passes each listed
        // name as not chosen.
        refreshList();
        go = true;
        break;
    case K::Copy:
        in.copyFolder = m_copy->folder();
        go = true;
        break;
    case K::Lower:
    case K::FirstUp:
    case K::Delete:
    case K::Print:
        break;
    }
    // Asked after the inputs are read; the answer alone decides go here, and anything but Yes ends
    // in a refreshed list and no run.
    if (isOneOf(in.operation, {K::Lower, K::FirstUp, K::RepFilStr}))
        go = MessagePort::ask(QStringLiteral("Muuta valittujen tiedostojen nimi?")) == MsgAnswer::Yes;
    else if (in.operation == K::Delete)
        go = MessagePort::ask(QStringLiteral("Poista kaikki valitut tiedostot?")) == MsgAnswer::Yes;
    if (!go) {
        refreshList();
        return;
    }
    startRun(in, cbAll->isChecked());
}

void TMainForm::startRun(const KansixInputs& inputs, bool subfolders)
{
    const QString dir = folder();
    m_output->setPrintFolder(dir);
    // With subfolders the run gets only the folder to start from. Otherwise it gets the names
    // listed now, so both the mask and the selection take effect.
    if (subfolders) {
        m_run = std::make_unique<KansixRun>(inputs, dir, static_cast<KansixSink&>(*this));
    } else {
        const QStringList selected = m_views->selectedNames();
        const QSet<QString> chosen(selected.begin(), selected.end());
        QList<ListedFile> listed;
        // All listed names go in, in the list's order, each marked by whether it was selected:
        // with a, b and c listed and b selected, only b carries true. Selected names that are no
        // longer in the folder drop out here.
        for (const QString& name : m_views->listedNames())
            listed << ListedFile{name, chosen.contains(name)};
        m_run = std::make_unique<KansixRun>(inputs, dir, listed, static_cast<KansixSink&>(*this));
    }
    if (m_trash)
        m_run->setTrash(m_trash);
    // Kept apart from the run, because finishRun needs it after m_run is gone.
    m_runOperation = inputs.operation;
    // The run's choices stay as they were until it ends.
    for (QWidget* w : std::initializer_list<QWidget*>{btOk, gbOperations, cbAll})
        w->setEnabled(false);
    // One file per turn of the event loop: the window answers, "&Keskeytä" included.
    m_stepTimer.start();
}

void TMainForm::stepRun()
{
    if (!m_run)
        return;
    // True means there is more to do; the timer is started again only then, and clicks and
    // repaints get their turn in between.
    if (m_run->step()) {
        m_stepTimer.start();
        return;
    }
    finishRun();
}

void TMainForm::finishRun()
{
    // The run goes first, so that btOkClick accepts a new start by the time the button is enabled
    // and runFinished is sent.
    m_run.reset();
    for (QWidget* w : std::initializer_list<QWidget*>{btOk, gbOperations, cbAll})
        w->setEnabled(true);
    // The copy window shows the folder that has just received files, so its list and count are
    // read again.
    if (m_runOperation == KansixOperation::Copy)
        m_copy->refresh();
    // The run may have renamed or removed files. The list is read again before runFinished, so a
    // listener sees the folder's new state.
    refreshList();
    emit runFinished();
}

void TMainForm::refreshList() { m_views->reread(); }

TForm1* TMainForm::ensureFoldersForm()
{
    // Made on first use and then kept, so the log of the last subfolder run can still be read
    // after the run is over.
    if (!m_folders)
        m_folders = std::make_unique<TForm1>();
    return m_folders.get();
}

void TMainForm::clearOutput()
{
    m_output->setPrintFolder(folder());
    m_output->showOutput();
}

void TMainForm::outputLine(const QString& line) { m_output->addLine(line); }

void TMainForm::clearFolderLog()
{
    TForm1* log = ensureFoldersForm();
    log->clearLines();
    log->show();
    log->raise();
}

void TMainForm::folderLine(const QString& line)
{
    TForm1* log = ensureFoldersForm();
    // If the user closes the log during a run, the next line brings it back with the earlier lines
    // still in it.
    if (log->isHidden())
        log->show();
    log->addLine(line);
}

void TMainForm::notice(const QString& text)
{
    emit noticeShown(text);
    ShowMsgWindow(this, text);
}

void TMainForm::message(const QString& text, bool error)
{
    if (error)
        MessagePort::error(text);
    else
        MessagePort::warn(text);
}

void TMainForm::skipped(const QString& line)
{
    // Operations that keep the output window hidden show it for these lines.
    if (m_output->isHidden())
        clearOutput();
    m_output->addLine(line);
}

void TMainForm::PrintFileList()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Tiedostonimien tulostus"));
    if (!Dialogs::print(this, printer))
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        MessagePort::error(QStringLiteral("Tulostus ei onnistu"));
        return;
    }
    QFont font = painter.font();
    font.setPointSize(9);
    // Letters as they are: a ligature would read back as another character.
    font.setStyleStrategy(QFont::PreferNoShaping);
    // Set before the metrics are taken, so that the layout measures text in the same font that
    // draws it.
    painter.setFont(font);
    const QString dir = folder();
    const PrinterMetrics metrics{printer.logicalDpiX(), printer.logicalDpiY(), printer.height(), printer.width()};
    const QFontMetrics fm = painter.fontMetrics();
    const FileListLayout layout = LayoutFileList(dir, ReadPrintedFiles(dir, m_views->listedNames()), metrics,
                                                 [&fm](const QString& text) { return fm.horizontalAdvance(text); });
    int page = 1;
    for (const PrintText& t : layout.texts) {
        // The printer starts on page 1 and newPage moves it on by one, so a text on page 3 after
        // one on page 1 calls it twice. The texts must come in page order, because there is no way
        // back to an earlier page.
        for (; page < t.page; ++page)
            printer.newPage();
        // For right-aligned text the layout's x is the right edge: at x 1000 a text 240 wide
        // starts at 760.
        const int x = t.alignRight ? t.x - fm.horizontalAdvance(t.text) : t.x;
        // drawText takes the baseline while the layout gives the top of the line, so y 100 with an
        // ascent of 30 draws at 130.
        painter.drawText(QPoint(x, t.y + fm.ascent()), t.text);
    }
    painter.end();
}

void TMainForm::SaveFileToolsSettings()
{
    KansixMainSettings s;
    // Minimized or maximized, the window leaves geometry unset, so a passing state is not stored
    // as its place.
    if (!isMinimized() && !isMaximized())
        s.geometry = WindowGeometry{StoredPosition(this).y(), StoredPosition(this).x(), height(), width()};
    s.drive = m_views->volume();
    s.directory = folder();
    s.mask = cbxLbls->currentText();
    QDir().mkpath(KansixFolder());
    SaveKansixMainSettings(KansixSettingsPath(KansixFolder()), s);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    SaveFileToolsSettings();
    // A hidden window runs nothing: the run ends at its next file with its report.
    if (m_run)
        m_run->cancel();
    // Closing, unlike hiding, runs the window's closeEvent, where the replace window saves its
    // place. Windows already hidden are passed over, as close would send them that event again.
    if (m_replace->isVisible())
        m_replace->close();
    if (m_output->isVisible())
        m_output->close();
    QMainWindow::closeEvent(event);
}
