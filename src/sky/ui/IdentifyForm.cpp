/*
 * Takes a measured altitude, an azimuth and a magnitude limit, and offers up to three sky bodies
 * that could match. Ok1Click first lets PrepareSight reduce and convert the sight on the spot,
 * shows that result, and only when the conversion succeeded starts the catalogue search on the
 * worker. searchEnded then fills the candidate panels and frees the button. The result panels
 * start hidden, and once shown they stay and are rewritten or blanked by later sights.
 */
#include "sky/ui/IdentifyForm.h"

#include "astro/AngleFormat.h"
#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/SettingsFiles.h"
#include "core/ui/Named.h"
#include "core/ui/WidgetPrint.h"
#include "core/ui/WindowGeometry.h"
#include "sky/ObservingPlace.h"
#include "sky/SkyContext.h"
#include "sky/ui/OrbistoForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {
QString settingsPath() { return Settings().mainPath(); }

// A read-only field for computed values. It has no parent here; the layout it is added to gives it
// to its panel, which then owns it.
QLineEdit* resultField(const QString& name, int width)
{
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFixedWidth(width);
    return e;
}

// Makes a framed panel, likewise without a parent until a layout takes it.
QFrame* panel(const char* name)
{
    auto* p = Named(new QFrame, name);
    p->setFrameShape(QFrame::StyledPanel);
    // A hidden panel keeps its place, so the others do not move when it appears.
    QSizePolicy policy = p->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    p->setSizePolicy(policy);
    return p;
}

// An edit check as typed: on failure a beep, the message and the text selected for retyping.
void checkAsTyped(QLineEdit* edit, const std::function<bool(std::string&)>& check)
{
    std::string message;
    // An empty field counts as not yet typed, so the check is not even called. The message is read
    // only after a failed check, which is expected to have filled it.
    if (edit->text().isEmpty() || check(message))
        return;
    QApplication::beep();
    MessagePort::warn(QString::fromStdString(message));
    edit->selectAll();
}
} // namespace

// The geometry is restored last, when the controls that decide the window's natural size are in
// place.
TIdentifyForm::TIdentifyForm(SkyContext* sky, QWidget* parent) : QMainWindow(parent), m_sky(sky)
{
    setObjectName(QStringLiteral("IdentifyForm"));
    setWindowTitle(QStringLiteral("Tunnistus"));
    buildControls();
    RestoreWindowGeometry(this, IniFile(settingsPath()), kOrbistoSection, QStringLiteral("fIdentify"),
                          GeometryLayout::ConstTopLeft, LayoutDefaults(QStringLiteral("fIdentify")));
}

// The search works on copies; the worker lets it finish before the window goes.
TIdentifyForm::~TIdentifyForm() = default;

// The panels are built before the connections, which use their pointers directly. cbMg->lineEdit()
// in particular is null until buildSightPanel has made the box editable.
void TIdentifyForm::buildControls()
{
    auto* central = new QWidget;
    auto* outer = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    top->addWidget(buildSightPanel());
    top->addWidget(buildReductionPanel());
    top->addStretch();
    outer->addLayout(buildCandidatePanels());
    outer->addStretch();
    setCentralWidget(central);
    buildMenu();

    connect(Ok1, &QPushButton::clicked, this, &TIdentifyForm::Ok1Click);
    // "&OK" is the window's one action: Enter in any of its fields runs it, as a default
    // button would (a main window has none).
    for (QLineEdit* e : {edtHmDeg, edtHmMin, edtAzim, cbMg->lineEdit()})
        connect(e, &QLineEdit::returnPressed, this, &TIdentifyForm::Ok1Click);
    // Listens to textEdited, so only the user's typing is checked. A change of the degrees checks
    // the degrees alone; the minutes are checked, together with the degrees, when the minute field
    // itself is edited.
    connect(edtHmDeg, &QLineEdit::textEdited, this, [this] {
        checkAsTyped(edtHmDeg,
                     [this](std::string& m) { return astro::CheckIntRange(edtHmDeg->text().toStdString(), 90, m); });
    });
    connect(edtHmMin, &QLineEdit::textEdited, this, [this] {
        checkAsTyped(edtHmMin, [this](std::string& m) {
            return astro::CheckMinutes(edtHmDeg->text().toStdString(), edtHmMin->text().toStdString(), 90, m);
        });
    });
}

