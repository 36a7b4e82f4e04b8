/*
 * Keeps the entry fields for place, date and time in step with the sky context, in both
 * directions. A changed field runs writeContext, and a change made elsewhere comes back through
 * readContext; m_syncing stops the two from calling each other in a circle. The constructor builds
 * the controls, fills them from the clock and the settings, and only then lets them write.
 * m_pcDifference goes along with the UT difference and tells whether it came from the PC clock, so
 * code that changes Edit5 must keep it right.
 */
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
#include "platform/ShellOpen.h"
#include "sky/PlaceList.h"
#include "sky/SkyContext.h"
#include "sky/SkyFolders.h"
#include "sky/ui/MaboutBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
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
// A stored value equal to this text leaves its field as it is.
const QString kMissing = QStringLiteral("-1");
} // namespace

TOrbistoForm::TOrbistoForm(SkyContext* sky, QWidget* parent, Clock clock)
    : QMainWindow(parent), m_sky(sky), m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("OrbistoForm"));
    setWindowTitle(QStringLiteral("Orbisto"));
    buildControls();
    buildMenu();
    FormCreate();
    // Until now writeContext has returned at once, so the calls made while FormCreate filled the
    // fields had no effect. The finished state goes out in one write, before the signals are
    // connected.
    m_contextLive = true;
    writeContext();
    if (m_sky) {
        // These signals also fire when the program sets a field, not only when the user types, so
        // such changes reach the context too.
        for (QLineEdit* e :
             {Edit1, Edit2, Edit3, Edit4, Edit5, edtHeight, edtPressure, edtTemperature, edtTime, edDelta})
            connect(e, &QLineEdit::textChanged, this, &TOrbistoForm::writeContext);
        for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, rbPcTime})
            connect(b, &QRadioButton::toggled, this, &TOrbistoForm::writeContext);
        connect(cbxPlace, &QComboBox::currentTextChanged, this, &TOrbistoForm::writeContext);
        connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TOrbistoForm::writeContext);
        connect(chBChr, &QCheckBox::toggled, this, &TOrbistoForm::writeContext);
        connect(m_sky, &SkyContext::changed, this, &TOrbistoForm::readContext);
    }
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TOrbistoForm::Timer1Timer);
}

// The UT clock button ticks only while it can be seen: a hidden window
// wakes nothing.
void TOrbistoForm::showEvent(QShowEvent* event)
{
    // Sets the button at once; the first tick comes only after a second.
    Timer1Timer();
    Timer1.start();
    QMainWindow::showEvent(event);
}

void TOrbistoForm::hideEvent(QHideEvent* event)
{
    Timer1.stop();
    QMainWindow::hideEvent(event);
}

TOrbistoForm::~TOrbistoForm() = default;

QDateTime TOrbistoForm::now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

QString TOrbistoForm::placeListPath() const { return DataFolder() + kPlaceFileName; }

