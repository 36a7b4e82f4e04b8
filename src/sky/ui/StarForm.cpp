/*
 * Shows a star catalogue as a table, lets the user pick a star into edit fields, and hands that
 * star on or prints the list. LoadStarList fills StarGridModel, which the table view displays; a
 * click or Enter copies the row into the fields through chooseRow. The star passed on by the
 * starValuesRequested signal is built from the fields and not from the table, so edits made there
 * count. Closing hides the window and saves its geometry, and the next showing clears the fields
 * and reads the catalogue again.
 */
#include "sky/ui/StarForm.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/SettingsFiles.h"
#include "core/ui/Dialogs.h"
#include "core/ui/Named.h"
#include "core/ui/WidgetPrint.h"
#include "core/ui/WindowGeometry.h"
#include "sky/ObservingPlace.h"
#include "sky/StarCatalogue.h"
#include "sky/ui/OrbistoForm.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Sizes in pixels. The column width is a lower limit that buildGrid may raise, while the row
// height is fixed.
constexpr int kColumnWidth = 75;
constexpr int kRowHeight = 18;
// The printed list is laid out in the units of a 600 dpi page.
constexpr int kPrintResolution = 600;

QString settingsPath() { return Settings().mainPath(); }
} // namespace

// The rows may change only between the begin and end calls. The reset makes an attached view drop
// its old indexes and selection, which could otherwise point at rows that no longer exist.
void StarGridModel::setRows(QList<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// A table has no child items, so a valid parent must give 0 here and in columnCount.
int StarGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int StarGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kStarFieldCount; }

QVariant StarGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    // value() gives an empty text when a row has fewer fields than there are columns, where the
    // index operator would run past the end.
    return m_rows[index.row()].value(index.column());
}

TStarForm::TStarForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("StarForm"));
    setWindowTitle(QStringLiteral("Tähdet"));
    // The model has to exist before buildControls, because buildGrid attaches it to the view. The
    // geometry is restored last, when the window has its contents, under the same "fStarf" key
    // that closeEvent saves.
    m_model = new StarGridModel(this);
    buildControls();
    RestoreWindowGeometry(this, IniFile(settingsPath()), kOrbistoSection, QStringLiteral("fStarf"),
                          GeometryLayout::ConstTopLeft, LayoutDefaults(QStringLiteral("fStarf")));
}

void TStarForm::buildControls()
{
    auto* central = new QWidget;
    auto* outer = new QHBoxLayout(central);
    // The two builders return layouts without a parent, and addLayout takes ownership of them.
    outer->addLayout(buildGrid());
    outer->addLayout(buildChosenStar());
    setCentralWidget(central);
    buildMenu();
}

