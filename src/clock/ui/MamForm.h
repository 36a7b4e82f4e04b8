// The clock window: analog clock, time, weekday and week, Moon and reminders, all day on screen.
#pragma once

#include "clock/ClockSchedule.h"
#include "clock/MamSettings.h"
#include "clock/MoonDisplay.h"
#include "clock/ui/MamFace.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class SkyContext;
class TCalForm;
class TForm3;
class TMessForm;

// The clock window that stays on the screen all day. It owns the tray icon,
// the program's start-up and shutdown steps and the reminder engine's timing.
class TMamForm : public QWidget {
    Q_OBJECT
public:
    explicit TMamForm(QWidget* parent = nullptr);
    ~TMamForm() override;

    const MamSettings& settings() const { return m_settings; }
    const MamFace& face() const { return m_face; }
    QMenu* popupMenu() const { return PopupMenu1; }
    QAction* menuAction(const QString& objectName) const;
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    bool reminderCheckEnabled() const { return m_schedule.enabled(); }
    ScreenMetrics screenMetrics() const;
    QString reminderFilePath() const;
    const ReminderEngineState& engineState() const { return m_schedule.engine(); }
    const MoonDisplay& moon() const { return m_moon; }

    // Where the time comes from; tests give a fixed one.
    void setNowSource(std::function<QDateTime()> now) { m_now = std::move(now); }
    // Where the Moon is seen from (the sky context's place and its "e.Kr."
    // box); Helsinki without one.
    void setSkyContext(const SkyContext* sky) { m_sky = sky; }
    // The windows the clock window writes into: alarm texts, the day and week
    // lists, and the output window for the yearly roll's faulty lines.
    void setWindows(TMessForm* messForm, TCalForm* calForm, TForm3* output);
    // The time correction behind the "Ajan tarkistus" reminder.
    void setTimeCheck(std::function<bool()> syncClock) { m_syncClock = std::move(syncClock); }
    // The daily sky view's show steps: made (and filled when due) after the first engine
    // pass; its planet lines last, when the planet-notes flag ("Planet") is set.
    void setDailyViewSteps(std::function<void()> create, std::function<void()> checkPlanets);
    // The pop-up menu entry `objectName` runs `handler` and is enabled.
    void setMenuHandler(const QString& objectName, std::function<void()> handler);

    // Tray clicks: left shows the window, right puts it away (putAway).
    void trayLeftClick();
    void trayRightClick();
    // Hides the window into the tray where the desktop has one; without a
    // tray it is minimised instead, so that the taskbar or the window
    // manager still leads back to it.
    void putAway();
    // Whether the desktop has a system tray: the toolkit's answer unless a
    // test installed its own (an empty function restores the toolkit's).
    static bool trayAvailable();
    static void setTrayAvailableCheck(std::function<bool()> check);

    // The show step's passes, the minute event and one engine pass.
    void runStartupPasses();
    void minuteTick(int minute);
    void AmCounter();

    void refreshDigitalTime();
    void refreshMoon();
    void setUtcMode(bool utc);
    // The settings window's options for the memo's scroll bars.
    void setScrollBarOptions(bool memo, bool calendar);
    // The height the reminder list opens to; the settings window changes it
    // without writing it.
    int openHeight() const { return m_openHeight; }
    void setOpenHeight(int height);
    // The editor's "Max   merkkejä" and "rivejä" boxes.
    void setListLineWidth(int width) { m_settings.listLineWidth = width > 0 ? width : 19; }
    void setListLineLimit(int limit) { m_settings.listLineLimit = limit; }
    void setMoonDegrees(bool degrees);
    // Moon picture click and "M&uistutuslista".
    void toggleReminderList();
    void fillReminderList();
    void DateTimePicker1Change();
    void lbDayClick();
    void openReadMe();

signals:
    // A click on the analog clock, whose hint offers the time correction.
    void analogClockClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FormCreate();
    void buildPopupMenu();
    void loadStartupText();
    QString settingsPath() const;
    int closedHeight() const;
    QDateTime now() const { return m_now(); }

    MamSettings m_settings;
    MamFace m_face;
    MoonDisplay m_moon;
    ClockSchedule m_schedule;
    QMenu* PopupMenu1 = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    std::function<QDateTime()> m_now;
    const SkyContext* m_sky = nullptr;
    TMessForm* m_messForm = nullptr;
    TCalForm* m_calForm = nullptr;
    TForm3* m_output = nullptr;
    std::function<bool()> m_syncClock;
    std::function<void()> m_createDailyView;
    std::function<void()> m_checkPlanets;
    int m_openHeight = 0;           // the list's height when it opens
    int m_rememberedOpenHeight = 0; // written at close; 0 when never stored
    bool m_startupPassesDone = false;
    bool m_closing = false;
};
