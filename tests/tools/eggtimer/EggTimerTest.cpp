/*
 * Runs the egg timer's logic without a window, on a clock that moves when a test says so and with
 * players that record instead of sounding. Each tick advances the clock by a second and calls
 * Tick(); a countdown that reaches zero starts an alarm on a thread of its own, whose results come
 * back as queued calls and are seen once processUntil() has run them. The clock's gate holds that
 * alarm in its wait, so a test closes it before the tick that ends the count. Smaller tests cover
 * the arrows, the window place and the list of sounds, and the last test plays a real sound on a
 * private sound server.
 */
#include "tools/eggtimer/EggTimer.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "support/SoundServer.h"
#include "support/TestSupport.h"
#include "tools/eggtimer/EggFakes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <mutex>

// Failures name the three boxes.
void PrintTo(const EggTimes& t, std::ostream* os)
{
    *os << '"' << t.hours.toStdString() << "\" \"" << t.minutes.toStdString() << "\" \"" << t.seconds.toStdString()
        << '"';
}

using testsupport::TempDir;
using namespace std::chrono_literals;
using Mode = EggTimer::Mode;
using namespace eggfakes;

namespace {

// The boxes are compared as text, so "5" and "05" are different values here.
EggTimes times(const char* h, const char* m, const char* s)
{
    return {QString::fromUtf8(h), QString::fromUtf8(m), QString::fromUtf8(s)};
}

// Timers are local to the tests and thus go before the fixture's clock and log. That order is
// needed: the player factory keeps a reference to the clock, and a timer waits for its alarm
// threads when destroyed.
class EggTimerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDataFolder(m_dir.path());
        m_dir.write(QStringLiteral("bird.wav"), "RIFF");
    }
    void TearDown() override { SetDataFolder(QString()); }

    std::unique_ptr<EggTimer> makeTimer(EggClock::Duration soundLength = 1500ms, bool blocking = false)
    {
        // The timer calls this factory when it needs a player. The log is captured as a shared
        // pointer and so lives as long as a player does, while the clock is captured by reference.
        auto timer = std::make_unique<EggTimer>(m_clock, [log = m_log, &clock = m_clock, soundLength, blocking] {
            return std::make_unique<RecordingPlayer>(log, clock, soundLength, blocking);
        });
        // A hidden timer does not count its ticks, so it is made visible before a test uses it.
        timer->setVisible(true);
        return timer;
    }

    static EggSettings countdown(const EggTimes& time, const char* repetitions = "1")
    {
        EggSettings s;
        s.stopwatch = false;
        s.sound = QStringLiteral("bird.wav");
        s.repetitions = QString::fromUtf8(repetitions);
        s.countdownTime = time;
        return s;
    }

    void tick(EggTimer& timer, int seconds = 1)
    {
        for (int i = 0; i < seconds; ++i) {
            // The clock moves before the tick, so an alarm started by the last Tick() sees that
            // second as passed: after 65 ticks it reads 65,000 ms and not 64,000.
            m_clock.advance(1s);
            timer.Tick();
        }
    }

    TempDir m_dir;
    FakeClock m_clock;
    std::shared_ptr<PlayLog> m_log = std::make_shared<PlayLog>();
};

