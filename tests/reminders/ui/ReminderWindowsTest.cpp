/*
 * Checks the reminder windows and the analog clock through their public calls: restored places,
 * the calendar list, backup and restore, ticks and hands. The ReminderWindows tests share a
 * fixture that points the data folder at a temporary directory, so the settings.ini and
 * Tiksuno3.txt they write there are what the windows read. The clock tests need no folder; they
 * replace the time source and call tick() themselves, so they don't depend on the real time.
 */
#include "clock/ui/AnalogClock.h"
#include "core/AppFolders.h"
#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/ui/Dialogs.h"
#include "reminders/ReminderList.h"
#include "reminders/ui/BckForm.h"
#include "reminders/ui/CalForm.h"
#include "reminders/ui/Edi3Form.h"
#include "reminders/ui/MessForm.h"

#include "support/TestSupport.h"

#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using testsupport::TempDir;

namespace {

class ReminderWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        FolderSet f;
        f.dataFolder = data.path();
        SetFolders(f);
    }
    TempDir data;
};

// Stored places that would put part of a window off the offscreen screen
// (800x800): each window opens wholly inside it, keeping its stored size.
TEST_F(ReminderWindows, StoredPlacesOffTheScreenOpenInside)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The stored places below are chosen for this screen size. On a larger screen they could fit
    // as they are and the test would prove nothing, so it stops here.
    ASSERT_EQ(area, QRect(0, 0, 800, 800));
    // After the leading 0 a stored place holds top and left, then height and width where the
    // window keeps them. CalForm's 600,650,420 would reach down to 1020 and, at 330 wide, right to
    // 980, both past 800. The window is built by a function so that its entry can be written
    // first.
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        QSize size;
        std::function<std::unique_ptr<QWidget>()> open;
    } cases[] = {
        {"MessForm", "fMes", "0,760,700", {}, [] { return std::make_unique<TMessForm>(); }},
        {"CalForm", "fCal", "0,600,650,420", {330, 420}, [] { return std::make_unique<TCalForm>(); }},
        {"MamForm", "fEdi", "0,535,810,480,790", {790, 480}, [] { return std::make_unique<TEdi3Form>(); }},
    };
    const IniFile ini(data.file(QStringLiteral("settings.ini")));
    for (const Case& c : cases) {
        ini.writeString(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QString::fromLatin1(c.stored));
        std::unique_ptr<QWidget> w = c.open();
        w->show();
        // The frame's size is reliable only once the window is on the screen, and the check below
        // is on the frame, not just the contents.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get())) << c.section;
        EXPECT_TRUE(area.contains(w->frameGeometry())) << c.section << " at " << w->x() << "," << w->y();
        // MessForm stores no size; its {} makes an invalid QSize, which skips this check.
        if (c.size.isValid()) {
            EXPECT_EQ(w->size(), c.size) << c.section;
        }
        w->close();
    }
}

TEST(AnalogClock, SignalsEverySecondAndOnANewMinute)
{
    TAMClock clock;
    QTime now(10, 8, 58);
    // The lambda reads now by reference, so assigning to now moves the clock's time, and each
    // tick() then picks it up.
    clock.setTimeSource([&] { return now; });
    QSignalSpy seconds(&clock, &TAMClock::secondTick);
    QSignalSpy minutes(&clock, &TAMClock::minuteTick);
    now = QTime(10, 8, 59);
    clock.tick();
    now = QTime(10, 9, 0);
    clock.tick();
    now = QTime(10, 9, 1);
    clock.tick();
    EXPECT_EQ(seconds.count(), 3);
    ASSERT_EQ(minutes.count(), 1);
    // Of the three ticks only 10:08:59 to 10:09:00 changes the minute, and the signal carries the
    // new minute, 9.
    EXPECT_EQ(minutes.first().first().toInt(), 9);
    EXPECT_EQ(clock.shownTime(), QTime(10, 9, 1));
    EXPECT_EQ(clock.hourRadius(), 33);
    EXPECT_EQ(clock.minuteRadius(), 43);
    EXPECT_EQ(clock.secondRadius(), 48);
}