QVBoxLayout* TStarForm::buildGrid()
{
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    // The designed width fits the catalogue's texts in a small font; a larger desktop font
    // widens the columns so that no right ascension or declination is cut.
    const int columnWidth =
        std::max(kColumnWidth, fontMetrics().horizontalAdvance(QStringLiteral("-00:00:00.000")) + 8);
    // These labels replace the table's own header, which is hidden below. Zero spacing and the
    // same fixed width as the table's columns keep each caption over its column, so the captions
    // must follow the order of the fields in a row.
    auto* headings = new QHBoxLayout;
    headings->setSpacing(0);
    const QString epoch = QStringLiteral("Epookki 2000.0");
    const std::pair<const char16_t*, QString> heads[] = {
        {u"Nimi", {}},
        {u"Rektaskensio", epoch},
        {u"Deklinaatio", epoch},
        {u"PrpA", QStringLiteral("Ominaisliike rektaskensiossa")},
        {u"PrpD", QStringLiteral("Ominaisliike deklinaatiossa")},
        {u"SAO", QStringLiteral("Tähtiluettelon numero")},
        {u"Vmagn", QStringLiteral("Visuaalinen magnitude")},
    };
    for (const auto& [caption, hint] : heads) {
        auto* heading = new QLabel(QString::fromUtf16(caption));
        heading->setFixedWidth(columnWidth);
        if (!hint.isEmpty())
            heading->setToolTip(hint);
        headings->addWidget(heading);
    }
    headings->addStretch();
    left->addLayout(headings);

    StringGrid1 = Named(new QTableView, "StringGrid1");
    StringGrid1->setModel(m_model);
    StringGrid1->setToolTip(QStringLiteral("Valitse tähti klikkaamalla"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setDefaultSectionSize(columnWidth);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setWordWrap(false);
    // Room for all columns, the permanent vertical scroll bar and the frame on both sides. The
    // horizontal scroll bar is off, so a narrower table would leave the last column out of reach.
    StringGrid1->setFixedWidth(kStarFieldCount * columnWidth + StringGrid1->verticalScrollBar()->sizeHint().width() +
                               2 * StringGrid1->frameWidth());
    // Height for 20 rows, 20 * 18 = 360 pixels; the stretch factor lets the table grow beyond
    // that.
    StringGrid1->setMinimumHeight(20 * kRowHeight);
    left->addWidget(StringGrid1, 1);
    // A click or Enter on a row chooses the star; the focus alone does not.
    connect(StringGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) { chooseRow(index.row()); });
    // Some desktop styles send activated for mouse clicks too. Choosing the same row twice just
    // writes the same texts again.
    connect(StringGrid1, &QTableView::activated, this, [this](const QModelIndex& index) { chooseRow(index.row()); });
    return left;
}

QVBoxLayout* TStarForm::buildChosenStar()
{
    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    right->addLayout(form);
    // Makes one edit field of fixed width. The fields are left editable, so the user can adjust a
    // chosen star or type one in.
    const auto field = [](const char* name, const QString& hint, int width) {
        auto* e = Named(new QLineEdit, name);
        e->setFixedWidth(width);
        if (!hint.isEmpty())
            e->setToolTip(hint);
        return e;
    };
    const QString year2000 = QStringLiteral("Vuonna 2000");
    Edit1 = field("Edit1", {}, 130);
    Edit2 = field("Edit2", year2000, 110);
    Edit3 = field("Edit3", year2000, 110);
    Edit4 = field("Edit4", QStringLiteral("Ominaisliike rektaskension suhteen"), 80);
    Edit5 = field("Edit5", QStringLiteral("Ominaisliike deklinaation suhteen"), 80);
    Edit6 = field("Edit6", QStringLiteral("Smithsonian Astrophysical  Observatoryn luettelonumero"), 80);
    Edit7 = field("Edit7", QStringLiteral("Näennäinen visuaalimagnitudi"), 60);
    form->addRow(QStringLiteral("Tähti"), Edit1);
    form->addRow(QStringLiteral("Rektaskensio"), Edit2);
    form->addRow(QStringLiteral("Deklinaatio"), Edit3);
    form->addRow(QStringLiteral("PrpA"), Edit4);
    form->addRow(QStringLiteral("PrpD"), Edit5);
    form->addRow(QStringLiteral("SAO"), Edit6);
    form->addRow(QStringLiteral("Vmagn"), Edit7);

    Values = Named(new QPushButton(QStringLiteral("Tähti&arvot")), "Values");
    Values->setToolTip(QStringLiteral("Tulostaa valitun tähden arvot"));
    connect(Values, &QPushButton::clicked, this, &TStarForm::ValuesClick);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(Values);
    buttonRow->addStretch();
    right->addLayout(buttonRow);
    lblNumberStars = Named(new QLabel, "lblNumberStars");
    right->addWidget(lblNumberStars);
    right->addStretch();
    return right;
}

void TStarForm::buildMenu()
{
    // The actions sit directly on the menu bar without submenus, so a click on the bar runs them
    // at once.
    QMenuBar* bar = menuBar();
    QAction* closeAction = bar->addAction(QStringLiteral("&Sulje lomake"));
    closeAction->setObjectName(QStringLiteral("Sulje1"));
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    QAction* page = bar->addAction(QStringLiteral("&Tulosta sivu"));
    page->setObjectName(QStringLiteral("Tulostasivu1"));
    connect(page, &QAction::triggered, this, &TStarForm::printPage);
    QAction* list = bar->addAction(QStringLiteral("Tu&losta tähtiluettelo"));
    list->setObjectName(QStringLiteral("Tulostaluettelo1"));
    connect(list, &QAction::triggered, this, &TStarForm::printStarList);
    QAction* help = bar->addAction(QStringLiteral("&Neuvoja"));
    help->setObjectName(QStringLiteral("Neuvoja1"));
    connect(help, &QAction::triggered, this, [this] { OpenOrbistoHelp(this); });
}

// The order must match that of ChosenStarFields, because chooseRow pairs the two by index.
std::array<QLineEdit*, 7> TStarForm::edits() const { return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7}; }

void TStarForm::LoadStarList()
{
    // The leading :: selects the free function; without it the name would mean this method. On
    // failure the table and the count label keep their earlier contents.
    StarList list = ::LoadStarList(DataFolder() + kStarFileName);
    if (!list.loaded) {
        MessagePort::warn(list.message);
        return;
    }
    m_model->setRows(std::move(list.rows));
    lblNumberStars->setText(list.countText);
}