TEST_F(EggTimerFixture, CountdownSoundsAfterItsTimeAndPutsTheBoxesBack)
{
    auto timer = makeTimer(1500ms);
    // Both times stay at -1 until their event has come, which is what the waits below test for.
    qint64 soundEndedAt = -1;
    qint64 restoredAt = -1;
    int alarms = 0;
    QObject::connect(timer.get(), &EggTimer::changed, [&] {
        // The timer reports changes during the count too. The end of the sound is told as the
        // first change after the alarm began that finds the button no longer red.
        if (alarms == 1 && !timer->view().startRed && soundEndedAt < 0)
            soundEndedAt = m_clock.now().count();
    });
    QObject::connect(timer.get(), &EggTimer::restored, [&] { restoredAt = m_clock.now().count(); });
    QObject::connect(timer.get(), &EggTimer::alarmStarted, [&] { ++alarms; });

    timer->Show(countdown(times("0", "1", "05")));
    EXPECT_EQ(timer->view().mode, Mode::Countdown);
    EXPECT_TRUE(timer->view().alarmControls());
    EXPECT_EQ(timer->view().boxes, times("0", "1", "05"));

    const qint64 startedAt = m_clock.now().count();
    timer->Start();
    EXPECT_FALSE(timer->view().idle);
    EXPECT_TRUE(timer->view().startRed);
    EXPECT_TRUE(timer->view().minutesReadOnly);
    EXPECT_FALSE(timer->view().hoursArrows);
    EXPECT_FALSE(timer->view().minutesArrows);

    // The alarm will wait at the gate after its sound, until the test has looked.
    m_clock.setGate(false);
    // The samples surround the change of minute: 1:05 reaches 1:00 after five seconds and 0:59
    // after six. Seconds keep two digits while minutes have no leading zero.
    const std::map<int, EggTimes> shown{{1, times("0", "1", "04")},  {5, times("0", "1", "00")},
                                        {6, times("0", "0", "59")},  {7, times("0", "0", "58")},
                                        {64, times("0", "0", "01")}, {65, times("0", "0", "00")}};
    for (int second = 1; second <= 65; ++second) {
        tick(*timer);
        if (auto it = shown.find(second); it != shown.end()) {
            EXPECT_EQ(timer->view().boxes, it->second) << "after " << second << " s";
        }
        if (second < 65) {
            EXPECT_FALSE(timer->view().idle) << second;
            EXPECT_EQ(alarms, 0) << second;
        }
    }
    // The alarm signal and the idle state come within the last tick itself; the sound runs on
    // another thread, so its end has to be waited for.
    EXPECT_EQ(alarms, 1);
    EXPECT_TRUE(timer->view().idle);
    EXPECT_FALSE(timer->view().minutesReadOnly);
    EXPECT_TRUE(timer->view().minutesArrows);

    ASSERT_TRUE(processUntil([&] { return soundEndedAt >= 0; }));
    // With the gate closed the boxes must still show zero, because putting the start time back
    // comes after the wait.
    EXPECT_EQ(timer->view().boxes, times("0", "0", "00"));
    m_clock.setGate(true);
    ASSERT_TRUE(processUntil([&] { return restoredAt >= 0; }));
    const QList<Play> plays = m_log->snapshot();
    ASSERT_EQ(plays.size(), 1);
    EXPECT_EQ(plays[0].path, m_dir.file(QStringLiteral("bird.wav")));
    EXPECT_EQ(plays[0].at - startedAt, 65'000);
    // The button turns black when the sound has ended, the boxes come back 2.5 s later.
    EXPECT_EQ(soundEndedAt - startedAt, 66'500);
    EXPECT_EQ(restoredAt - soundEndedAt, 2'500);
    EXPECT_EQ(timer->view().boxes, times("0", "1", "05"));
    EXPECT_TRUE(timer->view().idle);
    EXPECT_FALSE(timer->view().startRed);

    // The alarm was the end: more seconds change nothing.
    tick(*timer, 5);
    EXPECT_EQ(timer->view().boxes, times("0", "1", "05"));
    // The boxes can be back before the alarm's thread has been counted out, so its end is awaited
    // separately.
    EXPECT_TRUE(processUntil([&] { return timer->alarmsRunning() == 0; }));
}

TEST_F(EggTimerFixture, StopwatchCountsUp)
{
    // Both the box texts and the numbers behind them are checked. Empty boxes count from zero:
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. In the "3", "05" case the minutes box
    // keeps its typed text while the number behind it is 5.
    struct Case {
        EggTimes from;
        int seconds;
        EggTimes shown;
        int h, m, s;
    } cases[] = {
        {times("0", "0", "00"), 60, times("0", "1", "00"), 0, 1, 0},
        {times("0", "0", "00"), 1, times("0", "0", "01"), 0, 0, 1},
        {times("0", "59", "59"), 1, times("1", "0", "00"), 1, 0, 0},
        // Minutes and hours are refreshed only when the seconds wrap.
        {times("3", "05", "58"), 1, times("3", "05", "59"), 3, 5, 59},
        {times("", "", ""), 3725, times("1", "2", "05"), 1, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto timer = makeTimer();
        // Default settings select the stopwatch; the start values are then put into the boxes
        // directly.
        timer->Show(EggSettings{});
        EXPECT_EQ(timer->view().mode, Mode::Stopwatch);
        EXPECT_FALSE(timer->view().alarmControls());
        timer->setBoxes(c.from);
        timer->Start();
        tick(*timer, c.seconds);
        EXPECT_EQ(timer->view().boxes, c.shown);
        EXPECT_EQ(timer->hours(), c.h);
        EXPECT_EQ(timer->minutes(), c.m);
        EXPECT_EQ(timer->seconds(), c.s);
        EXPECT_FALSE(timer->view().idle);
    }
    EXPECT_TRUE(m_log->snapshot().isEmpty());
}

TEST_F(EggTimerFixture, StartReadsTheBoxes)
{
    // A refused start leaves a faulty text as typed but still fills empty boxes with zeros. A part
    // may exceed its usual range: one minute and 75 seconds make a total of 135.
    struct Case {
        const char* name;
        Mode mode;
        EggTimes boxes;
        bool runs;
        EggTimes after; // the boxes and the start values
        qint64 total;
    } cases[] = {
        {"non-numeric minutes", Mode::Countdown, times("0", "x", "05"), false, times("0", "x", "05"), 0},
        {"non-numeric stopwatch", Mode::Stopwatch, times("1,5", "0", "00"), false, times("1,5", "0", "00"), 0},
        {"empty boxes", Mode::Stopwatch, times("", "", ""), true, times("0", "0", "00"), 0},
        {"empty countdown has nothing to count", Mode::Countdown, times("", "", ""), false, times("0", "0", "00"), 0},
        {"negative part", Mode::Countdown, times("0", "-1", "30"), false, times("0", "-1", "30"), 0},
        {"hours", Mode::Countdown, times("2", "0", "00"), true, times("2", "0", "00"), 7200},
        {"at the arrows' limits", Mode::Countdown, times("1440", "60", "00"), true, times("1440", "60", "00"),
         1440 * 3600 + 3600},
        {"seconds beyond a minute", Mode::Countdown, times("0", "1", "75"), true, times("0", "1", "75"), 135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto timer = makeTimer();
        timer->ChooseMode(c.mode, EggSettings{});
        timer->setBoxes(c.boxes);
        timer->Start();
        // The button turns red on a refused start as well, so the idle flag, the read-only boxes
        // and the arrows tell whether a count is running.
        EXPECT_TRUE(timer->view().startRed);
        EXPECT_EQ(timer->view().idle, !c.runs);
        EXPECT_EQ(timer->view().boxes, c.after);
        EXPECT_EQ(timer->startValues(), c.after);
        EXPECT_EQ(timer->view().minutesReadOnly, c.runs);
        EXPECT_EQ(timer->view().minutesArrows, !c.runs);
        EXPECT_EQ(timer->view().hoursArrows, !c.runs);
        if (c.runs) {
            EXPECT_EQ(timer->total(), c.total);
        }
        // One tick shows that a refused start really left nothing running: its boxes must not
        // move.
        tick(*timer);
        if (!c.runs) {
            EXPECT_EQ(timer->view().boxes, c.after);
        }
    }
}

// The red "&Aloita" comes with the reason, naming the box and what is wrong.
TEST_F(EggTimerFixture, StartSaysWhyItCannotCount)
{
    // The boxes are tried from hours to seconds and the repetitions after them, and the first
    // fault is the one reported. A minus sign is judged before the size, so -99999999999 is called
    // negative and not too large. A leading blank, a plus sign and "-0" are accepted, and a total
    // of zero is refused for a countdown but not for the stopwatch.
    struct Case {
        Mode mode;
        EggTimes boxes;
        const char16_t* why; // nullptr: the count starts and nothing is said
        const char* repetitions = "1";
    } cases[] = {
        {Mode::Countdown, times("0", "abc", "05"), u"Minuutit: \"abc\" ei ole kokonaisluku"},
        {Mode::Countdown, times("0", "1", "99999999999"), u"Sekunnit: \"99999999999\" on liian iso luku"},
        {Mode::Stopwatch, times("1,5", "0", "00"), u"Tunnit: \"1,5\" ei ole kokonaisluku"},
        {Mode::Countdown, times("0", "-1", "30"), u"Minuutit: \"-1\" on negatiivinen, anna 0 tai enemmän"},
        {Mode::Stopwatch, times("-99999999999", "0", "00"),
         u"Tunnit: \"-99999999999\" on negatiivinen, anna 0 tai enemmän"},
        {Mode::Countdown, times("x", "y", "z"), u"Tunnit: \"x\" ei ole kokonaisluku"}, // the first box in the row
        {Mode::Countdown, times("", "", ""), u"Hälytyksen aika on nolla: anna vähintään yksi sekunti"},
        {Mode::Countdown, times("0", "0", "00"), u"Hälytyksen aika on nolla: anna vähintään yksi sekunti"},
        {Mode::Stopwatch, times("0", "0", "00"), nullptr},
        {Mode::Countdown, times("0", "1", "05"), nullptr},
        {Mode::Countdown, times(" 2", "+1", "-0"), nullptr},
        // A countdown's alarm needs its number of plays; the stopwatch has none.
        {Mode::Countdown, times("0", "1", "05"), u"Toistot: \"x\" ei ole kokonaisluku", "x"},
        {Mode::Countdown, times("0", "1", "05"), u"Toistot: \"-1\" on negatiivinen, anna 0 tai enemmän", "-1"},
        {Mode::Countdown, times("0", "1", "05"), nullptr, "0"},
        {Mode::Stopwatch, times("0", "1", "05"), nullptr, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes.hours.toStdString() + " " + c.boxes.minutes.toStdString() + " " +
                     c.boxes.seconds.toStdString());
        auto timer = makeTimer();
        QStringList said;
        QObject::connect(timer.get(), &EggTimer::startRefused, [&](const QString& why) { said << why; });
        timer->ChooseMode(c.mode, EggSettings{});
        timer->setBoxes(c.boxes);
        timer->setRepetitions(QString::fromUtf8(c.repetitions));
        timer->Start();
        // The whole list is compared, so a second reason for the same start would fail as well.
        EXPECT_EQ(said, c.why ? QStringList{QString::fromUtf16(c.why)} : QStringList());
        EXPECT_EQ(timer->view().idle, c.why != nullptr);
        EXPECT_TRUE(timer->view().startRed);
    }
}

TEST_F(EggTimerFixture, ACountdownPastAMinuteEndsOnTime)
{
    auto timer = makeTimer();
    timer->Show(countdown(times("0", "1", "75")));
    timer->Start();
    // The 75 seconds run down to 00 before the minute is touched, then 1:00 turns into 0:59. The
    // ticks add up to 75 + 1 + 58 + 1 = 135, the same as the total, so the count is still running
    // after 134.
    tick(*timer, 75);
    EXPECT_EQ(timer->view().boxes, times("0", "1", "00"));
    tick(*timer);
    EXPECT_EQ(timer->view().boxes, times("0", "0", "59"));
    tick(*timer, 58);
    EXPECT_FALSE(timer->view().idle);
    tick(*timer);
    EXPECT_TRUE(timer->view().idle);
    EXPECT_TRUE(processUntil([&] { return m_log->snapshot().size() == 1 && timer->alarmsRunning() == 0; }));
}

TEST_F(EggTimerFixture, AHiddenWindowPausesTheCount)
{
    auto timer = makeTimer();
    timer->Show(countdown(times("0", "0", "10")));
    timer->Start();
    tick(*timer, 3);
    timer->setVisible(false);
    // The fake clock also moves on by these 20 seconds, yet the box stays at 07. The count follows
    // the ticks received while visible and does not catch up with the clock.
    tick(*timer, 20);
    EXPECT_EQ(timer->view().boxes, times("0", "0", "07"));
    EXPECT_FALSE(timer->view().idle);
    timer->setVisible(true);
    tick(*timer);
    EXPECT_EQ(timer->view().boxes, times("0", "0", "06"));
    EXPECT_TRUE(m_log->snapshot().isEmpty());
}

TEST_F(EggTimerFixture, ClosingDuringACountdownStopsItAndSavesTheBoxes)
{
    // The ini object is made before its file is written and still delivers the values below, so it
    // must read them when asked and not when constructed.
    const IniFile ini(m_dir.file(QStringLiteral("settings.ini")));
    m_dir.write(QStringLiteral("settings.ini"), "[EggForm]\r\nStopWatch=0\r\nAlHrs=0\r\nAlMin=1\r\nAlSec=05\r\n"
                                                "EggSnd=horn.wav\r\nEggMax=3\r\n");
    auto timer = makeTimer();
    timer->Show(ReadEggSettings(ini));
    EXPECT_EQ(timer->view().sound, QStringLiteral("horn.wav"));
    EXPECT_EQ(timer->view().repetitions, QStringLiteral("3"));
    timer->Start();
    tick(*timer, 10);
    // 1:05 less ten seconds leaves 55.
    EXPECT_EQ(timer->view().boxes, times("0", "0", "55"));

    // The time left stays in the boxes after the close, and SaveValues() takes it from there; the
    // original 1:05 is not put back as it is after an alarm.
    timer->Close();
    ASSERT_TRUE(WriteEggSettings(ini, timer->SaveValues()));
    EXPECT_TRUE(timer->view().idle);
    EXPECT_FALSE(timer->view().startRed);
    EXPECT_FALSE(timer->view().minutesReadOnly);
    EXPECT_TRUE(timer->view().hoursArrows);
    EXPECT_TRUE(timer->view().minutesArrows);
    EXPECT_FALSE(timer->isVisible());
    // A missing key reads as "-1". The check on EggSec uses this to show that saving in countdown
    // mode leaves the stopwatch's keys unwritten.
    const auto key = [&](const char* k) {
        return ini.readString(EggSection(), QString::fromLatin1(k), QStringLiteral("-1"));
    };
    EXPECT_EQ(key("AlHrs"), QStringLiteral("0"));
    EXPECT_EQ(key("AlMin"), QStringLiteral("0"));
    EXPECT_EQ(key("AlSec"), QStringLiteral("55"));
    EXPECT_EQ(key("StopWatch"), QStringLiteral("0"));
    EXPECT_EQ(key("EggSnd"), QStringLiteral("horn.wav"));
    EXPECT_EQ(key("EggMax"), QStringLiteral("3"));
    EXPECT_EQ(key("EggSec"), QStringLiteral("-1"));

    // Shown again, it neither counts on nor sounds; it offers the saved time.
    timer->setVisible(true);
    // The timer is visible again at this point, so the unmoved boxes prove that the count was
    // ended and not just paused.
    tick(*timer, 60);
    EXPECT_EQ(timer->view().boxes, times("0", "0", "55"));
    timer->Show(ReadEggSettings(ini));
    EXPECT_EQ(timer->view().boxes, times("0", "0", "55"));
    EXPECT_EQ(timer->total(), 55);
    EXPECT_TRUE(m_log->snapshot().isEmpty());
}

TEST_F(EggTimerFixture, ShowReadsTheStoredKeys)
{
    // The mode chooses the keys: a stopwatch reads the Egg ones and ignores AlHrs. A bad part
    // becomes zero without spoiling the others, so "1" and "x" give 3600 seconds, and 2, 07 and 09
    // give 7200 + 420 + 9 = 7629. Stored numbers are read more strictly than typed ones: "+1"
    // counts as zero here though a start accepts it. A stored sound of "-1" gives the default one.
    struct Case {
        const char* name;
        QByteArray ini;
        Mode mode;
        EggTimes boxes;
        qint64 total;
        const char* sound;
        const char* repetitions;
    } cases[] = {
        {"no settings", "", Mode::Stopwatch, times("0", "0", "00"), 0, "Qtc.wav", "1"},
        {"countdown with a bad part", "[EggForm]\r\nStopWatch=0\r\nAlHrs=1\r\nAlMin=x\r\nEggSnd=-1\r\nEggMax=5\r\n",
         Mode::Countdown, times("1", "0", "00"), 3600, "Qtc.wav", "5"},
        {"stopwatch time", "[EggForm]\r\nStopWatch=1\r\nEggHrs=2\r\nEggMin=07\r\nEggSec=09\r\nAlHrs=9\r\n",
         Mode::Stopwatch, times("2", "07", "09"), 7629, "Qtc.wav", "1"},
        {"signs are not digits", "[EggForm]\r\nStopWatch=0\r\nAlHrs=+1\r\nAlMin=1 2\r\nAlSec=-3\r\nEggSnd=ship.wav\r\n",
         Mode::Countdown, times("0", "0", "00"), 0, "ship.wav", "1"},
        {"an unknown mode is the stopwatch", "[EggForm]\r\nStopWatch=x\r\nEggMin=3\r\n", Mode::Stopwatch,
         times("0", "3", "00"), 180, "Qtc.wav", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dir.write(QStringLiteral("settings.ini"), c.ini);
        auto timer = makeTimer();
        timer->Show(ReadEggSettings(IniFile(m_dir.file(QStringLiteral("settings.ini")))));
        EXPECT_EQ(timer->view().mode, c.mode);
        EXPECT_EQ(timer->view().boxes, c.boxes);
        EXPECT_EQ(timer->total(), c.total);
        EXPECT_EQ(timer->view().sound, QString::fromUtf8(c.sound));
        EXPECT_EQ(timer->view().repetitions, QString::fromUtf8(c.repetitions));
        EXPECT_TRUE(timer->view().idle);
    }
}

TEST_F(EggTimerFixture, ClosingWhileTheAlarmSoundsCutsItShort)
{
    // The blocking player holds its sound until it is told to stop, so the close is sure to come
    // in the middle of a play.
    auto timer = makeTimer(1500ms, true);
    bool restored = false;
    QObject::connect(timer.get(), &EggTimer::restored, [&] { restored = true; });
    timer->Show(countdown(times("0", "0", "02"), "5"));
    timer->Start();
    tick(*timer, 2);
    ASSERT_TRUE(timer->view().idle);
    // Closed while the sound plays: a player merely made may not have begun.
    ASSERT_TRUE(processUntil([&] { return m_log->playsStarted.load() == 1; }));
    timer->Close();
    // The start time goes back into the boxes even when the alarm is cut short.
    ASSERT_TRUE(processUntil([&] { return restored; }));
    const QList<Play> plays = m_log->snapshot();
    // Five plays were asked for; a single entry shows that the stop ended the repetitions as well
    // as the sound.
    ASSERT_EQ(plays.size(), 1);
    EXPECT_EQ(plays[0].result, AlarmPlayer::Result::Stopped);
    EXPECT_EQ(timer->view().boxes, times("0", "0", "02"));
}

TEST_F(EggTimerFixture, AnAlarmLeavesANewerRunAlone)
{
    auto timer = makeTimer(500ms);
    int restores = 0;
    QObject::connect(timer.get(), &EggTimer::restored, [&] { ++restores; });
    timer->Show(countdown(times("0", "0", "01")));
    timer->Start();
    // The gate is closed before the tick that ends the count. Otherwise the old alarm could
    // restore its boxes before the new run has begun.
    m_clock.setGate(false);
    tick(*timer);
    // The button has lost its red, so the sound is over and the alarm has nothing left but its
    // wait and the restoring.
    ASSERT_TRUE(processUntil([&] { return !timer->view().startRed; }));

    // A new countdown started while the old alarm waits to put its boxes back.
    timer->setBoxes(times("0", "0", "30"));
    timer->Start();
    m_clock.setGate(true);
    ASSERT_TRUE(processUntil([&] { return timer->alarmsRunning() == 0; }));
    // The old alarm's thread has ended, but a call it queued might still be pending; running the
    // events now lets a wrong restore show itself in the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(restores, 0);
    EXPECT_FALSE(timer->view().idle);
    EXPECT_TRUE(timer->view().startRed);
    EXPECT_EQ(timer->view().boxes, times("0", "0", "30"));
    tick(*timer);
    EXPECT_EQ(timer->view().boxes, times("0", "0", "29"));
}

TEST_F(EggTimerFixture, ClosingTheProgramEndsAWaitingAlarm)
{
    auto timer = makeTimer(500ms);
    timer->Show(countdown(times("0", "0", "01")));
    timer->Start();
    m_clock.setGate(false);
    tick(*timer);
    ASSERT_TRUE(processUntil([&] { return !m_log->snapshot().isEmpty(); }));
    timer.reset(); // waits for the alarm thread, which gives up its wait
    // The gate was never opened again, so the alarm could leave its wait only by being told to
    // stop. A count of zero means its player was destroyed before the reset returned.
    EXPECT_EQ(m_log->playersAlive.load(), 0);
    // A call still queued for the destroyed timer has to be dropped with it. Handling the events
    // here would run one that was not.
    QCoreApplication::processEvents();
}

TEST_F(EggTimerFixture, StopResetModeAndTest)
{
    auto timer = makeTimer();
    timer->Show(countdown(times("0", "2", "00"), "4"));
    timer->Start();
    tick(*timer, 3);
    EXPECT_EQ(timer->view().boxes, times("0", "1", "57"));

    // "&Nollaus" clears the boxes but not the count.
    timer->Reset();
    EXPECT_EQ(timer->view().boxes, times("0", "0", "00"));
    // 120 seconds less three ticks.
    EXPECT_EQ(timer->total(), 117);
    tick(*timer);
    // The next tick leaves 116 seconds, which is 1:56, but just the seconds are written: the
    // minutes box is refreshed when the seconds wrap, so it keeps the zero of the reset.
    EXPECT_EQ(timer->view().boxes, times("0", "0", "56"));

    timer->Stop();
    EXPECT_TRUE(timer->view().idle);
    EXPECT_FALSE(timer->view().startRed);
    EXPECT_FALSE(timer->view().minutesReadOnly);
    EXPECT_TRUE(timer->view().hoursArrows && timer->view().minutesArrows);
    // What is saved is the text of the boxes, here without the minute that the reset had cleared.
    EXPECT_EQ(timer->SaveValues().boxes, times("0", "0", "56"));
    EXPECT_FALSE(timer->SaveValues().stopwatch);
    tick(*timer);
    EXPECT_EQ(timer->view().boxes, times("0", "0", "56"));

    // Choosing a mode during a run ends the run and shows that mode's time.
    timer->Start();
    EggSettings stored;
    stored.stopwatchTime = times("1", "2", "03");
    // The time shown comes from the settings passed in and not from the run that this call ends.
    timer->ChooseMode(Mode::Stopwatch, stored);
    EXPECT_TRUE(timer->view().idle);
    EXPECT_FALSE(timer->view().startRed);
    EXPECT_EQ(timer->view().boxes, times("1", "2", "03"));
    EXPECT_FALSE(timer->view().alarmControls());

    // "T" plays the chosen sound once, whatever the repetitions, and changes nothing.
    bool changed = false;
    QObject::connect(timer.get(), &EggTimer::changed, [&] { changed = true; });
    // Four repetitions were set at the start, yet one play is logged. The path shows that the
    // sound given to Show() outlasted the change of mode.
    timer->TestSound();
    ASSERT_TRUE(processUntil([&] { return timer->alarmsRunning() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(changed);
    const QList<Play> plays = m_log->snapshot();
    ASSERT_EQ(plays.size(), 1);
    EXPECT_EQ(plays[0].path, m_dir.file(QStringLiteral("bird.wav")));
}

TEST(EggBoxes, ArrowsKeepToTheirLimits)
{
    // Text that is no number counts as zero before the step, so "x" goes up to 1 and an empty box
    // stays at 0 when stepped down. The largest int must not overflow when stepped and ends at the
    // upper limit, and a leading zero is lost: "07" becomes "8".
    struct Case {
        const char* text;
        int step, low, high;
        const char* result;
    } cases[] = {
        {"5", 1, 0, kEggMinutesMax, "6"},
        {"60", 1, 0, kEggMinutesMax, "60"},
        {"0", -1, 0, kEggMinutesMax, "0"},
        {"1440", 1, 0, kEggHoursMax, "1440"},
        {"x", 1, 0, kEggHoursMax, "1"},
        {"", -1, 0, kEggHoursMax, "0"},
        {"2147483647", 1, 0, kEggHoursMax, "1440"},
        {"20", 1, 0, kEggRepetitionsMax, "20"},
        {"07", 1, 0, kEggMinutesMax, "8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepBoxText(QString::fromUtf8(c.text), c.step, c.low, c.high), QString::fromUtf8(c.result)) << c.text;
}

TEST(EggPlaceKey, StoredOrBelowTheClockWindow)
{
    // A stored place is a first number followed by top and left. If either is missing or not a
    // number, the default is used as a whole: left 1800, and top 100 + 205 = 305.
    struct Case {
        const char* stored;
        EggPlace place;
    } cases[] = {
        {"0,120,900", {120, 900}}, {"-1", {305, 1800}}, {"", {305, 1800}}, {"0,x,5", {305, 1800}}, {"0,7", {305, 1800}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EggWindowPlace(QString::fromLatin1(c.stored), 100, 1800, 205), c.place) << c.stored;
    EXPECT_EQ(FormatEggPlace({120, 900}), QStringLiteral("0,120,900"));
}

TEST(EggPlaceKey, KeptOnTheScreen)
{
    // A screen of 1600 by 1000 whose free area starts below a 30-pixel panel.
    const QRect screen(0, 30, 1600, 970);
    // EggPlace has top before left. For this window the largest left is 1600 - 200 = 1400 and the
    // largest top is 30 + 970 - 240 = 760; the smallest top is 30, where the free area starts.
    const QSize window(200, 240);
    struct Case {
        EggPlace place, kept;
    } cases[] = {
        {{305, 1486}, {305, 1400}}, // below a clock window at the right edge
        {{900, 100}, {760, 100}},   // below the bottom
        {{-50, -20}, {30, 0}},      // above and left of the free area
        {{305, 700}, {305, 700}},   // on the screen already
        {{760, 1400}, {760, 1400}}, // touching both edges
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepOnScreen(c.place, window, screen), c.kept) << c.place.top << "," << c.place.left;
    // A window larger than the screen cannot satisfy both edges, so the top left corner wins. With
    // an empty screen area, as in the next line, the place is returned unchanged.
    EXPECT_EQ(KeepOnScreen({5, 5}, QSize(2000, 2000), screen), (EggPlace{30, 0}));
    EXPECT_EQ(KeepOnScreen({5, 5}, window, QRect()), (EggPlace{5, 5}));
}

TEST(EggSounds, EveryItemIsAShippedSound)
{
    ASSERT_EQ(EggSoundItems().size(), 8);
    EXPECT_EQ(EggSoundItems().first(), QStringLiteral("Qtc.wav"));
    // The files are looked up in the data folder of the source tree, so an item added to the list
    // without its sound file fails here.
    for (const QString& item : EggSoundItems())
        EXPECT_TRUE(QFileInfo(testsupport::sourceDataFolder() + item).isFile()) << item.toStdString();
}

// A countdown to its real sound, on a sound server of the test's own.
TEST(EggRealSound, ACountdownEndsInItsSound)
{
    testsupport::PrivateSoundServer server;
    // The skip comes before the data folder is changed, so a machine without a sound server leaves
    // that global setting as it was.
    if (const QString why = server.start(); !why.isEmpty())
        GTEST_SKIP() << "no sound server for the real player: " << why.toStdString();
    SetDataFolder(testsupport::sourceDataFolder());

    // The desktop player, with a record of what it reported.
    struct Outcomes {
        // play() runs on the alarm's thread while the test reads the lists on its own, so both
        // take this lock.
        std::mutex mutex;
        QList<AlarmPlayer::Result> results;
        QStringList paths;
    };
    auto outcomes = std::make_shared<Outcomes>();
    class Recorded : public AlarmPlayer {
    public:
        explicit Recorded(std::shared_ptr<Outcomes> o) : m_outcomes(std::move(o)) {}
        Result play(const QString& path, const std::function<bool()>& stop, QString* error) override
        {
            // The sound plays before the lock is taken; holding it for the whole play would block
            // a reader for that long.
            const Result r = m_player.play(path, stop, error);
            std::lock_guard lock(m_outcomes->mutex);
            m_outcomes->results << r;
            m_outcomes->paths << path;
            return r;
        }

    private:
        std::shared_ptr<Outcomes> m_outcomes;
        CanberraAlarmPlayer m_player;
    };

    FakeClock clock;
    // The clock and the outcomes are declared before the timer and so are destroyed after it, once
    // its alarm thread has ended.
    EggTimer timer(clock, [outcomes] { return std::make_unique<Recorded>(outcomes); });
    bool restored = false;
    QObject::connect(&timer, &EggTimer::restored, [&] { restored = true; });
    timer.setVisible(true);
    EggSettings s;
    s.stopwatch = false;
    s.sound = QStringLiteral("horn.wav");
    s.repetitions = QStringLiteral("2");
    s.countdownTime = times("0", "0", "03");
    timer.Show(s);
    timer.Start();
    for (int i = 0; i < 3; ++i) {
        clock.advance(1s);
        timer.Tick();
    }
    EXPECT_TRUE(timer.view().idle);
    // The countdown and the wait after the sound pass on the fake clock, but the two plays take
    // real time, which has to fit into the ten seconds processUntil() allows.
    ASSERT_TRUE(processUntil([&] { return restored; }));
    {
        std::lock_guard lock(outcomes->mutex);
        EXPECT_EQ(outcomes->results,
                  (QList<AlarmPlayer::Result>{AlarmPlayer::Result::Played, AlarmPlayer::Result::Played}));
        // The size is asserted before the first path is read, so a sound that never played gives a
        // failure and not an access past the end.
        ASSERT_EQ(outcomes->paths.size(), 2);
        EXPECT_TRUE(outcomes->paths[0].endsWith(QStringLiteral("/horn.wav")));
    }
    EXPECT_EQ(timer.view().boxes, times("0", "0", "03"));
    SetDataFolder(QString());
}

} // namespace
