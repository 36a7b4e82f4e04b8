#include "app/Application.h"

#include "app/ClockWiring.h"

#include "clock/ui/MamForm.h"
#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/SettingsFiles.h"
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
#include "tools/currency/RatesService.h"
#include "tools/currency/ui/ValKeyForm.h"
#include "tools/editor/ui/EdiForm.h"
#include "tools/eggtimer/ui/EggForm.h"
#include "tools/filetools/ui/Form2.h"
#include "tools/filetools/ui/MainForm.h"
#include "tools/timecheck/TimeCorrection.h"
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

TiksuApplication::TiksuApplication(SingleInstance& instance)
    : m_instance(instance), m_timeCorrection(std::make_unique<TimeCorrection>([] { return Settings().mainPath(); }))
{
    InstallSettingsFiles(&m_settingsFiles);
}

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
    // The notification window takes the first pass's alarms and the sky window
    // loads the observing place the clock's Moon is seen from; the other
    // windows are made when first asked for, so that the clock shows sooner.
    m_mess = std::make_unique<TMessForm>();
    m_orbisto = std::make_unique<TOrbistoForm>(&m_sky);
    m_orbisto->createAboutBox();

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
        m_time = new TTimeForm(*m_timeCorrection);
    return m_time;
}

void TiksuApplication::showVersionWindow()
{
    // Made on each opening (it checks at once) and destroyed when closed.
    if (!m_ver) {
        m_ver = new TVerForm(ReleaseServers(Settings().mainPath()), ProgramCheckSetup());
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
    // The rates outlive the window: made with its first opening, kept for the run.
    if (!m_rates)
        m_rates = std::make_unique<RatesService>(RatesFilesIn(DataFolder()));
    if (!m_valKey)
        m_valKey = new TValKeyForm(m_rates.get());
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
    // The reminder corrects the clock from the host stored by the time check window.
    mam->setHooks(ReminderWindowHooks(
        *mess, [this] { return calForm(); }, [this] { return outputWindow(); },
        [this](std::function<void(bool)> done) {
            m_timeCorrection->correct(m_timeCorrection->storedHost(), this, std::move(done));
        }));

    // The launcher and its icon share the name "tiksuno3".
    m_notifier = std::make_unique<DesktopNotifier>(notificationBus(), QStringLiteral("Tiksuno3"), kAutostartName);
    m_notifier->setEnabled(Settings().sky().readString(kMamSection, kDesktopNotifyKey, QStringLiteral("1")) !=
                           QStringLiteral("0"));
    DesktopNotifier* notifier = m_notifier.get();
    mess->setAlarmHook([notifier](const QString& text) { notifier->notify(QStringLiteral("Muistutus"), text); });
}

TEdi3Form* TiksuApplication::edi3Form()
{
    if (m_edi3)
        return m_edi3.get();
    m_edi3 = std::make_unique<TEdi3Form>();
    TMamForm* mam = m_mam.get();
    TMessForm* mess = m_mess.get();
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
    return m_edi3.get();
}

TCalForm* TiksuApplication::calForm()
{
    if (!m_cal)
        m_cal = std::make_unique<TCalForm>();
    return m_cal.get();
}

TPlanetForm* TiksuApplication::planetForm()
{
    if (m_planet)
        return m_planet.get();
    m_planet = std::make_unique<TPlanetForm>(&m_sky);
    connect(m_planet.get(), &TPlanetForm::skyWindowWanted, this, [this] { ShowWindow(m_orbisto.get()); });
    connect(m_planet.get(), &TPlanetForm::satellitesRequested, this, [this](double jd0, double hoursTD) {
        TJupiterForm* jupiter = jupiterForm();
        ShowWindow(jupiter);
        jupiter->JupiterMoonsLow(jd0, hoursTD);
    });
    connect(m_planet.get(), &TPlanetForm::closed, this, [this] {
        if (m_jupiter)
            m_jupiter->close();
    });
    // The sky tools open beside the sky window, not over its controls.
    KeepBeside(m_planet.get(), m_orbisto.get());
    return m_planet.get();
}

void TiksuApplication::wireSky()
{
    connect(m_orbisto.get(), &TOrbistoForm::bodyRequested, this, [this] { planetForm()->ShowBody(); });
    connect(m_orbisto.get(), &TOrbistoForm::updatesRequested, this, &TiksuApplication::showVersionWindow);
}

void TiksuApplication::wireStars()
{
    connect(m_orbisto.get(), &TOrbistoForm::starsRequested, this, [this] { ShowWindow(starForm()); });
    connect(m_orbisto.get(), &TOrbistoForm::identifyRequested, this, [this] { ShowWindow(identifyForm()); });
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
            TPlanetForm* body = planetForm();
            body->setStar(star);
            body->ShowBody();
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
    }
    return m_jupiter.get();
}

void TiksuApplication::wireMenu()
{
    TMamForm* mam = m_mam.get();
    mam->setMenuHandler(ClockMenu::Reminders, [this] {
        if (m_mess->isVisible())
            m_mess->hide();
        edi3Form()->showEditor();
    });
    mam->setMenuHandler(ClockMenu::Kansix, [this] { ShowWindow(kansixForm()); });
    mam->setMenuHandler(ClockMenu::Orbisto, [this] { ShowWindow(m_orbisto.get()); });
    mam->setMenuHandler(ClockMenu::Settings, [this] {
        ShowWindow(setForm());
        ShowWindow(almForm());
    });
    mam->setMenuHandler(ClockMenu::Raderiv3, [this] { ShowWindow(meterForm()); });
    mam->setMenuHandler(ClockMenu::Backup, [mam] { (new TBckForm(mam))->show(); });
    const auto showTimeCheck = [this] {
        timeForm()->show();
        timeForm()->raise();
    };
    mam->setMenuHandler(ClockMenu::TimeCheck, showTimeCheck);
    mam->setMenuHandler(ClockMenu::Rahix, [this] { ShowWindow(valKeyForm()); });
    mam->setMenuHandler(ClockMenu::Update, [this] { showVersionWindow(); });
    mam->setMenuHandler(ClockMenu::About, [this] { showAboutBox(); });
    // The analog clock's hint offers the correction: the time check window does it.
    connect(mam, &TMamForm::analogClockClicked, this, showTimeCheck);

    // The conversions window is made when asked for and destroyed when closed.
    mam->setMenuHandler(ClockMenu::Conversions, [this] {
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
    mam->setMenuHandler(ClockMenu::Almanac, [this] { ShowWindow(almanacForm()); });
    mam->setDailyViewSteps([this] { almForm(); }, [this] { almForm()->CheckPlanets(); });
    mam->setMenuHandler(ClockMenu::Alma, [this] {
        // The hemispheres as last stored; the view's own place is kept from its creation.
        const AlmaSettings stored = ReadAlmaSettings(IniFile(Settings().mainPath()));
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
    mam->setMenuHandler(ClockMenu::Editor, [this] { showTextEditor(); });
    mam->setMenuHandler(ClockMenu::EggTimer, [this] {
        if (!m_egg)
            m_egg = std::make_unique<TEggForm>();
        m_egg->showEgg(m_mam->frameGeometry());
    });
    // The egg timer has no timer of its own: the clock's second counts it.
    connect(mam, &TMamForm::secondTick, this, [this] {
        if (m_egg)
            m_egg->clockSecond();
    });
}
