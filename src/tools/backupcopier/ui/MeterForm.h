#pragma once
// The backup copier Raderiv3: copies new and changed files from a remembered source folder to a destination.

#include "core/Worker.h"
#include "tools/backupcopier/CopierHistory.h"
#include "tools/backupcopier/CopyNewerFiles.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMainWindow>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Made once for the program's life; closing only hides it. The walk runs on
// the core Worker, so the window answers (and "&Peruuta" works) while a
// large file is being copied; its lines come back to the window in batches.
class TMeterForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMeterForm(QWidget* parent = nullptr);
    ~TMeterForm() override;

    // Handlers, public so that the menu, the buttons and tests drive them.
    void btCopyClick();
    void btPathClick();
    void btPath2Click();
    void FromBoxChange();
    void DTPicker1Change();
    void File1Click();
    void Clear1Click();
    void Abort1Click();
    void Delete1Click();
    void Delete2Click();
    void SamePath1Click();
    void About1Click();

    // True from "&Kopioi" until the run's summary is shown.
    bool copying() const { return m_worker.busy(); }
    QString settingsPath() const { return m_settingsPath; }
    // The local time; tests may replace it.
    void setNowSource(std::function<QDateTime()> now) { m_now = std::move(now); }

signals:
    // A run has ended and its summary is shown.
    void copyFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's controls, group by group.
    void createMenu();
    QGridLayout* createFolderRows();
    QHBoxLayout* createOptionsRow();
    QHBoxLayout* createLastCopyRow();
    QHBoxLayout* createCounters();
    void connectControls();

    void FormCreate();
    void SaveCopierSettings();
    void addLines(const std::vector<CopyLine>& lines);
    void walkEnded(const CopyTotals& totals);
    void showLastCopy(const LastCopy& copy);
    void clearLastCopy();
    void showLastCopyOf(const QString& folder);
    void removeFromHistory(HistoryBox box);
    QString chooseFolder(const QString& startFolder);

    QString m_settingsPath;
    CopierHistory m_history;
    std::function<QDateTime()> m_now;
    QString m_fromDir; // the folder dialogs' starting folders
    QString m_toDir;

    // The run in progress; "&Peruuta" cancels the worker's job.
    Worker m_worker;
    QElapsedTimer m_started;
    QString m_runSource;
    QString m_runDestination;

    QComboBox* FromBox = nullptr;
    QPushButton* btPath = nullptr;
    QComboBox* ToFolder = nullptr;
    QPushButton* btPath2 = nullptr;
    QCheckBox* SubBox = nullptr;
    QLineEdit* edFile = nullptr;
    QLineEdit* edPrev = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QLabel* lbWeekday = nullptr;
    QLabel* lbTime = nullptr;
    QPushButton* btCopy = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLabel* lblNumberFound = nullptr;
    QLabel* lblElapsed = nullptr;
    QAction* File1 = nullptr;
    QAction* Clear1 = nullptr;
    QAction* Abort1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* Delete2 = nullptr;
    QAction* SamePath1 = nullptr;
    QAction* About1 = nullptr;
};
