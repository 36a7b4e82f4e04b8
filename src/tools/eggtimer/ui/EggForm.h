// The egg timer window: a countdown alarm and a stopwatch counted by the clock window's second.
#pragma once

#include "tools/eggtimer/EggAlarm.h"
#include "tools/eggtimer/EggClock.h"

#include <QWidget>

#include <memory>

class EggTimer;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScreen;
class TUpDown;

// The egg timer: a countdown alarm and a stopwatch counted by the clock
// window's second. "Munakello" is made on first use and only hidden when
// closed; at the end of a countdown it plays the chosen sound.
class TEggForm : public QWidget {
    Q_OBJECT
public:
    // The program's: the steady clock and the desktop's sound player.
    explicit TEggForm(QWidget* parent = nullptr);
    // Tests give a clock they move on and a player of their own.
    TEggForm(EggClock& clock, TEggAlarm::PlayerFactory players, QWidget* parent = nullptr);
    // Ends the alarms the window started and waits for them.
    ~TEggForm() override;

    // The clock window's "Mu&nakello": a hidden window opens with its stored
    // settings, at its stored place or just below the clock window; a shown
    // one only comes to the front, its count running on.
    void showEgg(const QRect& clockWindowFrame);
    // The clock window's second: one step of a running count.
    void clockSecond();

    const EggTimer& timer() const { return *m_timer; }

    // Handlers, public so tests drive them as the controls do.
    void modeClick(bool countdown);
    void btStartClick();
    void btStopClick();
    void btResetClick();
    void btTestClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TEggForm(std::unique_ptr<EggClock> ownClock, EggClock* clock, TEggAlarm::PlayerFactory players, QWidget* parent);
    void FormCreate();
    void buildModeRow(QGridLayout* grid);
    void buildTimeRows(QGridLayout* grid);
    void buildAlarmRows(QGridLayout* grid);
    void buildButtons(QGridLayout* grid);
    void connectControls();
    void showView();
    void boxesEdited();
    void saveSettings();

    std::unique_ptr<EggClock> m_ownClock;
    std::unique_ptr<EggTimer> m_timer;

    QRadioButton* rbStopwatch = nullptr;
    QRadioButton* rbAlarm = nullptr;
    QLabel* lbTime = nullptr;
    QLineEdit* edHours = nullptr;
    TUpDown* UpDown1 = nullptr;
    QLineEdit* edMinutes = nullptr;
    TUpDown* UpDown2 = nullptr;
    QLineEdit* edSeconds = nullptr;
    QComboBox* cbSound = nullptr;
    QPushButton* btTest = nullptr;
    QLabel* lbRepeat = nullptr;
    QLineEdit* edRepeat = nullptr;
    TUpDown* UpDown3 = nullptr;
    QPushButton* btStart = nullptr;
    QPushButton* btStop = nullptr;
    QPushButton* btReset = nullptr;
};
