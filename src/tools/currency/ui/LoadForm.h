#pragma once

// The rates download window "Lataus": a row per download, "Peruuta", and what became of the download.

#include "tools/currency/DownloadRows.h"
#include "tools/currency/RatesService.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QTreeWidget;

// Shows the rates service's download: its row runs "Lataus", then "Valmis",
// "Virhe: ..." (what went wrong) or "Peruutettu" (the user's own "Peruuta").
// Closes itself once the rates were read.
class TLoadForm : public QDialog {
    Q_OBJECT
public:
    // `anchor`: the currency window this one opens under; it also owns it.
    explicit TLoadForm(RatesService* rates, QWidget* anchor = nullptr);
    ~TLoadForm() override;

    // Finds or adds the row `name` (the file in the data folder), shows the
    // window and starts the download unless one runs.
    void StartDownload(const QString& name);
    // A report of the download `name`: non-empty texts go into the row.
    void UpdateDownloadRow(const QString& name, const QString& state, const QString& bytes, const QString& detail);
    // What the row's state asks of the window (also the list's change event).
    void lvLatauksetChange(int row);
    // "Peruuta": stops the running download.
    void bKeskeytaClick();

    bool pageParsed() const;

signals:
    // The user stopped the download: the currency window says so.
    void downloadCancelled();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bLataa();
    void refreshList();
    void react(const DownloadRows::Reaction& reaction);
    void fetchFinished(const RatesFetchEnd& end);

    RatesService* m_rates;
    QPointer<QWidget> m_anchor;
    DownloadRows m_rows;
    QString m_name; // the row of the running download

    QTreeWidget* lvLataukset = nullptr;
    QPushButton* bKeskeyta = nullptr;
    QLabel* lbCheck = nullptr;
};
