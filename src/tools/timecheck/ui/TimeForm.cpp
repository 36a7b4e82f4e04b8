/*
 * Builds a small fixed-size window and drives it from a time service that answers through
 * callbacks. Each request marks the window busy, and its callback releases the controls before the
 * outcome is reported. A successful reading leaves an offset between server and PC time; a
 * one-second timer applies that offset to the PC clock, so the shown server time keeps running
 * without further requests. A hidden field holding "0" or "1" tells the timer whether there is
 * such a time to show. Geometry and host are written back on closing.
 */
#include "tools/timecheck/ui/TimeForm.h"

#include "core/AppFolders.h"
#include "core/ClockText.h"
#include "core/Geometry.h"
#include "core/IniFile.h"
#include "core/SettingsFiles.h"
#include "core/ui/EscapeKey.h"
#include "core/ui/WindowGeometry.h"
#include "tools/timecheck/TimeCorrection.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace {
const QString kMamSection = QStringLiteral("MamForm");
const QString kOwnSection = QStringLiteral("TimeForm");
const QString kGeometryKey = QStringLiteral("fTim");
const QString kServerKey = QStringLiteral("TimeServer");
// Put in front of the clock text by both the reading and the timer, so the digits do not jump when
// the timer takes over.
const QString kLead = QStringLiteral("    ");
constexpr int kHostMaxLength = 34;
constexpr int kPanelWidth = 100;
constexpr int kHeight120 = 193;
constexpr int kWidth120 = 150;
} // namespace

