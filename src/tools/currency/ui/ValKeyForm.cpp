/*
 * Runs the converter window: an amount in one currency is turned into sums for the whole currency
 * table, with rates held by the RatesService. The constructor creates the controls and the menu,
 * fills them from the service and only then connects the two. From there on, edits go from the
 * boxes to the service, and its signals come back to the boxes, the date and the status bar. A new
 * amount or a newly chosen currency goes through the conversion functions to showOutcome. Closing
 * stops a running download and saves before the window is deleted.
 */
#include "tools/currency/ui/ValKeyForm.h"

#include "core/ui/WindowGeometry.h"
#include "tools/currency/RahixLayout.h"
#include "tools/currency/ui/AvboutBox.h"
#include "tools/currency/ui/LoadForm.h"

#include "core/AppFolders.h"
#include "core/DateUtils.h"
#include "core/MessagePort.h"
#include "core/ui/Named.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kRefreshCaption = QStringLiteral("Päivitetty:");
// The longest text a rate or sum box holds: ten characters.
const QString kBoxSample = QStringLiteral("0000000000");

// The left panel's picture: a stack of coins and a note.
QPixmap rahixPicture()
{
    const QSize size(48, 40);
    QPixmap picture(size);
    // A new pixmap's content is undefined, so it is cleared before anything is drawn.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 90, 40), 1.2));
    p.setBrush(QColor(150, 205, 140));
    p.drawRoundedRect(QRectF(2, 3, 32, 18), 2, 2);
    p.drawEllipse(QPointF(18, 12), 5, 5);
    const QColor rim(150, 110, 20);
    const QColor gold(235, 190, 60);
    // Drawn from the bottom up, each coin covering part of the one below: the tops are at y = 30,
    // 26, 22 and 18.
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(rim, 1.0));
        p.setBrush(gold);
        p.drawEllipse(QRectF(20, 30 - i * 4, 26, 8));
    }
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(7);
    p.setFont(font);
    p.setPen(rim.darker(140));
    // The same rectangle as the last coin (i = 3, y = 30 - 12 = 18), so the sign sits on the top
    // of the stack.
    p.drawText(QRectF(20, 18, 26, 8), Qt::AlignCenter, QStringLiteral("€"));
    return picture;
}

// The box has no parent yet; the layout it is added to gives it one.
QLineEdit* box(const QString& name, int width)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    return edit;
}

} // namespace

// The order matters: FormCreate measures the menu and the content, so both must exist, and it
// fills the boxes before connectRates, so the first values are not sent back to the service as
// edits.
TValKeyForm::TValKeyForm(RatesService* rates, QWidget* parent)
    : QMainWindow(parent), m_rates(rates), m_today([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("ValKeyForm"));
    setWindowTitle(QStringLiteral("Rahix"));
    // close() destroys the window, so a pointer to it kept elsewhere must be a guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
    setToolTip(QStringLiteral("Click Size to open to a large window"));
    buildControls();
    buildMenu();
    FormCreate();
    connectRates();
}

// The help box goes with the window that opened it.
TValKeyForm::~TValKeyForm() { delete m_helpBox.data(); }

// Null before the first Help1Click, and again once the box has been destroyed, since the member is
// a QPointer.
TAvboutBox* TValKeyForm::helpBox() const { return m_helpBox; }

TLoadForm* TValKeyForm::loadForm() const { return m_load; }

QString TValKeyForm::statusText() const { return StatusBar1->text(); }

