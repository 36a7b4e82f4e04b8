// The version window: is a newer release out; fetch it, check it, hand over to Tiksora.
#pragma once

#include "tools/version/ReleaseServers.h"
#include "tools/version/VersionCheck.h"

#include <QMainWindow>

class LinkLabel;
class QButtonGroup;
class QLabel;
class QProgressBar;
class QRadioButton;
class QVBoxLayout;

// Made on each opening and destroyed when closed. Nothing it does blocks:
// the check and the download report back through the event loop.
class TVerForm : public QMainWindow {
    Q_OBJECT
public:
    // `servers` are the three download servers in the window's order; the
    // one `ServerChoice` names replaces the setup's server. The check runs at once.
    TVerForm(QList<ReleaseServer> servers, VersionCheckSetup setup, QWidget* parent = nullptr);
    ~TVerForm() override;

    void CheckVersion();
    // The archive address clicked; false when nothing was started.
    bool DownloadRelease(const QString& name = QStringLiteral("Tiksuno3.zip"));
    void StartUpdater();
    void lbPageClick();
    void RadioButtonClick(int index);

    int chosenServer() const { return m_chosen; }
    QString statusText() const;

signals:
    // The updater runs: the main program must now close so that the updater
    // can replace its files.
    void updaterStarted(qint64 pid);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* buildServerRow(QWidget* central, QVBoxLayout* v);
    void buildLines(QWidget* central, QVBoxLayout* v, const QString& runningVersion);
    void showServer();
    void checkFinished(const VersionCheckResult& result);
    void downloadFinished(const ReleaseDownloadResult& result);
    static QString settingsPath(const QString& dataFolder);

    QList<ReleaseServer> m_servers;
    int m_chosen = 1;
    VersionCheck* m_check = nullptr;
    bool m_placed = false;

    QLabel* lbServer = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QLabel* Label1 = nullptr;
    LinkLabel* lbPage = nullptr;
    QLabel* lbVersion = nullptr;
    QLabel* lbResult = nullptr;
    QLabel* lbNewVersion = nullptr;
    QLabel* Label2 = nullptr;
    LinkLabel* lbArchive = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QLabel* StatusPanel = nullptr;
};
