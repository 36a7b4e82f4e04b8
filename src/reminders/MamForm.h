#pragma once

#include "core/MamSettings.h"
#include "reminders/ReminderEngine.h"

#include <QWidget>

class QMenu;
class QSystemTrayIcon;
class QTimer;

// The clock window that stays on the screen all day. It owns the tray icon
// and the program's start-up and shutdown steps.
class TMamForm : public QWidget {
    Q_OBJECT
public:
    explicit TMamForm(QWidget* parent = nullptr);
    ~TMamForm() override;

    const MamSettings& settings() const { return m_settings; }
    QMenu* popupMenu() const { return PopupMenu1; }
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    bool reminderCheckEnabled() const { return m_reminderCheckEnabled; }
    ScreenMetrics screenMetrics() const;

    // Tray clicks: left shows the window, right hides it.
    void trayLeftClick();
    void trayRightClick();

    // --- Reminder engine: start-up passes and the once-a-minute pass ---
    void AmCounter();
    void runStartupPasses();
    void minuteTick();
    const ReminderEngineState& engineState() const { return m_engine; }
    QString reminderFilePath() const;
    // --- end of reminder engine ---

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FormCreate();
    void buildPopupMenu();
    QString settingsPath() const;

    MamSettings m_settings;
    QMenu* PopupMenu1 = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    int m_rememberedOpenHeight = 0;
    bool m_reminderCheckEnabled = false;
    bool m_closing = false;

    // --- Reminder engine ---
    void scheduleMinuteTick();
    ReminderEngineState m_engine;
    QTimer* m_minuteTimer = nullptr;
    bool m_startupPassesDone = false;
    // --- end of reminder engine ---
};
