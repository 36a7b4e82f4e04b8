/*
 * Runs the backup copier's window, from its saved settings to the copying and its result. The
 * constructor builds the widgets, fills them from settings and history, and connects the signals
 * last. A click on the copy button checks the folders and gives a CopyJob to m_worker; the walk's
 * lines come back in batches to addLines, and walkEnded records the run and frees the button.
 * m_runSource and m_runDestination hold the folders of the current run, so typing in the boxes
 * meanwhile does not change what is recorded. Closing the window saves the settings.
 */
#include "tools/backupcopier/ui/MeterForm.h"

#include "core/AppFolders.h"
#include "core/MessagePort.h"
#include "core/ui/Dialogs.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"
#include "tools/backupcopier/CopierTexts.h"
#include "tools/backupcopier/MeterSettings.h"
#include "tools/backupcopier/ui/AboutBoxi.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The picker's "no copy known".
QDateTime dayZero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

// Adds a folder to a drop-down list without touching the text being shown.
void addToList(QComboBox* box, const QString& folder)
{
    // The comparison is exact and heeds letter case, so "/a" and "/a/" would be two entries.
    if (box->findText(folder) >= 0)
        return;
    // Adding to an empty box makes the new entry current and alters the text, so the text is kept
    // and put back. Without the blocker FromBoxChange would run and wipe the list of the run just
    // ended.
    const QSignalBlocker quiet(box);
    const QString shown = box->currentText();
    box->addItem(folder);
    box->setEditText(shown);
}

// Changes the text without a signal, so FromBoxChange does not run. A caller that wants the last
// copy shown for the new folder must ask for it, as btPathClick does.
void setBoxText(QComboBox* box, const QString& text)
{
    const QSignalBlocker quiet(box);
    box->setEditText(text);
}

QComboBox* folderBox(const char* name, const QString& hint)
{
    auto* box = Named(new QComboBox, name);
    box->setEditable(true);
    // New folders join the list only after a run that copied something.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setToolTip(hint);
    // Together with the adjust policy this bases the box's width on 40 characters instead of its
    // longest entry, so a deep path in the history does not widen the window.
    box->setMinimumContentsLength(40);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

QPushButton* folderButton(const char* name)
{
    auto* button = Named(new QPushButton(QStringLiteral("...")), name);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    return button;
}

} // namespace

// The settings and the history share one file. m_history is built from m_settingsPath, so the path
// must be declared before it in the class, as members are initialised in declaration order. The
// clock is a function, and each lookup or record of a last copy takes its "now" from it.
TMeterForm::TMeterForm(QWidget* parent)
    : QMainWindow(parent), m_settingsPath(CopierSettingsPath(ExeFolder(), DataFolder())), m_history(m_settingsPath),
      m_now([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("MeterForm"));
    setWindowTitle(QStringLiteral("Raderiv3 tiedostokopiointi"));
    createMenu();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addLayout(createFolderRows());
    layout->addLayout(createOptionsRow());
    layout->addLayout(createLastCopyRow());
    ListBox1 = Named(new QListWidget, "ListBox1");
    // Lets the view measure one row and use that height for the rest, which counts when a run
    // lists thousands of files.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(createCounters());
    setCentralWidget(central);
    resize(720, 480);

    FormCreate();
    // Connected after the settings are in: filling the boxes is not a change by the user.
    connectControls();
}

// The walk's job ends with the window: the Worker cancels it and waits.
TMeterForm::~TMeterForm() = default;

// The actions sit straight on the menu bar without submenus, so each acts at one click.
void TMeterForm::createMenu()
{
    const auto menuItem = [this](const char* name, const QString& caption) {
        QAction* action = menuBar()->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    File1 = menuItem("File1", QStringLiteral("&Sulje"));
    Clear1 = menuItem("Clear1", QStringLiteral("&Tyhjennä"));
    Abort1 = menuItem("Abort1", QStringLiteral("&Peruuta"));
    Delete1 = menuItem("Delete1", QStringLiteral("P&oista Hakemistosta"));
    Delete2 = menuItem("Delete2", QStringLiteral("Poista &Hakemistoon"));
    SamePath1 = menuItem("SamePath1", QStringLiteral("S&ama polku"));
    About1 = menuItem("About1", QStringLiteral("Ti&etoja"));
}

QGridLayout* TMeterForm::createFolderRows()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    FromBox = folderBox("FromBox", QStringLiteral("Exact path of the files to be backed up"));
    btPath = folderButton("btPath");
    btPath->setToolTip(QStringLiteral("Klikkaa ja avaa kopioitava kansio"));
    auto* fromLabel = new QLabel(QStringLiteral("Hakemistosta"));
    fromLabel->setBuddy(FromBox);
    grid->addWidget(fromLabel, 0, 0);
    grid->addWidget(FromBox, 0, 1);
    grid->addWidget(btPath, 0, 2);

    ToFolder = folderBox("ToFolder", QStringLiteral("Jos tiedostot menevät yhteisen kansion alle"));
    btPath2 = folderButton("btPath2");
    auto* toLabel = new QLabel(QStringLiteral("Hakemistoon"));
    toLabel->setBuddy(ToFolder);
    grid->addWidget(toLabel, 1, 0);
    grid->addWidget(ToFolder, 1, 1);
    grid->addWidget(btPath2, 1, 2);
    grid->setColumnStretch(1, 1);
    return grid;
}