// The service is held by reference and must outlive the window. m_now is set here because
// FormCreate already calls Timer1Timer, which reads it.
TTimeForm::TTimeForm(TimeCorrection& service, QWidget* parent)
    : QMainWindow(parent, Qt::Dialog), m_service(service), m_now([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("TimeForm"));
    setWindowTitle(QStringLiteral("Aikakortti"));
    setAttribute(Qt::WA_DeleteOnClose);

    mnuClose = menuBar()->addAction(QStringLiteral("&Sulje"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));

    setCentralWidget(buildControls());
    buildStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    connect(btnGetTime, &QPushButton::clicked, this, [this] { btnGetTimeClick(); });
    connect(btnSetClock, &QPushButton::clicked, this, [this] { btnSetClockClick(); });
    connect(mnuClose, &QAction::triggered, this, [this] { mnuCloseClick(); });
    CloseOnEscape(this, [this] { mnuCloseClick(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // Needs the controls, both panels and Timer1 in place, since it clears the fields, runs one
    // tick and starts the timer.
    FormCreate();
    // Connected last: setting the stored host is not a change by the user.
    connect(cbxHost, &QComboBox::currentTextChanged, this, [this] { cbxHostChange(); });
}

TTimeForm::~TTimeForm() = default;

// The host and port, the reading and the PC's time, one row each.
QWidget* TTimeForm::buildControls()
{
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(4);

    auto* lblHost = new QLabel(QStringLiteral("Isäntä: "), central);
    cbxHost = new QComboBox(central);
    cbxHost->setObjectName(QStringLiteral("cbxHost"));
    cbxHost->setEditable(true);
    cbxHost->setInsertPolicy(QComboBox::NoInsert);
    cbxHost->addItems(TimeServerHosts());
    // The line edit exists only once the box is editable, so setEditable has to come first.
    cbxHost->lineEdit()->setMaxLength(kHostMaxLength);
    cbxHost->setToolTip(QStringLiteral("Kulloinkin osa servereistä toimii, osa ei"));
    cbxHost->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblHost->setBuddy(cbxHost);
    grid->addWidget(lblHost, 0, 0);
    grid->addWidget(cbxHost, 0, 1);

    auto* lblPort = new QLabel(QStringLiteral("Portti: "), central);
    edPort = new QLineEdit(QString::number(m_service.port()), central);
    edPort->setObjectName(QStringLiteral("edPort"));
    edPort->setReadOnly(true);
    edPort->setMaximumWidth(edPort->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    grid->addWidget(lblPort, 1, 0);
    grid->addWidget(edPort, 1, 1, Qt::AlignLeft);

    btnGetTime = new QPushButton(QStringLiteral("&Hae aika"), central);
    btnGetTime->setObjectName(QStringLiteral("btnGetTime"));
    grid->addWidget(btnGetTime, 2, 0, 1, 2);

    lblNote = new QLabel(QStringLiteral("Korttia käytettäessä oltava yhteydessä Internetiin"), central);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    grid->addWidget(lblNote, 3, 0, 1, 2);

    auto* lblServerTime = new QLabel(QStringLiteral("Oikea paikallisaika : "), central);
    edServerTime = new QLineEdit(central);
    edServerTime->setObjectName(QStringLiteral("edServerTime"));
    edServerTime->setReadOnly(true);
    grid->addWidget(lblServerTime, 4, 0, 1, 2);
    grid->addWidget(edServerTime, 5, 0, 1, 2);

    auto* lblPcTime = new QLabel(QStringLiteral("Pc paikallisaika:"), central);
    btnPcTime = new QPushButton(central);
    btnPcTime->setObjectName(QStringLiteral("btnPcTime"));
    btnPcTime->setFocusPolicy(Qt::NoFocus);
    // It only shows the PC's time: flat and deaf to clicks, so that it does
    // not offer a command it does not have.
    btnPcTime->setFlat(true);
    btnPcTime->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(lblPcTime, 6, 0);
    grid->addWidget(btnPcTime, 6, 1);

    auto* lblDiffCaption = new QLabel(QStringLiteral("Aikaero:"), central);
    lblDiff = new QLabel(central);
    lblDiff->setObjectName(QStringLiteral("lblDiff"));
    grid->addWidget(lblDiffCaption, 7, 0);
    grid->addWidget(lblDiff, 7, 1);

    btnSetClock = new QPushButton(QStringLiteral("&Korjaa aika"), central);
    btnSetClock->setObjectName(QStringLiteral("btnSetClock"));
    btnSetClock->setEnabled(false);
    grid->addWidget(btnSetClock, 8, 0, 1, 2);

    // Neither placed in the grid nor shown: it serves as a flag, "1" while edServerTime holds a
    // time that Timer1Timer should keep moving.
    edConnected = new QLineEdit(QStringLiteral("0"), central);
    edConnected->setObjectName(QStringLiteral("edConnected"));
    edConnected->setVisible(false);
    return central;
}

void TTimeForm::buildStatusBar()
{
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel2 = new QLabel(this);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    // 100 pixels each, widened only as far as the longest status text needs.
    const int panelWidth =
        std::max(kPanelWidth, fontMetrics().horizontalAdvance(QStringLiteral("Yritetty yhteyttä")) + 8);
    for (QLabel* panel : {StatusPanel1, StatusPanel2}) {
        panel->setFixedWidth(panelWidth);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(panel);
    }
    statusBar()->setSizeGripEnabled(false);
}

QString TTimeForm::settingsPath() const { return Settings().mainPath(); }

void TTimeForm::FormCreate()
{
    ClearForm();
    const IniFile ini(settingsPath());

    const QString host = m_service.storedHost();
    // A host from the list is selected by its index; another one goes into the edit field as text,
    // cut to kHostMaxLength characters.
    const int index = cbxHost->findText(host);
    if (index >= 0)
        cbxHost->setCurrentIndex(index);
    else
        cbxHost->setEditText(host);

    // A fixed-size window, never smaller than its controls need.
    const QSize needed = minimumSizeHint().expandedTo(sizeHint());
    // Sized before the restore, so that a window without stored geometry starts from what its
    // controls need.
    resize(needed);
    const auto stored =
        RestoreWindowGeometry(this, ini, kMamSection, kGeometryKey, GeometryLayout::ConstTopLeftHeightWidth);
    if (!stored && logicalDpiY() >= 120)
        resize(kWidth120, kHeight120);
    // expandedTo takes the larger of each dimension: 150 x 193 with a need of 140 x 200 gives 150
    // x 200.
    setFixedSize(size().expandedTo(needed));

    // One tick at once, or the PC time would stay blank for the first second.
    Timer1Timer();
    Timer1->start();
}

// With "1" left in edConnected the next tick would fill edServerTime again, so the flag is reset
// together with the texts. ClockOffset keeps its value, which the timer ignores while the flag is
// "0".
void TTimeForm::ClearForm()
{
    edServerTime->clear();
    lblDiff->clear();
    setPanel(0, QString());
    setPanel(1, QString());
    edConnected->setText(QStringLiteral("0"));
}

void TTimeForm::setPanel(int index, const QString& text)
{
    QLabel* panel = index == 0 ? StatusPanel1 : StatusPanel2;
    panel->setText(text);
}

// Releasing the window brings btnSetClock back only if m_readable is set.
void TTimeForm::setBusy(bool busy)
{
    m_busy = busy;
    btnGetTime->setEnabled(!busy);
    btnSetClock->setEnabled(!busy && m_readable);
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

// Turns a reading into the shown time, the difference text and the offset for the timer. The
// status text written last is provisional: the done callback of ReadServerTime runs afterwards and
// may replace it.
void TTimeForm::showReading(const TimeReading& reading)
{
    // Cleared first so that a reading without a time leaves no old offset behind.
    ClockOffset = 0;
    const QDateTime server = reading.serverTime();
    if (server.isValid()) {
        ServerClockText = DateTimeClockPart(server);
        edServerTime->setText(kLead + ServerClockText);
        const double difference = ClockDifferenceSeconds(server, m_now());
        lblDiff->setText(DifferenceText(difference));
        ClockOffset = WholeSecondsOffset(difference);
        edConnected->setText(QStringLiteral("1"));
    } else if (reading.outcome == TimeReading::Outcome::NoConnection) {
        edConnected->setText(QStringLiteral("0"));
    }
    // Every reading closes its connection again.
    setPanel(1, QStringLiteral("Ei yhteyttä"));
}

void TTimeForm::ReadServerTime(std::function<void(bool)> done)
{
    setBusy(true);
    // The order inside matters: the reading is shown, the window released, and then done runs, so
    // done can overwrite the status text and the button state.
    m_service.read(cbxHost->currentText().trimmed(), this, [this, done = std::move(done)](const TimeReading& reading) {
        showReading(reading);
        setBusy(false);
        if (done)
            done(reading.serverTime().isValid());
    });
}

void TTimeForm::btnGetTimeClick()
{
    // The handler is public and can be called while the button is disabled, so the flag is checked
    // as well.
    if (m_busy)
        return;
    ClearForm();
    // Dropped before the request, so setBusy(false) in ReadServerTime still leaves btnSetClock
    // disabled; the callback below then sets the flag and the button together.
    m_readable = false;
    setPanel(0, QStringLiteral("Yritetty yhteyttä"));
    ReadServerTime([this](bool ok) {
        m_readable = ok;
        btnSetClock->setEnabled(ok);
        setPanel(1, ok ? QStringLiteral("Yhteys saatu") : QStringLiteral("Yhteyttä ei saatu"));
    });
}

// Runs two requests in a row: the correction, then a fresh reading that shows the remaining
// difference. If that reading gives no time, the panel keeps the text showReading put there.
void TTimeForm::btnSetClockClick()
{
    if (m_busy)
        return;
    setPanel(0, QStringLiteral("Korjataan"));
    QApplication::beep();
    setBusy(true);
    m_service.correct(cbxHost->currentText().trimmed(), this, [this](bool set) {
        setBusy(false);
        if (!set) {
            setPanel(1, QStringLiteral("Ei yhteyttä"));
            return;
        }
        lblDiff->clear();
        ReadServerTime([this](bool ok) {
            if (ok)
                setPanel(1, QStringLiteral("Korjattu"));
        });
    });
}

// Between readings the server time is computed from the PC clock shifted by ClockOffset; no
// request is made here.
void TTimeForm::Timer1Timer()
{
    const QTime pc = m_now().time();
    btnPcTime->setText(ClockText(pc));
    if (edConnected->text() == QStringLiteral("1"))
        edServerTime->setText(kLead + ShiftedClockText(pc, ClockOffset));
}

// Runs for typed characters too. The status texts speak of the previous host, so they go.
void TTimeForm::cbxHostChange()
{
    setPanel(0, QString());
    setPanel(1, QString());
}

void TTimeForm::mnuCloseClick()
{
    ClearForm();
    close();
}

// Stops the ticks before saving. Accepting the event closes the window, and WA_DeleteOnClose then
// destroys it, so a plain pointer to it must not be used afterwards.
void TTimeForm::closeEvent(QCloseEvent* event)
{
    Timer1->stop();
    const IniFile ini(settingsPath());
    SaveWindowGeometry(this, ini, kMamSection, kGeometryKey, GeometryLayout::ConstTopLeftHeightWidth, true);
    ini.writeString(kOwnSection, kServerKey, cbxHost->currentText());
    event->accept();
}
