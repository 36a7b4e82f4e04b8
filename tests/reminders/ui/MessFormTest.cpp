/*
 * Drives the notice window TMessForm directly and through UiAlarmActions, then reads back its
 * lines, width, palette, mail button and position. The fixture gives the windows a temporary data
 * folder, so the place a closing window stores lands in a settings.ini that the test can read.
 * Notices sent through the actions end up in the same window, while errors are held back for the
 * message port. Failures of the desktop opener arrive later, so those tests wait for a line to
 * fill.
 */
#include "reminders/ui/MessForm.h"
#include "reminders/ui/AlarmDriver.h"

#include "core/AppFolders.h"
#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/TextFile.h"
#include "support/RecordingOpener.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QUrl>

using testsupport::TempDir;

namespace {

class MessFormTest : public ::testing::Test {
protected:
    // The folder has to be set before a test builds its form, because the constructor already
    // takes the window's place from settings.ini.
    void SetUp() override { SetDataFolder(m_dir.path()); }
    void TearDown() override { SetDataFolder(QString()); }
    TempDir m_dir;
};

// The notices fill three lines in turn and the fourth wraps round to the first, leaving the other
// two as they were. The 56 characters in the second line keep the width at 650 although two short
// notices came after them.
TEST_F(MessFormTest, FourNoticesReplaceTheFirstLineAndWidenTheWindow)
{
    TMessForm form;
    const QString longText(56, QLatin1Char('x'));
    form.PostNotice(QStringLiteral("yksi"));
    form.PostNotice(longText);
    form.PostNotice(QStringLiteral("kolme"));
    form.PostNotice(QStringLiteral("neljä"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.lines(), (QStringList{QStringLiteral("neljä"), longText, QStringLiteral("kolme")}));
    EXPECT_EQ(form.width(), 650);
}

TEST_F(MessFormTest, WidthFollowsTheLongestRecentText)
{
    // The lengths lie on both sides of each step: 25 characters still give 299, 26 give 350, and
    // 350 holds up to 35.
    struct Case {
        int length;
        int width;
    } cases[] = {{25, 299}, {26, 350}, {35, 350}, {36, 450}, {45, 450}, {46, 550}, {55, 550}, {56, 650}};
    for (const Case& c : cases) {
        // A new form for each length, since a longer text posted earlier keeps the window wide.
        TMessForm form;
        form.PostNotice(QString(c.length, QLatin1Char('a')));
        EXPECT_EQ(form.width(), c.width) << c.length;
    }
    TMessForm form;
    form.PostNotice(QString(30, QLatin1Char('a')));
    form.PostNotice(QString(10, QLatin1Char('b')));
    // The 10 characters came last, but the 30 before them fall in the 26 to 35 step and decide the
    // width.
    EXPECT_EQ(form.width(), 350);
}

TEST_F(MessFormTest, ShowingEmptiesTheLinesAndTheAlarmsSeeItHidden)
{
    TMessForm form;
    // Fetched once and read again after each change, so it has to be the object the window itself
    // updates, not a copy of its state.
    const auto visible = form.visibleFlag();
    EXPECT_FALSE(visible->load());
    form.PostNotice(QStringLiteral("vanha"));
    form.showMailButton(QStringLiteral("a@b.fi"));
    EXPECT_TRUE(visible->load());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    form.close();
    EXPECT_FALSE(visible->load());
    form.PostNotice(QStringLiteral("uusi"));
    // Were the lines not emptied on the new showing, "vanha" would still stand first and "uusi"
    // second.
    EXPECT_EQ(form.lines(), (QStringList{QStringLiteral("uusi"), QString(), QString()}));
    EXPECT_FALSE(form.mailButton()->isVisibleTo(&form));
}

TEST_F(MessFormTest, ColoursComeFromToolkitNames)
{
    TMessForm form;
    // The hexadecimal form holds blue, green and red from high to low, so the FF in the lowest
    // byte comes out as QColor(255, 0, 0).
    form.setColors(QStringLiteral("clYellow"), QStringLiteral("$000000FF"));
    form.PostNotice(QStringLiteral("väri"));
    const QWidget* panel = form.findChild<QWidget*>(QStringLiteral("Panel1"));
    const QWidget* first = form.findChild<QWidget*>(QStringLiteral("lbMes1"));
    const QWidget* second = form.findChild<QWidget*>(QStringLiteral("lbMes2"));
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(first->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(second->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // Unknown names fall back to the defaults.
    form.setColors(QStringLiteral("clEiOle"), QStringLiteral("sininen"));
    // No notice follows the second setColors, so the call itself has to recolour the line already
    // shown.
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(first->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST_F(MessFormTest, EmailButtonOpensAMessageToTheAddress)
{
    TMessForm form;
    form.PostNotice(QStringLiteral("Syntymäpäivä"));
    EXPECT_FALSE(form.mailButton()->isVisibleTo(&form));
    form.showMailButton(QStringLiteral("matti@example.com"));
    EXPECT_TRUE(form.mailButton()->isVisibleTo(&form));
    EXPECT_EQ(form.mailButton()->text(), QStringLiteral("S-posti"));

    testsupport::RecordingOpener opener;
    form.mailButton()->click();
    EXPECT_EQ(opener.opened(),
              QStringList{QStringLiteral("mailto:matti@example.com?Subject=Parhaat%20onnittelut%21&Body=--%20")});
    form.hideMailButton();
    EXPECT_FALSE(form.mailButton()->isVisibleTo(&form));
}

TEST_F(MessFormTest, PositionIsKeptInFMes)
{
    {
        TMessForm form;
        form.move(140, 120);
        form.show();
        form.close();
    }
    const QString stored = IniFile(m_dir.file(QStringLiteral("settings.ini")))
                               .readString(QStringLiteral("MessForm"), QStringLiteral("fMes"), QString());
    // Top comes before left: move(140, 120) is stored as 120,140 after the leading 0.
    EXPECT_EQ(stored, QStringLiteral("0,120,140"));
    TMessForm again;
    // Read without a show(), so the constructor must have restored the place.
    EXPECT_EQ(again.pos(), QPoint(140, 120));
}

TEST_F(MessFormTest, DriverPerformsTheEffectsInTheWindow)
{
    RecordingMessagePort port;
    TMessForm form;
    UiAlarmActions actions(form, {});
    form.hide();
    actions.hideMail();
    actions.notice(QStringLiteral("Tapaaminen"));
    actions.mail(QStringLiteral("a@b.fi"));
    actions.error(QStringLiteral("Aikavirhe x"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.lines().first(), QStringLiteral("Tapaaminen"));
    EXPECT_EQ(form.mailAddress(), QStringLiteral("a@b.fi"));
    // Message boxes wait for the end of the pass.
    EXPECT_TRUE(port.texts().isEmpty());
    actions.showPendingErrors();
    EXPECT_EQ(port.texts(), QStringList{QStringLiteral("Aikavirhe x")});
}

// Only alarms go on to the hook (the desktop's notification service); the
// window's other notices stay in the window.
TEST_F(MessFormTest, AlarmNoticesReachTheAlarmHook)
{
    TMessForm form;
    QStringList hooked;
    form.setAlarmHook([&](const QString& text) { hooked << text; });
    UiAlarmActions actions(form, {});
    actions.notice(QStringLiteral("Tapaaminen klo 9"));
    form.PostNotice(QStringLiteral("Ei voida nyt aukaista"));
    // The text posted straight to the form is absent here: the hook is fed by the driver's notice,
    // not by PostNotice alone.
    EXPECT_EQ(hooked, QStringList{QStringLiteral("Tapaaminen klo 9")});
    EXPECT_EQ(form.lines().mid(0, 2),
              (QStringList{QStringLiteral("Tapaaminen klo 9"), QStringLiteral("Ei voida nyt aukaista")}));
    // Without a hook the window alone shows it.
    TMessForm plain;
    UiAlarmActions plainActions(plain, {});
    plainActions.notice(QStringLiteral("Ilman koukkua"));
    EXPECT_EQ(plain.lines().first(), QStringLiteral("Ilman koukkua"));
    plain.hide();
    form.hide();
}

// Whatever the window hands the desktop to open, a failure is told in it.
TEST_F(MessFormTest, OpeningsThatFailAreToldInTheWindow)
{
    TempDir files;
    files.write(QStringLiteral("kuva.png"), "not really a picture");
    const QString picture = files.file(QStringLiteral("kuva.png"));
    testsupport::RecordingOpener opener(3); // no application for it, no mail program
    TMessForm form;
    UiAlarmActions actions(form, {});
    // True does not mean that the file was opened; the failure comes later and is read from the
    // window.
    EXPECT_TRUE(actions.open(picture));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !form.lines().first().isEmpty(); }));
    EXPECT_EQ(form.lines().first(), QStringLiteral("Tiedostoa ei voitu avata: ") + picture);

    form.showMailButton(QStringLiteral("matti@example.com"));
    form.mailButton()->click();
    // The first failure still occupies index 0, so this one goes to index 1. Its text names no
    // address, while the file's ends with the path.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !form.lines().at(1).isEmpty(); }));
    EXPECT_EQ(form.lines().at(1), QStringLiteral("Ei voida nyt aukaista"));
    EXPECT_EQ(opener.opened().size(), 2);
    form.hide();
}

// An opener that cannot even start is told the same way.
TEST_F(MessFormTest, OpenerThatCannotStartIsTold)
{
    TMessForm form;
    UiAlarmActions actions(form, {});
    SetDesktopOpener(QStringLiteral("/nonexistent/opener"));
    EXPECT_TRUE(actions.open(QStringLiteral("/tmp/x.txt")));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !form.lines().first().isEmpty(); }));
    EXPECT_EQ(form.lines().first(), QStringLiteral("Tiedostoa ei voitu avata: /tmp/x.txt"));
    SetDesktopOpener({});
    form.hide();
}

} // namespace
