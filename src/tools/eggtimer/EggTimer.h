#pragma once

#include "tools/eggtimer/EggAlarm.h"
#include "tools/eggtimer/EggSettings.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

// The egg timer's countdown and stopwatch. It keeps no timer: the clock
// window's second signal calls Tick. It holds what the window shows, so the
// window only copies the user's edits in and the state out (after `changed`).
class EggTimer : public QObject {
    Q_OBJECT
public:
    enum class Mode { Stopwatch, Countdown };

    // What the window's controls show.
    struct View {
        Mode mode = Mode::Stopwatch; // "Ajanotto" is chosen in the design
        EggTimes boxes{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("00")};
        QString sound = QStringLiteral("Qtc.wav");
        QString repetitions = QStringLiteral("1");
        bool idle = true;
        bool startRed = false;        // the "&Aloita" text
        bool minutesReadOnly = false; // while a count runs
        bool hoursArrows = true;
        bool minutesArrows = true;
        bool alarmControls() const { return mode == Mode::Countdown; }
    };

    EggTimer(EggClock& clock, TEggAlarm::PlayerFactory players = TEggAlarm::DesktopPlayers(),
             QObject* parent = nullptr);
    // Ends the alarms it started and waits for them.
    ~EggTimer() override;

    const View& view() const { return m_view; }
    int hours() const { return m_hours; }
    int minutes() const { return m_minutes; }
    int seconds() const { return m_seconds; }
    qint64 total() const { return m_total; }
    // The boxes as "&Aloita" found them; the alarm puts them back.
    const EggTimes& startValues() const { return m_startValues; }

    // The user's edits.
    void setBoxes(const EggTimes& boxes);
    void setSound(const QString& sound);
    void setRepetitions(const QString& repetitions);
    // Shown or hidden: a hidden window neither counts nor sounds.
    void setVisible(bool visible);
    bool isVisible() const { return m_visible->load(); }

    // The window is shown: the stored sound, repetitions, mode and time.
    void Show(const EggSettings& settings);
    // "Ajanotto" or "Hälytys": that mode's stored time; a running count ends.
    void ChooseMode(Mode mode, const EggSettings& settings);
    void Start();     // "&Aloita"
    void Tick();      // the clock's second
    void Stop();      // "&Stop"; then the window saves SaveValues()
    void Reset();     // "&Nollaus"
    void TestSound(); // "T": the chosen sound once
    void Close();     // the window closes; then it saves SaveValues() and hides

    EggSaveValues SaveValues() const;
    // Alarm threads still running (tests).
    int alarmsRunning() const { return m_host->running(); }

signals:
    void changed();
    // "&Aloita" found boxes it cannot count from; `why` tells the user, in Finnish.
    void startRefused(const QString& why);
    // A countdown has reached its end and its alarm was started.
    void alarmStarted();
    // The alarm's last step: the start values are back.
    void restored();

private:
    void loadTimes(const EggTimes& stored);
    void endRun();
    void startAlarm(const QString& count, bool withLastSteps);

    EggClock& m_clock;
    TEggAlarm::PlayerFactory m_players;
    std::shared_ptr<TEggAlarm::Host> m_host = std::make_shared<TEggAlarm::Host>();
    std::shared_ptr<std::atomic<bool>> m_visible = std::make_shared<std::atomic<bool>>(false);
    View m_view;
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    qint64 m_total = 0;
    EggTimes m_startValues;
    // Counts "&Aloita" presses: an alarm's last steps belong to the run that
    // started it and leave a newer run alone.
    quint64 m_run = 0;
};

// Why "&Aloita" cannot count from these boxes (empty ones already made "0"),
// naming the box and what is wrong with it; empty when it can. A countdown
// also needs a number of repetitions, or its alarm would end in silence.
QString EggStartRefusal(EggTimer::Mode mode, const EggTimes& boxes, const QString& repetitions);
