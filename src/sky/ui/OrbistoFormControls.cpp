// The Orbisto window's controls and menu.
#include "sky/ui/OrbistoForm.h"
#include "sky/ui/PlaceRows.h"

#include "astro/AngleFormat.h"
#include "core/AppFolders.h"
#include "core/ClockText.h"
#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/ui/WidgetPrint.h"
#include "core/ui/WindowGeometry.h"
#include "sky/PlaceList.h"
#include "sky/SkyContext.h"
#include "sky/SkyFolders.h"
#include "sky/ui/MaboutBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QLabel* label(const QString& text) { return new QLabel(text); }
} // namespace

// Fills a grid of four columns from top to bottom. `row` is the next free row: the cells of one
// row use it as it is, and the last cell added moves it on with row++. connectControls() runs last
// because it uses the widgets created here and in addPlaceRows().
void TOrbistoForm::buildControls()
{
    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int row = 0;

    // The 2 lets the hemisphere buttons span columns 2 and 3, in line with the weekday and the
    // framed controls below. The returned row is where the date goes.
    row = addPlaceRows(grid, row, 2, QStringLiteral("Valitse pudotusvalikosta. Maat aakkostettu ARRL:n mukaan."));

    DateTimePicker1 = Named(new QDateEdit, "DateTimePicker1");
    DateTimePicker1->setDisplayFormat(QStringLiteral("d.M.yyyy"));
    DateTimePicker1->setCalendarPopup(true);
    PlaceCalendarOnScreen(DateTimePicker1);
    // QDateEdit starts at 14 September 1752 by default, so the minimum has to be lowered for older
    // dates. The box holds years 1 to 9999 without a sign; the era is carried by chBChr beside it.
    DateTimePicker1->setMinimumDate(QDate(1, 1, 1));
    DateTimePicker1->setMaximumDate(QDate(9999, 12, 31));
    chBChr = Named(new QCheckBox(QStringLiteral("e.Kr.")), "chBChr");
    lbWeekday = Named(new QLabel, "lbWeekday");
    grid->addWidget(label(QStringLiteral("Päivämäärä")), row, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(DateTimePicker1);
    dateRow->addWidget(chBChr);
    dateRow->addStretch();
    grid->addLayout(dateRow, row, 1);
    grid->addWidget(lbWeekday, row++, 2, 1, 2);

    Label5 = Named(new QLabel(QStringLiteral("Ut aika")), "Label5");
    Label5->setToolTip(QStringLiteral("Napsauta ajan päivittämiseksi"));
    Label5->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the window watches the label's events through its own
    // event filter.
    Label5->installEventFilter(this);
    edtTime = SkyLineEdit("edtTime", 72, QStringLiteral("hh:mm:ss"));
    // In a Qt input mask 0 is an optional digit and 9 a required one: the tens of hours may stay
    // blank, as in 7:05:00. The mask governs digits, not their range.
    edtTime->setInputMask(QStringLiteral("09:99:99"));
    btClock1 = Named(new QPushButton, "btClock1");
    btClock1->setMinimumWidth(72);
    grid->addWidget(Label5, row, 0);
    grid->addWidget(edtTime, row, 1);
    grid->addWidget(btClock1, row++, 2);

    Edit5 = SkyLineEdit("Edit5", 40, QStringLiteral("Ero tunteina"));
    grid->addWidget(label(QStringLiteral("Ut - Paikallisaika")), row, 0);
    auto* difRow = new QHBoxLayout;
    difRow->addWidget(Edit5);
    difRow->addWidget(label(QStringLiteral("tuntia")));
    difRow->addStretch();
    grid->addLayout(difRow, row, 1);
    // The frame becomes the parent of both radio buttons. Radio buttons exclude each other among
    // siblings, so this choice stays independent of the hemisphere pairs.
    Panel4 = Named(new QFrame, "Panel4");
    auto* timeSource = new QHBoxLayout(Panel4);
    timeSource->setContentsMargins(0, 0, 0, 0);
    rbPcTime = Named(new QRadioButton(QStringLiteral("PC-aika")), "rbPcTime");
    rbOthTime = Named(new QRadioButton(QStringLiteral("Muu aika")), "rbOthTime");
    timeSource->addWidget(rbPcTime);
    timeSource->addWidget(rbOthTime);
    grid->addWidget(Panel4, row++, 2, 1, 2);

    edLocTime = SkyLineEdit("edLocTime", 72, QStringLiteral("Palauta paikallisaika"));
    edLocTime->setReadOnly(true);
    grid->addWidget(label(QStringLiteral("Paikallisaika")), row, 0);
    grid->addWidget(edLocTime, row, 1);
    Panel5 = Named(new QFrame, "Panel5");
    auto* deltaRow = new QHBoxLayout(Panel5);
    deltaRow->setContentsMargins(0, 0, 0, 0);
    edDelta = SkyLineEdit("edDelta", 56, QStringLiteral("Latest value may be given"));
    deltaRow->addWidget(label(QStringLiteral("Delta")));
    deltaRow->addWidget(edDelta);
    deltaRow->addStretch();
    grid->addWidget(Panel5, row++, 2, 1, 2);

    // The label is hidden but its text is used as data: the star button sets it before the context
    // is written.
    Label9 = Named(new QLabel, "Label9");
    Label9->hide();
    grid->addWidget(Label9, row++, 0);

    grid->addLayout(buildBodyButtons(), row++, 0, 1, 4);
    // `row` is now one past the last row in use. Stretching that empty row and column 3 sends
    // spare space to the bottom and the right instead of between the controls.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
    setCentralWidget(central);
    connectControls();
}

// The layout is returned without a parent. The caller has to add it to the window's grid, and that
// is also when the buttons get their parent widget.
QGridLayout* TOrbistoForm::buildBodyButtons()
{
    auto* bodies = new QGridLayout;
    const struct {
        const char* name;
        const char16_t* caption;
        const char* body;
    } buttons[] = {
        {"Sun", u"Aurinko", "AURINKO"},      {"Moon", u"Kuu", "KUU"},         {"Mercury", u"Merkurius", "MERKURIUS"},
        {"Venus", u"Venus", "VENUS"},        {"Mars", u"Mars", "MARS"},       {"Jupiter", u"Jupiter", "JUPITER"},
        {"Saturn", u"Saturnus", "SATURNUS"}, {"Uranus", u"Uranus", "URANUS"}, {"Neptune", u"Neptunus", "NEPTUNUS"},
    };
    int i = 0;
    for (const auto& b : buttons) {
        auto* button = Named(new QPushButton(QString::fromUtf16(b.caption)), b.name);
        const QString body = QString::fromLatin1(b.body);
        // The lambda holds its own copy of `body`, as the loop's variable is gone when a button is
        // clicked. What goes to requestBody() is the upper-case name from the table, not the
        // caption.
        connect(button, &QPushButton::clicked, this, [this, body] { requestBody(body); });
        if (body == QLatin1String("KUU"))
            button->setToolTip(QStringLiteral("Toinen napsautus näyttää kuvion"));
        // Nine bodies fill rows 0 to 2, three to a row: Jupiter has i = 5, so 5 / 3 = 1 and 5 % 3
        // = 2 put it last in the second row. A tenth entry would land on row 3, column 0, where
        // the star button stands.
        bodies->addWidget(button, i / 3, i % 3);
        ++i;
    }
    auto* stars = Named(new QPushButton(QStringLiteral("Tähdet")), "Stars");
    auto* identify = Named(new QPushButton(QStringLiteral("Tunnistus")), "Identify");
    auto* almanac = Named(new QPushButton(QStringLiteral("Almanakka")), "Almanac");
    bodies->addWidget(stars, 3, 0);
    bodies->addWidget(identify, 3, 1);
    bodies->addWidget(almanac, 3, 2);
    connect(stars, &QPushButton::clicked, this, [this] {
        // The label is set before writeContext(), and both come before the signal, so a directly
        // connected receiver runs when they are done.
        Label9->setText(QStringLiteral("STAR"));
        writeContext();
        emit starsRequested();
    });
    connect(identify, &QPushButton::clicked, this, &TOrbistoForm::identifyRequested);
    // The date and era are read at the click, not when the connection is made.
    connect(almanac, &QPushButton::clicked, this,
            [this] { emit almanacRequested(DateTimePicker1->date().year(), chBChr->isChecked()); });
    return bodies;
}

// The choice of signal matters here. textActivated, textEdited and clicked come from the user, so
// filling the rows from code starts no place lookup or minute check. textChanged and dateChanged
// also follow changes made by code.
void TOrbistoForm::connectControls()
{
    connect(BitBtn1, &QPushButton::clicked, this, &TOrbistoForm::SavePlace);
    // The list is looked up on the user's own choices and typing only.
    connect(cbxPlace, &QComboBox::textActivated, this, [this](const QString& text) {
        if (!text.isEmpty())
            ApplyPlace(text);
    });
    // Typing does not raise textActivated, so the combo box's line edit is watched too. The lookup
    // then runs at each edit with the text so far.
    connect(cbxPlace->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty())
            ApplyPlace(text);
    });
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& text) {
        // An emptied box passes without a warning, so the user can clear it before typing a new
        // value.
        if (text.isEmpty())
            return;
        std::string message;
        // 90 is the greatest latitude in degrees. The degrees go along so that they and the
        // minutes can be judged together.
        if (!astro::CheckMinutes(Edit1->text().toStdString(), text.toStdString(), 90, message)) {
            QApplication::beep();
            MessagePort::warn(QString::fromStdString(message));
            // The rejected text stays but is selected, so the next key typed replaces it.
            Edit2->selectAll();
        }
    });
    // Only the user's typing clears the flag; a setText() on this box, as in writePlaceRows(),
    // leaves it alone.
    connect(Edit5, &QLineEdit::textEdited, this, [this] {
        m_pcDifference = false;
        writeContext();
    });
    // The difference is UT minus local time, so it is subtracted from the clock: with a difference
    // of -2, 10:00:00 UT gives 12:00:00.
    connect(edtTime, &QLineEdit::textChanged, this,
            [this](const QString& text) { edLocTime->setText(SubtractHoursFromClock(text, differenceHours())); });
    connect(btClock1, &QPushButton::clicked, this, &TOrbistoForm::UpdateLocalTime);
    connect(rbPcTime, &QRadioButton::clicked, this, &TOrbistoForm::ShowPcTime);
    connect(rbOthTime, &QRadioButton::clicked, this, [this] {
        if (!cbxPlace->currentText().isEmpty())
            ApplyPlace(cbxPlace->currentText());
    });
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TOrbistoForm::DateTimePicker1Change);
}

