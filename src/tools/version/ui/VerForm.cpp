#include "tools/version/ui/VerForm.h"

#include "core/MessagePort.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"
#include "platform/ShellOpen.h"
#include "tools/version/VersionNumber.h"
#include "tools/version/ui/LinkLabel.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// A line that comes and goes keeps its room, so the window does not jump.
template <typename T> T* Reserved(T* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    widget->hide();
    return widget;
}

} // namespace

// "Serveri" and a radio button for each of the three servers.
QButtonGroup* TVerForm::buildServerRow(QWidget* central, QVBoxLayout* v)
{
    lbServer = Named(new QLabel(QStringLiteral("Serveri"), central), "lbServer");
    v->addWidget(lbServer);
    auto* radios = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    RadioButton1 = Named(new QRadioButton(m_servers[0].name, central), "RadioButton1");
    RadioButton2 = Named(new QRadioButton(m_servers[1].name, central), "RadioButton2");
    RadioButton3 = Named(new QRadioButton(m_servers[2].name, central), "RadioButton3");
    int id = 0;
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) {
        // A server the build and the settings left unset cannot be chosen.
        r->setEnabled(!m_servers[id].folder.isEmpty());
        group->addButton(r, id++);
        radios->addWidget(r);
    }
    // With no server at all there is nothing to choose between.
    const bool anyServer = AnyServerSet(m_servers);
    lbServer->setVisible(anyServer);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        r->setVisible(anyServer);
    radios->addStretch();
    v->addLayout(radios);
    v->addSpacing(6);
    return group;
}

// The release notes, the running version, the check's result and the archive's address.
void TVerForm::buildLines(QWidget* central, QVBoxLayout* v, const QString& runningVersion)
{
    Label1 =
        Named(new QLabel(QStringLiteral("Lue selostus uusista piirteistä sekä raportit viime versioista"), central),
              "Label1");
    v->addWidget(Label1);
    lbPage = Named(new LinkLabel(central), "lbPage");
    v->addWidget(lbPage);
    v->addSpacing(6);

    lbVersion = Named(new QLabel(CurrentVersionLine(AboutVersionText(runningVersion)), central), "lbVersion");
    v->addWidget(lbVersion);
    // The new version first: the result line may say what this installation can do about it.
    lbNewVersion = Reserved(Named(new QLabel(central), "lbNewVersion"));
    QFont bold = lbNewVersion->font();
    bold.setBold(true);
    lbNewVersion->setFont(bold);
    v->addWidget(lbNewVersion);
    lbResult = Reserved(Named(new QLabel(central), "lbResult"));
    lbResult->setWordWrap(true);
    v->addWidget(lbResult);
    v->addSpacing(6);

    Label2 = Reserved(Named(new QLabel(QStringLiteral("Lataa uusi versio"), central), "Label2"));
    v->addWidget(Label2);
    lbArchive = Reserved(Named(new LinkLabel(central), "lbArchive"));
    v->addWidget(lbArchive);
    v->addSpacing(6);
}

TVerForm::TVerForm(QList<ReleaseServer> servers, VersionCheckSetup setup, QWidget* parent)
    : QMainWindow(parent, Qt::Dialog), m_servers(std::move(servers))
{
    setObjectName(QStringLiteral("VerForm"));
    setWindowTitle(QStringLiteral("Tiksuno päivitys"));
    setAttribute(Qt::WA_DeleteOnClose);
    while (m_servers.size() < 3)
        m_servers << ReleaseServer{};

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(5);

    QButtonGroup* group = buildServerRow(central, v);
    buildLines(central, v, setup.runningVersion);
    // No server, no release notes to point to.
    if (!AnyServerSet(m_servers)) {
        Label1->hide();
        lbPage->hide();
    }

    Gauge1 = Named(new QProgressBar(central), "Gauge1");
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    v->addWidget(Gauge1);
    setCentralWidget(central);

    StatusPanel = Named(new QLabel(this), "StatusPanel");
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusPanel, 1);
    statusBar()->setSizeGripEnabled(false);

    // Room for the longest address of the three, so that no choice cuts one short.
    int widest = fontMetrics().horizontalAdvance(Label1->text());
    for (const ReleaseServer& s : m_servers)
        widest = std::max(widest, lbArchive->fontMetrics().horizontalAdvance(s.archiveAddress()));
    central->setMinimumWidth(widest + 40);

    m_chosen = ServerChoiceIndex(m_servers, StoredServerChoice(settingsPath(setup.dataFolder)));
    group->button(m_chosen)->setChecked(true);
    setup.server = m_servers[m_chosen];
    m_check = new VersionCheck(std::move(setup), this);
    showServer();

    connect(m_check, &VersionCheck::statusChanged, StatusPanel, &QLabel::setText);
    connect(m_check, &VersionCheck::gaugeChanged, Gauge1, &QProgressBar::setValue);
    connect(m_check, &VersionCheck::checkFinished, this, &TVerForm::checkFinished);
    connect(m_check, &VersionCheck::downloadFinished, this, &TVerForm::downloadFinished);
    connect(group, &QButtonGroup::idClicked, this, &TVerForm::RadioButtonClick);
    connect(lbPage, &LinkLabel::clicked, this, &TVerForm::lbPageClick);
    connect(lbArchive, &LinkLabel::clicked, this, [this] { DownloadRelease(); });

    CheckVersion();
}

