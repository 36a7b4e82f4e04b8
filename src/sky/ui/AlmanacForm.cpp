/*
 * Lists one year's astronomical events in a one-column grid and prints them. CountClick checks the
 * year field, gathers a request from the sky context and either builds the rows at once or hands
 * the request to the worker; both ways end in the member ShowEvents, which fills the grid and
 * records which year and era the rows belong to. A change of the year text empties the grid and
 * cancels the worker through clearGrid, so rows and field stay in step. printGrid works from the
 * grid's own rows and the recorded year, not from a new computation.
 */
#include "sky/ui/AlmanacForm.h"

#include "astro/AngleFormat.h"
#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/SettingsFiles.h"
#include "core/ui/Dialogs.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"
#include "platform/ShellOpen.h"
#include "sky/AlmanacPrint.h"
#include "sky/ObservingPlace.h"
#include "sky/SkyContext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kHelpFile = QStringLiteral("Almanakka.html");
// Printer dots per inch the page layout is measured in.
constexpr int kPrintDpi = 600;

QString RangeMessage() { return QStringLiteral("0 .. ") + QString::number(kAlmanacMaxYear); }
} // namespace

// The order matters: FormCreate calls m_today and writes into widgets that buildControls makes,
// and the progress connection needs ProgressBar1 to exist.
TAlmanacForm::TAlmanacForm(SkyContext* sky, QWidget* parent, Today today)
    : QMainWindow(parent), m_sky(sky), m_today(std::move(today))
{
    setObjectName(QStringLiteral("AlmanacForm"));
    setWindowTitle(QStringLiteral("Almanakka"));
    // An empty std::function throws when called, so the fallback has to be in place before
    // FormCreate asks for the year.
    if (!m_today)
        m_today = [] { return QDate::currentDate(); };
    buildControls();
    buildMenu();
    FormCreate();
    connect(&m_worker, &Worker::progress, ProgressBar1, [this](int done, int) { ProgressBar1->setValue(done); });
    connect(&m_worker, &Worker::finished, this, &TAlmanacForm::runFinished);
}

// Members go before the QMainWindow base, so m_worker is destroyed while the child widgets its
// callbacks use still exist.
TAlmanacForm::~TAlmanacForm() = default;

QString TAlmanacForm::settingsPath() const { return Settings().mainPath(); }

