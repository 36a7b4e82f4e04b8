#include "app/Application.h"

#include "clock/ui/AnalogClock.h"
#include "clock/ui/MamForm.h"
#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/ui/Form3.h"
#include "core/ui/WindowGeometry.h"
#include "platform/Memory.h"
#include "platform/session/DesktopNotifier.h"
#include "platform/session/SingleInstance.h"
#include "reminders/Alarm.h"
#include "reminders/ui/BckForm.h"
#include "reminders/ui/CalForm.h"
#include "reminders/ui/Edi3Form.h"
#include "reminders/ui/MessForm.h"
#include "reminders/ui/UniForm.h"
#include "sky/SkyFolders.h"
#include "sky/ui/AlmForm.h"
#include "sky/ui/AlmanacForm.h"
#include "sky/ui/IdentifyForm.h"
#include "sky/ui/JupiterForm.h"
#include "sky/ui/OrbistoForm.h"
#include "sky/ui/PlanetForm.h"
#include "sky/ui/SetForm.h"
#include "sky/ui/StarForm.h"
#include "tools/backupcopier/ui/MeterForm.h"
#include "tools/currency/ui/ValKeyForm.h"
#include "tools/editor/ui/EdiForm.h"
#include "tools/eggtimer/ui/EggForm.h"
#include "tools/filetools/ui/Form2.h"
#include "tools/filetools/ui/MainForm.h"
#include "tools/timecheck/ui/TimeForm.h"
#include "tools/units/ui/ConvForm.h"
#include "tools/version/ReleaseServers.h"
#include "tools/version/VersionCheck.h"
#include "tools/version/ui/AboutBox.h"
#include "tools/version/ui/VerForm.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>

namespace {
const QString kNotifyConnection = QStringLiteral("tiksu-notifications");

// The session bus the desktop names now; a connection of the program's own,
// dropped with it, so that a new session's bus is found again.
QDBusConnection notificationBus()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty())
        return QDBusConnection::sessionBus();
    return QDBusConnection::connectToBus(address, kNotifyConnection);
}
} // namespace

