#include "clock/ui/MamForm.h"
#include "core/AppFolders.h"
#include "core/IniFile.h"

#include "ClockPeers.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

using testsupport::TempDir;

namespace {

// Each test starts the clock window in a home folder of its own.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral(".local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral(".config")).toUtf8());
        SetDefaultSourceFolders({});
    }
    QString dataFolder() const { return home.path() + QStringLiteral(".local/share/Pirkom/Tiksuno3/"); }
    QString settingsValue(const QString& key) const
    {
        return IniFile(dataFolder() + QStringLiteral("settings.ini")).readString(QStringLiteral("MamForm"), key, {});
    }
    TempDir home;
};

TEST_F(Startup, FirstStartCopiesDefaultsAndCloseWritesThePosition)
{
    ASSERT_FALSE(PortableMarkerExists(ExeFolder())) << "the build folder must not be portable";
    TMamForm form;
    ClockPeers peers(form);
    EXPECT_EQ(DataFolder(), dataFolder());
    for (const QString& name :
         {QStringLiteral("Tiksuno3.txt"), QStringLiteral("settings.ini"), QStringLiteral("rahix.ini"),
          QStringLiteral("Positiot.txt"), QStringLiteral("Lisenssi.txt")})
        EXPECT_TRUE(QFileInfo::exists(dataFolder() + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("Documents/Pirkom/Tiksuno3")).isDir());

    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tiksuno3"));
    EXPECT_EQ(form.width(), 116);
    EXPECT_EQ(form.height(), 205);
    EXPECT_EQ(form.x(), screenWidth - 116);
    EXPECT_EQ(form.y(), 0);
    EXPECT_TRUE(form.reminderCheckEnabled());
    EXPECT_EQ(form.trayIcon()->toolTip(), QStringLiteral("Tiksuno3"));

    form.show();
    form.close();
    EXPECT_FALSE(form.reminderCheckEnabled());
    EXPECT_EQ(settingsValue(QStringLiteral("fAm")), QStringLiteral("0,%1,%2,205").arg(form.y()).arg(form.x()));
    EXPECT_EQ(settingsValue(QStringLiteral("Sound")), QStringLiteral("lbSound"));
    EXPECT_EQ(settingsValue(QStringLiteral("Max")), QStringLiteral("5"));
    EXPECT_EQ(settingsValue(QStringLiteral("OnTop")), QStringLiteral("0"));
    EXPECT_EQ(settingsValue(QStringLiteral("Height")), QString());
}

TEST_F(Startup, GarbageSettingsStillStart)
{
    const QString folder = dataFolder();
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("settings.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const char raw[] =
        "\xFF\xFE\x00garbage\r\n[MamForm]\r\nfAm=top,left,height\r\nMarks=many\r\nLines=\x01\r\nOnTop=1\r\n";
    f.write(raw, sizeof(raw) - 1);
    f.close();
    TMamForm form;
    ClockPeers peers(form);
    EXPECT_EQ(form.height(), 205);
    EXPECT_EQ(form.x(), QGuiApplication::primaryScreen()->geometry().width() - 116);
    EXPECT_EQ(form.settings().listLineWidth, 19);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    form.close();
    // The unreadable lines are still there after the close step's writes.
    QFile back(folder + QStringLiteral("settings.ini"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    const QByteArray bytes = back.readAll();
    EXPECT_TRUE(bytes.contains("garbage"));
    EXPECT_TRUE(bytes.contains("OnTop=1"));
}

// Answers "is there a system tray" for one test.
struct TrayAnswer {
    explicit TrayAnswer(bool available)
    {
        TMamForm::setTrayAvailableCheck([available] { return available; });
    }
    ~TrayAnswer() { TMamForm::setTrayAvailableCheck({}); }
};

TEST_F(Startup, TrayLeftClickShowsRightClickHides)
{
    TrayAnswer tray(true);
    TMamForm form;
    ClockPeers peers(form);
    form.show();
    form.trayLeftClick();
    EXPECT_TRUE(form.isVisible());
    form.trayRightClick();
    EXPECT_FALSE(form.isVisible());
    form.trayLeftClick();
    EXPECT_TRUE(form.isVisible());
    form.close();
}

// Without a tray nothing may hide the clock window for good: it is minimised
// instead, and a tray click or a second start brings it back.
TEST_F(Startup, WithoutATrayTheWindowIsMinimisedNotHidden)
{
    TrayAnswer tray(false);
    TMamForm form;
    ClockPeers peers(form);
    form.show();
    form.trayRightClick();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isMinimized());
    form.putAway();
    EXPECT_TRUE(form.isVisible());
    form.trayLeftClick();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
    form.close();
}

// A tray the toolkit reports, but the icon not shown in it: no hiding either.
TEST_F(Startup, HiddenTrayIconMeansMinimise)
{
    TrayAnswer tray(true);
    TMamForm form;
    ClockPeers peers(form);
    form.show();
    form.trayIcon()->hide();
    form.putAway();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isMinimized());
    form.close();
}

TEST_F(Startup, StayOnTopItemIsWrittenAtClose)
{
    TMamForm form;
    ClockPeers peers(form);
    QAction* onTop = form.popupMenu()->findChild<QAction*>(QStringLiteral("OnTop1"));
    ASSERT_TRUE(onTop);
    EXPECT_FALSE(onTop->isVisible());
    onTop->setChecked(true);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QAction* quit = form.popupMenu()->findChild<QAction*>(QStringLiteral("Sulje1"));
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->text(), QStringLiteral("Sul&je"));
    quit->trigger();
    EXPECT_EQ(settingsValue(QStringLiteral("OnTop")), QStringLiteral("1"));
}

// The daily sky view is made once, at the first show, after the first engine pass; its
// planet lines come last and only with the planet flag.
TEST_F(Startup, DailyViewStepsRunAtTheFirstShow)
{
    struct Case {
        const char* planet;
        int checks;
    } const cases[] = {{"1", 1}, {"0", 0}};
    for (const auto& c : cases) {
        QDir().mkpath(dataFolder());
        IniFile(dataFolder() + QStringLiteral("settings.ini"))
            .writeString(QStringLiteral("MamForm"), QStringLiteral("Planet"), QString::fromLatin1(c.planet));
        TMamForm form;
        ClockPeers peers(form);
        QStringList steps;
        form.setDailyViewSteps([&] { steps << QStringLiteral("create"); }, [&] { steps << QStringLiteral("planets"); });
        EXPECT_TRUE(steps.isEmpty());
        form.show();
        form.hide();
        form.show();
        QStringList expected{QStringLiteral("create")};
        if (c.checks)
            expected << QStringLiteral("planets");
        EXPECT_EQ(steps, expected) << c.planet;
        form.close();
    }
}

} // namespace