void TOrbistoForm::FormCreate()
{
    SetSkySettingsFolder(DataFolder());
    QDir().mkpath(SkySettingsFolder());
    const IniFile ini(SkySettingsPath());

    // This comes before the stored keys are read, so the PC's time and difference are the starting
    // values that a stored place may then replace.
    ShowPcTime();
    RestoreWindowGeometry(this, ini, kOrbistoSection, QStringLiteral("fOrbisto"), GeometryLayout::OrbistoTopLeft);

    const StoredPlaceKeys k = ReadPlaceKeys(ini);
    if (k.hasPlace()) {
        showStoredPlace(k);
        if (k.delta != kMissing)
            edDelta->setText(k.delta);
        // Only "0" means a time other than the PC's; any other value selects the PC clock. With
        // "0" and no stored difference, Edit5 keeps the one ShowPcTime wrote.
        if (k.pcTime == QStringLiteral("0")) {
            rbOthTime->setChecked(true);
            m_pcDifference = false;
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
        // setPlace writes the difference too, so the PC's value is copied into the default place
        // first and survives.
        p.difference = Edit5->text();
        setPlace(p);
        rbPcTime->setChecked(true);
    }

    const QDate today = now().date();
    {
        // Signals are blocked so that setting today's date starts no date handler; the weekday is
        // therefore written separately below.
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
    // Set before the fields, because a change of Edit5 can write the context at once, and the flag
    // goes with it.
    m_pcDifference = true;
    btClock1->setText(o.universal);
    edtTime->setText(o.universal);
    edLocTime->setText(o.local);
    Edit5->setText(o.difference);
    writeContext();
}

double TOrbistoForm::differenceHours() const { return Edit5->text().trimmed().toDouble(); }

// Takes the UT from the clock button up to its first space, or the whole caption if there is none,
// and derives the local time: 10:15:30 with a difference of "-3" gives 13:15:30.
void TOrbistoForm::UpdateLocalTime()
{
    const QString caption = btClock1->text();
    const qsizetype space = caption.indexOf(QLatin1Char(' '));
    edtTime->setText(space < 0 ? caption : caption.left(space));
    edLocTime->setText(SubtractHoursFromClock(edtTime->text(), differenceHours()));
}

// Only the button runs with the clock; edtTime keeps the time that was entered.
void TOrbistoForm::Timer1Timer() { btClock1->setText(ClockText(now().toUTC().time())); }

void TOrbistoForm::Label5Click()
{
    const QDateTime local = now();
    lbWeekday->setText(WeekdayName(local.date()));
    // Local time plus the difference is UT: 15:00 with "-3" gives 12:00. The difference is the one
    // in Edit5, which need not be the PC's own.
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
    // Only the exact texts "-2" and "-3" are switched: a July date turns "-2" into "-3", and a
    // January date turns it back. Any other difference stays, and m_pcDifference keeps its value.
    if (dif == QStringLiteral("-2") && summer)
        Edit5->setText(QStringLiteral("-3"));
    else if (dif == QStringLiteral("-3") && !summer)
        Edit5->setText(QStringLiteral("-2"));
}

void TOrbistoForm::writeContext()
{
    // Half-built fields are no place to tell the other windows about.
    if (!m_sky || m_syncing || !m_contextLive)
        return;
    // The setters below can make the context report a change at once. The flag makes readContext
    // ignore that, as it would otherwise copy a half-written context back into the fields.
    m_syncing = true;
    m_sky->setPlace(place());
    m_sky->setDate(DateTimePicker1->date());
    m_sky->setUtTime(edtTime->text());
    m_sky->setBeforeCommonEra(chBChr->isChecked());
    m_sky->setDeltaT(edDelta->text());
    m_sky->setDeltaTVisible(deltaFieldVisible());
    m_sky->setBody(Label9->text());
    // Both must hold: the difference came from the clock, and the PC time is still the chosen one.
    m_sky->setDifferenceFromPc(m_pcDifference && rbPcTime->isChecked());
    m_syncing = false;
}

void TOrbistoForm::readContext()
{
    if (!m_sky || m_syncing)
        return;
    // While the flag is set, the fields changed below do not write back, so old values in the
    // remaining fields cannot overwrite the new ones in the context. A field is set only if it
    // differs, which leaves the cursor alone in the others.
    m_syncing = true;
    if (place() != m_sky->place()) {
        // A difference written by another window is not the clock's any more.
        if (place().difference != m_sky->place().difference)
            m_pcDifference = false;
        setPlace(m_sky->place());
    }
    if (edDelta->text() != m_sky->deltaT())
        edDelta->setText(m_sky->deltaT());
    if (edtTime->text() != m_sky->utTime())
        edtTime->setText(m_sky->utTime());
    if (chBChr->isChecked() != m_sky->beforeCommonEra())
        chBChr->setChecked(m_sky->beforeCommonEra());
    if (Label9->text() != m_sky->body())
        Label9->setText(m_sky->body());
    // The date follows the place, so a summer-time switch works on the new difference. An invalid
    // date is passed over.
    if (m_sky->date().isValid() && DateTimePicker1->date() != m_sky->date())
        DateTimePicker1->setDate(m_sky->date());
    // Must be cleared before writeContext, which would otherwise return without writing.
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
    // Adding items to an empty combo box selects the first of them, so the text is kept and put
    // back afterwards.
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

// An unknown name or a text that cannot be parsed leaves every field as it was.
void TOrbistoForm::ApplyPlace(const QString& name)
{
    const QString text = FindPlace(name);
    if (text.isEmpty())
        return;
    const std::optional<PlaceCoordinates> c = ParsePlaceText(text);
    if (!c)
        return;
    showCoordinates(*c);
    // Cleared before Edit5 changes, since that change may write the context immediately.
    m_pcDifference = false;
    // A place without a difference empties the field. differenceHours reads that as 0, so the
    // local time shown next equals UT.
    Edit5->setText(c->hasDifference ? c->difference : QString());
    UpdateLocalTime();
    // Needed even if no text changed: the cleared flag alone sends no signal.
    writeContext();
}

void TOrbistoForm::SavePlace()
{
    const QString message = SavePlaceMessage(SavePlaceToList(placeListPath(), place()));
    // An empty message means there is nothing to tell the user.
    if (!message.isEmpty())
        MessagePort::inform(message);
}

ObservingPlace TOrbistoForm::place() const { return readPlaceRows(Edit5); }

void TOrbistoForm::setPlace(const ObservingPlace& p) { writePlaceRows(p, Edit5); }

QDate TOrbistoForm::date() const { return DateTimePicker1->date(); }

void TOrbistoForm::setDate(const QDate& date) { DateTimePicker1->setDate(date); }

QString TOrbistoForm::bodyName() const { return Label9->text(); }

// Asks whether the field would show if the window did, so the answer does not turn false when the
// window is hidden.
bool TOrbistoForm::deltaFieldVisible() const { return edDelta->isVisibleTo(this); }

void TOrbistoForm::requestBody(const QString& name)
{
    Label9->setText(name);
    // Label9 has no change signal connected, so the body is written by hand, and before the
    // signal, so that a receiver reading the context finds the new name.
    writeContext();
    emit bodyRequested();
}

void TOrbistoForm::SaveOrbistoSettings()
{
    const IniFile ini(SkySettingsPath());
    WritePlaceKeys(ini, place());
    ini.writeString(kOrbistoSection, QStringLiteral("Delta"), edDelta->text());
    // FormCreate reads this key back and takes only "0" as the other time.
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
    // m_about turns null when the box deletes itself, so a new one is built after each closing,
    // while one that still exists is used again.
    if (!m_about)
        m_about = new TMaboutBox(this);
}

void TOrbistoForm::showAboutBox()
{
    createAboutBox();
    // Blocks until the box is closed. The box is gone by then, so m_about must not be used after
    // this call.
    m_about->exec();
}

void TOrbistoForm::openHelp() { OpenOrbistoHelp(this); }

void OpenOrbistoHelp(QObject* context)
{
    // One message serves both failures: the page is not found, or the desktop cannot open it.
    const auto failed = [] {
        MessagePort::warn(QStringLiteral(" Tiedosto puuttuu tai sitä ei voi aukaista") +
                          QStringLiteral("Orbisto.html"));
    };
    const QString path = FindDataFile(QStringLiteral("Orbisto.html"));
    if (path.isEmpty()) {
        failed();
        return;
    }
    OpenDocumentWithDesktop(path, context, failed);
}

void TOrbistoForm::printWindow() { PrintWidgetImage(this); }