TEST(AnalogClock, HandsMoveOnTheFace)
{
    TAMClock clock;
    clock.resize(100, 100);
    QTime now(3, 0, 0);
    clock.setTimeSource([&] { return now; });
    const QImage atThree = clock.grab().toImage();
    now = QTime(9, 30, 30);
    clock.tick();
    const QImage later = clock.grab().toImage();
    EXPECT_NE(atThree, later);
    // At 3 o'clock the hour hand lies to the right of the centre, not the left.
    auto dark = [](const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 100; };
    // The face is 100 by 100 with its centre at (50, 50), so the two points lie 20 pixels to
    // either side. At 3:00:00 the minute and second hands both point straight up and can't darken
    // either of them.
    EXPECT_TRUE(dark(atThree, 70, 50));
    EXPECT_FALSE(dark(atThree, 30, 50));
}

TEST_F(ReminderWindows, DayListThenWeekThenClose)
{
    const QDate d(2026, 12, 17);
    data.write(
        QStringLiteral("Tiksuno3.txt"),
        (QString::number(DayNumber(d)) + QStringLiteral("\t0900\t17.12.2026*\t1\tbird.wav\t\tPikkujoulu\t\t\r\n"))
            .toLatin1());
    TCalForm cal;
    EXPECT_EQ(cal.windowTitle(), QStringLiteral("Kalenteri"));
    cal.ListDay(data.file(QStringLiteral("Tiksuno3.txt")), d, false);
    EXPECT_TRUE(cal.isVisible());
    EXPECT_EQ(cal.lines(), (QStringList{kStars51, QStringLiteral("17.12.2026  torstai"), QString(),
                                        QStringLiteral("  Pikkujoulu"), QString()}));
    // The weekday label's click over a day list shows the week instead.
    cal.ListWeek(data.file(QStringLiteral("Tiksuno3.txt")), QStringLiteral("maanantai  51.vk"), QDate(2026, 12, 14));
    EXPECT_EQ(cal.lines().first(), QStringLiteral("Viikko 51"));
    // Clicked again for the week it shows: it closes.
    cal.ListWeek(data.file(QStringLiteral("Tiksuno3.txt")), QStringLiteral("maanantai  51.vk"), QDate(2026, 12, 14));
    // The same call with the same week works as a toggle; a day list or another week would not
    // count as already shown.
    EXPECT_FALSE(cal.isVisible());
    EXPECT_FALSE(IniFile(data.file(QStringLiteral("settings.ini")))
                     .readString(QStringLiteral("CalForm"), QStringLiteral("fCal"), {})
                     .isEmpty());
}

TEST_F(ReminderWindows, MissingFileListsNothing)
{
    TCalForm cal;
    cal.ListDay(data.file(QStringLiteral("Tiksuno3.txt")), QDate(2026, 1, 1), false);
    EXPECT_FALSE(cal.isVisible());
}

TEST_F(ReminderWindows, ManualBackupTwiceThenRestoreIt)
{
    TempDir target;
    data.write(QStringLiteral("Tiksuno3.txt"), QByteArray("one\r\n"));
    RecordingMessagePort messages;
    for (const char* content : {"one\r\n", "two\r\n"}) {
        data.write(QStringLiteral("Tiksuno3.txt"), QByteArray(content));
        QPointer<TBckForm> form = new TBckForm;
        // Has to come before the browse click, which takes this folder as the dialog's answer.
        Dialogs::setNextFolder(target.path());
        form->btnBrowseClick();
        EXPECT_EQ(form->targetPath(), target.file(QStringLiteral("Tiksuno3.txt")));
        form->btnOkClick();
        // The closed form is deleted through a posted event. No event loop runs here, so the event
        // is delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()); // destroyed when closed
    }
    EXPECT_EQ(target.read(QStringLiteral("Tiksuno3.txt")), QByteArray("two\r\n"));
    EXPECT_EQ(messages.texts().last(),
              QStringLiteral("Tiksuno3.txt kopioitu nimellä ") + target.file(QStringLiteral("Tiksuno3.txt")));

    data.write(QStringLiteral("Tiksuno3.txt"), QByteArray("broken\r\n"));
    auto* restore = new TBckForm;
    restore->findChild<QRadioButton*>(QStringLiteral("rbRestore"))->click();
    // This form never browsed, so the path was remembered from the earlier backup. It is read
    // before OK, which closes the form.
    EXPECT_EQ(restore->sourcePath(), target.file(QStringLiteral("Tiksuno3.txt")));
    restore->btnOkClick();
    // "two" is the last backup; it replaces "broken", written to the data folder after that backup
    // was made.
    EXPECT_EQ(data.read(QStringLiteral("Tiksuno3.txt")), QByteArray("two\r\n"));
    EXPECT_EQ(messages.texts().last(), QStringLiteral("Aikaisempi tiedosto ´Tiksuno3.~txt´ palautettu"));
}

} // namespace