QFrame* TIdentifyForm::buildSightPanel()
{
    pnlIdentify = panel("pnlIdentify");
    auto* in = new QGridLayout(pnlIdentify);
    edtHmDeg = Named(new QLineEdit, "edtHmDeg");
    edtHmDeg->setFixedWidth(40);
    edtHmDeg->setToolTip(QStringLiteral("Angle from the horizon "));
    edtHmMin = Named(new QLineEdit, "edtHmMin");
    edtHmMin->setFixedWidth(50);
    edtAzim = Named(new QLineEdit, "edtAzim");
    edtAzim->setFixedWidth(60);
    edtAzim->setToolTip(QStringLiteral("Compass direction"));
    cbMg = Named(new QComboBox, "cbMg");
    // Any limit can be typed, not just a listed one. This call also creates the line edit that
    // buildControls connects to Enter.
    cbMg->setEditable(true);
    cbMg->addItems(MagnitudeLimitItems());
    cbMg->setMaxVisibleItems(10);
    // Enter searches; it does not add the typed limit to the list.
    cbMg->setInsertPolicy(QComboBox::NoInsert);
    // On an editable box this writes the edit text, so the default need not be one of the items.
    cbMg->setCurrentText(kDefaultMagnitudeLimit);
    cbMg->setFixedWidth(70);
    Ok1 = Named(new QPushButton(QStringLiteral("&OK")), "Ok1");
    Ok1->setToolTip(QStringLiteral("Etsi  näillä arvoilla"));
    Ok1->setDefault(true);
    in->addWidget(new QLabel(QStringLiteral("Hm Korkeus")), 0, 0);
    in->addWidget(edtHmDeg, 0, 1);
    in->addWidget(new QLabel(QStringLiteral("°")), 0, 2);
    in->addWidget(edtHmMin, 0, 3);
    in->addWidget(new QLabel(QStringLiteral("'")), 0, 4);
    in->addWidget(new QLabel(QStringLiteral("Zn Atsimuutti")), 1, 0);
    in->addWidget(edtAzim, 1, 1, 1, 2);
    in->addWidget(new QLabel(QStringLiteral("°")), 1, 3);
    in->addWidget(new QLabel(QStringLiteral("Magnitudiraja")), 2, 0);
    in->addWidget(cbMg, 2, 1, 1, 3);
    in->addWidget(Ok1, 3, 0);
    // Column 5 and row 4 hold no widget and take up the spare room, which keeps the fields
    // together at the top left.
    in->setColumnStretch(5, 1);
    in->setRowStretch(4, 1);
    return pnlIdentify;
}

// The altitude fields at the top and the four below are filled separately by showReduction, since
// a sight may be reduced and still not be converted.
QFrame* TIdentifyForm::buildReductionPanel()
{
    pnlObsHeight = panel("pnlObsHeight");
    auto* obs = new QGridLayout(pnlObsHeight);
    edtAppHeight = resultField(QStringLiteral("edtAppHeight"), 110);
    edtObsDeg = resultField(QStringLiteral("edtObsDeg"), 40);
    edtObsMin = resultField(QStringLiteral("edtObsMin"), 50);
    edtDeclination = resultField(QStringLiteral("edtDeclination"), 110);
    edtLHA = resultField(QStringLiteral("edtLHA"), 110);
    edHei2 = resultField(QStringLiteral("edHei2"), 110);
    edAzi2 = resultField(QStringLiteral("edAzi2"), 110);
    obs->addWidget(new QLabel(QStringLiteral("Näennäiskorkeus")), 0, 0);
    obs->addWidget(edtAppHeight, 0, 1, 1, 4);
    obs->addWidget(new QLabel(QStringLiteral("Havaittu korkeus")), 1, 0);
    obs->addWidget(edtObsDeg, 1, 1);
    obs->addWidget(new QLabel(QStringLiteral("°")), 1, 2);
    obs->addWidget(edtObsMin, 1, 3);
    obs->addWidget(new QLabel(QStringLiteral("'")), 1, 4);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Deklinaatio", edtDeclination}, {"LHA", edtLHA}, {"Korkeus", edHei2}, {"Atsimuutti", edAzi2}};
    int row = 2;
    // The label uses the row number and the field then uses the same one and moves it on, so the
    // four captions land on rows 2 to 5. A new entry in the table needs no other change to the
    // layout.
    for (const auto& [caption, edit] : rows) {
        obs->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        obs->addWidget(edit, row++, 1, 1, 4);
    }
    obs->setColumnStretch(5, 1);
    pnlObsHeight->hide();
    return pnlObsHeight;
}

