#include "app/Application.h"
#include "astro/JupiterMoons.h"
#include "clock/ui/AnalogClock.h"
#include "clock/ui/MamForm.h"
#include "core/AppFolders.h"
#include "core/ClockText.h"
#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/TextFile.h"
#include "core/ui/Form3.h"
#include "platform/session/DesktopNotifier.h"
#include "platform/session/SingleInstance.h"
#include "reminders/ui/BckForm.h"
#include "reminders/ui/Edi3Form.h"
#include "reminders/ui/MessForm.h"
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
#include "tools/eggtimer/EggTimer.h"
#include "tools/eggtimer/ui/EggForm.h"
#include "tools/filetools/ui/Form2.h"
#include "tools/filetools/ui/MainForm.h"
#include "tools/timecheck/ui/TimeForm.h"
#include "tools/units/ui/ConvForm.h"
#include "tools/version/ui/AboutBox.h"
#include "tools/version/ui/VerForm.h"

#include "support/NotificationServer.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using testsupport::TempDir;

namespace {

// The whole program on a home folder of its own.
class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldHome = qgetenv("HOME");
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("share")).toUtf8());
        instance = std::make_unique<SingleInstance>(home.path());
        ASSERT_TRUE(instance->claim());
        app = std::make_unique<TiksuApplication>(*instance);
        app->start();
    }
    void TearDown() override
    {
        app.reset();
        instance.reset();
        qputenv("HOME", m_oldHome);
        qputenv("XDG_DATA_HOME", m_oldData);
    }
    QAction* entry(const char* name) const { return app->mamForm()->menuAction(QString::fromLatin1(name)); }
    template <typename T> static T* made()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = dynamic_cast<T*>(w))
                return t;
        return nullptr;
    }
    template <typename T> static T* shown()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = dynamic_cast<T*>(w); t && t->isVisible())
                return t;
        return nullptr;
    }

    TempDir home;
    RecordingMessagePort messages;
    std::unique_ptr<SingleInstance> instance;
    std::unique_ptr<TiksuApplication> app;

private:
    QByteArray m_oldHome, m_oldData;
};

TEST_F(Program, MenuOpensTheWindowsThatExist)
{
    EXPECT_TRUE(app->mamForm()->isVisible());
    for (const char* name : {"Muistutukset1", "Orbisto1", "Asetukset1", "Varmuuskopio1", "Tarkistaaika1",
                             "Muistutuslista1", "Ohjeet1", "Sulje1"})
        EXPECT_TRUE(entry(name)->isEnabled()) << name;

    entry("Orbisto1")->trigger();
    ASSERT_NE(shown<TOrbistoForm>(), nullptr);
    entry("Asetukset1")->trigger();
    EXPECT_NE(shown<TSetForm>(), nullptr);
    entry("Varmuuskopio1")->trigger();
    EXPECT_NE(shown<TBckForm>(), nullptr);
    entry("Tarkistaaika1")->trigger();
    EXPECT_NE(shown<TTimeForm>(), nullptr);
}

TEST_F(Program, MenuShowsTheBackupCopierMadeOnce)
{
    ASSERT_TRUE(entry("Raderiv31")->isEnabled());
    entry("Raderiv31")->trigger();
    TMeterForm* copier = shown<TMeterForm>();
    ASSERT_NE(copier, nullptr);
    EXPECT_EQ(copier->windowTitle(), QStringLiteral("Raderiv3 tiedostokopiointi"));
    EXPECT_EQ(copier->settingsPath(), DataFolder() + QStringLiteral("settings.ini"));
    copier->close(); // only hidden
    EXPECT_EQ(shown<TMeterForm>(), nullptr);
    entry("Raderiv31")->trigger();
    EXPECT_EQ(shown<TMeterForm>(), copier);
}

