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
const QString kMissing = QStringLiteral("-1");

QLabel* label(const QString& text) { return new QLabel(text); }
} // namespace

TOrbistoForm::TOrbistoForm(SkyContext* sky, QWidget* parent, Clock clock)
    : QMainWindow(parent), m_sky(sky), m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("OrbistoForm"));
    setWindowTitle(QStringLiteral("Orbisto"));
    buildControls();
    buildMenu();
    FormCreate();
    writeContext();
    if (m_sky) {
        for (QLineEdit* e :
             {Edit1, Edit2, Edit3, Edit4, Edit5, edtHeight, edtPressure, edtTemperature, edtTime, edDelta})
            connect(e, &QLineEdit::textChanged, this, &TOrbistoForm::writeContext);
        for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
            connect(b, &QRadioButton::toggled, this, &TOrbistoForm::writeContext);
        connect(cbxPlace, &QComboBox::currentTextChanged, this, &TOrbistoForm::writeContext);
        connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TOrbistoForm::writeContext);
        connect(chBChr, &QCheckBox::toggled, this, &TOrbistoForm::writeContext);
        connect(m_sky, &SkyContext::changed, this, &TOrbistoForm::readContext);
    }
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TOrbistoForm::Timer1Timer);
    Timer1.start();
}

TOrbistoForm::~TOrbistoForm() = default;

QDateTime TOrbistoForm::now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

QString TOrbistoForm::placeListPath() const { return DataFolder() + kPlaceFileName; }

void TOrbistoForm::buildControls()
{
    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int row = 0;

    row = AddPlaceRows(grid, row, 2, QStringLiteral("Valitse pudotusvalikosta. Maat aakkostettu ARRL:n mukaan."),
                       m_placeRows);
    cbxPlace = m_placeRows.cbxPlace;
    Edit1 = m_placeRows.Edit1;
    Edit2 = m_placeRows.Edit2;
    Edit3 = m_placeRows.Edit3;
    Edit4 = m_placeRows.Edit4;
    RadioButton1 = m_placeRows.RadioButton1;
    RadioButton2 = m_placeRows.RadioButton2;
    RadioButton3 = m_placeRows.RadioButton3;
    RadioButton4 = m_placeRows.RadioButton4;
    edtHeight = m_placeRows.edtHeight;
    edtPressure = m_placeRows.edtPressure;
    edtTemperature = m_placeRows.edtTemperature;
    QPushButton* save = m_placeRows.BitBtn1;

    DateTimePicker1 = Named(new QDateEdit, "DateTimePicker1");
    DateTimePicker1->setDisplayFormat(QStringLiteral("d.M.yyyy"));
    DateTimePicker1->setCalendarPopup(true);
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
    Label5->installEventFilter(this);
    edtTime = SkyLineEdit("edtTime", 72, QStringLiteral("hh:mm:ss"));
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

    Label9 = Named(new QLabel, "Label9");
    Label9->hide();
    grid->addWidget(Label9, row++, 0);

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
        connect(button, &QPushButton::clicked, this, [this, body] { requestBody(body); });
        bodies->addWidget(button, i / 3, i % 3);
        ++i;
    }
    auto* stars = Named(new QPushButton(QStringLiteral("Tähdet")), "Stars");
    auto* identify = Named(new QPushButton(QStringLiteral("Tunnistus")), "Identify");
    auto* almanac = Named(new QPushButton(QStringLiteral("Almanakka")), "Almanac");
    bodies->addWidget(stars, 3, 0);
    bodies->addWidget(identify, 3, 1);
    bodies->addWidget(almanac, 3, 2);
    grid->addLayout(bodies, row++, 0, 1, 4);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
    setCentralWidget(central);
    if (auto* moon = central->findChild<QPushButton*>(QStringLiteral("Moon")))
        moon->setToolTip(QStringLiteral("Toinen napsautus näyttää kuvion"));

    connect(stars, &QPushButton::clicked, this, [this] {
        Label9->setText(QStringLiteral("STAR"));
        writeContext();
        emit starsRequested();
    });
    connect(identify, &QPushButton::clicked, this, &TOrbistoForm::identifyRequested);
    connect(almanac, &QPushButton::clicked, this,
            [this] { emit almanacRequested(DateTimePicker1->date().year(), chBChr->isChecked()); });
    connect(save, &QPushButton::clicked, this, &TOrbistoForm::SavePlace);
    // The list is looked up on the user's own choices and typing only.
    connect(cbxPlace, &QComboBox::textActivated, this, [this](const QString& text) {
        if (!text.isEmpty())
            ApplyPlace(text);
    });
    connect(cbxPlace->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty())
            ApplyPlace(text);
    });
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.isEmpty())
            return;
        std::string message;
        if (!astro::CheckMinutes(Edit1->text().toStdString(), text.toStdString(), 90, message)) {
            QApplication::beep();
            MessagePort::warn(QString::fromStdString(message));
            Edit2->selectAll();
        }
    });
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