void TStarForm::chooseRow(int row)
{
    // Guards against an index outside the current rows, including the -1 of an invalid model
    // index.
    if (row < 0 || row >= m_model->rows().size())
        return;
    const auto fields = ChosenStarFields(m_model->rows()[row]);
    const auto targets = edits();
    for (std::size_t i = 0; i < targets.size(); ++i)
        targets[i]->setText(fields[i]);
}

astro::StarData TStarForm::chosenStar() const
{
    astro::StarData star;
    // The name is cut to 15 characters before the conversion to UTF-8, so with letters such as
    // "ä", which take two bytes, the result can be longer than 15 bytes. The catalogue number in
    // Edit6 is not passed on.
    star.name = Edit1->text().left(15).toStdString();
    star.rightAscension = Edit2->text().toStdString();
    star.declination = Edit3->text().toStdString();
    star.properMotionRa = Edit4->text().toStdString();
    star.properMotionDec = Edit5->text().toStdString();
    star.magnitude = Edit7->text().toStdString();
    return star;
}

void TStarForm::ValuesClick()
{
    // Only the name decides whether a star is chosen; the other fields go on as they are, even
    // when empty.
    if (Edit1->text().isEmpty()) {
        MessagePort::warn(kChooseStarMessage);
        return;
    }
    emit starValuesRequested(chosenStar());
}

void TStarForm::printPage() { PrintWidgetImageAtOnce(this); }

void TStarForm::printStarList()
{
    QPrinter printer(QPrinter::HighResolution);
    if (Dialogs::print(this, printer))
        printStarListTo(printer);
}

void TStarForm::printStarListTo(QPrinter& printer) const
{
    // The resolution has to be set before painter.begin() to apply to the whole print, and the
    // page area below is measured in the same units.
    printer.setResolution(kPrintResolution);
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QList<QStringList>& rows = m_model->rows();
    // The columns as wide as the printer's type needs, smaller type only when the page is too
    // narrow for them.
    QFont font = painter.font();
    double size = 10.0;
    StarListColumns columns{};
    // Each round measures the columns at the current size and finds the right edge of the widest
    // last field or its heading. If that passes the page edge, the size shrinks in proportion:
    // with 5000 units needed and 4000 available, 10 points become 8. Text widths do not scale
    // exactly with the point size, so the result is measured again, in at most three rounds.
    for (int attempt = 0; attempt < 3; ++attempt) {
        font.setPointSizeF(size);
        const QFontMetrics metrics(font, &printer);
        const auto width = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
        columns = StarListColumnsFor(rows, width, metrics.horizontalAdvance(QStringLiteral("MM")));
        int right = columns.back() + width(StarListHeadings().back());
        for (const QStringList& row : rows)
            right = std::max(right, columns.back() + width(row.value(kStarFieldCount - 1)));
        if (right <= area.width())
            break;
        size *= double(area.width()) / right;
    }
    int page = 1;
    // Page 1 is already open after painter.begin(), so newPage() is called only when the number
    // changes. One call is made per change, which relies on the texts arriving page by page
    // without gaps.
    for (const PrintedText& t : StarListPrintout(rows, lblNumberStars->text(), area.height(), columns, true)) {
        if (t.page != page) {
            printer.newPage();
            page = t.page;
        }
        // A size of 10 marks text that follows the fitted size, for example 8 after shrinking;
        // other sizes are used as given.
        font.setPointSizeF(t.pointSize == 10 ? size : t.pointSize);
        // The font must be set before drawing, because the ascent added below is taken from the
        // painter's current font. drawText places the baseline at the given point, and the ascent
        // moves it down from the top edge.
        painter.setFont(font);
        // The position is the text's top-left corner.
        painter.drawText(QPoint(t.x, t.y + painter.fontMetrics().ascent()), t.text);
    }
    painter.end();
}

void TStarForm::showEvent(QShowEvent* event)
{
    // Shown by the program (not restored from the task bar): the list is read afresh.
    if (!event->spontaneous()) {
        // With the name field empty, ValuesClick asks for a star until a new one is chosen, so a
        // star from the last showing cannot be sent on by accident.
        for (QLineEdit* e : edits())
            e->clear();
        LoadStarList();
    }
    QMainWindow::showEvent(event);
}

void TStarForm::closeEvent(QCloseEvent* event)
{
    // The position is saved at every close, since the window object lives on and its constructor,
    // which restores the geometry, does not run again at the next showing.
    SaveWindowGeometry(this, IniFile(settingsPath()), kOrbistoSection, QStringLiteral("fStarf"),
                       GeometryLayout::ConstTopLeft, true);
    event->accept(); // hidden, kept for the next time
}