QHBoxLayout* TMeterForm::createOptionsRow()
{
    // These starting values are replaced in FormCreate by the loaded settings, whose defaults are
    // the same.
    SubBox = Named(new QCheckBox(QStringLiteral("Alikansiot mukaan")), "SubBox");
    SubBox->setChecked(true);
    edFile = Named(new QLineEdit(QStringLiteral("*.*")), "edFile");
    edPrev = Named(new QLineEdit(QStringLiteral(".~|.bak")), "edPrev");
    edPrev->setToolTip(
        QStringLiteral("Merkkijonon sisältäviä tiedostonimiä ei kopioida. Max 2 jonoa erotusmerkkinä putki |."));
    for (QLineEdit* edit : {edFile, edPrev})
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 12);
    auto* maskLabel = new QLabel(QStringLiteral("Tiedostomaski"));
    maskLabel->setBuddy(edFile);
    auto* prevLabel = new QLabel(QStringLiteral("Ehk. merkit"));
    prevLabel->setBuddy(edPrev);
    auto* options = new QHBoxLayout;
    options->addWidget(SubBox);
    options->addSpacing(16);
    options->addWidget(maskLabel);
    options->addWidget(edFile);
    options->addSpacing(16);
    options->addWidget(prevLabel);
    options->addWidget(edPrev);
    options->addStretch();
    return options;
}

QHBoxLayout* TMeterForm::createLastCopyRow()
{
    DTPicker1 = Named(new QDateTimeEdit, "DTPicker1");
    // Only the day is displayed here; the clock time of the last copy stands in lbTime.
    DTPicker1->setDisplayFormat(QStringLiteral("d.M.yyyy"));
    DTPicker1->setCalendarPopup(true);
    PlaceCalendarOnScreen(DTPicker1);
    // Day zero is the lowest date the picker accepts, so the value for "no copy known" lies at the
    // very edge of its range.
    DTPicker1->setMinimumDate(dayZero().date());
    lbWeekday = Named(new QLabel, "lbWeekday");
    lbTime = Named(new QLabel, "lbTime");
    btCopy = Named(new QPushButton(QStringLiteral("&Kopioi")), "btCopy");
    btCopy->setDefault(true);
    auto* lastLabel = new QLabel(QStringLiteral("Viimeisin kopio"));
    lastLabel->setBuddy(DTPicker1);
    auto* last = new QHBoxLayout;
    last->addWidget(lastLabel);
    last->addWidget(DTPicker1);
    last->addSpacing(8);
    last->addWidget(lbWeekday);
    last->addSpacing(8);
    last->addWidget(lbTime);
    last->addStretch();
    last->addWidget(btCopy);
    return last;
}

QHBoxLayout* TMeterForm::createCounters()
{
    lblNumberFound = Named(new QLabel(QStringLiteral("Tiedostoja kopioitu...")), "lblNumberFound");
    lblElapsed = Named(new QLabel, "lblElapsed");
    auto* counters = new QHBoxLayout;
    counters->addWidget(lblNumberFound);
    counters->addStretch();
    counters->addWidget(lblElapsed);
    // Both counters stay hidden until a run has something to say: btCopyClick shows the first,
    // walkEnded both.
    lblNumberFound->hide();
    lblElapsed->hide();
    return counters;
}

