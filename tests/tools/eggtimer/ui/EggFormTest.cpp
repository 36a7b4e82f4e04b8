/*
 * Drives a real TEggForm through its widgets, with time and sound replaced by fakes. The fixture
 * points the data folder at a temporary directory and builds the form on a FakeClock and a player
 * factory that writes to a shared PlayLog. Tests open the form with showEgg, type and click by
 * widget name, and move time with seconds(). Results are read back from the boxes, the timer's
 * view, the log and settings.ini. An alarm finishes some time after the tick that starts it, so
 * tests wait for it with processUntil.
 */
#include "tools/eggtimer/ui/EggForm.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "tools/eggtimer/EggTimer.h"
#include "tools/eggtimer/ui/UpDown.h"

#include "support/TestSupport.h"
#include "tools/eggtimer/EggFakes.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using testsupport::TempDir;
using namespace std::chrono_literals;
using namespace eggfakes;

namespace {

// The clock window as the egg timer sees it: its frame on the screen.
const QRect kClockFrame(300, 100, 116, 205);

class EggWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDataFolder(data.path());
        data.write(QStringLiteral("horn.wav"), "RIFF");
        data.write(QStringLiteral("Qtc.wav"), "RIFF");
        // The factory copies the shared_ptr, so a player can keep the log alive, but it holds the
        // clock by reference: the clock must outlive the form and its players.
        form = std::make_unique<TEggForm>(clock, [log = log, &clock = clock] {
            return std::make_unique<RecordingPlayer>(log, clock, 1500ms, false);
        });
    }
    void TearDown() override
    {
        // The form goes while the data folder still points at the temporary directory, so anything
        // it writes on its way out lands there.
        form.reset();
        SetDataFolder(QString());
    }

    // Looks a widget up by its object name, so renaming one in the form breaks the tests at run
    // time, not at compile time. A miss is recorded as a failure and null is still returned.
    template <typename T> T* child(const char* name) const
    {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    // Sends real key events instead of calling setText, so the box's length limit and read-only
    // state apply as they do for a user. The old text is selected and deleted first, or the new
    // text would be added to it.
    void type(const char* name, const QString& text) const
    {
        QLineEdit* b = box(name);
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, text);
    }
    void click(const char* name) const { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
    // The texts are compared as they stand, so "04" and "4" count as different seconds.
    EggTimes boxes() const { return {box("edHours")->text(), box("edMinutes")->text(), box("edSeconds")->text()}; }
    bool startIsRed() const
    {
        return child<QPushButton>("btStart")->palette().color(QPalette::ButtonText) == QColor(Qt::red);
    }
    // isVisible() also needs the window itself to be shown, so this answers false until showEgg
    // has been called.
    bool alarmControlsShown() const
    {
        bool all = true, none = true;
        for (const char* name : {"cbSound", "btTest", "lbRepeat", "edRepeat", "UpDown3"}) {
            const bool shown = child<QWidget>(name)->isVisible();
            all = all && shown;
            none = none && !shown;
        }
        // The five controls have to switch together; a mixture fails here, whichever answer the
        // caller expected.
        EXPECT_TRUE(all || none);
        return all;
    }
    // One second of the clock window, with the fake clock moved on with it.
    void seconds(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the tick, so the form handles the tick with the new time
            // already in force.
            clock.advance(1s);
            form->clockSecond();
        }
    }
    IniFile ini() const { return IniFile(data.file(QStringLiteral("settings.ini"))); }
    // A missing key reads as "-1", a value that no test expects, so a key that was not saved
    // cannot pass for a saved one.
    QString key(const char* k) const
    {
        return ini().readString(QStringLiteral("EggForm"), QString::fromLatin1(k), QStringLiteral("-1"));
    }

    // Members are destroyed in reverse order: the form before the log and the clock it uses, and
    // the temporary directory last.
    TempDir data;
    FakeClock clock;
    std::shared_ptr<PlayLog> log = std::make_shared<PlayLog>();
    std::unique_ptr<TEggForm> form;
};

EggTimes times(const char* h, const char* m, const char* s)
{
    return {QString::fromUtf8(h), QString::fromUtf8(m), QString::fromUtf8(s)};
}