QWidget* TValKeyForm::buildAmountPanel(int boxWidth)
{
    auto* amountPanel = Named(new QFrame, "Panel1");
    amountPanel->setFrameShape(QFrame::StyledPanel);
    auto* picture = Named(new QLabel, "Image1");
    picture->setPixmap(rahixPicture());
    lblFeed = Named(new QLabel(QStringLiteral("EUR")), "lblFeed");
    QFont feedFont = lblFeed->font();
    feedFont.setBold(true);
    lblFeed->setFont(feedFont);
    edFeed = box(QStringLiteral("edFeed"), boxWidth);
    edFeed->setToolTip(QStringLiteral("Give the amount of money"));
    lbRefresh = Named(new QLabel, "lbRefresh");
    // A QLabel has no clicked signal; eventFilter turns a left click on it into lbRefreshClick.
    lbRefresh->installEventFilter(this);
    // The underline lasts until a fetch ends as Updated. The other captions pass on the current
    // underline, so it tells whether this window has seen its rates updated.
    setRefreshCaption(kRefreshCaption, true);
    lbDate = Named(new QLabel, "lbDate");
    // Compact, so that the small window shows the date too.
    auto* amountLayout = new QVBoxLayout(amountPanel);
    amountLayout->setContentsMargins(4, 2, 4, 4);
    amountLayout->setSpacing(2);
    auto* feedRow = new QHBoxLayout;
    feedRow->addWidget(lblFeed, 0, Qt::AlignBottom);
    feedRow->addStretch();
    feedRow->addWidget(picture);
    amountLayout->addLayout(feedRow);
    amountLayout->addWidget(edFeed);
    amountLayout->addSpacing(4);
    amountLayout->addWidget(lbRefresh);
    amountLayout->addWidget(lbDate);
    amountLayout->addStretch();
    return amountPanel;
}

QList<QWidget*> TValKeyForm::buildColumns(int boxWidth)
{
    // Radio buttons exclude each other by themselves only under one parent. These are spread over
    // three panels, so the group is what keeps a single currency checked.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    QGridLayout* columns[3];
    QList<QWidget*> panels;
    for (int c = 0; c < 3; ++c) {
        panels << new QWidget;
        panels[c]->setObjectName(QStringLiteral("Column%1").arg(c + 1));
        columns[c] = new QGridLayout(panels[c]);
        columns[c]->setContentsMargins(4, 0, 4, 0);
        columns[c]->setHorizontalSpacing(4);
        columns[c]->setVerticalSpacing(1);
    }
    auto* formerTitle = Named(new QLabel(QStringLiteral("Entisiä eurooppalaisia valuuttoja")), "lbFormer");
    QFont titleFont = formerTitle->font();
    titleFont.setBold(true);
    formerTitle->setFont(titleFont);
    // The next free row of each column. The third starts at 1 because its title takes row 0: its
    // headings come in row 1 and its first currency in row 2, one lower than in the other columns.
    int nextRow[3] = {0, 0, 1};
    columns[2]->addWidget(formerTitle, 0, 0, 1, 3);
    for (int c = 0; c < 3; ++c) {
        const int r = nextRow[c]++;
        columns[c]->addWidget(new QLabel(QStringLiteral("Valuutta")), r, 0);
        columns[c]->addWidget(new QLabel(QStringLiteral("Kurssi")), r, 1);
        columns[c]->addWidget(new QLabel(QStringLiteral("Summa")), r, 2);
    }
    for (int i = 0; i < kCurrencyCount; ++i) {
        const CurrencyRow& row = CurrencyRows()[i];
        auto* button = new QRadioButton(QString::fromLatin1(row.code));
        button->setObjectName(CurrencyButtonName(i));
        button->setToolTip(QString::fromLatin1(row.hint));
        // The group's id, the place in the button and box arrays and the index given to
        // CurrencyClick are all the same table index.
        group->addButton(button, i);
        m_buttons[i] = button;
        m_rateBoxes[i] = box(RateBoxName(i), boxWidth);
        m_sumBoxes[i] = box(SumBoxName(i), boxWidth);
        m_sumBoxes[i]->setReadOnly(true);
        // Applies to setText as well as to typing: a sum longer than ten characters is cut to fit.
        m_sumBoxes[i]->setMaxLength(kBoxSample.size());
        // The table counts columns from 1, the arrays here from 0, so its values must stay within
        // 1 to 3.
        const int c = row.column - 1;
        const int r = nextRow[c]++;
        columns[c]->addWidget(button, r, 0);
        columns[c]->addWidget(m_rateBoxes[i], r, 1);
        columns[c]->addWidget(m_sumBoxes[i], r, 2);
        // clicked comes from the user only; setChecked in code does not emit it, so CurrencyClick
        // can check its button without calling itself again.
        connect(button, &QRadioButton::clicked, this, [this, i] { CurrencyClick(i); });
    }
    // Must come after the currencies, as it appends below the last used row, and before the
    // stretch rows are added.
    buildAddressRows(columns[2]);
    for (int c = 0; c < 3; ++c)
        columns[c]->setRowStretch(columns[c]->rowCount(), 1);
    return panels;
}