void TAlmanacForm::buildControls()
{
    auto* central = new QWidget;
    auto* outer = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    auto* controls = new QVBoxLayout;
    auto* yearRow = new QHBoxLayout;
    edYear = Named(new QLineEdit, "edYear");
    edYear->setFixedWidth(56);
    Count = Named(new QPushButton(QStringLiteral("&Laske")), "Count");
    lbBChr = Named(new QLabel(QStringLiteral("e.Kr.")), "lbBChr");
    lbBChr->hide();
    yearRow->addWidget(new QLabel(QStringLiteral("Vuosi")));
    yearRow->addWidget(edYear);
    yearRow->addWidget(lbBChr);
    yearRow->addWidget(Count);
    yearRow->addStretch();
    controls->addLayout(yearRow);
    auto* modeRow = new QHBoxLayout;
    RadioButton1 = Named(new QRadioButton(QStringLiteral("osittainen")), "RadioButton1");
    RadioButton2 = Named(new QRadioButton(QStringLiteral("totaali")), "RadioButton2");
    RadioButton2->setToolTip(QStringLiteral("myös planeettojen lähekkäisyydet"));
    modeRow->addWidget(RadioButton1);
    modeRow->addWidget(RadioButton2);
    modeRow->addStretch();
    controls->addLayout(modeRow);
    top->addLayout(controls);

    Panel3 = Named(new QFrame, "Panel3");
    Panel3->setFrameShape(QFrame::StyledPanel);
    auto* note = new QVBoxLayout(Panel3);
    note->setContentsMargins(6, 2, 6, 2);
    note->setSpacing(0);
    for (const QString& line :
         {QStringLiteral("Vuosi 3 e.Kr. näkyy"), QStringLiteral("almanakassa "), QStringLiteral("vuotena  -2  jne.")})
        note->addWidget(new QLabel(line));
    Panel3->hide();
    top->addWidget(Panel3);
    outer->addLayout(top);

    ProgressBar1 = Named(new QProgressBar, "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    outer->addWidget(ProgressBar1);

    StringGrid1 = Named(new QTableWidget(0, 1), "StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    // The minimum is lowered along with the default, since a style's own minimum row height may be
    // more than 16 pixels.
    StringGrid1->verticalHeader()->setMinimumSectionSize(16);
    StringGrid1->verticalHeader()->setDefaultSectionSize(16);
    StringGrid1->setColumnWidth(0, 478);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setWordWrap(false);
    StringGrid1->setTextElideMode(Qt::ElideNone);
    StringGrid1->setShowGrid(true);
    // The rows were laid out for a small font: the longest fits the column at 8 points.
    QFont small = StringGrid1->font();
    small.setPointSize(8);
    StringGrid1->setFont(small);
    // Room for the column, the frame on both sides and the scroll bar that is always on. With a
    // frame of 1 and a bar of 16 that is 478 + 2 + 16 = 496 pixels, so nothing is cut off although
    // the horizontal bar is off.
    StringGrid1->setFixedWidth(478 + 2 * StringGrid1->frameWidth() +
                               StringGrid1->verticalScrollBar()->sizeHint().width());
    // At least 24 rows of 16 pixels, 384 in all.
    StringGrid1->setMinimumHeight(16 * 24);
    StringGrid1->hide();
    outer->addWidget(StringGrid1, 1);
    // The grid is shown by the first run; its room is kept meanwhile.
    QSizePolicy room = StringGrid1->sizePolicy();
    room.setRetainSizeWhenHidden(true);
    StringGrid1->setSizePolicy(room);
    setCentralWidget(central);

    connect(Count, &QPushButton::clicked, this, &TAlmanacForm::CountClick);
    // The window has one action: Enter in its field runs it, as a default button would.
    connect(edYear, &QLineEdit::returnPressed, this, &TAlmanacForm::CountClick);
    // textEdited comes from the user's typing only, while textChanged also follows setText. A year
    // set by the program therefore clears the grid but is not range-checked with a beep.
    connect(edYear, &QLineEdit::textEdited, this, &TAlmanacForm::edYearEdited);
    connect(edYear, &QLineEdit::textChanged, this, &TAlmanacForm::clearGrid);
}

void TAlmanacForm::buildMenu()
{
    QMenuBar* bar = menuBar();
    QAction* close = bar->addAction(QStringLiteral("&Sulje lomake"));
    close->setObjectName(QStringLiteral("Suljelomake1"));
    connect(close, &QAction::triggered, this, &QWidget::close);
    QAction* print = bar->addAction(QStringLiteral("&Tulosta"));
    print->setObjectName(QStringLiteral("Tulosta1"));
    connect(print, &QAction::triggered, this, &TAlmanacForm::printGrid);
    QAction* help = bar->addAction(QStringLiteral("&Neuvoja"));
    help->setObjectName(QStringLiteral("Neuvoja1"));
    connect(help, &QAction::triggered, this, &TAlmanacForm::openHelp);
}

// Sets the starting state. The size hint depends on the finished controls, and the stored geometry
// is applied after resize so that resize does not overwrite it.
void TAlmanacForm::FormCreate()
{
    resize(sizeHint().width(), 560);
    RestoreWindowGeometry(this, IniFile(settingsPath()), kOrbistoSection, QStringLiteral("fAlmanac"),
                          GeometryLayout::ConstTopLeft, LayoutDefaults(QStringLiteral("fAlmanac")));
    RadioButton1->setChecked(true);
    // This already fires textChanged and so clearGrid, which finds an empty grid and an idle
    // worker.
    edYear->setText(QString::number(m_today().year()));
}

// The era given here drives only the note, the panel and the test for old rows; CountClick asks
// the sky context for the era when a run starts. The explicit clearGrid is needed because setText
// with unchanged text emits no textChanged: going from 3 to 3 "e.Kr." would otherwise leave the
// old rows standing.
void TAlmanacForm::showForYear(int year, bool beforeCommonEra)
{
    // The same digits in the other era are another year.
    if (beforeCommonEra != m_shownBeforeCommonEra)
        clearGrid();
    edYear->setText(QString::number(year));
    lbBChr->setVisible(beforeCommonEra);
    Panel3->setVisible(beforeCommonEra);
    show();
    raise();
    activateWindow();
}

void TAlmanacForm::edYearEdited(const QString& text)
{
    // Before any message: the rows of the old year must not stand beside it.
    clearGrid();
    // An emptied field is being retyped, not refused.
    if (text.isEmpty())
        return;
    std::string message;
    // A refused text stays in the field but selected, so the next key replaces it.
    if (!astro::CheckIntRange(text.toStdString(), kAlmanacMaxYear, message)) {
        QApplication::beep();
        MessagePort::warn(QString::fromStdString(message));
        edYear->selectAll();
    }
}

// Removing the rows deletes their items. The cancel does not wait for the worker; it makes the
// result callback in CountClick drop what the run returns.
void TAlmanacForm::clearGrid()
{
    // Rows of another year must not stand under the new one, nor arrive later.
    StringGrid1->setRowCount(0);
    m_worker.cancel();
}

// Runs the checks in order: busy, missing year, year too large, unusable time difference, unusable
// place. The first four end the call; a bad place only turns the total mode into the partial one.
void TAlmanacForm::CountClick()
{
    // Enter in the year field gets here even while the button is disabled, so this test is what
    // keeps a second run from starting.
    if (m_worker.busy())
        return;
    const QString text = edYear->text().trimmed();
    // Only the first character is tested: "-2" is refused here, while "12a" passes on to
    // YearFieldNumber. Years before the common era are typed without a sign, the era coming from
    // the sky context.
    if (text.isEmpty() || !text.front().isDigit()) {
        // No year at all is not year 0.
        QApplication::beep();
        MessagePort::warn(kYearMissingMessage);
        edYear->setFocus();
        edYear->selectAll();
        return;
    }
    const int typed = YearFieldNumber(text);
    if (typed > kAlmanacMaxYear) {
        QApplication::beep();
        MessagePort::warn(RangeMessage());
        edYear->selectAll();
        return;
    }
    StringGrid1->show();
    // m_sky is a QPointer and turns null if the context is destroyed; the run then uses the common
    // era and the default place.
    const bool bce = m_sky && m_sky->beforeCommonEra();
    m_runBeforeCommonEra = bce;
    lbBChr->setVisible(bce);
    Panel3->setVisible(bce);

    AlmanacRequest request;
    request.year = typed;
    request.beforeCommonEra = bce;
    request.place = m_sky ? m_sky->place() : DefaultPlace();
    request.difference = FieldNumber(request.place.difference);
    // The PC clock's own difference is the one in force on each row's date.
    if (m_sky && m_sky->differenceFromPc())
        request.zone = m_zone;
    request.total = RadioButton2->isChecked();
    // A valid zone gives the difference for each date, so the single stored number has to be
    // usable only when there is no zone.
    if (!request.zone.isValid() && !UsableDifference(request.difference)) {
        MessagePort::warn(kDifferenceMessage);
        emit skyWindowWanted();
        return;
    }
    // The place is read only for the total mode. When it fails, the run goes on without the pairs,
    // although the "totaali" button stays checked.
    if (request.total && !ReadPlaceNumbers(request.place, !request.place.north, !request.place.west)) {
        // The pairs need a real place; the year's other events do not.
        MessagePort::warn(kAlmanacPlaceMessage);
        emit skyWindowWanted();
        request.total = false;
    }
    // Counted after the refusals, so a call that stopped at a message is not a started run.
    ++m_runsStarted;
    // Without the two callbacks the partial build runs inside this call: the grid is filled on
    // return, and neither the progress bar nor the button is touched.
    if (!request.total) {
        ShowEvents(BuildAlmanac(request));
        return;
    }

    const AlmanacRun frame = StartAlmanacRun(request.year, request.beforeCommonEra, request.difference, request.zone);
    // The conversion to int cuts off decimals. The small addition keeps a span of 364.9999999999
    // days at 365 instead of 364.
    ProgressBar1->setRange(0, static_cast<int>(frame.end - frame.start + 1e-9));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    Count->setEnabled(false);
    // The request is captured by value, so later edits of the window or the place do not reach a
    // run that is going.
    m_worker.start(
        [request](const WorkControl& work) {
            return BuildAlmanac(
                request, [&work](int done, int days) { work.progress(done, days); },
                [&work] { return work.cancelled(); });
        },
        [this](const AlmanacRun& run) {
            // A run the year field or a close has cancelled shows nothing.
            if (!m_worker.cancelled() && !run.cancelled)
                ShowEvents(run);
        });
}

// Undoes what CountClick set up for a total run. It is kept apart from showing the rows, because a
// cancelled run has no rows to show but the button must come back.
void TAlmanacForm::runFinished()
{
    ProgressBar1->hide();
    Count->setEnabled(true);
}

void TAlmanacForm::ShowEvents(const AlmanacRun& run)
{
    // The leading :: picks the free function that makes the texts; without it the name would find
    // this member.
    const QStringList rows = ::ShowEvents(run);
    // The rows must exist first, since setItem outside the row count stores nothing. The grid owns
    // the items.
    StringGrid1->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        StringGrid1->setItem(i, 0, new QTableWidgetItem(rows[i]));
    m_shownYear = run.year;
    m_shownBeforeCommonEra = m_runBeforeCommonEra;
    emit shown();
}

QStringList TAlmanacForm::rows() const
{
    QStringList out;
    for (int i = 0; i < StringGrid1->rowCount(); ++i) {
        const QTableWidgetItem* item = StringGrid1->item(i, 0);
        // A cell without an item gives an empty string, so list positions still match grid rows.
        out << (item ? item->text() : QString());
    }
    return out;
}

void TAlmanacForm::printGrid()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!Dialogs::print(this, printer))
        return;
    // Set after the dialog, so that its choice does not replace it, and before painting begins. At
    // 600 dots per inch, 10-point type is about 83 dots high.
    printer.setResolution(kPrintDpi);
    const QStringList lines = rows();
    // An empty grid can be printed too; the year then comes from the field.
    const int year = lines.isEmpty() ? YearFieldNumber(edYear->text().trimmed()) : m_shownYear;
    QPainter painter;
    if (!painter.begin(&printer)) {
        MessagePort::warn(QStringLiteral("Tulostus ei onnistunut"));
        return;
    }
    // Only the width and height are used below, because the painter's origin is already the corner
    // of the printable area.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    // The date, time and text at columns of the printer's type; smaller type only when the
    // longest text would run off the page.
    QFont font = painter.font();
    double size = 10.0;
    AlmanacPrintColumns columns;
    // Each pass measures the right edge of the longest text and shrinks the type by the overshoot:
    // a width of 4800 against a right edge of 6000 takes 10 points to 8. It measures again because
    // glyph widths need not scale exactly with the size. With no rows the edge is 0 and the first
    // pass ends the loop.
    for (int attempt = 0; attempt < 3; ++attempt) {
        font.setPointSizeF(size);
        const QFontMetrics metrics(font, &printer);
        const auto width = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
        columns = AlmanacColumnsFor(lines, width, metrics.horizontalAdvance(QStringLiteral("MM")));
        int right = 0;
        for (const QString& row : lines)
            right = std::max(right, columns.text + width(SplitAlmanacRow(row).text));
        if (right <= area.width())
            break;
        size *= double(area.width()) / right;
    }
    // Starting at 0 keeps a blank sheet from coming first. Each change of number makes one new
    // page, so the layout has to deliver its items grouped by page.
    int page = 0;
    for (const AlmanacPrintItem& item : AlmanacPrintLayout(lines, year, area.height(), columns)) {
        if (item.page != page) {
            printer.newPage();
            page = item.page;
        }
        // An item of 10 points takes the fitted size; other sizes are printed as given.
        font.setPointSizeF(item.pointSize == 10 ? size : item.pointSize);
        painter.setFont(font);
        // drawText places the baseline, so the ascent is added to make item.y the top of the line.
        painter.drawText(QPoint(item.x, item.y + painter.fontMetrics().ascent()), item.text);
    }
    painter.end();
}

void TAlmanacForm::openHelp()
{
    // Serves both a file that is not found and one that the desktop cannot open. It captures
    // nothing, so it may be called after this method has returned.
    const auto failed = [] {
        MessagePort::warn(QStringLiteral(" Tiedosto puuttuu tai sitä ei voi aukaista") + kHelpFile);
    };
    const QString path = FindDataFile(kHelpFile);
    if (path.isEmpty()) {
        failed();
        return;
    }
    OpenDocumentWithDesktop(path, this, failed);
}

// Only the run is cancelled; rows already in the grid stay there.
void TAlmanacForm::closeEvent(QCloseEvent* event)
{
    // A closed window shows nothing: a scan for it would only burn time.
    m_worker.cancel();
    SaveWindowGeometry(this, IniFile(settingsPath()), kOrbistoSection, QStringLiteral("fAlmanac"),
                       GeometryLayout::ConstTopLeft, true);
    event->accept();
}