// Builds the candidate panels side by side, object names numbered from 1: index 0 becomes
// "pnlSearch1" with "lblName1", "edtDec1" and so on.
QHBoxLayout* TIdentifyForm::buildCandidatePanels()
{
    auto* bottom = new QHBoxLayout;
    // The count has to equal the size of pnlSearch, because showCandidates walks the whole array
    // and uses the widgets of each element.
    for (int i = 0; i < 3; ++i) {
        // A reference, so that the pointers set below end up in the array itself.
        CandidatePanel& c = pnlSearch[std::size_t(i)];
        const QString n = QString::number(i + 1);
        // The name is set on the next line because it is put together at run time, while panel
        // takes a plain character string.
        c.panel = panel("");
        c.panel->setObjectName(QStringLiteral("pnlSearch") + n);
        auto* g = new QGridLayout(c.panel);
        QFont bold = font();
        bold.setBold(true);
        auto* head = new QLabel(n + QStringLiteral("."));
        head->setFont(bold);
        c.name = new QLabel;
        c.name->setObjectName(QStringLiteral("lblName") + n);
        c.name->setFont(bold);
        c.name->setMinimumWidth(110);
        c.declination = resultField(QStringLiteral("edtDec") + n, 110);
        c.hourAngle = resultField(QStringLiteral("edtLHA") + n, 110);
        c.altitude = resultField(QStringLiteral("edtHei") + n, 110);
        c.azimuth = resultField(QStringLiteral("edtAzi") + n, 110);
        c.magnitude = resultField(QStringLiteral("edMag") + n, 60);
        g->addWidget(head, 0, 0);
        g->addWidget(c.name, 0, 1);
        const std::pair<const char*, QLineEdit*> fields[] = {{"Deklinaatio", c.declination},
                                                             {"LHA", c.hourAngle},
                                                             {"Korkeus", c.altitude},
                                                             {"Atsimuutti", c.azimuth},
                                                             {"Magnitudi", c.magnitude}};
        // Row 0 holds the number and the name; the five values follow on rows 1 to 5.
        int r = 1;
        for (const auto& [caption, edit] : fields) {
            g->addWidget(new QLabel(QString::fromLatin1(caption)), r, 0);
            g->addWidget(edit, r++, 1);
        }
        // Hidden until a search fills it, but its room is kept, so the first candidates do not
        // shift the window's layout.
        c.panel->hide();
        bottom->addWidget(c.panel);
    }
    bottom->addStretch();
    return bottom;
}

void TIdentifyForm::buildMenu()
{
    QMenuBar* bar = menuBar();
    QAction* closeAction = bar->addAction(QStringLiteral("&Sulje lomake"));
    closeAction->setObjectName(QStringLiteral("Sulje1"));
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    QAction* print = bar->addAction(QStringLiteral("&Tulosta"));
    print->setObjectName(QStringLiteral("Tulosta1"));
    connect(print, &QAction::triggered, this, &TIdentifyForm::printWindow);
    QAction* help = bar->addAction(QStringLiteral("&Neuvoja"));
    help->setObjectName(QStringLiteral("Neuvoja1"));
    connect(help, &QAction::triggered, this, [this] { OpenOrbistoHelp(this); });
}

