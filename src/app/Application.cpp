#include "app/Application.h"

#include "clock/ui/MamForm.h"
#include "core/AppFolders.h"
#include "core/ui/Form3.h"
#include "platform/SingleInstance.h"
#include "reminders/Alarm.h"
#include "reminders/ui/BckForm.h"
#include "reminders/ui/CalForm.h"
#include "reminders/ui/Edi3Form.h"
#include "reminders/ui/MessForm.h"
#include "reminders/ui/UniForm.h"
#include "sky/ui/OrbistoForm.h"
#include "sky/ui/PlanetForm.h"
#include "sky/ui/SetForm.h"
#include "tools/timecheck/ui/TimeForm.h"
#include "tools/version/ReleaseServers.h"
#include "tools/version/VersionCheck.h"
#include "tools/version/ui/AboutBox.h"
#include "tools/version/ui/VerForm.h"

#include <QApplication>

void ShowWindow(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

TiksuApplication::TiksuApplication(SingleInstance& instance) : m_instance(instance) {}

TiksuApplication::~TiksuApplication()
{
    delete m_set.data();
    delete m_time.data();
    delete m_ver.data();
}

void TiksuApplication::start()
{
    // The clock window's creation resolves the data folder and copies the
    // default files, so it comes first.
    m_mam = std::make_unique<TMamForm>();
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
    wireMenu();
    connect(&m_instance, &SingleInstance::showRequested, m_mam.get(), &TMamForm::trayLeftClick);
    m_mam->show();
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

void TiksuApplication::installHooks()
{
    TMamForm* mam = m_mam.get();
    TMessForm* mess = m_mess.get();
    mam->setSkyContext(&m_sky);
    mam->setWindows(mess, m_cal.get(), outputWindow());
    mam->setTimeCheck([this] { return timeForm()->SyncClock(); });

    TEdi3Form::Hooks editorHooks;
    editorHooks.postNotice = [mess](const QString& text) { mess->PostNotice(text); };
    editorHooks.showTestNotice = [mess](const QString& message) { mess->PostNotice(message); };
    editorHooks.playSound = [mess](const QString& file, int count) {
        TAlarm::Start(file, QString::number(count), mess->visibleFlag());
    };
    editorHooks.openReadMe = [mam] { mam->openReadMe(); };
    m_edi3->setHooks(editorHooks);
    m_edi3->setListLineWidth(mam->settings().listLineWidth);
    m_edi3->setListLineLimit(mam->settings().listLineLimit);
    connect(m_edi3.get(), &TEdi3Form::listLineWidthChanged, mam, &TMamForm::setListLineWidth);
    connect(m_edi3.get(), &TEdi3Form::listLineLimitChanged, mam, &TMamForm::setListLineLimit);
}

void TiksuApplication::wireSky()
{
    connect(m_orbisto.get(), &TOrbistoForm::bodyRequested, m_planet.get(), &TPlanetForm::ShowBody);
    connect(m_planet.get(), &TPlanetForm::skyWindowWanted, this, [this] { ShowWindow(m_orbisto.get()); });
    connect(m_orbisto.get(), &TOrbistoForm::updatesRequested, this, &TiksuApplication::showVersionWindow);
}

void TiksuApplication::wireMenu()
{
    TMamForm* mam = m_mam.get();
    mam->setMenuHandler(QStringLiteral("Muistutukset1"), [this] {
        if (m_mess->isVisible())
            m_mess->hide();
        m_edi3->showEditor();
    });
    mam->setMenuHandler(QStringLiteral("Orbisto1"), [this] { ShowWindow(m_orbisto.get()); });
    mam->setMenuHandler(QStringLiteral("Asetukset1"), [this] { ShowWindow(setForm()); });
    mam->setMenuHandler(QStringLiteral("Varmuuskopio1"), [mam] { (new TBckForm(mam))->show(); });
    const auto showTimeCheck = [this] {
        timeForm()->show();
        timeForm()->raise();
    };
    mam->setMenuHandler(QStringLiteral("Tarkistaaika1"), showTimeCheck);
    mam->setMenuHandler(QStringLiteral("Paivitys1"), [this] { showVersionWindow(); });
    mam->setMenuHandler(QStringLiteral("Tietoja1"), [this] { showAboutBox(); });
    // The analog clock's hint offers the correction: the time check window does it.
    connect(mam, &TMamForm::analogClockClicked, this, showTimeCheck);
}
