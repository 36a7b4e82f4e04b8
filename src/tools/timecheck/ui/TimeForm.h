// The time check window: compares the PC clock with an internet time server, corrects it.
#pragma once

#include "tools/timecheck/TimeClient.h"
#include "tools/timecheck/TimeExchange.h"

#include <QDateTime>
#include <QMainWindow>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QAction;
class TimeCorrection;

// The time check window: compares the PC clock with a Time Protocol server,
// keeps showing the corrected time and can set the PC clock. Created on first
// use and destroyed when it closes. The reading and the correction are the
// application's time service: the window asks and shows, and never waits.
class TTimeForm : public QMainWindow {
public:
    explicit TTimeForm(TimeCorrection& service, QWidget* parent = nullptr);
    ~TTimeForm() override;

    // Reads the server time into the window; done(true) when a time was read.
    void ReadServerTime(std::function<void(bool)> done = {});
    // A reading or a correction is under way.
    bool busy() const { return m_busy; }

    // Handlers, public so the main window and tests can drive them.
    void btnGetTimeClick();
    void btnSetClockClick();
    void Timer1Timer();
    void cbxHostChange();
    void mnuCloseClick();

    // The PC's local time; tests may replace it.
    void setNowSource(std::function<QDateTime()> now) { m_now = std::move(now); }
    qint64 clockOffset() const { return ClockOffset; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildControls();
    void buildStatusBar();
    void FormCreate();
    void ClearForm();
    void setPanel(int index, const QString& text);
    QString settingsPath() const;
    void setBusy(bool busy);
    void showReading(const TimeReading& reading);

    TimeCorrection& m_service;
    bool m_busy = false;
    bool m_readable = false; // the last reading gave a time
    std::function<QDateTime()> m_now;
    qint64 ClockOffset = 0; // a reply may lie decades away
    QString ServerClockText;

    QComboBox* cbxHost = nullptr;
    QLineEdit* edPort = nullptr;
    QPushButton* btnGetTime = nullptr;
    QLabel* lblNote = nullptr;
    QLineEdit* edServerTime = nullptr;
    QPushButton* btnPcTime = nullptr;
    QLabel* lblDiff = nullptr;
    QPushButton* btnSetClock = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QLineEdit* edConnected = nullptr;
    QAction* mnuClose = nullptr;
    QTimer* Timer1 = nullptr;
};
