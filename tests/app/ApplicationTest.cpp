#include "app/Application.h"
#include "clock/ui/MamForm.h"
#include "core/AppFolders.h"
#include "core/MessagePort.h"
#include "platform/SingleInstance.h"
#include "reminders/ui/BckForm.h"
#include "sky/ui/OrbistoForm.h"
#include "sky/ui/PlanetForm.h"
#include "sky/ui/SetForm.h"
#include "tools/backupcopier/ui/MeterForm.h"
#include "tools/timecheck/ui/TimeForm.h"

#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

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

} // namespace
