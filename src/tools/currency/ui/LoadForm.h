#pragma once

// The rates download window "Lataus": a row per download, "Peruuta", and reading the fetched page.

#include "tools/currency/DownloadRows.h"
#include "tools/currency/RatesDownload.h"
#include "tools/currency/RatesPage.h"

#include <QDialog>
#include <QPointer>

#include <map>

class QLabel;
class QPushButton;
class QTreeWidget;

class TLoadForm : public QDialog {
    Q_OBJECT
public:
    // `anchor`: the currency window this one opens under; it also owns it.
    explicit TLoadForm(QWidget* anchor = nullptr);
    ~TLoadForm() override;

    // Finds or adds the row `name` (the file in the data folder), shows the
    // window and fetches `url` into the file.
    void StartDownload(const QString& name, const QString& url);
    // A report of the transfer `name`: non-empty texts go into the row.
    void UpdateDownloadRow(const QString& name, const QString& state, const QString& bytes, const QString& detail);
    // What the row's state asks of the window (also the list's change event).
    void lvLatauksetChange(int row);
    // "Peruuta": stops the focused row's transfer.
    void bKeskeytaClick();

    // Time limits and trusted certificates of the next transfers (tests).
    void setDownloadOptions(const DownloadOptions& options) { m_options = options; }
    bool pageParsed() const { return m_rows.parsed(); }

signals:
    // The stored page of a complete transfer, read once per window.
    void pageRead(const RatesPage& page);
    // A row ended "Peruutettu" or was stopped: the currency window says so.
    void downloadCancelled();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bLataa(const QString& url);
    void refreshList();
    void react(const DownloadRows::Reaction& reaction, const QString& name);
    QString filePath(const QString& name) const;

    QPointer<QWidget> m_anchor;
    DownloadRows m_rows;
    DownloadOptions m_options;
    // The download of each row; replaced by a new "&Kurssit".
    std::map<QString, QPointer<RatesDownload>> m_downloads;

    QTreeWidget* lvLataukset = nullptr;
    QPushButton* bKeskeyta = nullptr;
    QLabel* lbCheck = nullptr;
};