void TOrbistoForm::buildMenu()
{
    QMenuBar* bar = menuBar();
    QAction* quit = bar->addAction(QStringLiteral("&Lopeta"));
    quit->setObjectName(QStringLiteral("Lopeta1"));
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

void TOrbistoForm::FormCreate()
{
    SetSkySettingsFolder(DataFolder());
    QDir().mkpath(SkySettingsFolder());
    const IniFile ini(SkySettingsPath());

    ShowPcTime();
    RestoreWindowGeometry(this, ini, kOrbistoSection, QStringLiteral("fOrbisto"), GeometryLayout::OrbistoTopLeft);

    const StoredPlaceKeys k = ReadPlaceKeys(ini);
    if (k.hasPlace()) {
        Edit1->setText(k.latDeg);
        Edit2->setText(k.latMin);
        Edit3->setText(k.lonDeg);
        Edit4->setText(k.lonMin);
        edtHeight->setText(k.height);
        if (k.place != kMissing)
            cbxPlace->setCurrentText(k.place);
        if (k.height != kMissing)
            edtHeight->setText(k.height);
        if (k.temp != kMissing)
            edtTemperature->setText(k.temp);
        if (k.pressure != kMissing)
            edtPressure->setText(k.pressure);
        if (k.delta != kMissing)
            edDelta->setText(k.delta);
        (k.latPos == QStringLiteral("N") ? RadioButton1 : RadioButton2)->setChecked(true);
        (k.lonPos == QStringLiteral("W") ? RadioButton3 : RadioButton4)->setChecked(true);
        if (k.pcTime == QStringLiteral("0")) {
            rbOthTime->setChecked(true);
            if (k.dif != kMissing)
                Edit5->setText(k.dif);
        } else {
            rbPcTime->setChecked(true);
        }
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        const int kind = s ? ScreenKind(s->logicalDotsPerInch(), s->geometry().width()) : 1;
        CheckScreenLayout(ini, kind);
    } else {
        ObservingPlace p = DefaultPlace();
        p.difference = Edit5->text();
        setPlace(p);
        rbPcTime->setChecked(true);
    }

    const QDate today = now().date();
    {
        const QSignalBlocker block(DateTimePicker1);
        DateTimePicker1->setDate(today);
    }
    Panel5->setVisible(today.year() > 2010);
    lbWeekday->setText(WeekdayName(today));
    LoadPlaceList(cbxPlace);
}

void TOrbistoForm::ShowPcTime()
{
    const QDateTime local = now();
    const UtcOffset o = UtcOffsetText(local.toUTC(), local);
    btClock1->setText(o.universal);
    edtTime->setText(o.universal);
    edLocTime->setText(o.local);
    Edit5->setText(o.difference);
}

double TOrbistoForm::differenceHours() const { return Edit5->text().trimmed().toDouble(); }

void TOrbistoForm::UpdateLocalTime()
{
    const QString caption = btClock1->text();
    const qsizetype space = caption.indexOf(QLatin1Char(' '));
    edtTime->setText(space < 0 ? caption : caption.left(space));
    edLocTime->setText(SubtractHoursFromClock(edtTime->text(), differenceHours()));
}

void TOrbistoForm::Timer1Timer() { btClock1->setText(ClockText(now().toUTC().time())); }

void TOrbistoForm::Label5Click()
{
    const QDateTime local = now();
    lbWeekday->setText(WeekdayName(local.date()));
    edtTime->setText(AddHoursToClock(ClockText(local.time()), differenceHours()));
}

bool TOrbistoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label5 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label5Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TOrbistoForm::DateTimePicker1Change()
{
    const QDate d = DateTimePicker1->date();
    Panel4->setVisible(d.year() > 2010);
    lbWeekday->setText(WeekdayName(d));
    // The program keeps to the Finnish locale, so the summer-time switch of
    // the difference always applies.
    const QString dif = Edit5->text();
    const bool summer = IsSummerTime(d);
    if (dif == QStringLiteral("-2") && summer)
        Edit5->setText(QStringLiteral("-3"));
    else if (dif == QStringLiteral("-3") && !summer)
        Edit5->setText(QStringLiteral("-2"));
}

void TOrbistoForm::writeContext()
{
    if (!m_sky || m_syncing)
        return;
    m_syncing = true;
    m_sky->setPlace(place());
    m_sky->setDate(DateTimePicker1->date());
    m_sky->setUtTime(edtTime->text());
    m_sky->setBeforeCommonEra(chBChr->isChecked());
    m_sky->setDeltaT(edDelta->text());
    m_sky->setDeltaTVisible(deltaFieldVisible());
    m_sky->setBody(Label9->text());
    m_syncing = false;
}

void TOrbistoForm::readContext()
{
    if (!m_sky || m_syncing)
        return;
    m_syncing = true;
    if (place() != m_sky->place())
        setPlace(m_sky->place());
    if (edDelta->text() != m_sky->deltaT())
        edDelta->setText(m_sky->deltaT());
    if (edtTime->text() != m_sky->utTime())
        edtTime->setText(m_sky->utTime());
    if (chBChr->isChecked() != m_sky->beforeCommonEra())
        chBChr->setChecked(m_sky->beforeCommonEra());
    if (Label9->text() != m_sky->body())
        Label9->setText(m_sky->body());
    if (m_sky->date().isValid() && DateTimePicker1->date() != m_sky->date())
        DateTimePicker1->setDate(m_sky->date());
    m_syncing = false;
    // The window's own handlers may have followed up (the summer-time difference).
    writeContext();
}

void TOrbistoForm::LoadPlaceList(QComboBox* combo)
{
    const PlaceListFile list = ReadPlaceList(placeListPath());
    if (!list.exists) {
        MessagePort::warn(PlaceFileMissingMessage());
        return;
    }
    const QString text = combo->currentText();
    combo->addItems(PlaceNames(list.lines));
    combo->setCurrentText(text);
}

QString TOrbistoForm::FindPlace(const QString& name)
{
    const PlaceListFile list = ReadPlaceList(placeListPath());
    if (!list.exists) {
        MessagePort::warn(PlaceFileMissingMessage());
        return {};
    }
    return FindPlaceText(list.lines, name);
}

void TOrbistoForm::ApplyPlace(const QString& name)
{
    const QString text = FindPlace(name);
    if (text.isEmpty())
        return;
    const std::optional<PlaceCoordinates> c = ParsePlaceText(text);
    if (!c)
        return;
    Edit1->setText(c->latDeg);
    Edit2->setText(c->latMin);
    (c->north ? RadioButton1 : RadioButton2)->setChecked(true);
    Edit3->setText(c->lonDeg);
    Edit4->setText(c->lonMin);
    (c->west ? RadioButton3 : RadioButton4)->setChecked(true);
    Edit5->setText(c->hasDifference ? c->difference : QString());
    UpdateLocalTime();
}

void TOrbistoForm::SavePlace()
{
    const QString message = SavePlaceMessage(SavePlaceToList(placeListPath(), place()));
    if (!message.isEmpty())
        MessagePort::inform(message);
}

ObservingPlace TOrbistoForm::place() const { return ReadPlaceRows(m_placeRows, Edit5); }

void TOrbistoForm::setPlace(const ObservingPlace& p) { WritePlaceRows(m_placeRows, p, Edit5); }

QDate TOrbistoForm::date() const { return DateTimePicker1->date(); }

void TOrbistoForm::setDate(const QDate& date) { DateTimePicker1->setDate(date); }

QString TOrbistoForm::bodyName() const { return Label9->text(); }

bool TOrbistoForm::deltaFieldVisible() const { return edDelta->isVisibleTo(this); }

void TOrbistoForm::requestBody(const QString& name)
{
    Label9->setText(name);
    writeContext();
    emit bodyRequested();
}

void TOrbistoForm::SaveOrbistoSettings()
{
    const IniFile ini(SkySettingsPath());
    WritePlaceKeys(ini, place());
    ini.writeString(kOrbistoSection, QStringLiteral("Delta"), edDelta->text());
    ini.writeString(kOrbistoSection, QStringLiteral("PcTime"),
                    rbOthTime->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    SaveWindowGeometry(this, ini, kOrbistoSection, QStringLiteral("fOrbisto"), GeometryLayout::OrbistoTopLeft, true);
}

void TOrbistoForm::closeEvent(QCloseEvent* event)
{
    SaveOrbistoSettings();
    event->accept(); // hidden, not destroyed
}

void TOrbistoForm::createAboutBox()
{
    if (!m_about)
        m_about = new TMaboutBox(this);
}

void TOrbistoForm::showAboutBox()
{
    createAboutBox();
    m_about->exec();
}

void TOrbistoForm::openHelp()
{
    const QString path = FindDataFile(QStringLiteral("Orbisto.html"));
    if (path.isEmpty()) {
        MessagePort::warn(QStringLiteral(" Tiedosto puuttuu tai sitä ei voi aukaista") +
                          QStringLiteral("Orbisto.html"));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TOrbistoForm::printWindow() { PrintWidgetImage(this); }