void ShowWindow(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

TiksuApplication::TiksuApplication(SingleInstance& instance) : m_instance(instance) {}

TiksuApplication::~TiksuApplication()
{
    m_notifier.reset();
    QDBusConnection::disconnectFromBus(kNotifyConnection);
    // The egg timer waits for its alarm threads before anything else goes.
    m_egg.reset();
    delete m_edi.data();
    // The converter saves its rates whenever it closes, the program's end included.
    if (m_valKey)
        m_valKey->close();
    delete m_valKey.data();
    delete m_set.data();
    delete m_time.data();
    delete m_conv.data();
    delete m_ver.data();
}

void TiksuApplication::start()
{
    // The clock window's creation resolves the data folder and copies the
    // default files, so it comes first.
    m_mam = std::make_unique<TMamForm>();
    for (const QString& problem : StartupFileProblems())
        MessagePort::warn(problem);
    m_mess = std::make_unique<TMessForm>();
    m_uni = std::make_unique<TUniForm>();
    m_cal = std::make_unique<TCalForm>();
    m_edi3 = std::make_unique<TEdi3Form>();
    m_edi3->setScratchWindow(m_uni.get());
    m_orbisto = std::make_unique<TOrbistoForm>(&m_sky);
    m_orbisto->createAboutBox();
    setForm();
    m_planet = std::make_unique<TPlanetForm>(&m_sky);

    installHooks();
    wireSky();
    wireStars();
    wireMenu();
    wireAlmanac();
    wireTools();
    connect(&m_instance, &SingleInstance::showRequested, m_mam.get(), &TMamForm::trayLeftClick);
    m_mam->show();
    // What building the windows freed goes back to the system once they
    // are up: the program stays resident all day.
    QTimer::singleShot(0, this, [] { ReturnFreeMemory(); });
}

TSetForm* TiksuApplication::setForm()
{
    if (!m_set) {
        m_set = new TSetForm(&m_sky);
        SetFormHooks hooks;
        TMamForm* mam = m_mam.get();
        hooks.expandedHeight = [mam] { return mam->openHeight(); };
        hooks.setExpandedHeight = [mam](int h) { mam->setOpenHeight(h); };
        hooks.setUtc = [mam](bool utc) { mam->setUtcMode(utc); };
        hooks.setScrollBars = [mam](bool memo, bool calendar) { mam->setScrollBarOptions(memo, calendar); };
        TMessForm* mess = m_mess.get();
        hooks.notice = [mess](const QString& text) { mess->PostNotice(text); };
        hooks.setSettingsView = [this](bool on) { almForm()->setSettingsView(on); };
        hooks.setDailyComputation = [this](bool on) { almForm()->setDailyComputation(on); };
        hooks.setDesktopNotifications = [this](bool on) {
            if (m_notifier)
                m_notifier->setEnabled(on);
        };
        m_set->setHooks(std::move(hooks));
    }
    return m_set;
}

TTimeForm* TiksuApplication::timeForm()
{
    // Made when needed and not shown; closing destroys it.
    if (!m_time)
        m_time = new TTimeForm();
    return m_time;
}

void TiksuApplication::showVersionWindow()
{
    // Made on each opening (it checks at once) and destroyed when closed.
    if (!m_ver) {
        m_ver = new TVerForm(ReleaseServers(DataFolder() + QStringLiteral("settings.ini")), ProgramCheckSetup());
        // The updater replaces the program's files: the clock window's close
        // writes the settings, makes the automatic backup and ends the program.
        connect(m_ver, &TVerForm::updaterStarted, m_mam.get(), &QWidget::close);
    }
    ShowWindow(m_ver);
}

void TiksuApplication::showAboutBox() { (new TAboutBox(m_mam.get()))->show(); }

TForm3* TiksuApplication::outputWindow()
{
    if (!m_output)
        m_output = std::make_unique<TForm3>();
    return m_output.get();
}

TValKeyForm* TiksuApplication::valKeyForm()
{
    if (!m_valKey)
        m_valKey = new TValKeyForm();
    return m_valKey;
}

TMainForm* TiksuApplication::kansixForm()
{
    // The menu makes the replace window with the file tools window; the
    // timed message window comes with its first message.
    if (!m_kansix) {
        m_replace = std::make_unique<TForm2>();
        m_kansix = std::make_unique<TMainForm>(outputWindow(), m_replace.get());
    }
    return m_kansix.get();
}

TMeterForm* TiksuApplication::meterForm()
{
    if (!m_meter)
        m_meter = std::make_unique<TMeterForm>();
    return m_meter.get();
}

void TiksuApplication::installHooks()
{
    TMamForm* mam = m_mam.get();
    TMessForm* mess = m_mess.get();
    mam->setSkyContext(&m_sky);
    mam->setWindows(mess, m_cal.get(), outputWindow());
    mam->setTimeCheck([this] { return timeForm()->SyncClock(); });

    // The launcher and its icon share the name "tiksuno3".
    m_notifier = std::make_unique<DesktopNotifier>(notificationBus(), QStringLiteral("Tiksuno3"), kAutostartName);
    m_notifier->setEnabled(IniFile(SkySettingsPath()).readString(kMamSection, kDesktopNotifyKey, QStringLiteral("1")) !=
                           QStringLiteral("0"));
    DesktopNotifier* notifier = m_notifier.get();
    mess->setAlarmHook([notifier](const QString& text) { notifier->notify(QStringLiteral("Muistutus"), text); });

    TEdi3Form::Hooks editorHooks;
    editorHooks.postNotice = [mess](const QString& text) { mess->PostNotice(text); };
    editorHooks.showTestNotice = [mess](const QString& message) { mess->PostNotice(message); };
    editorHooks.playSound = [mess](const QString& file, int count) {
        TAlarm::Start(file, QString::number(count), mess->visibleFlag());
    };
    editorHooks.openReadMe = [mam] { mam->openReadMe(); };
    editorHooks.showTextEditor = [this] { showTextEditor(); };
    m_edi3->setHooks(editorHooks);
    m_edi3->setListLineWidth(mam->settings().listLineWidth);
    m_edi3->setListLineLimit(mam->settings().listLineLimit);
    connect(m_edi3.get(), &TEdi3Form::listLineWidthChanged, mam, &TMamForm::setListLineWidth);
    connect(m_edi3.get(), &TEdi3Form::listLineLimitChanged, mam, &TMamForm::setListLineLimit);
}

void TiksuApplication::wireSky()
{
    // The sky tools open beside the sky window, not over its controls.
    KeepBeside(m_planet.get(), m_orbisto.get());
    connect(m_orbisto.get(), &TOrbistoForm::bodyRequested, m_planet.get(), &TPlanetForm::ShowBody);
    connect(m_planet.get(), &TPlanetForm::skyWindowWanted, this, [this] { ShowWindow(m_orbisto.get()); });
    connect(m_orbisto.get(), &TOrbistoForm::updatesRequested, this, &TiksuApplication::showVersionWindow);
}

void TiksuApplication::wireStars()
{
    connect(m_orbisto.get(), &TOrbistoForm::starsRequested, this, [this] { ShowWindow(starForm()); });
    connect(m_orbisto.get(), &TOrbistoForm::identifyRequested, this, [this] { ShowWindow(identifyForm()); });
    connect(m_planet.get(), &TPlanetForm::satellitesRequested, this, [this](double jd0, double hoursTD) {
        TJupiterForm* jupiter = jupiterForm();
        ShowWindow(jupiter);
        jupiter->JupiterMoonsLow(jd0, hoursTD);
    });
    // The picture belongs to one instant: a new date or UT time closes it.
    connect(&m_sky, &SkyContext::instantChanged, this, [this] {
        if (m_jupiter && m_jupiter->isVisible())
            m_jupiter->close();
    });
}

TStarForm* TiksuApplication::starForm()
{
    if (!m_stars) {
        m_stars = std::make_unique<TStarForm>();
        KeepBeside(m_stars.get(), m_orbisto.get());
        connect(m_stars.get(), &TStarForm::starValuesRequested, this, [this](const astro::StarData& star) {
            m_sky.setBody(QStringLiteral("STAR"));
            m_planet->setStar(star);
            m_planet->ShowBody();
        });
    }
    return m_stars.get();
}

TIdentifyForm* TiksuApplication::identifyForm()
{
    if (!m_identify) {
        m_identify = std::make_unique<TIdentifyForm>(&m_sky);
        KeepBeside(m_identify.get(), m_orbisto.get());
        connect(m_identify.get(), &TIdentifyForm::skyWindowWanted, this, [this] { ShowWindow(m_orbisto.get()); });
    }
    return m_identify.get();
}

TJupiterForm* TiksuApplication::jupiterForm()
{
    if (!m_jupiter) {
        m_jupiter = std::make_unique<TJupiterForm>(&m_sky);
        KeepBeside(m_jupiter.get(), m_orbisto.get());
        m_planet->setJupiterWindow(m_jupiter.get());
    }
    return m_jupiter.get();
}

void TiksuApplication::wireMenu()
{
    TMamForm* mam = m_mam.get();
    mam->setMenuHandler(QStringLiteral("Muistutukset1"), [this] {
        if (m_mess->isVisible())
            m_mess->hide();
        m_edi3->showEditor();
    });
    mam->setMenuHandler(QStringLiteral("Kansix1"), [this] { ShowWindow(kansixForm()); });
    mam->setMenuHandler(QStringLiteral("Orbisto1"), [this] { ShowWindow(m_orbisto.get()); });
    mam->setMenuHandler(QStringLiteral("Asetukset1"), [this] {
        ShowWindow(setForm());
        ShowWindow(almForm());
    });
    mam->setMenuHandler(QStringLiteral("Raderiv31"), [this] { ShowWindow(meterForm()); });
    mam->setMenuHandler(QStringLiteral("Varmuuskopio1"), [mam] { (new TBckForm(mam))->show(); });
    const auto showTimeCheck = [this] {
        timeForm()->show();
        timeForm()->raise();
    };
    mam->setMenuHandler(QStringLiteral("Tarkistaaika1"), showTimeCheck);
    mam->setMenuHandler(QStringLiteral("Rahix1"), [this] { ShowWindow(valKeyForm()); });
    mam->setMenuHandler(QStringLiteral("Paivitys1"), [this] { showVersionWindow(); });
    mam->setMenuHandler(QStringLiteral("Tietoja1"), [this] { showAboutBox(); });
    // The analog clock's hint offers the correction: the time check window does it.
    connect(mam, &TMamForm::analogClockClicked, this, showTimeCheck);

    // The conversions window is made when asked for and destroyed when closed.
    mam->setMenuHandler(QStringLiteral("Konversiot1"), [this] {
        if (!m_conv)
            m_conv = new TConvForm();
        ShowWindow(m_conv);
    });
}

TAlmanacForm* TiksuApplication::almanacForm()
{
    if (!m_almanac) {
        m_almanac = std::make_unique<TAlmanacForm>(&m_sky);
        KeepBeside(m_almanac.get(), m_orbisto.get());
        connect(m_almanac.get(), &TAlmanacForm::skyWindowWanted, this, [this] { ShowWindow(m_orbisto.get()); });
    }
    return m_almanac.get();
}

TAlmForm* TiksuApplication::almForm()
{
    if (!m_alm) {
        m_alm = std::make_unique<TAlmForm>(&m_sky);
        connect(m_alm.get(), &TAlmForm::settingsWanted, this, [this] { ShowWindow(setForm()); });
    }
    return m_alm.get();
}

void TiksuApplication::wireAlmanac()
{
    connect(m_orbisto.get(), &TOrbistoForm::almanacRequested, this,
            [this](int year, bool beforeCommonEra) { almanacForm()->showForYear(year, beforeCommonEra); });
    TMamForm* mam = m_mam.get();
    mam->setMenuHandler(QStringLiteral("Almanakka1"), [this] { ShowWindow(almanacForm()); });
    mam->setDailyViewSteps([this] { almForm(); }, [this] { almForm()->CheckPlanets(); });
    mam->setMenuHandler(QStringLiteral("Alma1"), [this] {
        // The hemispheres as last stored; the view's own place is kept from its creation.
        const AlmaSettings stored = ReadAlmaSettings(IniFile(DataFolder() + QStringLiteral("settings.ini")));
        TAlmForm* view = almForm();
        view->setHemispheres(stored.latPos, stored.lonPos);
        ShowWindow(view);
        view->RefreshDailyView(stored.latPos, stored.lonPos);
        if (m_mam->settings().planet)
            view->CheckPlanets();
    });
}

TEdiForm* TiksuApplication::ediForm() const { return m_edi.data(); }

void TiksuApplication::showTextEditor()
{
    if (!m_edi)
        m_edi = new TEdiForm();
    ShowWindow(m_edi);
}

void TiksuApplication::wireTools()
{
    TMamForm* mam = m_mam.get();
    mam->setMenuHandler(QStringLiteral("Editori1"), [this] { showTextEditor(); });
    mam->setMenuHandler(QStringLiteral("Munakello1"), [this] {
        if (!m_egg)
            m_egg = std::make_unique<TEggForm>();
        m_egg->showEgg(m_mam->frameGeometry());
    });
    // The egg timer has no timer of its own: the clock's second counts it.
    connect(mam->face().AMClock1, &TAMClock::secondTick, this, [this] {
        if (m_egg)
            m_egg->clockSecond();
    });
}
