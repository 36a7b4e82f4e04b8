// The clock window: analog clock, time, weekday and week, Moon and reminders, all day on screen.
#pragma once

#include "clock/ClockSchedule.h"
#include "clock/MamSettings.h"
#include "clock/MoonDisplay.h"
#include "clock/ui/MamFace.h"
#include "clock/ui/MamMenu.h"
#include "reminders/ReminderEngine.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class SkyContext;

// What the clock window asks of the rest of the program. The application installs
// them; the clock window knows no other window.
struct ClockHooks {
    // Runs one reminder pass with the program's alarm actions.
    std::function<void(const std::function<void(AlarmActions&)>& pass)> alarmPass;
    // A line in the notification window.
    std::function<void(const QString& text)> notice;
    // The notification window's colours, as the clock window's settings name them.
    std::function<void(const QString& windowColour, const QString& textColour)> alarmColours;
    // Lines for the output window (the yearly roll's faulty lines).
    std::function<void(const QStringList& lines)> report;
    // Opens the list of a day's reminders, or closes the one on show; true when it opened.
    std::function<bool(const QString& reminderFile, const QDate& date)> dayList;
    // The list of a week's reminders.
    std::function<void(const QString& reminderFile, const QString& dayText, const QDate& date)> weekList;
};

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
    QAction* menuAction(ClockMenu entry) const;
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
    void setHooks(ClockHooks hooks) { m_hooks = std::move(hooks); }
    // The daily sky view's show steps: made (and filled when due) after the first engine
    // pass; its planet lines last, when the planet-notes flag ("Planet") is set.
    void setDailyViewSteps(std::function<void()> create, std::function<void()> checkPlanets);
    // The pop-up menu's entry runs `handler` and is enabled.
    void setMenuHandler(ClockMenu entry, std::function<void()> handler);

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
    // Every wall-clock second, for whatever counts by the clock (the egg timer).
    void secondTick();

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
    ClockHooks m_hooks;
    std::function<void()> m_createDailyView;
    std::function<void()> m_checkPlanets;
    int m_openHeight = 0;           // the list's height when it opens
    int m_rememberedOpenHeight = 0; // written at close; 0 when never stored
    bool m_startupPassesDone = false;
    bool m_closing = false;
};
