/*
 * Shows today's and tomorrow's events from a background search in two text boxes, with planet
 * lines added below today's. The constructor builds the controls and then fills them from the
 * settings file, which may start a search at once. A refresh puts up the labels immediately and
 * leaves the events to the worker; a request made during a search waits in m_next until
 * runFinished starts it. The window brings itself up when a search or a planet check has something
 * to show, and closing it saves its settings.
 */
#include "sky/ui/AlmForm.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"
#include "sky/SkyContext.h"
#include "sky/SkyFolders.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString kPositionKey = QStringLiteral("fAlm");

QLineEdit* hiddenEdit(const char* name, QWidget* parent)
{
    auto* e = Named(new QLineEdit(parent), name);
    e->hide();
    return e;
}

QPlainTextEdit* memo(const char* name)
{
    auto* m = Named(new QPlainTextEdit, name);
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Five lines of text and 10 pixels for the frame: a line spacing of 16 gives a box 90 pixels
    // high.
    m->setFixedHeight(m->fontMetrics().lineSpacing() * 5 + 10);
    return m;
}
} // namespace

TAlmForm::TAlmForm(SkyContext* sky, QWidget* parent, Clock clock)
    : QWidget(parent, Qt::Window), m_sky(sky), m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("AlmForm"));
    setWindowTitle(QStringLiteral("Alma"));
    // An empty clock is replaced here because FormCreate already asks it for the date and the UT
    // offset.
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
    buildControls();
    FormCreate();
}

TAlmForm::~TAlmForm() = default;

void TAlmForm::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    lbToday = Named(new QLabel(QStringLiteral("Tänään")), "lbToday");
    Memo1 = memo("Memo1");
    lbTomorrow = Named(new QLabel(QStringLiteral("Huomenna")), "lbTomorrow");
    Memo2 = memo("Memo2");
    lbPlace = Named(new QLabel(QStringLiteral("Paikka")), "lbPlace");
    lbPosition = Named(new QLabel(QStringLiteral("Positio")), "lbPosition");
    lbDif = Named(new QLabel(QStringLiteral("Aikaero:  ")), "lbDif");
    for (QLabel* l : {lbToday, lbTomorrow}) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
    }
    outer->addWidget(lbToday);
    outer->addWidget(Memo1);
    outer->addWidget(lbTomorrow);
    outer->addWidget(Memo2);
    outer->addWidget(lbPlace);
    outer->addWidget(lbPosition);
    outer->addWidget(lbDif);

    cbPlanet = Named(new QCheckBox(QStringLiteral("Asetusnäyttö")), "cbPlanet");
    cbPlanet->setToolTip(QStringLiteral("Planeetta-asetusten näyttö"));
    outer->addWidget(cbPlanet);

    Panel2 = Named(new QFrame, "Panel2");
    Panel2->setFrameShape(QFrame::StyledPanel);
    auto* filters = new QHBoxLayout(Panel2);
    // The text given here stands only until FormCreate puts the stored value over it.
    const auto field = [&](const char* name, const QString& label, const QString& hint, const QString& text) {
        auto* e = Named(new QLineEdit(text), name);
        e->setToolTip(hint);
        e->setFixedWidth(64);
        filters->addWidget(new QLabel(label));
        filters->addWidget(e);
        return e;
    };
    edTrans = field("edTrans", QStringLiteral("Ohitus"), QStringLiteral("Minimiaika t tai alue esim. 21-3 yöllä."),
                    QStringLiteral("20"));
    edAz = field("edAz", QStringLiteral("Az"), QStringLiteral("Minimiaste tai alue esim. 300-90 pohjoinen puolisko"),
                 QStringLiteral("0"));
    edHc = field("edHc", QStringLiteral("Hc >"),
                 QStringLiteral("Minimikorkeus asteina.  Jos tässä kentässä on arvo niin planeettanäyttö toimii."),
                 QStringLiteral("10"));
    filters->addStretch();
    Panel2->hide();
    outer->addWidget(Panel2);
    outer->addStretch();

    // The place copy is never shown: it only remembers what was read at creation.
    auto* hidden = new QWidget(this);
    hidden->hide();
    Edit1 = hiddenEdit("Edit1", hidden);
    Edit2 = hiddenEdit("Edit2", hidden);
    Edit3 = hiddenEdit("Edit3", hidden);
    Edit4 = hiddenEdit("Edit4", hidden);
    Edit5 = hiddenEdit("Edit5", hidden);
    edtHeight = hiddenEdit("edtHeight", hidden);
    edtPressure = hiddenEdit("edtPressure", hidden);
    edtTemperature = hiddenEdit("edtTemperature", hidden);
    // Radio buttons with the same parent exclude each other, so each pair gets a parent of its
    // own. Under a common one, choosing the longitude letter would clear the latitude letter.
    auto* latitude = new QWidget(hidden);
    auto* longitude = new QWidget(hidden);
    RadioButton1 = Named(new QRadioButton(QStringLiteral("P"), latitude), "RadioButton1");
    RadioButton2 = Named(new QRadioButton(QStringLiteral("E"), latitude), "RadioButton2");
    RadioButton3 = Named(new QRadioButton(QStringLiteral("L"), longitude), "RadioButton3");
    RadioButton4 = Named(new QRadioButton(QStringLiteral("I"), longitude), "RadioButton4");

    // toggled comes only on a change, so the hidden panel and the unticked box have to agree from
    // the start.
    connect(cbPlanet, &QCheckBox::toggled, Panel2, &QWidget::setVisible);
    setMinimumWidth(440);
}