TEST_F(Program, BodyButtonShowsTheBodyWindowForTheTypedPlace)
{
    entry("Orbisto1")->trigger();
    TOrbistoForm* sky = shown<TOrbistoForm>();
    ASSERT_NE(sky, nullptr);
    sky->findChild<QPushButton*>(QStringLiteral("Moon"))->click();
    TPlanetForm* body = shown<TPlanetForm>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Label12->text(), QStringLiteral("KUU"));
    const QString northern = body->Edit11->text();

    // The clock window's Moon and the body window follow the place typed in the sky window.
    app->mamForm()->refreshMoon();
    const double before = app->mamForm()->moon().altitude;
    sky->RadioButton2->setChecked(true); // "Eteläistä"
    app->mamForm()->refreshMoon();
    EXPECT_NE(app->mamForm()->moon().altitude, before);
    sky->findChild<QPushButton*>(QStringLiteral("Moon"))->click();
    EXPECT_NE(body->Edit11->text(), northern);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(Program, StarAndIdentifyButtonsAndTheJupiterWindow)
{
    entry("Orbisto1")->trigger();
    TOrbistoForm* sky = shown<TOrbistoForm>();
    ASSERT_NE(sky, nullptr);
    const auto button = [sky](const char* name) { return sky->findChild<QPushButton*>(QString::fromLatin1(name)); };

    // "Tähdet": the catalogue copied at the first start; a star's values in the body window,
    // even when another body was asked for in between.
    button("Stars")->click();
    TStarForm* stars = shown<TStarForm>();
    ASSERT_NE(stars, nullptr);
    ASSERT_EQ(stars->StringGrid1->model()->rowCount(), 58);
    int sirius = -1;
    for (int row = 0; row < 58; ++row)
        if (stars->grid().rows()[row].front() == QStringLiteral("Sirius"))
            sirius = row;
    ASSERT_GE(sirius, 0);
    stars->chooseRow(sirius);
    button("Moon")->click();
    stars->Values->click();
    TPlanetForm* body = shown<TPlanetForm>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Label12->text(), QStringLiteral("Sirius"));
    EXPECT_EQ(body->edMagn->text(), QStringLiteral("-1.4"));
    EXPECT_TRUE(body->Edit7->text().endsWith(QStringLiteral("  E"))) << "Sirius is south of the equator";

    button("Identify")->click();
    EXPECT_NE(shown<TIdentifyForm>(), nullptr);

    // "Satelliitit" opens the Jupiter window for the Orbisto window's instant.
    button("Jupiter")->click();
    body->btnSatellit->click();
    TJupiterForm* jupiter = shown<TJupiterForm>();
    ASSERT_NE(jupiter, nullptr);
    ClockRec clock;
    bool ok = true;
    ParseClockTime(sky->edtTime->text(), clock, ok);
    ASSERT_TRUE(ok);
    const QDate date = sky->date();
    const astro::JupiterInstant at = astro::JupiterInstantOf(
        date.day(), date.month(), date.year(), false, clock.hours + clock.minutes / 60.0 + clock.seconds / 3600.0);
    const astro::JupiterMoonCoordinates moons = astro::JupiterMoonsLow(at.jd0, at.hoursTD);
    EXPECT_DOUBLE_EQ(jupiter->coordinates().x[2], moons.x[2]);
    EXPECT_EQ(jupiter->edDate->text(), ShortDateText(date));

    // A new UT time or date closes it; so does closing the body window.
    sky->edtTime->setText(QStringLiteral("03:00:00"));
    EXPECT_FALSE(jupiter->isVisible());
    body->btnSatellit->click();
    EXPECT_TRUE(jupiter->isVisible());
    sky->setDate(date.addDays(1));
    EXPECT_FALSE(jupiter->isVisible());
    body->btnSatellit->click();
    EXPECT_TRUE(jupiter->isVisible());
    body->close();
    EXPECT_FALSE(jupiter->isVisible());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(Program, AlmanacOpensFromTheSkyWindowAndTheClockMenu)
{
    EXPECT_EQ(made<TAlmanacForm>(), nullptr); // made on first use
    ASSERT_TRUE(entry("Almanakka1")->isEnabled());
    entry("Almanakka1")->trigger();
    TAlmanacForm* almanac = shown<TAlmanacForm>();
    ASSERT_NE(almanac, nullptr);
    almanac->close();

    entry("Orbisto1")->trigger();
    TOrbistoForm* sky = shown<TOrbistoForm>();
    ASSERT_NE(sky, nullptr);
    sky->setDate(QDate(1999, 5, 5));
    sky->chBChr->setChecked(true);
    sky->findChild<QPushButton*>(QStringLiteral("Almanac"))->click();
    ASSERT_EQ(shown<TAlmanacForm>(), almanac);
    EXPECT_EQ(almanac->edYear->text(), QStringLiteral("1999"));
    EXPECT_TRUE(almanac->lbBChr->isVisible());

    // A bad place in the total mode brings the sky window up.
    sky->Edit1->clear();
    sky->hide();
    almanac->RadioButton2->setChecked(true);
    almanac->CountClick();
    EXPECT_TRUE(sky->isVisible());
    EXPECT_GT(almanac->StringGrid1->rowCount(), 0);
}