// The address of the rates page and the start-up check box, under the former currencies.
void TValKeyForm::buildAddressRows(QGridLayout* column)
{
    auto* urlLabel = Named(new QLabel(QStringLiteral("Url:")), "lbUrl");
    edUrl = Named(new QLineEdit, "edUrl");
    urlLabel->setBuddy(edUrl);
    cbUpdate = Named(new QCheckBox(QStringLiteral("&Päivitys käynnistettäessä")), "cbUpdate");
    // The first row below the currencies. With 18 rows in use, the gap is row 18, the label 19,
    // the address 20 and the check box 21.
    int r = column->rowCount();
    column->setRowMinimumHeight(r++, 10);
    column->addWidget(urlLabel, r++, 0, 1, 3);
    column->addWidget(edUrl, r++, 0, 1, 3);
    column->addWidget(cbUpdate, r++, 0, 1, 3);
}

void TValKeyForm::buildControls()
{
    // Measured in the window's font, so the boxes grow with it; the 10 pixels leave room for frame
    // and margins.
    const int boxWidth = fontMetrics().horizontalAdvance(kBoxSample) + 10;
    QWidget* amountPanel = buildAmountPanel(boxWidth);
    const QList<QWidget*> columnPanels = buildColumns(boxWidth);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("Panel2"));
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    row->addWidget(amountPanel, 0, Qt::AlignTop);
    for (QWidget* panel : columnPanels)
        row->addWidget(panel, 0, Qt::AlignTop);
    m_firstColumn = columnPanels[0];

    // The controls keep their size; a small window shows their top left part.
    auto* central = new QWidget;
    // The central widget gets no layout on purpose: a layout would squeeze or stretch the content
    // with the window instead of letting the window cut it off.
    m_content->setParent(central);
    m_content->resize(m_content->sizeHint());
    // Lays out the panels now, before the window is shown, because applySize reads the first
    // column's geometry while the constructor is still running.
    m_content->layout()->activate();
    setCentralWidget(central);

    StatusBar1 = Named(new QLabel, "StatusBar1");
    statusBar()->addWidget(StatusBar1, 1);
    statusBar()->setSizeGripEnabled(false);

    // textChanged also fires when code sets the amount, so the sums follow in that case too.
    connect(edFeed, &QLineEdit::textChanged, this, [this] { CountThemClick(); });
}

