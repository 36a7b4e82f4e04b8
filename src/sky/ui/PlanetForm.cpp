/*
 * Shows what the engine computes for one celestial body: position, rising and setting, twilight,
 * magnitude, phase and a report in two columns. ShowBody() clears the old results, gathers the
 * input from the sky context, has astro::ComputeBody() work on it and passes the output to
 * showOutput(), which fills the boxes and decides what is visible. A copy of the output stays in
 * m_output, and the printout is made from it. The context is also written to: filled-in minutes
 * and the delta T text go back into it. Requests to other windows leave as signals.
 */
#include "sky/ui/PlanetForm.h"
#include "sky/ui/PlaceRows.h"

#include "astro/JupiterMoons.h"
#include "astro/ui/QtPhaseCanvas.h"
#include "core/AppFolders.h"
#include "core/ClockText.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/SettingsFiles.h"
#include "core/ui/Dialogs.h"
#include "core/ui/WindowGeometry.h"
#include "sky/ObservingPlace.h"
#include "sky/SkyContext.h"
#include "sky/ui/TextPrint.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <map>

namespace {
// Side of the square phase picture. The widget is fixed to this size, and paintEvent() asks for an
// image of size(), so the picture needs no scaling.
constexpr int kPhaseBoxSize = 68;

// Engine texts are UTF-8. The length is passed along, so the conversion does not depend on a
// terminating zero.
QString fromEngine(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A result box can be selected and copied from but not typed in. It has no parent yet: a layout
// gives it one, and a box outside the layouts needs setParent(), as Edit20 does.
QLineEdit* field(const char* name, int width, const QString& hint = {})
{
    auto* e = Named(new QLineEdit, name);
    e->setReadOnly(true);
    e->setFixedWidth(width);
    if (!hint.isEmpty())
        e->setToolTip(hint);
    return e;
}

// The path is asked for at each use, so restoring on construction and saving on closing each take
// the one that holds at that moment.
QString settingsPath() { return Settings().mainPath(); }
} // namespace

TPhaseBox::TPhaseBox(QWidget* parent) : QWidget(parent) { setFixedSize(kPhaseBoxSize, kPhaseBoxSize); }

// The percentage is expected without its sign, which showOutput() cuts off. Nothing is drawn here:
// update() schedules a repaint, and paintEvent() makes the picture from the stored texts.
void TPhaseBox::setTexts(const QString& percentText, const QString& phaseText)
{
    m_percent = percentText;
    m_phase = phaseText;
    update();
}

void TPhaseBox::paintEvent(QPaintEvent*)
{
    // The image is made anew at each paint with the window's own background colour, so it blends
    // in and follows a change of palette.
    const QImage image = MoonPhaseImage(m_percent, m_phase, size(), palette().color(QPalette::Window));
    // With no image the box is left showing the plain background.
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

// `sky` may be null: the members that use it test for that first. The window is built but not
// shown; ShowBody() shows it.
TPlanetForm::TPlanetForm(SkyContext* sky, QWidget* parent) : QMainWindow(parent), m_sky(sky)
{
    setObjectName(QStringLiteral("PlanetForm"));
    setWindowTitle(QStringLiteral("Taivaankappale"));
    buildControls();
    // The section and the name fPlanet have to match those in closeEvent(), or the saved position
    // would not be found again. The controls are built first, so the geometry is applied to a
    // complete window.
    RestoreWindowGeometry(this, IniFile(settingsPath()), kOrbistoSection, QStringLiteral("fPlanet"),
                          GeometryLayout::ConstTopLeft, LayoutDefaults(QStringLiteral("fPlanet")));
}

// The result fields stack up in a column on the left, and the report takes the right side. The
// parts are built before the hiding loop and the connections below, which use their pointers.
void TPlanetForm::buildControls()
{
    auto* central = new QWidget;
    auto* outer = new QHBoxLayout(central);
    auto* left = new QVBoxLayout;
    outer->addLayout(left);

    Label12 = Named(new QLabel, "Label12");
    QFont bold = Label12->font();
    bold.setBold(true);
    // The heading is scaled from the default font, so it follows the system's setting: 10 points
    // become 13.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    Label12->setFont(bold);
    left->addWidget(Label12);
    left->addLayout(buildPlaceFields());
    left->addWidget(buildTwilightPanel());
    left->addLayout(buildMagnitudeAndPhase());

    btnSatellit = Named(new QPushButton(QStringLiteral("Satelliitit")), "btnSatellit");
    btnSatellit->setToolTip(QStringLiteral("Napsauta toinenkin kerta"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSatellit);
    buttons->addStretch();
    left->addLayout(buttons);
    left->addStretch();

    buildReport(outer);
    setCentralWidget(central);

    // These parts depend on the body, so they stay hidden until showOutput() sets each one's
    // visibility. The list's type is spelled out because the pointers are of different classes and
    // a bare braced list would have no common type.
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnSatellit, Label22, lblPros, PaintBox1, pnlTwilight, lbMagn, edMagn})
        w->hide();

    QAction* closeAction = menuBar()->addAction(QStringLiteral("&Sulje lomake"));
    closeAction->setObjectName(QStringLiteral("Sulje1"));
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    QAction* print = menuBar()->addAction(QStringLiteral("&Tulosta"));
    print->setObjectName(QStringLiteral("Tulosta1"));
    connect(print, &QAction::triggered, this, &TPlanetForm::printWindow);
    connect(btnSatellit, &QPushButton::clicked, this, &TPlanetForm::btnSatellitClick);
}

// The numbers in the names do not follow the order on the screen: Edit4, Edit6 and Edit8 are in
// the rise and set panel below. The table in showOutput() tells which value goes to which box.
QGridLayout* TPlanetForm::buildPlaceFields()
{
    auto* grid = new QGridLayout;
    int row = 0;
    // `row` is captured by reference and advanced after the second cell, so the calls below stand
    // in the order of the rows.
    const auto addRow = [&](const QString& caption, QLineEdit* edit, const QString& labelHint = {}) {
        auto* l = new QLabel(caption);
        if (!labelHint.isEmpty())
            l->setToolTip(labelHint);
        grid->addWidget(l, row, 0);
        grid->addWidget(edit, row++, 1);
    };
    Edit1 = field("Edit1", 150);
    Edit3 = field("Edit3", 150, QStringLiteral("Erotus TD-UT"));
    Edit5 = field("Edit5", 150);
    Edit7 = field("Edit7", 150);
    Edit9 = field("Edit9", 150);
    Edit10 = field("Edit10", 150);
    Edit11 = field("Edit11", 150, QStringLiteral("Kulma horisonttiin nähden"));
    Edit12 = field("Edit12", 150, QStringLiteral("Tässä kompassisuunta"));
    addRow(QStringLiteral("Juliaaniset päivät"), Edit1);
    addRow(QStringLiteral("Delta aikaero"), Edit3);
    addRow(QStringLiteral("Rektaskensio"), Edit5);
    addRow(QStringLiteral("Deklinaatio"), Edit7);
    addRow(QStringLiteral("Greenwich tuntikulma"), Edit9);
    addRow(QStringLiteral("Paikallistuntikulma"), Edit10);
    addRow(QStringLiteral("Hc  Korkeus"), Edit11);
    addRow(QStringLiteral("z   Atsimuutti"), Edit12, QStringLiteral("Kompassisuunta"));

    // The caption and the box share a frame so that showOutput() can hide or show them with a
    // single call.
    Panel2 = Named(new QFrame, "Panel2");
    auto* p2 = new QGridLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    Edit13 = field("Edit13", 150);
    p2->addWidget(new QLabel(QStringLiteral("Korkeus, jossa \nhorisonttirefraktio")), 0, 0);
    p2->addWidget(Edit13, 0, 1);
    p2->setColumnStretch(0, 1);
    grid->addWidget(Panel2, row++, 0, 1, 2);
    grid->addWidget(buildRiseSetPanel(), row++, 0, 1, 2);
    return grid;
}

// Rising, transit and setting go from top to bottom in Edit4, Edit6 and Edit8. The frame has no
// parent until the caller adds it to its grid.
QFrame* TPlanetForm::buildRiseSetPanel()
{
    Panel1 = Named(new QFrame, "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* p1 = new QGridLayout(Panel1);
    Edit4 = field("Edit4", 150);
    Edit6 = field("Edit6", 150);
    Edit8 = field("Edit8", 150);
    p1->addWidget(new QLabel(QStringLiteral("Nousu")), 0, 0);
    p1->addWidget(Edit4, 0, 1);
    auto* transit = new QLabel(QStringLiteral("Ohitus"));
    transit->setToolTip(QStringLiteral("Taivaankappale ylittää paikan meridiaanin"));
    p1->addWidget(transit, 1, 0);
    p1->addWidget(Edit6, 1, 1);
    p1->addWidget(new QLabel(QStringLiteral("Lasku")), 2, 0);
    p1->addWidget(Edit8, 2, 1);
    p1->setColumnStretch(0, 1);
    return Panel1;
}

QFrame* TPlanetForm::buildTwilightPanel()
{
    pnlTwilight = Named(new QFrame, "pnlTwilight");
    pnlTwilight->setFrameShape(QFrame::StyledPanel);
    auto* tw = new QGridLayout(pnlTwilight);
    // `begin` and `end` are references to pointers, so each call sets two members. One row holds
    // the caption, the beginning, the word between them and the end; the tooltip goes on the
    // beginning only.
    const auto twilightRow = [&](int r, const QString& caption, QLineEdit*& begin, const char* beginName,
                                 QLineEdit*& end, const char* endName, const QString& hint) {
        begin = field(beginName, 70, hint);
        end = field(endName, 70);
        tw->addWidget(new QLabel(caption), r, 0);
        tw->addWidget(begin, r, 1);
        tw->addWidget(new QLabel(QStringLiteral("loppuu")), r, 2);
        tw->addWidget(end, r, 3);
    };
    twilightRow(0, QStringLiteral("Siviilihämärä"), Edit14, "Edit14", Edit15, "Edit15",
                QStringLiteral("Keinovaloa ei tarvita"));
    twilightRow(1, QStringLiteral("Nauttinen hämärä"), Edit16, "Edit16", Edit17, "Edit17",
                QStringLiteral("Merellä horisontti näkyvissä"));
    twilightRow(2, QStringLiteral("Astronominen hämärä"), Edit18, "Edit18", Edit19, "Edit19",
                QStringLiteral("Valoisa aika"));
    // Kept for the printout's field list, never shown: owned by the window all the same.
    Edit20 = field("Edit20", 10);
    Edit20->setParent(this);
    Edit20->hide();
    return pnlTwilight;
}

QHBoxLayout* TPlanetForm::buildMagnitudeAndPhase()
{
    auto* bottom = new QHBoxLayout;
    lbMagn = Named(new QLabel(QStringLiteral("Visuaalinen magnitudi")), "lbMagn");
    edMagn = field("edMagn", 60);
    bottom->addWidget(lbMagn);
    bottom->addWidget(edMagn);
    Label22 = Named(new QLabel(QStringLiteral("Vaihe")), "Label22");
    lblPros = Named(new QLabel, "lblPros");
    // lbFas stands in no layout, so it is given the window as its parent here. It stays hidden and
    // holds the phase text that showOutput() hands to PaintBox1.
    lbFas = Named(new QLabel(this), "lbFas");
    lbFas->hide();
    PaintBox1 = Named(new TPhaseBox, "PaintBox1");
    bottom->addWidget(Label22);
    bottom->addWidget(lblPros);
    bottom->addWidget(PaintBox1);
    bottom->addStretch();
    return bottom;
}

void TPlanetForm::buildReport(QHBoxLayout* outer)
{
    Memo1 = Named(new QPlainTextEdit, "Memo1");
    Memo2 = Named(new QPlainTextEdit, "Memo2");
    for (QPlainTextEdit* memo : {Memo1, Memo2}) {
        memo->setReadOnly(true);
        // A label and its value match by line number alone. A wrapped line in one memo would push
        // all later lines out of step with the other.
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setMinimumHeight(360);
    }
    Memo1->setFixedWidth(190);
    Memo2->setMinimumWidth(190);
    // The two columns are one report: they scroll together.
    connect(Memo1->verticalScrollBar(), &QScrollBar::valueChanged, Memo2->verticalScrollBar(), &QScrollBar::setValue);
    // The two connections do not chase each other, because valueChanged is raised only when the
    // value really changes: Memo1 moving to 12 sets Memo2 to 12, which sets Memo1 to 12 again, and
    // there it ends.
    connect(Memo2->verticalScrollBar(), &QScrollBar::valueChanged, Memo1->verticalScrollBar(), &QScrollBar::setValue);
    outer->addWidget(Memo1);
    outer->addWidget(Memo2, 1);
}

void TPlanetForm::clearResults()
{
    // Every result field is cleared, so a failed computation never leaves
    // another body's values under the new title.
    for (QLineEdit* e : {Edit1, Edit3, Edit5,  Edit7,  Edit9,  Edit10, Edit11, Edit12, Edit13, Edit4,
                         Edit6, Edit8, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20, edMagn})
        e->clear();
    Memo1->clear();
    Memo2->clear();
    // The stored output goes too, so printedRows() cannot return an earlier body's values.
    m_output = {};
}

// Collects the engine's input from the sky context as text, without checking it. Without a context
// the default input is returned.
astro::BodyInput TPlanetForm::readInputs()
{
    astro::BodyInput in;
    if (!m_sky)
        return in;
    // The computing window fills an empty minute field of the sky window.
    ObservingPlace p = m_sky->place();
    // The loop goes over pointers so that it changes `p` itself: 60 degrees with empty minutes go
    // on as 60 and 0.0.
    for (QString* minutes : {&p.latMin, &p.lonMin})
        if (minutes->isEmpty())
            *minutes = QStringLiteral("0.0");
    m_sky->setPlace(p);
    // The name is cut to its first 15 characters; a shorter one passes whole.
    in.bodyName = m_sky->body().left(15).toStdString();
    in.latDeg = p.latDeg.toStdString();
    in.latMin = p.latMin.toStdString();
    // The engine's flags are the reverse of the place's: it wants south and east, while the place
    // holds north and west. A northern, western place gives false for both.
    in.south = !p.north;
    in.lonDeg = p.lonDeg.toStdString();
    in.lonMin = p.lonMin.toStdString();
    in.east = !p.west;
    in.height = p.height.toStdString();
    in.pressure = p.pressure.toStdString();
    in.temperature = p.temperature.toStdString();
    const QDate d = m_sky->date();
    in.day = d.day();
    in.month = d.month();
    in.year = d.year();
    // The year above carries no era, so this flag has to travel with it.
    in.beforeCommonEra = m_sky->beforeCommonEra();
    in.timeUT = m_sky->utTime().toStdString();
    in.difference = p.difference.toStdString();
    in.deltaT = m_sky->deltaT().toStdString();
    in.deltaTFieldVisible = m_sky->deltaTVisible();
    in.star = m_star;
    return in;
}

// Clearing comes before show(), so the window never opens with the former body's values. The input
// is read after that, at the moment of the call, and later changes in the sky window count only
// when this is called again.
void TPlanetForm::ShowBody()
{
    clearResults();
    show();
    raise();
    // The old phase picture is taken away at once; showOutput() brings the box back if the new
    // body has a phase to show.
    PaintBox1->hide();
    const astro::BodyInput in = readInputs();
    // This heading is provisional: showOutput() replaces it with the engine's title.
    Label12->setText(QString::fromStdString(in.bodyName));
    showOutput(astro::ComputeBody(in));
}

// Expects the boxes to have been emptied by clearResults(), since it writes only the fields the
// engine reports. Visibility is set from the output's flags, whatever the previous body had.
void TPlanetForm::showOutput(const astro::BodyOutput& out)
{
    m_output = out;
    Label12->setText(fromEngine(out.title));
    btnSatellit->setVisible(out.satellitesVisible);
    pnlTwilight->setVisible(out.twilightVisible);
    lbMagn->setVisible(out.magnitudeVisible);
    edMagn->setVisible(out.magnitudeVisible);
    // The phase needs both the engine's flag and a computation without failure. The other parts
    // follow their flags alone.
    const bool phase = out.phaseVisible && out.failure == astro::BodyFailure::None;
    Label22->setVisible(phase);
    lblPros->setVisible(phase);
    PaintBox1->setVisible(phase);

    // The boxes of the engine's fields; the title, the phase and the hidden
    // boxes' visibility are set above.
    const std::map<astro::BodyField, QLineEdit*> boxes = {
        {astro::BodyField::JulianDay, Edit1},
        {astro::BodyField::DeltaT, Edit3},
        {astro::BodyField::RightAscension, Edit5},
        {astro::BodyField::Declination, Edit7},
        {astro::BodyField::GreenwichHourAngle, Edit9},
        {astro::BodyField::LocalHourAngle, Edit10},
        {astro::BodyField::Altitude, Edit11},
        {astro::BodyField::Azimuth, Edit12},
        {astro::BodyField::RefractionAltitude, Edit13},
        {astro::BodyField::Rising, Edit4},
        {astro::BodyField::Transit, Edit6},
        {astro::BodyField::Setting, Edit8},
        {astro::BodyField::CivilBegins, Edit14},
        {astro::BodyField::CivilEnds, Edit15},
        {astro::BodyField::NauticalBegins, Edit16},
        {astro::BodyField::NauticalEnds, Edit17},
        {astro::BodyField::AstronomicalBegins, Edit18},
        {astro::BodyField::AstronomicalEnds, Edit19},
        {astro::BodyField::Magnitude, edMagn},
    };
    // A row whose field is not in the map, such as the title, is passed over. A new engine field
    // therefore needs an entry above before it appears in the window.
    for (const astro::BodyFieldRow& row : astro::BodyFieldRows(out))
        if (const auto box = boxes.find(row.field); box != boxes.end())
            box->second->setText(fromEngine(*row.value));
    Panel2->setVisible(out.refractionVisible);

    QStringList labels, values;
    // Labels and values are taken by the same index and joined with one line break each, so line n
    // of Memo1 belongs to line n of Memo2.
    for (std::size_t i = 0; i < out.report.size(); ++i) {
        labels << fromEngine(out.report.labels()[i]);
        values << fromEngine(out.report.values()[i]);
    }
    Memo1->setPlainText(labels.join(QLatin1Char('\n')));
    Memo2->setPlainText(values.join(QLatin1Char('\n')));

    if (!out.illuminatedPercent.empty()) {
        lblPros->setText(fromEngine(out.illuminatedPercent));
        lbFas->setText(fromEngine(out.phaseText));
    }
    if (phase) {
        const QString percent = lblPros->text();
        // The last character is cut off before the text goes to the box: "57%" goes on as "57". An
        // empty text stays empty, because left() returns the whole string for a negative length.
        PaintBox1->setTexts(percent.left(percent.size() - 1), lbFas->text());
    }

    // The delta T text goes back to the context only when the engine supplies one, so an empty
    // result does not wipe out the present value.
    if (m_sky && !out.deltaTFieldText.empty())
        m_sky->setDeltaT(fromEngine(out.deltaTFieldText));
    // Warnings come after the fields are filled, and the signal for the sky window comes last,
    // when this window is already complete.
    for (const std::string& message : out.messages)
        MessagePort::warn(fromEngine(message));
    if (out.raiseSkyWindow)
        emit skyWindowWanted();
}

// Takes the time and date from the sky context at the click, not from the output on display. A
// clock text that cannot be parsed ends in a warning, and no signal is sent.
void TPlanetForm::btnSatellitClick()
{
    if (!m_sky)
        return;
    ClockRec rec;
    bool ok = true;
    ParseClockTime(m_sky->utTime(), rec, ok);
    if (!ok) {
        MessagePort::warn(QString::fromUtf8(astro::kTimeMessage));
        return;
    }
    // The divisors are floating point so that the fractions survive even if the parts are whole
    // numbers: 18:45:36 gives 18 + 0.75 + 0.01 = 18.76 hours.
    const double hoursUT = rec.hours + rec.minutes / 60.0 + rec.seconds / 3600.0;
    const QDate d = m_sky->date();
    const astro::JupiterInstant instant =
        astro::JupiterInstantOf(d.day(), d.month(), d.year(), m_sky->beforeCommonEra(), hoursUT);
    emit satellitesRequested(instant.jd0, instant.hoursTD);
}

QList<QStringList> TPlanetForm::printedRows() const
{
    // The fields the window shows for this body, then its report's two columns whole: the
    // window's image would cut the report at the memo's edge.
    QList<QStringList> rows;
    // The rows come from m_output, not from the boxes. The title is left out because printWindow()
    // passes it separately as the heading, and fields that are empty or not shown take no line on
    // the paper.
    for (const astro::BodyFieldRow& row : astro::BodyFieldRows(m_output))
        if (row.field != astro::BodyField::Title && row.shown && !row.value->empty())
            rows.append({QString::fromUtf8(row.caption), fromEngine(*row.value)});
    // An empty row parts the fields from the report; without a report it is not added.
    if (m_output.report.size() > 0)
        rows.append(QStringList());
    for (std::size_t i = 0; i < m_output.report.size(); ++i)
        rows.append({fromEngine(m_output.report.labels()[i]), fromEngine(m_output.report.values()[i])});
    return rows;
}

void TPlanetForm::printWindow()
{
    QPrinter printer(QPrinter::HighResolution);
    // Leaving the dialog without accepting it ends quietly; the warning below is for printing that
    // was started and failed.
    if (!Dialogs::print(this, printer))
        return;
    if (!PrintTextRows(printer, Label12->text(), printedRows()))
        MessagePort::warn(QStringLiteral("Tulostus ei onnistunut"));
}

void TPlanetForm::closeEvent(QCloseEvent* event)
{
    // The geometry is saved while the window is still open, and closed() is emitted last, so its
    // receiver finds the saving done.
    SaveWindowGeometry(this, IniFile(settingsPath()), kOrbistoSection, QStringLiteral("fPlanet"),
                       GeometryLayout::ConstTopLeft, true);
    event->accept();
    emit closed();
}