TVerForm::~TVerForm() = default;

QString TVerForm::settingsPath(const QString& dataFolder) { return dataFolder + QStringLiteral("settings.ini"); }

QString TVerForm::statusText() const { return StatusPanel->text(); }

void TVerForm::showServer()
{
    const ReleaseServer& server = m_servers[m_chosen];
    // A server without a usable folder has no addresses to show.
    lbPage->setText(server.folder.isEmpty() ? QString() : server.pageAddress());
    lbArchive->setText(server.folder.isEmpty() ? QString() : server.archiveAddress());
}

void TVerForm::CheckVersion() { m_check->CheckVersion(); }

void TVerForm::checkFinished(const VersionCheckResult& result)
{
    lbResult->setText(result.resultLine);
    lbResult->setVisible(!result.resultLine.isEmpty());
    lbNewVersion->setText(result.newVersionLine);
    lbNewVersion->setVisible(!result.newVersionLine.isEmpty());
    Label2->setVisible(result.archiveOffered);
    lbArchive->setVisible(result.archiveOffered);
}

void TVerForm::RadioButtonClick(int index)
{
    if (index < 0 || index >= m_servers.size() || index == m_chosen)
        return;
    m_chosen = index;
    showServer();
    // What the other server said is no answer of this one.
    for (QWidget* line : {static_cast<QWidget*>(lbResult), static_cast<QWidget*>(lbNewVersion),
                          static_cast<QWidget*>(Label2), static_cast<QWidget*>(lbArchive)})
        line->hide();
    // Empties the status line and returns the gauge to 0; no new check.
    m_check->setServer(m_servers[m_chosen]);
}

void TVerForm::lbPageClick()
{
    const QString address = lbPage->text();
    if (address.isEmpty()) {
        MessagePort::error(QStringLiteral("Osoite ei ole kelvollinen"));
        return;
    }
    OpenAddressWithDesktop(address, this, [address] {
        MessagePort::error(QStringLiteral("Osoitetta ei voitu avata selaimeen: ") + address);
    });
}

bool TVerForm::DownloadRelease(const QString& name) { return m_check->DownloadRelease(name); }

void TVerForm::downloadFinished(const ReleaseDownloadResult& result)
{
    if (result.ok) {
        // The program may end right after the handover: show the finished status now.
        StatusPanel->repaint();
        StartUpdater();
        return;
    }
    // The box names no reason; the result line does.
    lbResult->setText(result.reason);
    lbResult->setVisible(!result.reason.isEmpty());
    MessagePort::error(result.message);
}

void TVerForm::StartUpdater()
{
    const VersionCheckSetup& setup = m_check->setup();
    const UpdaterStartResult started = ::StartUpdater(setup.installFolder, setup.dataFolder);
    if (!started.started) {
        MessagePort::error(started.message);
        return;
    }
    Gauge1->hide();
    emit updaterStarted(started.pid);
    close();
}

void TVerForm::closeEvent(QCloseEvent* event)
{
    StoreServerChoice(settingsPath(m_check->setup().dataFolder), m_servers[m_chosen].name);
    QMainWindow::closeEvent(event);
}

void TVerForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    PlaceOnScreen(this);
}