void TValKeyForm::buildMenu()
{
    // Puts the action straight on the menu bar, without a submenu, so one click triggers it.
    const auto item = [this](const char* name, const QString& caption) {
        QAction* action = menuBar()->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    Close1 = item("Close1", QStringLiteral("&Sulje"));
    Size1 = item("Size1", QStringLiteral("&Avaa"));
    Size1->setToolTip(QStringLiteral("Lomake isoksi ja taas pieneksi"));
    // While the pointer is on the item, this text takes the status bar over and StatusBar1 is
    // hidden; it comes back afterwards.
    Size1->setStatusTip(Size1->toolTip());
    GetRates1 = item("GetRates1", QStringLiteral("&Kurssit"));
    OwnSave1 = item("OwnSave1", QStringLiteral("&Tallenna"));
    Reset1 = item("Reset1", QStringLiteral("&Alkuasetukset"));
    Help1 = item("Help1", QStringLiteral("&Neuvoja"));
    connect(Close1, &QAction::triggered, this, &TValKeyForm::Close1Click);
    connect(Size1, &QAction::triggered, this, &TValKeyForm::Size1Click);
    connect(GetRates1, &QAction::triggered, this, &TValKeyForm::GetRates1Click);
    connect(OwnSave1, &QAction::triggered, this, &TValKeyForm::OwnSave1Click);
    connect(Reset1, &QAction::triggered, this, &TValKeyForm::Reset1Click);
    connect(Help1, &QAction::triggered, this, &TValKeyForm::Help1Click);
}

// What the boxes hold goes to the service; what the service changes shows
// here. A box is set only when its text differs, so nothing goes round.
void TValKeyForm::connectRates()
{
    for (int i = 0; i < kCurrencyCount; ++i)
        connect(m_rateBoxes[i], &QLineEdit::textChanged, this,
                [this, i](const QString& text) { m_rates->setRate(i, text); });
    // The service outlives the window. Its connections end by themselves because the receivers are
    // this window or its children.
    connect(edUrl, &QLineEdit::textChanged, m_rates, &RatesService::setUrl);
    connect(cbUpdate, &QCheckBox::toggled, m_rates, &RatesService::setUpdateOnOpen);
    // If the service answers setRate with ratesChanged, showRates finds the box equal to the
    // stored rate and the exchange stops there.
    connect(m_rates, &RatesService::ratesChanged, this, &TValKeyForm::showRates);
    connect(m_rates, &RatesService::urlChanged, edUrl, [this](const QString& url) {
        if (edUrl->text() != url)
            edUrl->setText(url);
    });
    connect(m_rates, &RatesService::dateChanged, lbDate, &QLabel::setText);
    connect(m_rates, &RatesService::statusChanged, StatusBar1, &QLabel::setText);
    connect(m_rates, &RatesService::fetchFinished, this, &TValKeyForm::fetchFinished);
}

// Shows the service's stored state in the new controls. It must run before connectRates, and after
// buildControls and buildMenu.
void TValKeyForm::FormCreate()
{
    showRates();
    lbDate->setText(m_rates->date());
    edUrl->setText(m_rates->url());
    cbUpdate->setChecked(m_rates->updateOnOpen());
    StatusBar1->setText(m_rates->statusText());
    // Without a stored place the window stays where it would open by default; PlaceOnScreen is
    // called either way.
    if (const auto place = m_rates->storedPlace())
        move(place->left, place->top);
    PlaceOnScreen(this);
    // setChecked emits no clicked signal, so CurrencyClick does not run and the label beside the
    // amount is set separately.
    m_buttons[CurrencyIndex(QStringLiteral("EUR"))]->setChecked(true);
    lblFeed->setText(QStringLiteral("EUR"));
    lbRefresh->setCursor(Qt::PointingHandCursor);
    applySize(InitialRahixSize(logicalDpiY()));
}

// Used for the first filling and for every ratesChanged. It leaves the sums alone: they are
// counted anew when the amount changes or a currency is clicked.
void TValKeyForm::showRates()
{
    // Only boxes whose text differs, so that a box being typed in keeps its cursor.
    for (int i = 0; i < kCurrencyCount; ++i)
        if (m_rateBoxes[i]->text() != m_rates->rate(i))
            m_rateBoxes[i]->setText(m_rates->rate(i));
}

void TValKeyForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A show event also comes when the window is restored or shown again; only the first one may
    // start a download.
    if (m_shown)
        return;
    m_shown = true;
    // "Päivitys käynnistettäessä": the rates are fetched when the window opens.
    if (m_rates->updateOnOpen() && !m_rates->fetching())
        QTimer::singleShot(0, this, &TValKeyForm::GetRates1Click);
}

// Uses size hints rather than actual heights, since it is first called before the window has been
// laid out.
QSize TValKeyForm::fullSize() const
{
    const QSize content = m_content->sizeHint();
    return {content.width(), menuBar()->sizeHint().height() + content.height() + statusBar()->sizeHint().height()};
}

// Sizes the window to at least what its contents need. A height of 250 or more counts as the large
// size, anything lower as the small one.
void TValKeyForm::applySize(QSize size)
{
    // Where the fonts need more room than the designed sizes, the large
    // window still shows every control and the small one the whole width of
    // the first column.
    if (size.height() >= 250)
        size = size.expandedTo(fullSize());
    else
        size.setWidth(std::max(size.width(), m_firstColumn->geometry().right() + 1));
    // Leaves the maximized or minimized state first, so that the new size applies to a normal
    // window.
    if (isMaximized() || isMinimized())
        showNormal();
    resize(size);
}

// The current height tells ToggledRahixSize which of the two sizes the window has now.
void TValKeyForm::Size1Click() { applySize(ToggledRahixSize(logicalDpiY(), height())); }

// The three parts are independent: an empty code keeps the label, an empty message shows nothing,
// and an outcome without sums leaves the old sums in their boxes.
void TValKeyForm::showOutcome(const ConversionOutcome& outcome)
{
    if (!outcome.feedCode.isEmpty())
        lblFeed->setText(outcome.feedCode);
    if (!outcome.message.isEmpty())
        MessagePort::inform(outcome.message, QStringLiteral("Rahix"));
    if (outcome.sums)
        for (int i = 0; i < kCurrencyCount; ++i)
            m_sumBoxes[i]->setText(outcome.sums->value(i));
}