// The daily view exists from the clock window's first show; the settings window's switches
// reach it, and "A&lma" computes and shows it.
TEST_F(Program, DailyViewIsMadeAtStartAndReachedByTheSettingsAndTheMenu)
{
    TAlmForm* view = made<TAlmForm>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->computing());
    EXPECT_FALSE(view->dailyComputation());

    IniFile(DataFolder() + QStringLiteral("settings.ini"))
        .writeString(QStringLiteral("MamForm"), QStringLiteral("Planet"), QStringLiteral("1"));
    entry("Asetukset1")->trigger();
    TSetForm* settings = shown<TSetForm>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->cbPlanet->isChecked());
    settings->cbAlma->setChecked(true);
    settings->btnOkClick();
    EXPECT_TRUE(view->dailyComputation());
    EXPECT_TRUE(view->computing());
    view->close();

    ASSERT_TRUE(entry("Alma1")->isEnabled());
    entry("Alma1")->trigger();
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->lbToday->text().contains(ShortDateText(QDate::currentDate())));
    const QDeadlineTimer limit(180000);
    while (view->computing() && !limit.hasExpired())
        QTest::qWait(5);
    EXPECT_FALSE(view->computing());
    EXPECT_EQ(view->runsStarted(), 2);
}

// The clock window's "Rahix" opens one converter; every close saves it, the program's end included.
TEST_F(Program, RahixEntryOpensOneConverterThatSavesWhenItCloses)
{
    ASSERT_TRUE(entry("Rahix1")->isEnabled());
    entry("Rahix1")->trigger();
    QPointer<TValKeyForm> first = shown<TValKeyForm>();
    ASSERT_NE(first, nullptr);
    entry("Rahix1")->trigger();
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        open += dynamic_cast<TValKeyForm*>(w) ? 1 : 0;
    EXPECT_EQ(open, 1);
    // The first start copied the shipped rates.
    EXPECT_FALSE(first->findChild<QLineEdit*>(QStringLiteral("edcUsd"))->text().isEmpty());

    first->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));
    entry("Rahix1")->trigger();
    TValKeyForm* second = shown<TValKeyForm>();
    ASSERT_NE(second, nullptr);
    second->findChild<QLineEdit*>(QStringLiteral("edcUsd"))->setText(QStringLiteral("1.2345"));
    const QString ini = DataFolder() + QStringLiteral("rahix.ini");
    app.reset();
    EXPECT_EQ(IniFile(ini).readString(QStringLiteral("ValKeyForm"), QStringLiteral("USD"), QString()),
              QStringLiteral("1.2345"));
}

TEST_F(Program, ConversionsEntryOpensOneWindowMadeAgainAfterClose)
{
    ASSERT_TRUE(entry("Konversiot1")->isEnabled());
    entry("Konversiot1")->trigger();
    QPointer<TConvForm> conv = shown<TConvForm>();
    ASSERT_NE(conv, nullptr);
    EXPECT_EQ(conv->windowTitle(), QStringLiteral("Conversions"));
    // The converter program is looked for beside the running program.
    EXPECT_EQ(conv->converterProgram(), QCoreApplication::applicationDirPath() + QStringLiteral("/Mittano"));
    entry("Konversiot1")->trigger();
    EXPECT_EQ(shown<TConvForm>(), conv.data());

    conv->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return conv.isNull(); }, 3000));
    entry("Konversiot1")->trigger();
    EXPECT_NE(shown<TConvForm>(), nullptr);
}

