#include "clock/ui/MamForm.h"
#include "core/AppFolders.h"
#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/TextFile.h"
#include "reminders/ui/CalForm.h"
#include "reminders/ui/MessForm.h"

#include "ClockPeers.h"

#include "support/RecordingOpener.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

using testsupport::TempDir;

namespace {

// A clock window on a home folder of its own, at a fixed time.
class ClockWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("share")).toUtf8());
        QDir().mkpath(folder());
    }
    QString folder() const { return home.path() + QStringLiteral("share/Pirkom/Tiksuno3/"); }
    void writeReminders(const QStringList& lines) const
    {
        ASSERT_TRUE(WriteTextLines(folder() + QStringLiteral("Tiksuno3.txt"), lines).isEmpty());
    }
    static QString dated(const QDate& d, const QString& message)
    {
        return QString::number(DayNumber(d)) + QStringLiteral("\t\t") + ShortDateText(d) +
               QStringLiteral("*\t1\tbird.wav\t\t") + message + QStringLiteral("\t\t");
    }
    TempDir home;
    const QDateTime now{QDate(2026, 12, 15), QTime(14, 32, 10)};
};

TEST_F(ClockWindow, MenuHasEveryEntryInOrder)
{
    writeReminders({});
    TMamForm form;
    ClockPeers peers(form);
    QStringList captions;
    for (QAction* a : form.popupMenu()->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions.join(QLatin1Char('|')),
              QStringLiteral("&Muistutukset|A&lma|&Almanakka|R&ahix|E&ditori|&Kansix|&Konversiot|Orbi&sto|Rade&riv3|"
                             "Mu&nakello|-|As&etukset|-|Varmuusko&pio|Tark&ista aika|M&uistutuslista|-|O&hjeet|"
                             "Päivit&ys|P&äällimmäisenä|Tieto&ja|Sul&je"));
    EXPECT_TRUE(form.menuAction(QStringLiteral("Muistutuslista1"))->isEnabled()); // the window's own
    EXPECT_FALSE(form.menuAction(QStringLiteral("Rahix1"))->isEnabled());         // its window comes later
    bool opened = false;
    form.setMenuHandler(ClockMenu::Rahix, [&] { opened = true; });
    form.menuAction(QStringLiteral("Rahix1"))->trigger();
    EXPECT_TRUE(opened);
}

TEST_F(ClockWindow, PassShowsTimeWeekdayAndTheMoon)
{
    writeReminders({});
    TMamForm form;
    ClockPeers peers(form);
    form.setNowSource([&] { return now; });
    form.AmCounter();
    form.refreshMoon();
    EXPECT_EQ(form.face().edTime->text(), QStringLiteral("14:32"));
    EXPECT_EQ(form.face().lbDay->text(), QStringLiteral("tiistai  51.vk"));
    EXPECT_EQ(form.face().DateTimePicker1->date(), now.date());
    EXPECT_FALSE(form.face().lbAlt->text().isEmpty());
    EXPECT_TRUE(form.face().lbAlt->text().endsWith(QStringLiteral("°")));
    EXPECT_FALSE(form.face().Image1->pixmap().isNull());

    form.setUtcMode(true);
    EXPECT_EQ(form.face().edTime->text(), now.toUTC().time().toString(QStringLiteral("HH:mm")));
    EXPECT_FALSE(form.face().lbUT->isHidden());
    form.setMoonDegrees(true);
    EXPECT_EQ(form.face().lbAz->x(), 79);
    EXPECT_TRUE(form.face().lbAz->text().endsWith(QStringLiteral("°")));
    form.close();
    EXPECT_EQ(IniFile(folder() + QStringLiteral("settings.ini"))
                  .readString(QStringLiteral("MamForm"), QStringLiteral("Utc"), {}),
              QStringLiteral("1"));
}

TEST_F(ClockWindow, ListOpensWithComingDatedRemindersAndCloses)
{
    QStringList lines;
    for (int i = 0; i < 5; ++i)
        lines << dated(now.date().addDays(i), QStringLiteral("Muistutus %1").arg(i));
    writeReminders(lines);
    TMamForm form;
    ClockPeers peers(form);
    form.setNowSource([&] { return now; });
    form.setOpenHeight(600);
    EXPECT_EQ(form.height(), 205);
    form.toggleReminderList();
    EXPECT_EQ(form.height(), 600);
    const QStringList shown = form.face().Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0], QStringLiteral("ti 15.12 Muistutus "));
    form.toggleReminderList();
    EXPECT_EQ(form.height(), 205);
    form.close();
    EXPECT_EQ(IniFile(folder() + QStringLiteral("settings.ini"))
                  .readInteger(QStringLiteral("MamForm"), QStringLiteral("Height"), -1),
              600);
}

TEST_F(ClockWindow, TitleBarHasOnlyTheSystemMenuAndClose)
{
    writeReminders({});
    TMamForm form;
    ClockPeers peers(form);
    auto* onTop = form.menuAction(QStringLiteral("OnTop1"));
    for (const bool top : {false, true, false}) {
        onTop->setChecked(top);
        const Qt::WindowFlags f = form.windowFlags();
        // Without the customize hint the window manager adds every button.
        EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint)) << top;
        EXPECT_TRUE(f.testFlag(Qt::WindowTitleHint) && f.testFlag(Qt::WindowSystemMenuHint) &&
                    f.testFlag(Qt::WindowCloseButtonHint))
            << top;
        EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint) || f.testFlag(Qt::WindowMaximizeButtonHint)) << top;
        EXPECT_EQ(f.testFlag(Qt::WindowStaysOnTopHint), top);
    }
}

