#pragma once

#include "net/HttpClient.h"
#include "tools/currency/RahixSettings.h"
#include "tools/currency/RatesPage.h"

#include <QDate>
#include <QObject>
#include <QStringList>

#include <optional>

inline constexpr const char* kRatesFileName = "Valuta.txt";
// Past this the answer is no rates page: a broken or hostile server cannot fill the memory.
inline constexpr qint64 kLargestRatesAnswer = 1024 * 1024;
// The longest a whole download may take, and the longest silence in it.
inline constexpr int kRatesDeadlineMs = 60000;
inline constexpr int kRatesSilenceMs = 30000;

// The files of the rates: "rahix.ini" and the last good page "Valuta.txt".
struct RatesFiles {
    QString ini;  // empty: nothing is loaded or saved
    QString page; // empty: the page is not kept
};
RatesFiles RatesFilesIn(const QString& dataFolder);

// The address box's text as an address: "https://..." or "http://...".
QUrl RatesPageUrl(const QString& text);

// How a download of the rates ended, in the texts the windows show.
struct RatesFetchEnd {
    enum class How {
        Updated,   // the page was read and its rates taken
        Refused,   // a whole page came, but not one of rates (no rates, bad XML, a bad rate)
        Failed,    // the transfer failed: status, time-out, too large, no connection
        Cancelled, // "Peruuta"
    };
    How how = How::Failed;
    QString state;  // the download row's "Tila": "Valmis", "Virhe: ..." or "Peruutettu"
    QString detail; // the row's detail
    QString status; // the converter's status bar
    qint64 bytes = 0;
    bool updated() const { return how == How::Updated; }
};

// The converter's rates as the program holds them: the 47 rate texts, the
// address of the rates page, the date of the rates, the start-up update
// option, the last page read and its download. The currency window shows and
// edits them and watches the signals; `tiksu money` and `tiksu rates` use
// the same object. Loaded from "rahix.ini" when made; saved when asked.
//
// A download replaces "Valuta.txt" and changes the rates only with a page
// read whole, with status 200, that gave rates and no bad one; every other
// end keeps them and says why.
class RatesService : public QObject {
    Q_OBJECT
public:
    explicit RatesService(RatesFiles files, QObject* parent = nullptr);
    ~RatesService() override;

    const RatesFiles& files() const { return m_files; }

    // The 47 rate texts in screen order, as typed or fetched.
    const QStringList& rates() const { return m_rates; }
    QString rate(int index) const { return m_rates.value(index); }
    void setRate(int index, const QString& text);
    const QString& url() const { return m_url; }
    void setUrl(const QString& url);
    const QString& date() const { return m_date; }
    void setDate(const QString& date);
    bool updateOnOpen() const { return m_updateOnOpen; }
    void setUpdateOnOpen(bool on) { m_updateOnOpen = on; }
    // The window's place as the file had it.
    std::optional<FormPlace> storedPlace() const { return m_place; }
    const QString& statusText() const { return m_status; }

    // The last page that gave rates, as received, and what was read from it.
    const QByteArray& lastAnswer() const { return m_lastAnswer; }
    const RatesPage& lastPage() const { return m_lastPage; }

    // Writes "rahix.ini"; `place` none keeps the stored one. False when a write failed.
    bool save(const QDate& today, std::optional<FormPlace> place);

    // Bounds of the next downloads (tests make them short).
    void setLimits(const HttpLimits& limits) { m_limits = limits; }
    const HttpLimits& limits() const { return m_limits; }

    // Downloads the page at url(); false (and nothing started) while one runs.
    bool fetch();
    // "Peruuta": the download ends "Peruutettu" and changes nothing.
    void cancel();
    bool fetching() const { return m_client.isRunning(); }

signals:
    // One or more rate texts changed.
    void ratesChanged();
    void urlChanged(const QString& url);
    void dateChanged(const QString& date);
    void statusChanged(const QString& text);
    void fetchStarted();
    void fetchProgress(qint64 bytes);
    void fetchFinished(const RatesFetchEnd& end);

private:
    void setStatus(const QString& text);
    void transferEnded(const HttpResult& result);
    RatesFetchEnd takePage(const HttpResult& result);

    RatesFiles m_files;
    QStringList m_rates;
    QString m_url;
    QString m_date;
    bool m_updateOnOpen = false;
    std::optional<FormPlace> m_place;
    QString m_status;
    QByteArray m_lastAnswer;
    RatesPage m_lastPage;
    HttpLimits m_limits;
    HttpClient m_client;
};