// Works in two stages: the sight is prepared within this call, and the catalogue is read and
// searched on the worker. A sight that cannot be converted ends after the first stage with the old
// candidates blanked.
void TIdentifyForm::Ok1Click()
{
    // Enter in a field calls this even while the button is disabled, so the busy test is what
    // prevents a second search.
    if (m_search.busy() || !m_sky)
        return;
    // As the body window does, an empty minute field of the place counts as "0.0" and says so.
    ObservingPlace place = m_sky->place();
    for (QString* minutes : {&place.latMin, &place.lonMin})
        if (minutes->isEmpty())
            *minutes = QStringLiteral("0.0");
    // Written back before SkyContextValuesOf reads the context, so that the preparation works with
    // the completed minutes and other users of the context get the same place.
    m_sky->setPlace(place);

    const SightInput sight{edtHmDeg->text(), edtHmMin->text(), edtAzim->text(), cbMg->currentText()};
    const IdentifyResult result = PrepareSight(sight, SkyContextValuesOf(*m_sky));
    // Shown ahead of the messages, so the fields already hold what did succeed when a message
    // comes up.
    showReduction(result);
    showMessages(result.messages);
    if (result.raiseSkyWindow)
        emit skyWindowWanted();
    // The flag is tested after the messages and the signal, so the user has been told the reason
    // before the fields are emptied.
    if (!result.converted) {
        clearCandidates();
        return;
    }

    // The search gets copies of the sky, the target and the path, so it touches neither the window
    // nor the context while it runs.
    const SkyReading sky = result.sky;
    const SightTarget target = result.target;
    const QString path = DataFolder() + kStarFileName;
    // Disabled only now, past all early returns; searchEnded is the one place that enables it
    // again.
    Ok1->setEnabled(false);
    setCursor(Qt::BusyCursor);
    m_search.start(
        [sky, target, path](const WorkControl&) { return FindCandidates(sky, target, ReadStarCatalogue(path)); },
        [this](const CandidateSearch& found) { searchEnded(found); });
}

// The button and the cursor are restored before any message is shown, and the signal comes last,
// when the panels already hold the new candidates.
void TIdentifyForm::searchEnded(const CandidateSearch& found)
{
    Ok1->setEnabled(true);
    unsetCursor();
    showCandidates(found);
    showMessages(found.messages);
    emit searchFinished();
}

// Blanks what depended on a successful conversion. The apparent and observed altitudes are left
// alone, as they may belong to the present sight. An empty search takes the same path as a real
// one, so visible panels are emptied and not hidden.
void TIdentifyForm::clearCandidates()
{
    for (QLineEdit* e : {edtDeclination, edtLHA, edHei2, edAzi2})
        e->clear();
    showCandidates(CandidateSearch{});
}

// Each group is written only when its own flag is set. Fields of a failed conversion are not
// emptied here; Ok1Click does that through clearCandidates.
void TIdentifyForm::showReduction(const IdentifyResult& r)
{
    if (r.reductionShown)
        pnlObsHeight->show();
    if (r.reduction.ok) {
        edtAppHeight->setText(r.reduction.edtAppHeight);
        edtObsDeg->setText(r.reduction.edtObsDeg);
        edtObsMin->setText(r.reduction.edtObsMin);
    }
    if (r.converted) {
        edtDeclination->setText(r.observed.edtDeclination);
        edtLHA->setText(r.observed.edtLHA);
        edHei2->setText(r.observed.edHei2);
        edAzi2->setText(r.observed.edAzi2);
    }
}

void TIdentifyForm::showCandidates(const CandidateSearch& search)
{
    // If an earlier sight filled three panels and this one fills two, the third stays visible with
    // empty fields. A panel that has never been filled stays hidden.
    for (std::size_t i = 0; i < pnlSearch.size(); ++i) {
        const CandidatePanel& c = pnlSearch[i];
        // A panel once shown stays; one this search did not fill is emptied, so that it never
        // offers a body of an earlier sight.
        const CandidateRow row = search.shown[i] ? search.rows[i] : CandidateRow{};
        if (search.shown[i])
            c.panel->show();
        c.name->setText(row.name);
        c.declination->setText(row.declination);
        c.hourAngle->setText(row.hourAngle);
        c.altitude->setText(row.altitude);
        c.azimuth->setText(row.azimuth);
        c.magnitude->setText(row.magnitude);
    }
}

void TIdentifyForm::showMessages(const QStringList& messages)
{
    // One warning for each text, in the order given; an empty list shows nothing.
    for (const QString& m : messages)
        MessagePort::warn(m);
}

void TIdentifyForm::printWindow() { PrintWidgetImage(this); }

// A running search is not cancelled here: it goes on and fills the hidden window's panels when it
// ends.
void TIdentifyForm::closeEvent(QCloseEvent* event)
{
    SaveWindowGeometry(this, IniFile(settingsPath()), kOrbistoSection, QStringLiteral("fIdentify"),
                       GeometryLayout::ConstTopLeft, true);
    event->accept(); // hidden, kept for the next time
}