// On the offscreen screen (800x800): a stored place below the bottom edge
// comes inside, and the date pop-up of a clock window at the right edge
// shows whole.
TEST_F(ClockWindow, WindowAndDatePopUpStayOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area, QRect(0, 0, 800, 800));
    writeReminders({});
    IniFile(folder() + QStringLiteral("settings.ini"))
        .writeString(QStringLiteral("MamForm"), QStringLiteral("fAm"), QStringLiteral("0,650,790,300"));
    TMamForm form;
    ClockPeers peers(form);
    form.setNowSource([&] { return now; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(area.contains(form.frameGeometry())) << form.x() << "," << form.y();
    EXPECT_EQ(form.height(), 300);
    EXPECT_EQ(form.frameGeometry().right(), area.right());

    QDateEdit* date = form.face().DateTimePicker1;
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 4, date->height() / 2));
    QWidget* popup = date->calendarWidget()->window();
    ASSERT_TRUE(popup->isVisible());
    // Made at the first click, with the clock's own calendar settings.
    EXPECT_EQ(date->calendarWidget()->firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(date->calendarWidget()->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    EXPECT_TRUE(area.contains(popup->frameGeometry()))
        << popup->x() << "," << popup->y() << " " << popup->width() << "x" << popup->height();
    popup->hide();
    form.close();
}

TEST_F(ClockWindow, PickedDateListsItsRemindersAndASecondPickCloses)
{
    const QDate picked = now.date().addDays(3);
    writeReminders({dated(picked, QStringLiteral("Hammaslääkäri"))});
    TMamForm form;
    ClockPeers peers(form);
    form.setNowSource([&] { return now; });
    form.AmCounter();
    EXPECT_FALSE(peers.cal.isVisible()); // today's date set by the pass opens nothing
    form.face().DateTimePicker1->setDate(picked);
    ASSERT_TRUE(peers.cal.isVisible());
    EXPECT_TRUE(peers.cal.lines().contains(QStringLiteral("  Hammaslääkäri")));
    EXPECT_EQ(form.face().lbDay->text(), QStringLiteral("perjantai  51.vk"));
    form.face().DateTimePicker1->setDate(picked.addDays(1));
    EXPECT_FALSE(peers.cal.isVisible());
    form.close();
}

TEST_F(ClockWindow, CloseCopiesTheFileIntoTheBackupFolder)
{
    TempDir backup;
    writeReminders({dated(now.date(), QStringLiteral("x"))});
    IniFile(folder() + QStringLiteral("settings.ini"))
        .writeString(QStringLiteral("MamForm"), QStringLiteral("Backup"), backup.path());
    for (int i = 0; i < 2; ++i) {
        TMamForm form;
        ClockPeers peers(form);
        form.close();
    }
    QFile original(folder() + QStringLiteral("Tiksuno3.txt"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.read(QStringLiteral("Tiksuno3.txt")), original.readAll());
}

// The clock window's show step runs the start-up passes on the user's file.
TEST(MamFormReminders, ShowStepRunsThePassesOnTheDataFolder)
{
    TempDir home;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("share")));
    const QString folder = home.path() + QStringLiteral("share/Pirkom/Tiksuno3/");
    const QDate today = QDate::currentDate();
    const QString due = QString::number(DayNumber(today)) + QStringLiteral("\t0000\t") + ShortDateText(today) +
                        QStringLiteral("*\t0\tbird.wav\t\tTänään näkyvä\t\t");
    const QString lastYear = QString::number(DayNumber(today.addYears(-1).addDays(-3))) + QStringLiteral("\t1200\t") +
                             QStringLiteral("3x.3\t1\tbird.wav\t\tRikki");
    home.write(QStringLiteral("share/Pirkom/Tiksuno3/Tiksuno3.txt"), QByteArray());
    ASSERT_TRUE(
        WriteTextLines(folder + QStringLiteral("Tiksuno3.txt"), {due, lastYear, QStringLiteral("?")}).isEmpty());
    {
        RecordingMessagePort port;
        TMamForm form;
        ClockPeers peers(form);
        form.show();
        EXPECT_TRUE(form.reminderCheckEnabled());
        EXPECT_TRUE(peers.mess.isVisible());
        EXPECT_EQ(peers.mess.lines().first(), QStringLiteral("Tänään näkyvä"));
        const QStringList after = ReadTextLines(folder + QStringLiteral("Tiksuno3.txt"));
        EXPECT_FALSE(after.join(QLatin1Char('\n')).contains(QStringLiteral("Tänään")));
        EXPECT_EQ(after.size(), 2);
        form.minuteTick(1);
        form.close();
        EXPECT_FALSE(form.reminderCheckEnabled());
        peers.mess.hide();
    }
    qputenv("XDG_DATA_HOME", oldData);
}

// "O&hjeet" with an opener that fails (or cannot start) says so in the notification window.
TEST_F(ClockWindow, ReadMeThatCannotBeOpenedIsTold)
{
    writeReminders({});
    TMamForm form;
    ClockPeers peers(form);
    {
        testsupport::RecordingOpener opener(0);
        form.menuAction(QStringLiteral("Ohjeet1"))->trigger();
        ASSERT_EQ(opener.opened().size(), 1);
        EXPECT_TRUE(opener.opened().front().endsWith(QStringLiteral("/Lueminut.txt")));
        QTest::qWait(200);
        EXPECT_EQ(peers.mess.lines().first(), QString());
    }
    {
        testsupport::RecordingOpener opener(3);
        form.menuAction(QStringLiteral("Ohjeet1"))->trigger();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !peers.mess.lines().first().isEmpty(); }));
        EXPECT_EQ(peers.mess.lines().first(), QStringLiteral("Ei voida nyt aukaista"));
    }
    peers.mess.hide();
}

} // namespace