TEST_F(EggWindow, CountdownFrom0105SoundsAfter65SecondsAndPutsTheBoxesBack)
{
    form->showEgg(kClockFrame);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Munakello"));
    // No stored place: just below the clock window.
    EXPECT_EQ(form->pos(), QPoint(300, 305));
    EXPECT_TRUE(child<QRadioButton>("rbStopwatch")->isChecked());
    EXPECT_FALSE(alarmControlsShown());

    click("rbAlarm");
    EXPECT_TRUE(alarmControlsShown());
    QStringList sounds;
    for (int i = 0; i < child<QComboBox>("cbSound")->count(); ++i)
        sounds << child<QComboBox>("cbSound")->itemText(i);
    // SetUp writes just two of these eight files, so the list does not depend on what the folder
    // holds. Its order is not alphabetical either.
    EXPECT_EQ(sounds.join(QLatin1Char('|')),
              QStringLiteral("Qtc.wav|bird.wav|bugle.wav|baby.wav|horn.wav|rooster.wav|ship.wav|siren.wav"));
    EXPECT_EQ(box("edRepeat")->text(), QStringLiteral("1"));
    child<QComboBox>("cbSound")->setCurrentText(QStringLiteral("horn.wav"));
    type("edHours", QStringLiteral("0"));
    type("edMinutes", QStringLiteral("1"));
    type("edSeconds", QStringLiteral("05"));

    qint64 soundEndedAt = -1, restoredAt = -1;
    // Notes the first change at which a sound has been logged and the start button is no longer
    // red. The check for a negative value keeps later changes from overwriting that moment.
    QObject::connect(&form->timer(), &EggTimer::changed, [&] {
        if (soundEndedAt < 0 && !log->snapshot().isEmpty() && !form->timer().view().startRed)
            soundEndedAt = clock.now().count();
    });
    QObject::connect(&form->timer(), &EggTimer::restored, [&] { restoredAt = clock.now().count(); });

    const qint64 startedAt = clock.now().count();
    click("btStart");
    EXPECT_TRUE(startIsRed());
    EXPECT_TRUE(box("edMinutes")->isReadOnly());
    EXPECT_FALSE(child<TUpDown>("UpDown1")->isEnabled());
    EXPECT_FALSE(child<TUpDown>("UpDown2")->isEnabled());

    // The alarm waits after its sound until the test has looked.
    clock.setGate(false);
    // Ticks around the places where a digit carries: 1:05 less 5 s is 1:00, the sixth tick borrows
    // from the minutes to give 0:59, and tick 65 reaches zero.
    const std::map<int, EggTimes> shown{{1, times("0", "1", "04")},
                                        {5, times("0", "1", "00")},
                                        {6, times("0", "0", "59")},
                                        {64, times("0", "0", "01")},
                                        {65, times("0", "0", "00")}};
    for (int second = 1; second <= 65; ++second) {
        seconds();
        if (auto it = shown.find(second); it != shown.end()) {
            EXPECT_EQ(boxes(), it->second) << "after " << second << " s";
        }
        // The last tick is left out because it starts the alarm and unlocks the boxes.
        if (second < 65) {
            EXPECT_TRUE(log->snapshot().isEmpty()) << second;
            EXPECT_TRUE(box("edMinutes")->isReadOnly()) << second;
        }
    }
    EXPECT_FALSE(box("edMinutes")->isReadOnly());
    EXPECT_TRUE(child<TUpDown>("UpDown2")->isEnabled());

    // The boxes are already unlocked, but the button stays red until the sound has ended. The
    // zeros also remain until the timer emits restored, which the closed gate holds back.
    ASSERT_TRUE(processUntil([&] { return soundEndedAt >= 0; }));
    EXPECT_FALSE(startIsRed());
    EXPECT_EQ(boxes(), times("0", "0", "00"));
    clock.setGate(true);
    ASSERT_TRUE(processUntil([&] { return restoredAt >= 0; }));
    const QList<Play> plays = log->snapshot();
    ASSERT_EQ(plays.size(), 1);
    EXPECT_EQ(plays[0].path, data.file(QStringLiteral("horn.wav")));
    // The fake clock counts milliseconds, so 65 ticks of one second make 65'000. The 2'500 below
    // runs from the end of the sound, not from its start.
    EXPECT_EQ(plays[0].at - startedAt, 65'000);
    EXPECT_EQ(restoredAt - soundEndedAt, 2'500);
    EXPECT_EQ(boxes(), times("0", "1", "05"));
    // Lets the alarm finish before TearDown destroys the form.
    EXPECT_TRUE(processUntil([&] { return form->timer().alarmsRunning() == 0; }));
}

TEST_F(EggWindow, StopwatchShowsAMinuteAfter60Seconds)
{
    form->showEgg(kClockFrame);
    EXPECT_EQ(boxes(), times("0", "0", "00"));
    click("btStart");
    seconds(30);
    EXPECT_EQ(boxes(), times("0", "0", "30"));
    // The menu entry again only brings the window forward: the count goes on.
    form->showEgg(kClockFrame);
    seconds(30);
    EXPECT_EQ(boxes(), times("0", "1", "00"));
    EXPECT_TRUE(startIsRed());

    click("btStop");
    EXPECT_FALSE(startIsRed());
    // Stopping is enough to save the time, without closing the window. Minutes are stored without
    // a leading zero, seconds with two digits.
    EXPECT_EQ(key("EggMin"), QStringLiteral("1"));
    EXPECT_EQ(key("EggSec"), QStringLiteral("00"));
    EXPECT_EQ(key("StopWatch"), QStringLiteral("1"));
    // The top comes before the left edge: the window at (300, 305) is stored as 305,300.
    EXPECT_EQ(key("fEgg"), QStringLiteral("0,305,300"));
    seconds(5);
    EXPECT_EQ(boxes(), times("0", "1", "00"));
    click("btReset");
    EXPECT_EQ(boxes(), times("0", "0", "00"));
    EXPECT_TRUE(log->snapshot().isEmpty());
}

TEST_F(EggWindow, NonNumericMinutesOnlyTurnTheButtonRed)
{
    // Collects the warnings, so it has to exist before the first start is clicked.
    RecordingMessagePort messages;
    form->showEgg(kClockFrame);
    click("rbAlarm");
    type("edHours", QStringLiteral("0"));
    type("edMinutes", QStringLiteral("x"));
    type("edSeconds", QStringLiteral("05"));
    click("btStart");
    // Red alone does not mean running: the button turns red here while the view stays idle and the
    // boxes stay open for correction.
    EXPECT_TRUE(startIsRed());
    // And the user is told why, in the window's name.
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].text, QStringLiteral("Minuutit: \"x\" ei ole kokonaisluku"));
    EXPECT_EQ(messages.requests()[0].caption, QStringLiteral("Munakello"));
    EXPECT_EQ(messages.requests()[0].kind, MsgKind::Warning);
    EXPECT_EQ(form->timer().startValues(), times("0", "x", "05"));
    EXPECT_TRUE(form->timer().view().idle);
    EXPECT_FALSE(box("edMinutes")->isReadOnly());
    EXPECT_TRUE(child<TUpDown>("UpDown1")->isEnabled());
    seconds(10);
    EXPECT_EQ(boxes(), times("0", "x", "05"));
    EXPECT_TRUE(log->snapshot().isEmpty());

    // Seconds too many to count: said as well, and a good start says nothing.
    messages.clear();
    // The minutes are put right first, so that the seconds are the one bad box. Their text is all
    // digits and fails by its size, which gives a different message from "x".
    type("edMinutes", QStringLiteral("0"));
    type("edSeconds", QStringLiteral("99999999999"));
    click("btStart");
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Sekunnit: \"99999999999\" on liian iso luku")});
    messages.clear();
    type("edSeconds", QStringLiteral("05"));
    click("btStart");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(form->timer().view().idle);
}