void TMeterForm::connectControls()
{
    connect(btCopy, &QPushButton::clicked, this, &TMeterForm::btCopyClick);
    connect(btPath, &QPushButton::clicked, this, &TMeterForm::btPathClick);
    connect(btPath2, &QPushButton::clicked, this, &TMeterForm::btPath2Click);
    connect(FromBox, &QComboBox::currentTextChanged, this, &TMeterForm::FromBoxChange);
    // Picking the entry already shown changes no text, so currentTextChanged stays silent;
    // activated still comes and clears the list.
    connect(FromBox, &QComboBox::activated, ListBox1, &QListWidget::clear);
    connect(DTPicker1, &QDateTimeEdit::dateTimeChanged, this, &TMeterForm::DTPicker1Change);
    connect(File1, &QAction::triggered, this, &TMeterForm::File1Click);
    connect(Clear1, &QAction::triggered, this, &TMeterForm::Clear1Click);
    connect(Abort1, &QAction::triggered, this, &TMeterForm::Abort1Click);
    connect(Delete1, &QAction::triggered, this, &TMeterForm::Delete1Click);
    connect(Delete2, &QAction::triggered, this, &TMeterForm::Delete2Click);
    connect(SamePath1, &QAction::triggered, this, &TMeterForm::SamePath1Click);
    connect(About1, &QAction::triggered, this, &TMeterForm::About1Click);
}

void TMeterForm::FormCreate()
{
    const MeterSettings s = LoadMeterSettings(m_settingsPath);
    m_history.load();
    // The history must be loaded before its lists are read, and the entries go in before the
    // texts: the first entry added to an empty box becomes its text, which setEditText then
    // replaces.
    FromBox->addItems(m_history.sources());
    ToFolder->addItems(m_history.destinations());
    FromBox->setEditText(s.fromBox);
    ToFolder->setEditText(s.toFolder);
    edFile->setText(s.mask);
    edPrev->setText(s.exclusions);
    SubBox->setChecked(s.subfolders);
    // QDateTimeEdit ignores an invalid date and would keep its own default, so day zero is set
    // explicitly.
    DTPicker1->setDateTime(s.date.isValid() ? s.date : dayZero());
    // The saved time, not the date, tells whether a last copy is known. The weekday is set by hand
    // because DTPicker1Change is not connected yet.
    if (s.time) {
        DTPicker1->setEnabled(true);
        lbWeekday->setText(FinnishWeekday(DTPicker1->date()));
        lbTime->setText(*s.time);
        lbWeekday->show();
        lbTime->show();
    } else {
        DTPicker1->setEnabled(false);
        lbWeekday->hide();
        lbTime->hide();
    }
    // A place on a screen that is no longer there would hide the window.
    if (s.position && QGuiApplication::screenAt(*s.position))
        move(*s.position);
    PlaceOnScreen(this);
    // The folder choosers first open where the boxes point; an empty text makes chooseFolder start
    // from the home folder.
    m_fromDir = s.fromBox;
    m_toDir = s.toFolder;
}

void TMeterForm::SaveCopierSettings()
{
    MeterSettings s;
    // A maximised, minimised or full-screen window leaves the position unset, and
    // SaveMeterSettings then writes no position key.
    if (windowState() == Qt::WindowNoState)
        s.position = StoredPosition(this);
    s.fromBox = FromBox->currentText();
    s.toFolder = ToFolder->currentText();
    s.mask = edFile->text();
    s.exclusions = edPrev->text();
    s.date = DTPicker1->dateTime();
    s.fromDir = m_fromDir;
    s.toDir = m_toDir;
    // isHidden() asks about the label's own state. isVisible() would also be false whenever the
    // window itself is not shown, and the time would be lost from the settings.
    if (!lbTime->isHidden())
        s.time = lbTime->text();
    s.subfolders = SubBox->isChecked();
    if (!SaveMeterSettings(m_settingsPath, s))
        MessagePort::warn(QStringLiteral("Asetuksia ei voitu tallentaa tiedostoon ") + m_settingsPath);
}

// The event is accepted even when saving failed: the user gets a warning, but is not kept in the
// window.
void TMeterForm::closeEvent(QCloseEvent* event)
{
    SaveCopierSettings();
    event->accept();
}

