// The almanac window "Almanakka": one year's astronomical events in local time, a grid row each.
#pragma once

#include "sky/Almanac.h"
#include "sky/YearRunWorker.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>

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

    // The sky window's "Almanakka": its picked year, the "e.Kr." note when its box is ticked.
    void showForYear(int year, bool beforeCommonEra);
    // "&Laske": the partial mode at once, the total mode on the worker thread. Nothing
    // happens while a run goes.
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
    void runFinished(bool cancelled);
    void ShowEvents(const AlmanacRun& run);
    QString settingsPath() const;

    QPointer<SkyContext> m_sky;
    Today m_today;
    YearRunWorker m_worker;
    std::shared_ptr<AlmanacRun> m_pending; // the worker's result
    int m_runsStarted = 0;
    int m_shownYear = 0; // the year of the rows in the grid
    bool m_shownBeforeCommonEra = false;
    bool m_runBeforeCommonEra = false; // of the run going or last started
};