TEST_F(EggWindow, ClosingDuringACountdownStopsItAndSavesTheBoxes)
{
    // The form was already built in SetUp, so these values reach it through showEgg. The Al keys
    // hold the alarm's time and EggHrs, EggMin and EggSec the stopwatch's; EggMax fills the repeat
    // box.
    data.write(QStringLiteral("settings.ini"), "[EggForm]\r\nStopWatch=0\r\nAlHrs=0\r\nAlMin=1\r\nAlSec=05\r\n"
                                               "EggHrs=1\r\nEggMin=2\r\nEggSec=03\r\nEggSnd=horn.wav\r\nEggMax=3\r\n"
                                               "fEgg=0,40,60\r\n");
    form->showEgg(kClockFrame);
    EXPECT_EQ(form->pos(), QPoint(60, 40));
    EXPECT_TRUE(child<QRadioButton>("rbAlarm")->isChecked());
    EXPECT_EQ(child<QComboBox>("cbSound")->currentText(), QStringLiteral("horn.wav"));
    EXPECT_EQ(box("edRepeat")->text(), QStringLiteral("3"));
    EXPECT_EQ(boxes(), times("0", "1", "05"));
    click("btStart");
    seconds(10);
    EXPECT_EQ(boxes(), times("0", "0", "55"));

    // Moved after the settings were read, so the position saved on closing must be the current
    // one, not the loaded 40,60.
    form->move(80, 50);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(box("edMinutes")->isReadOnly());
    // What is saved is the time left, 65 - 10 = 55 seconds, not the 1:05 the countdown began with.
    // The stopwatch's EggSec keeps its old value.
    EXPECT_EQ(key("AlHrs"), QStringLiteral("0"));
    EXPECT_EQ(key("AlMin"), QStringLiteral("0"));
    EXPECT_EQ(key("AlSec"), QStringLiteral("55"));
    EXPECT_EQ(key("EggSec"), QStringLiteral("03"));
    EXPECT_EQ(key("StopWatch"), QStringLiteral("0"));
    EXPECT_EQ(key("fEgg"), QStringLiteral("0,50,80"));

    // The closed window neither counts nor sounds; shown again it offers the saved time.
    seconds(120);
    EXPECT_TRUE(log->snapshot().isEmpty());
    form->showEgg(kClockFrame);
    EXPECT_EQ(form->pos(), QPoint(80, 50));
    EXPECT_EQ(boxes(), times("0", "0", "55"));
    EXPECT_FALSE(startIsRed());
    seconds(3);
    EXPECT_EQ(boxes(), times("0", "0", "55"));

    // Each mode shows its own stored time.
    click("rbStopwatch");
    EXPECT_EQ(boxes(), times("1", "2", "03"));
    EXPECT_FALSE(alarmControlsShown());
    click("rbAlarm");
    EXPECT_EQ(boxes(), times("0", "0", "55"));
}

