#include "app/Application.h"
#include "clock/ui/AnalogClock.h"
#include "clock/ui/MamForm.h"
#include "core/MessagePort.h"
#include "platform/SingleInstance.h"
#include "reminders/ui/BckForm.h"
#include "reminders/ui/Edi3Form.h"
#include "sky/ui/OrbistoForm.h"
#include "sky/ui/PlanetForm.h"
#include "sky/ui/SetForm.h"
#include "tools/editor/ui/EdiForm.h"
#include "tools/eggtimer/EggTimer.h"
#include "tools/eggtimer/ui/EggForm.h"
#include "tools/timecheck/ui/TimeForm.h"

#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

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

} // namespace