void TMeterForm::btCopyClick()
{
    // One run at a time: a second would overwrite m_runSource, m_runDestination and m_started,
    // which walkEnded still needs for the first.
    if (copying())
        return;
    m_started.start();
    ListBox1->clear();
    lblElapsed->hide();
    lblNumberFound->setText(QStringLiteral("Tarkistetaan..."));
    lblNumberFound->show();

    QString source = FromBox->currentText();
    const QString destination = ToFolder->currentText();
    const QString refusal = CheckCopyInputs(source, destination);
    if (!refusal.isEmpty()) {
        lblNumberFound->hide();
        MessagePort::warn(refusal);
        return;
    }
    source = WithTrailingSlash(source);
    // The source gets its trailing slash, the form the history keeps, and the box shows it. A
    // signal here would run FromBoxChange and hide the "Tarkistetaan..." text just put up.
    setBoxText(FromBox, source);

    // Everything the walk needs is read from the widgets here, before the work starts, so the work
    // itself touches no widget and later edits do not reach it.
    CopyJob job;
    job.source = source;
    job.destination = destination;
    job.mask = edFile->text();
    job.exclusions = edPrev->text();
    job.subfolders = SubBox->isChecked();
    m_runSource = source;
    m_runDestination = destination;
    btCopy->setEnabled(false);
    // The first function does the work, the second takes the totals it returns. The job is
    // captured by value because the local one ends with this method, while the work may go on.
    m_worker.start(
        [this, job](const WorkControl& work) {
            // The walk asks for cancellation before each step, so a file being copied is finished
            // or fails before the run stops.
            CopyWalk walk(job, [&work] { return work.cancelled(); });
            std::vector<CopyLine> batch;
            walk.onLine = [&batch](const CopyLine& line) { batch.push_back(line); };
            // The list takes the lines a batch at a time, as they reach the disk.
            const auto hand = [&] {
                if (batch.empty())
                    return;
                // The lines move into the posted function, which then owns them and shares nothing
                // with the walk. The clear() afterwards gives the moved-from vector a known empty
                // state for the next batch.
                work.post([this, lines = std::move(batch)] { addLines(lines); });
                batch.clear();
            };
            // Steps and lines do not match one to one, as the walk holds copies back until a batch
            // is on the disk. Three steps without lines post nothing; a fourth that delivers 50
            // posts one batch of 50.
            while (walk.step())
                hand();
            // The step that returns false may itself have delivered lines, and the loop body does
            // not run for it.
            hand();
            return walk.totals();
        },
        [this](const CopyTotals& totals) { walkEnded(totals); });
}

void TMeterForm::addLines(const std::vector<CopyLine>& lines)
{
    for (const CopyLine& line : lines) {
        auto* item = new QListWidgetItem(CopyLineText(line));
        if (!line.ok)
            item->setForeground(Qt::darkRed);
        ListBox1->addItem(item);
    }
    // Scrolled once per batch, after all its lines are in, rather than once per line.
    ListBox1->scrollToBottom();
}

void TMeterForm::walkEnded(const CopyTotals& totals)
{
    // The run's own folders are passed, not the box texts, which the user may have changed since
    // the start.
    const CopyRunEnd end =
        FinishCopyRun(totals, m_started.elapsed(), m_history, m_runSource, m_runDestination, m_now());
    lblNumberFound->setText(end.summary.counter);
    lblNumberFound->show();
    lblElapsed->setText(end.summary.elapsed);
    lblElapsed->show();
    // Without a new last copy the drop-down lists and the date stay as they were. When there is
    // one but it could not be saved, it is still shown, along with a warning.
    if (end.lastCopy) {
        addToList(FromBox, m_runSource);
        addToList(ToFolder, m_runDestination);
        showLastCopy(*end.lastCopy);
        if (!end.lastCopy->saved)
            MessagePort::warn(QStringLiteral("Kopioinnin aikaa ei voitu tallentaa tiedostoon ") + m_settingsPath);
    }
    // Done after every run, also one that copied nothing, so the choosers next open at the folders
    // used last.
    m_fromDir = m_runSource;
    m_toDir = m_runDestination;
    btCopy->setEnabled(true);
    // Sent last, when the texts, the lists and the button have taken their final state.
    emit copyFinished();
}

// Showing lbTime does more than display: SaveCopierSettings takes a label that is not hidden as
// the sign that a last copy is known. The picker is silenced because the weekday comes with the
// copy.
void TMeterForm::showLastCopy(const LastCopy& copy)
{
    const QSignalBlocker quiet(DTPicker1);
    DTPicker1->setDateTime(copy.when);
    DTPicker1->setEnabled(true);
    lbWeekday->setText(copy.weekday);
    lbTime->setText(copy.clockText);
    lbWeekday->show();
    lbTime->show();
}