void TAlmForm::FormCreate()
{
    // The folder is chosen before the settings path is asked for, so that the reading below
    // already uses it.
    if (PortableMarkerExists(ExeFolder()))
        SetSkySettingsFolder(ExeFolder());
    const IniFile ini(SkySettingsPath());
    const AlmaSettings s = ReadAlmaSettings(ini);
    // False when no stored geometry was restored; showQuietly then centres the window the first
    // time it shows it.
    m_positioned =
        RestoreWindowGeometry(this, ini, kAlmaSection, kPositionKey, GeometryLayout::ConstTopLeft).has_value();
    edTrans->setText(s.trans);
    edAz->setText(s.az);
    edHc->setText(s.hc);
    m_planetKey = s.planet;
    m_everyKey = s.every;
    Edit1->setText(s.place.latDeg);
    Edit2->setText(s.place.latMin);
    Edit3->setText(s.place.lonDeg);
    Edit4->setText(s.place.lonMin);
    // Without a stored difference the times would be UT shown as local: the PC's, as the
    // sky window takes it.
    Edit5->setText(s.place.difference.isEmpty() ? QString::number(-m_clock().offsetFromUtc() / 3600.0)
                                                : s.place.difference);
    // A missing difference counts as PC time too. At two hours ahead of UT the offset is 7200
    // seconds and Edit5 gets -2, that is UT minus local time.
    m_pcDifference = s.pcTime || s.place.difference.isEmpty();
    edtHeight->setText(s.place.height);
    edtPressure->setText(s.place.pressure);
    edtTemperature->setText(s.place.temperature);
    m_placeName = s.place.place;
    if (!m_placeName.isEmpty())
        lbPlace->setText(m_placeName);
    // Set before any search starts, since ownPlace reads the hemispheres from these buttons.
    setHemispheres(s.latPos, s.lonPos);

    Memo1->clear();
    Memo2->clear();
    if (DailyComputationDue(s, today()))
        RefreshDailyView(s.latPos, s.lonPos);
}

ObservingPlace TAlmForm::ownPlace() const
{
    ObservingPlace p;
    p.place = m_placeName;
    p.latDeg = Edit1->text();
    p.latMin = Edit2->text();
    p.north = RadioButton1->isChecked();
    p.lonDeg = Edit3->text();
    p.lonMin = Edit4->text();
    p.west = RadioButton3->isChecked();
    p.height = edtHeight->text();
    p.pressure = edtPressure->text();
    p.temperature = edtTemperature->text();
    p.difference = Edit5->text();
    return p;
}

// Anything other than exactly "N" counts as south and anything other than "W" as east, an empty
// text included. Checking one button of a pair unchecks the other.
void TAlmForm::setHemispheres(const QString& latLetter, const QString& lonLetter)
{
    (latLetter == QLatin1String("N") ? RadioButton1 : RadioButton2)->setChecked(true);
    (lonLetter == QLatin1String("W") ? RadioButton3 : RadioButton4)->setChecked(true);
}

QString TAlmForm::latLetter() const { return RadioButton1->isChecked() ? QStringLiteral("N") : QStringLiteral("S"); }
QString TAlmForm::lonLetter() const { return RadioButton3->isChecked() ? QStringLiteral("W") : QStringLiteral("E"); }

// The full refresh drops the planet lines as well; refreshEvents alone keeps them.
void TAlmForm::RefreshDailyView(const QString& latLetter, const QString& lonLetter)
{
    m_planetLines.clear();
    refreshEvents(latLetter, lonLetter);
}

void TAlmForm::refreshEvents(const QString& latLetter, const QString& lonLetter)
{
    // The old events go before the new labels come, so results of an earlier request never stand
    // under the heading of a later one.
    m_todayEvents.clear();
    m_tomorrowEvents.clear();
    fillMemos();
    DailyViewRequest request;
    request.today = today();
    request.place = ownPlace();
    request.latLetter = latLetter;
    request.lonLetter = lonLetter;
    // The PC clock's own difference: each row with the one in force on its date.
    if (m_pcDifference)
        request.zone = m_clock().timeZone();
    const DailyView labels = DailyViewLabels(request);
    lbPosition->setText(labels.lbPosition);
    lbDif->setText(labels.lbDif);
    lbToday->setText(labels.lbToday);
    lbTomorrow->setText(labels.lbTomorrow);
    if (m_worker.busy()) {
        // The running search is for an older request: it stops, this one follows.
        m_next = request;
        // runFinished picks up m_next when the cancelled run ends. A further request before that
        // simply overwrites m_next, so only the latest is searched.
        m_worker.cancel();
        return;
    }
    startRun(request);
}