TEST_F(EggWindow, ArrowsKeepToTheirLimitsAndRestDuringARun)
{
    form->showEgg(kClockFrame);
    click("rbAlarm");
    // Each row clicks past a limit or starts from odd text. Two clicks up from 1439 stop at 1440,
    // three down from 1 stop at 0, and "x" counts as 0, so one click up gives 1.
    struct Case {
        const char* box;
        const char* arrows;
        const char* from;
        int clicks; // up when positive
        const char* result;
    } cases[] = {
        {"edHours", "UpDown1", "1439", 2, "1440"}, {"edHours", "UpDown1", "1", -3, "0"},
        {"edMinutes", "UpDown2", "59", 3, "60"},   {"edMinutes", "UpDown2", "x", 1, "1"},
        {"edRepeat", "UpDown3", "19", 2, "20"},    {"edRepeat", "UpDown3", "1", -2, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        type(c.box, QString::fromLatin1(c.from));
        auto* arrows = child<TUpDown>(c.arrows);
        // The sign picks the button and the absolute value the number of clicks.
        QToolButton* button = c.clicks > 0 ? arrows->upButton() : arrows->downButton();
        for (int i = 0; i < std::abs(c.clicks); ++i)
            QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(box(c.box)->text(), QString::fromLatin1(c.result));
    }
    EXPECT_EQ(box("edRepeat")->maxLength(), 2);
    // The arrow keys in a box step it too.
    type("edMinutes", QStringLiteral("7"));
    QTest::keyClick(box("edMinutes"), Qt::Key_Down);
    EXPECT_EQ(box("edMinutes")->text(), QStringLiteral("6"));

    // What the arrows set is what a start counts from; during the run they rest.
    type("edHours", QStringLiteral("0"));
    type("edSeconds", QStringLiteral("00"));
    click("btStart");
    // The total is in seconds, and the 6 comes from the arrow key press, not from typing.
    EXPECT_EQ(form->timer().total(), 6 * 60);
    // Both ways of stepping are tried during the run, the arrow button and the key; either would
    // make the minutes 7.
    QTest::mouseClick(child<TUpDown>("UpDown2")->upButton(), Qt::LeftButton);
    QTest::keyClick(box("edMinutes"), Qt::Key_Up);
    EXPECT_EQ(box("edMinutes")->text(), QStringLiteral("6"));
    seconds();
    EXPECT_EQ(boxes(), times("0", "5", "59"));
}

TEST_F(EggWindow, BelowAClockWindowAtTheScreensEdgeItStaysOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // With a width of 116, a left edge at right() - 115 puts the last column exactly on the
    // screen's last one. A wider egg window opened at the same left edge would stick out, so it
    // has to move left.
    const QRect clockWindow(screen.right() - 115, screen.top(), 116, 205);
    form->showEgg(clockWindow);
    // Its frame is known once the window is mapped, a moment after it is shown.
    (void)QTest::qWaitFor([&] { return screen.contains(form->frameGeometry()); }, 2000);
    // QRect::bottom() is the last row inside the rectangle, so the row below the clock window is
    // one more.
    EXPECT_EQ(form->y(), clockWindow.bottom() + 1);
    EXPECT_EQ(form->frameGeometry().right(), screen.right());
    EXPECT_TRUE(screen.contains(form->frameGeometry()));
}

TEST_F(EggWindow, TestButtonPlaysTheChosenSoundOnce)
{
    form->showEgg(kClockFrame);
    click("rbAlarm");
    child<QComboBox>("cbSound")->setCurrentText(QStringLiteral("horn.wav"));
    // With five repeats set, a single play shows that the test button ignores the repeat count.
    type("edRepeat", QStringLiteral("5"));
    click("btTest");
    // Both conditions are needed: no alarm is running before the sound starts either, and a logged
    // play may still be going on.
    ASSERT_TRUE(processUntil([&] { return form->timer().alarmsRunning() == 0 && !log->snapshot().isEmpty(); }));
    const QList<Play> plays = log->snapshot();
    ASSERT_EQ(plays.size(), 1);
    EXPECT_EQ(plays[0].path, data.file(QStringLiteral("horn.wav")));
    EXPECT_TRUE(form->timer().view().idle);
}

} // namespace