// The reverse of showLastCopy. Both must handle the picker, its enabled state and the two labels
// together, or the next save would store a mixed state.
void TMeterForm::clearLastCopy()
{
    const QSignalBlocker quiet(DTPicker1);
    DTPicker1->setDateTime(dayZero());
    DTPicker1->setEnabled(false);
    lbWeekday->hide();
    lbTime->hide();
}

void TMeterForm::showLastCopyOf(const QString& folder)
{
    // The history keeps a folder with its trailing "/"; a typed one may lack it.
    auto copy = m_history.LastCopyOf(folder, m_now());
    // The text is tried as it stands first, then with a slash: "/home/a" is looked up again as
    // "/home/a/". An empty text gets no second try.
    if (!copy && !folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        copy = m_history.LastCopyOf(WithTrailingSlash(folder), m_now());
    if (copy)
        showLastCopy(*copy);
    else
        clearLastCopy();
}

// Runs at each keystroke as well as on a choice from the list, so the date follows the text while
// it is typed. Results of an earlier run go away, as they belong to another folder.
void TMeterForm::FromBoxChange()
{
    ListBox1->clear();
    lblNumberFound->hide();
    lblElapsed->hide();
    showLastCopyOf(FromBox->currentText());
}

void TMeterForm::DTPicker1Change() { lbWeekday->setText(FinnishWeekday(DTPicker1->date())); }

// An empty result means that the user cancelled, and the callers then leave their box and start
// folder alone. A chosen folder gets the trailing slash the history keeps.
QString TMeterForm::chooseFolder(const QString& startFolder)
{
    const QString start = startFolder.isEmpty() ? QDir::homePath() : startFolder;
    const QString chosen = Dialogs::existingFolder(this, QStringLiteral("Valitse kansio"), start);
    return chosen.isEmpty() ? QString() : WithTrailingSlash(chosen);
}

void TMeterForm::btPathClick()
{
    ListBox1->clear();
    const QString chosen = chooseFolder(m_fromDir);
    if (chosen.isEmpty())
        return;
    m_fromDir = chosen;
    setBoxText(FromBox, chosen);
    // Needed because setBoxText sends no signal; without it the date would still belong to the
    // former folder.
    showLastCopyOf(chosen);
}

// The last copy is looked up by source folder alone, so a new destination leaves the date
// untouched.
void TMeterForm::btPath2Click()
{
    ListBox1->clear();
    const QString chosen = chooseFolder(m_toDir);
    if (chosen.isEmpty())
        return;
    m_toDir = chosen;
    setBoxText(ToFolder, chosen);
}

void TMeterForm::File1Click() { close(); }

// Clears only the results; the folders, the options and the last copy stay.
void TMeterForm::Clear1Click()
{
    ListBox1->clear();
    lblNumberFound->hide();
    lblElapsed->hide();
}

// Only asks for the stop: the walk notices before its next step, and files already copied remain.
// The button comes back in walkEnded.
void TMeterForm::Abort1Click() { m_worker.cancel(); }

void TMeterForm::removeFromHistory(HistoryBox box)
{
    QComboBox* combo = box == HistoryBox::From ? FromBox : ToFolder;
    // Read before the removal, since taking the current entry out of the list can change the text.
    const QString text = combo->currentText();
    if (m_history.RemoveFromHistory(box, text)) {
        // Silenced so that the entry which moves into its place is not looked up as a newly chosen
        // folder. The blocker ends with this block, before the text is emptied, so that the later
        // change is heard. An entry not in the list gives index -1, which removeItem ignores.
        const QSignalBlocker quiet(combo);
        combo->removeItem(combo->findText(text));
    }
    // Emptying the source box is a change: the list and the last copy go with it.
    combo->setEditText(QString());
}

void TMeterForm::Delete1Click() { removeFromHistory(HistoryBox::From); }

void TMeterForm::Delete2Click() { removeFromHistory(HistoryBox::To); }

void TMeterForm::SamePath1Click()
{
    // On an error the destination box keeps its text; otherwise the result replaces it but joins
    // the drop-down list only through a run.
    const SamePathResult r = SamePath(FromBox->currentText(), ToFolder->currentText(), QDir::homePath());
    if (!r.error.isEmpty()) {
        MessagePort::warn(r.error);
        return;
    }
    ToFolder->setEditText(r.destination);
}

void TMeterForm::About1Click()
{
    // open() returns at once, so the box must outlive this method; it is made on the heap and
    // deletes itself when closed.
    auto* box = new TAboutBoxi(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