void TAlmForm::startRun(const DailyViewRequest& request)
{
    ++m_runsStarted;
    setCursor(Qt::BusyCursor);
    m_worker.start(
        [request](const WorkControl& work) {
            // The request is captured by value, so the search reads no widgets from the worker
            // thread. The leading :: selects the free function; without it the name would find the
            // member function.
            return ::RefreshDailyView(request, [&work] { return work.cancelled(); });
        },
        [this](const DailyView& view) { runFinished(view); });
}

void TAlmForm::runFinished(const DailyView& view)
{
    unsetCursor();
    if (m_next) {
        // Copied and reset before the start; left in place, the request would be run again after
        // its own search ended.
        const DailyViewRequest next = *m_next;
        m_next.reset();
        startRun(next);
        return;
    }
    // A cancelled run with no successor leaves the event lists empty and m_filled as it was, and
    // computed is not emitted.
    if (m_worker.cancelled() || view.cancelled)
        return;
    m_todayEvents = view.memo1;
    m_tomorrowEvents = view.memo2;
    // Set even when the search found no events, so that setDailyComputation does not repeat it.
    m_filled = true;
    fillMemos();
    if (!view.placeMessage.isEmpty())
        MessagePort::warn(view.placeMessage);
    if (view.hasSomething())
        showQuietly();
    emit computed();
}

void TAlmForm::fillMemos()
{
    // Both boxes are rebuilt from the stored lists each time, which is why the planet lines
    // survive a new set of events.
    Memo1->setPlainText((m_todayEvents + m_planetLines).join(QLatin1Char('\n')));
    Memo2->setPlainText(m_tomorrowEvents.join(QLatin1Char('\n')));
}

void TAlmForm::showQuietly()
{
    // A window already on the screen stays where the user has it.
    if (isVisible())
        return;
    if (!m_positioned) {
        // Nothing stored yet: the middle of the screen.
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            // The final size is needed first, because centring uses width and height. On a 1920 by
            // 1040 area starting at 0,0 the centre is 959,519, and a 440 by 600 window goes to
            // 739,219.
            adjustSize();
            const QRect area = s->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        PlaceOnScreen(this);
        // Centring happens once; later calls show the window where it was left.
        m_positioned = true;
    }
    show();
}

// False means that a message was shown and further planets are pointless. A planet that yields no
// line is no failure: it returns true and adds nothing.
bool TAlmForm::CheckPlanetVisibility(const QString& name)
{
    PlanetCheckRequest r;
    r.name = name;
    r.place = m_sky ? m_sky->place() : DefaultPlace();
    r.south = RadioButton2->isChecked();
    r.east = RadioButton4->isChecked();
    r.today = today();
    r.trans = edTrans->text();
    r.az = edAz->text();
    r.hc = edHc->text();
    const PlanetCheck c = ::CheckPlanetVisibility(r);
    if (!c.message.isEmpty()) {
        MessagePort::warn(c.message);
        if (c.showSettings)
            emit settingsWanted();
        return false;
    }
    if (c.line.isEmpty())
        return true;
    m_planetLines << c.line;
    fillMemos();
    showQuietly();
    return true;
}

void TAlmForm::CheckPlanets()
{
    // One place or hour message is enough: the five bodies would only repeat it.
    for (const QString& name : kDailyBodies)
        if (!CheckPlanetVisibility(name))
            return;
}

// Ticking the box also shows Panel2 through its toggled connection, so the two stay in step.
void TAlmForm::setSettingsView(bool on) { cbPlanet->setChecked(on); }

// A search already running is left to finish, as its result will fill the boxes anyway.
void TAlmForm::setDailyComputation(bool on)
{
    m_everyKey = on;
    // Switched on and nothing found yet today: the user wants to see it now. The planet lines
    // already shown are today's and stay.
    if (dailyComputation() && !m_filled && !m_worker.busy())
        refreshEvents(latLetter(), lonLetter());
}

// Writes the geometry, the three filter texts and today's date; the hidden place copy is not
// written back.
void TAlmForm::SaveAlmaSettings()
{
    const IniFile ini(SkySettingsPath());
    SaveWindowGeometry(this, ini, kAlmaSection, kPositionKey, GeometryLayout::ConstTopLeft, true);
    WriteAlmaSettings(ini, edTrans->text(), edAz->text(), edHc->text(), today());
}

void TAlmForm::closeEvent(QCloseEvent* event)
{
    // Saved at every close, since the form lives on and a later result can bring it up again.
    SaveAlmaSettings();
    event->accept(); // hidden, not destroyed
}
