#include "app/Application.h"
#include "clock/ui/MamForm.h"
#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "platform/SingleInstance.h"
#include "reminders/ui/BckForm.h"
#include "sky/ui/OrbistoForm.h"
#include "sky/ui/PlanetForm.h"
#include "sky/ui/SetForm.h"
#include "tools/timecheck/ui/TimeForm.h"
#include "tools/version/ui/AboutBox.h"
#include "tools/version/ui/VerForm.h"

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

} // namespace