TEST_F(Program, KansixEntryOpensTheFileToolsWithTheirHelpers)
{
    ASSERT_TRUE(entry("Kansix1")->isEnabled());
    entry("Kansix1")->trigger();
    TMainForm* kansix = shown<TMainForm>();
    ASSERT_NE(kansix, nullptr);
    EXPECT_EQ(kansix->windowTitle(), QStringLiteral("Kansix"));
    // The replace window is made with it, once, and stays hidden until asked for.
    const auto replaceWindows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TForm2*>(w) != nullptr;
        return n;
    };
    EXPECT_EQ(replaceWindows(), 1);
    EXPECT_EQ(shown<TForm2>(), nullptr);
    kansix->close();
    entry("Kansix1")->trigger();
    EXPECT_EQ(shown<TMainForm>(), kansix);
    EXPECT_EQ(replaceWindows(), 1);
    // Its results go to the program's output window.
    kansix->findChild<QRadioButton*>(QStringLiteral("rbReplace"))->click();
    EXPECT_NE(shown<TForm2>(), nullptr);
    kansix->findChild<QRadioButton*>(QStringLiteral("rbFind"))->click();
    kansix->btOkClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kansix->running(); }, 5000));
    TForm3* output = shown<TForm3>();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->lines().last(), QStringLiteral("0 riviä löytynyt"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(Program, EditorOpensFromTheMenuAndTheReminderEditor)
{
    ASSERT_TRUE(entry("Editori1")->isEnabled());
    entry("Editori1")->trigger();
    QPointer<TEdiForm> editor = shown<TEdiForm>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Editori"));
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());

    // The reminder editor's "Ta&rkista" makes a new one.
    entry("Muistutukset1")->trigger();
    QWidget* reminders = shown<TEdi3Form>();
    ASSERT_NE(reminders, nullptr);
    QAction* check = reminders->findChild<QAction*>(QStringLiteral("mnCheck"));
    ASSERT_TRUE(check && check->isEnabled());
    check->trigger();
    EXPECT_NE(shown<TEdiForm>(), nullptr);
    EXPECT_EQ(app->ediForm(), shown<TEdiForm>());
}

TEST_F(Program, EggTimerOpensBelowTheClockAndCountsByItsSecond)
{
    ASSERT_TRUE(entry("Munakello1")->isEnabled());
    EXPECT_EQ(app->eggForm(), nullptr);
    entry("Munakello1")->trigger();
    TEggForm* egg = shown<TEggForm>();
    ASSERT_NE(egg, nullptr);
    // Just below the clock window, which stands at the screen's right edge: moved left onto the screen.
    const QRect clock = app->mamForm()->frameGeometry();
    // Its frame is known once the window is mapped, a moment after it is shown.
    (void)QTest::qWaitFor([&] { return egg->screen()->availableGeometry().contains(egg->frameGeometry()); }, 2000);
    EXPECT_EQ(egg->y(), clock.y() + clock.height());
    EXPECT_TRUE(egg->screen()->availableGeometry().contains(egg->frameGeometry()));

    egg->findChild<QPushButton*>(QStringLiteral("btStart"))->click();
    TAMClock* analog = app->mamForm()->face().AMClock1;
    for (int i = 0; i < 60; ++i)
        analog->tick();
    const EggTimes boxes{egg->findChild<QLineEdit*>(QStringLiteral("edHours"))->text(),
                         egg->findChild<QLineEdit*>(QStringLiteral("edMinutes"))->text(),
                         egg->findChild<QLineEdit*>(QStringLiteral("edSeconds"))->text()};
    EXPECT_EQ(boxes, (EggTimes{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("00")}));

    // Closed, it is only hidden: the menu shows the same window again.
    egg->close();
    analog->tick();
    entry("Munakello1")->trigger();
    EXPECT_EQ(shown<TEggForm>(), egg);
    EXPECT_EQ(egg->findChild<QLineEdit*>(QStringLiteral("edMinutes"))->text(), QStringLiteral("1"));
}