// Lopeta, Tulosta and Neuvoja are actions placed straight on the bar, so they run at one click,
// while Tietoja opens a submenu. The Alt letters on the bar have to differ: Tietoja has the T, so
// Tulosta uses U.
void TOrbistoForm::buildMenu()
{
    QMenuBar* bar = menuBar();
    QAction* quit = bar->addAction(QStringLiteral("&Lopeta"));
    quit->setObjectName(QStringLiteral("Lopeta1"));
    // close() takes the same way as the window's own close button, through closeEvent().
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QAction* print = bar->addAction(QStringLiteral("T&ulosta"));
    print->setObjectName(QStringLiteral("Tulosta1"));
    connect(print, &QAction::triggered, this, &TOrbistoForm::printWindow);
    QMenu* about = bar->addMenu(QStringLiteral("&Tietoja"));
    about->setObjectName(QStringLiteral("Tietoja1"));
    QAction* program = about->addAction(QStringLiteral("&Ohjelma"));
    program->setObjectName(QStringLiteral("Ohjelma1"));
    connect(program, &QAction::triggered, this, &TOrbistoForm::showAboutBox);
    QAction* updates = about->addAction(QStringLiteral("&Päivitykset"));
    updates->setObjectName(QStringLiteral("Paivitykset1"));
    connect(updates, &QAction::triggered, this, &TOrbistoForm::updatesRequested);
    QAction* help = bar->addAction(QStringLiteral("&Neuvoja"));
    help->setObjectName(QStringLiteral("Neuvoja1"));
    connect(help, &QAction::triggered, this, &TOrbistoForm::openHelp);
}
