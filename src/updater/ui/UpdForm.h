// Tiksora's window: checks the downloaded release again, unpacks it, starts the new Tiksuno3.
#pragma once

#include "updater/UpdateRun.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QPushButton;

// A small fixed dialogue, centred and on top of other windows. It waits for
// "&Lataus"; after unpacking it closes itself, which ends the updater.
class TUpdForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TUpdForm(UpdateSetup setup, QWidget* parent = nullptr);
    ~TUpdForm() override;

    void btLatausClick();
    void Sulje1Click();

    QString statusText() const;
    bool running() const { return m_run.isRunning(); }
    const UpdateReport& report() const { return m_report; }

signals:
    void statusChanged(const QString& text);
    // The run is over and every message was shown.
    void done(const UpdateReport& report);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void runFinished(const UpdateReport& report);
    void setStatus(const QString& text);

    UpdateRun m_run;
    UpdateReport m_report;
    bool m_placed = false;

    QPushButton* btLataus = nullptr;
    QAction* Sulje1 = nullptr;
    QLabel* StatusPanel = nullptr;
};