// The version window and the about box from the menu; the sky window's
// "Päivitykset" brings the same version window; once the updater runs, the
// clock window closes as the program's end does.
TEST_F(Program, VersionWindowAboutBoxAndTheHandoverToTheUpdater)
{
    const IniFile settings(DataFolder() + QStringLiteral("settings.ini"));
    // No outside server in a test: the check is refused at once.
    settings.writeString(QStringLiteral("VerForm"), QStringLiteral("Folder2"), QStringLiteral("http://127.0.0.1:1/"));
    settings.writeString(QStringLiteral("MamForm"), QStringLiteral("Backup"), home.file(QStringLiteral("backup")));

    entry("Tietoja1")->trigger();
    TAboutBox* about = shown<TAboutBox>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isModal());
    about->close();

    entry("Paivitys1")->trigger();
    TVerForm* version = shown<TVerForm>();
    ASSERT_NE(version, nullptr);
    entry("Orbisto1")->trigger();
    shown<TOrbistoForm>()->findChild<QAction*>(QStringLiteral("Paivitykset1"))->trigger();
    int versionWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        versionWindows += dynamic_cast<TVerForm*>(w) != nullptr;
    EXPECT_EQ(versionWindows, 1);
    EXPECT_EQ(shown<TVerForm>(), version);

    emit version->updaterStarted(0);
    EXPECT_FALSE(app->mamForm()->isVisible());
    EXPECT_NE(settings.readString(QStringLiteral("MamForm"), QStringLiteral("fAm"), {}), QString());
    EXPECT_TRUE(home.exists(QStringLiteral("backup/Tiksuno3.txt")));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

// QObject::receivers is protected; its member pointer taken through a class
// that makes it public calls it on any object without a cast.
struct ReceiverCount : QObject {
    using QObject::receivers;
};

// What a click or a trigger would reach: an enabled command with nothing
// connected looks usable and does nothing.
bool DoesSomething(QObject* control)
{
    const auto receivers = &ReceiverCount::receivers;
    if (auto* action = qobject_cast<QAction*>(control))
        return action->menu() || action->isCheckable() || (action->*receivers)(SIGNAL(triggered(bool))) > 0 ||
               (action->*receivers)(SIGNAL(triggered())) > 0;
    auto* button = qobject_cast<QPushButton*>(control);
    if (!button || button->menu() || button->isCheckable() || qobject_cast<QDialogButtonBox*>(button->parent()))
        return true;
    // A flat button that takes no clicks and no focus is a display, not a command.
    if (button->isFlat() && button->testAttribute(Qt::WA_TransparentForMouseEvents) &&
        button->focusPolicy() == Qt::NoFocus)
        return true;
    return (button->*receivers)(SIGNAL(clicked(bool))) > 0 || (button->*receivers)(SIGNAL(clicked())) > 0 ||
           (button->*receivers)(SIGNAL(pressed())) > 0 || (button->*receivers)(SIGNAL(released())) > 0;
}

// Every window the clock menu and the sky window's buttons open: no enabled
// button or menu entry in any of them is left without a handler.
TEST_F(Program, NoEnabledCommandDoesNothing)
{
    IniFile(DataFolder() + QStringLiteral("settings.ini"))
        .writeString(QStringLiteral("VerForm"), QStringLiteral("Folder2"), QStringLiteral("http://127.0.0.1:1/"));
    for (const char* name :
         {"Muistutukset1", "Alma1", "Almanakka1", "Rahix1", "Editori1", "Kansix1", "Konversiot1", "Orbisto1",
          "Raderiv31", "Munakello1", "Asetukset1", "Varmuuskopio1", "Tarkistaaika1", "Paivitys1", "Tietoja1"})
        entry(name)->trigger();
    TOrbistoForm* sky = shown<TOrbistoForm>();
    ASSERT_NE(sky, nullptr);
    for (const char* name : {"Stars", "Identify", "Moon"})
        sky->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    shown<TPlanetForm>()->btnSatellit->click();

    QStringList idle;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QList<QObject*> controls;
        for (QAction* a : window->findChildren<QAction*>())
            controls << a;
        for (QPushButton* b : window->findChildren<QPushButton*>())
            controls << b;
        for (QObject* c : std::as_const(controls)) {
            const auto* action = qobject_cast<QAction*>(c);
            const bool enabled = action ? action->isEnabled() && !action->isSeparator() && action->isVisible()
                                        : static_cast<QWidget*>(c)->isEnabled();
            // Qt's own widgets (line edits, spin boxes, calendars) wire their parts themselves.
            if (!enabled || c->objectName().startsWith(QLatin1String("qt_")) || DoesSomething(c))
                continue;
            const QString caption = action ? action->text() : static_cast<QPushButton*>(c)->text();
            idle << QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(": ") + c->objectName() +
                        QStringLiteral(" \"") + caption + QLatin1Char('"');
        }
    }
    EXPECT_TRUE(idle.isEmpty()) << qPrintable(idle.join(QLatin1Char('\n')));
}

