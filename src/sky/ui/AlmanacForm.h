// The almanac window "Almanakka": one year's astronomical events in local time, a grid row each.
#pragma once

#include "core/Worker.h"
#include "sky/Almanac.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>
#include <QTimeZone>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class SkyContext;

class TAlmanacForm : public QMainWindow {
    Q_OBJECT
public:
    // Today's date, for the year put into the field at creation.
    using Today = std::function<QDate()>;
    explicit TAlmanacForm(SkyContext* sky, QWidget* parent = nullptr, Today today = {});
    ~TAlmanacForm() override;

    // The PC clock's zone, for the rows of a year whose difference is the clock's own.
    void setTimeZone(const QTimeZone& zone) { m_zone = zone; }

    // The sky window's "Almanakka": its picked year, the "e.Kr." note when its box is ticked.
    void showForYear(int year, bool beforeCommonEra);
    // "&Laske" (or Enter in the year field): the partial mode at once, the total mode on the
    // worker thread. Nothing happens while a run goes, nor without a year.
    void CountClick();
    void printGrid();
    void openHelp();

    bool running() const { return m_worker.busy(); }
    int runsStarted() const { return m_runsStarted; }
    QStringList rows() const;

    QLineEdit* edYear = nullptr;
    QPushButton* Count = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "osittainen"
    QRadioButton* RadioButton2 = nullptr; // "totaali"
    QLabel* lbBChr = nullptr;
    QFrame* Panel3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTableWidget* StringGrid1 = nullptr;

signals:
    // The planet pairs' place cannot be used: the sky window should come up.
    void skyWindowWanted();
    // A run has put its rows into the grid.
    void shown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void FormCreate();
    void edYearEdited(const QString& text);
    void clearGrid();
    void runFinished();
    void ShowEvents(const AlmanacRun& run);
    QString settingsPath() const;

    QPointer<SkyContext> m_sky;
    Today m_today;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    Worker m_worker;
    int m_runsStarted = 0;
    int m_shownYear = 0; // the year of the rows in the grid
    bool m_shownBeforeCommonEra = false;
    bool m_runBeforeCommonEra = false; // of the run going or last started
};