void TValKeyForm::CountThemClick()
{
    // Collected in table order, so a position in the list is the currency's index.
    QList<bool> checked;
    for (const QRadioButton* button : m_buttons)
        checked << button->isChecked();
    showOutcome(ChangeAmount(edFeed->text(), CheckedCurrency(checked), m_rates->rates()));
}

void TValKeyForm::CurrencyClick(int index)
{
    // The index can come from any caller, not just from the buttons, and would otherwise reach
    // past the arrays.
    if (index < 0 || index >= kCurrencyCount)
        return;
    // Has no effect after a real click, which has already checked the button; a direct call needs
    // it.
    m_buttons[index]->setChecked(true);
    showOutcome(ChooseCurrency(index, edFeed->text(), m_rates->rates()));
}

void TValKeyForm::setRefreshCaption(const QString& text, bool underlined)
{
    lbRefresh->setText(text);
    QFont font = lbRefresh->font();
    font.setUnderline(underlined);
    lbRefresh->setFont(font);
}

void TValKeyForm::GetRates1Click()
{
    // Created at the first download and reused while it exists, so the cancel signal is connected
    // once per download window.
    if (!m_load) {
        m_load = new TLoadForm(m_rates, this);
        connect(m_load, &TLoadForm::downloadCancelled, this,
                [this] { setRefreshCaption(QStringLiteral("Peruutettu"), lbRefresh->font().underline()); });
    }
    // Set before the start, so that a download ending at once can still replace it with its own
    // caption.
    setRefreshCaption(QStringLiteral("Ladataan ..."), lbRefresh->font().underline());
    m_load->StartDownload(QString::fromLatin1(kRatesFileName));
}

void TValKeyForm::fetchFinished(const RatesFetchEnd& end)
{
    switch (end.how) {
    // The one outcome that removes the underline.
    case RatesFetchEnd::How::Updated:
        setRefreshCaption(kRefreshCaption, false);
        break;
    case RatesFetchEnd::How::Cancelled:
        setRefreshCaption(QStringLiteral("Peruutettu"), lbRefresh->font().underline());
        break;
    case RatesFetchEnd::How::Refused:
    case RatesFetchEnd::How::Failed:
        // The rates and their date are as they were; the status bar says why.
        setRefreshCaption(kRefreshCaption, lbRefresh->font().underline());
        break;
    }
}

// Saves what the service holds; edits are already there, as each box passes its changes on at
// once.
bool TValKeyForm::SaveRates()
{
    std::optional<FormPlace> place;
    // A minimized or maximized window has no normal position to store, so the service then gets no
    // place.
    if (!isMinimized() && !isMaximized())
        place = FormPlace{StoredPosition(this).y(), StoredPosition(this).x()};
    if (m_rates->save(m_today(), place))
        return true;
    MessagePort::error(QStringLiteral("Kursseja ei voitu tallentaa tiedostoon ") + m_rates->files().ini,
                       QStringLiteral("Rahix"));
    return false;
}

void TValKeyForm::OwnSave1Click()
{
    // Must precede the save, so that the file gets today as the date of the rates. A click on
    // lbRefresh saves without this step.
    m_rates->setDate(ShortDateText(m_today()));
    SaveRates();
}

void TValKeyForm::lbRefreshClick() { SaveRates(); }

// Only the address is reset; it reaches edUrl through urlChanged, and the rates stay.
void TValKeyForm::Reset1Click() { m_rates->setUrl(DefaultRatesUrl()); }

void TValKeyForm::Help1Click()
{
    // The box has no parent, so it is a window of its own, and the destructor has to delete it.
    if (!m_helpBox)
        m_helpBox = new TAvboutBox;
    m_helpBox->show();
    m_helpBox->raise();
    m_helpBox->activateWindow();
}

void TValKeyForm::Close1Click() { close(); }

void TValKeyForm::closeEvent(QCloseEvent* event)
{
    // The download window goes first, then the download, then the save, so nothing changes the
    // rates once they are written.
    if (m_load && m_load->isVisible())
        m_load->close();
    // The download was this window's: rates arriving after the save would be lost.
    m_rates->cancel();
    SaveRates();
    // The window closes even when the save failed; SaveRates has told the user by then.
    event->accept();
}

bool TValKeyForm::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release of the left button and consumes that event; everything else goes on to
    // the base class.
    if (watched == lbRefresh && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lbRefreshClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