// Puts an environment variable back when the test ends.
class EnvValue {
public:
    EnvValue(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~EnvValue()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvValue(const EnvValue&) = delete;
    EnvValue& operator=(const EnvValue&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// A due reminder is shown in the notification window and reaches the desktop's
// notification server (a recording one on a private bus) until the settings switch it off.
TEST(ProgramAlarm, AlarmReachesTheDesktopNotificationServer)
{
    testsupport::PrivateBus bus;
    ASSERT_TRUE(bus.error().isEmpty()) << qPrintable(bus.error());
    testsupport::RecordingNotifications server;
    ASSERT_TRUE(server.registerOn(bus.connect(QStringLiteral("notification-server"))));
    QSignalSpy received(&server, &testsupport::RecordingNotifications::received);

    TempDir home;
    EnvValue homeVar("HOME", home.path().toUtf8());
    EnvValue dataVar("XDG_DATA_HOME", (home.path() + QStringLiteral("share")).toUtf8());
    EnvValue busVar("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    const QString folder = home.path() + QStringLiteral("share/Pirkom/Tiksuno3/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDate today = QDate::currentDate();
    const QString due = QString::number(DayNumber(today)) + QStringLiteral("\t0000\t") + ShortDateText(today) +
                        QStringLiteral("*\t0\tbird.wav\t\tHammaslääkäri <klo 14>\t\t");
    ASSERT_TRUE(WriteTextLines(folder + QStringLiteral("Tiksuno3.txt"), {due}).isEmpty());

    RecordingMessagePort messages;
    SingleInstance instance(home.path());
    ASSERT_TRUE(instance.claim());
    TiksuApplication app(instance);
    app.start();
    EXPECT_EQ(app.messForm()->lines().first(), QStringLiteral("Hammaslääkäri <klo 14>"));
    ASSERT_TRUE(received.wait(10000));
    ASSERT_EQ(server.notes().size(), 1);
    const testsupport::RecordingNotifications::Note& note = server.notes().at(0);
    EXPECT_EQ(note.appName, QStringLiteral("Tiksuno3"));
    EXPECT_EQ(note.icon, QStringLiteral("tiksuno3"));
    EXPECT_EQ(note.body, QStringLiteral("Hammaslääkäri &lt;klo 14&gt;"));

    // Switched off in the settings window: the window alone shows the next alarm.
    app.mamForm()->menuAction(QStringLiteral("Asetukset1"))->trigger();
    TSetForm* settings = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = dynamic_cast<TSetForm*>(w); s && s->isVisible())
            settings = s;
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->cbDesktopNotify->isChecked());
    settings->cbDesktopNotify->setChecked(false);
    settings->btnOkClick();
    EXPECT_FALSE(app.desktopNotifier()->isEnabled());
    app.messForm()->PostAlarm(QStringLiteral("Vain ikkunassa"));
    EXPECT_EQ(app.messForm()->lines().at(1), QStringLiteral("Vain ikkunassa"));
    // On again: calls on one connection arrive in order, so the third alarm
    // arriving second shows that the second never left.
    app.desktopNotifier()->setEnabled(true);
    app.messForm()->PostAlarm(QStringLiteral("Taas työpöydällekin"));
    ASSERT_TRUE(received.wait(10000));
    ASSERT_EQ(server.notes().size(), 2);
    EXPECT_EQ(server.notes().at(1).body, QStringLiteral("Taas työpöydällekin"));
}

} // namespace
