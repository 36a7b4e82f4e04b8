/*
 * Holds the converter's rates in memory, loads them from the ini file when made, and replaces them
 * with a downloaded page. fetch() starts the HTTP client, whose end arrives in transferEnded(); a
 * completed transfer goes on to takePage(), which parses the bytes and either refuses them or
 * stores page, rates and date. Cancelled, failed and refused downloads leave the rates untouched
 * and differ in the texts they report. Setters signal only real changes, and fetchFinished goes
 * out last, when status, rates and date already have their final values.
 */
#include "tools/currency/RatesService.h"

#include "core/AtomicFile.h"
#include "tools/currency/CurrencyTable.h"

#include <QFileInfo>

namespace {

const QString kDone = QStringLiteral("Valmis");
const QString kCancelled = QStringLiteral("Peruutettu");

QString errorState(const QString& reason) { return QStringLiteral("Virhe: ") + reason; }

// The limits work together: a server silent from the start is given up after 30 s, one that keeps
// sending a little at a time after 60 s, and an answer may not pass 1048576 bytes.
HttpLimits ratesLimits()
{
    HttpLimits limits;
    limits.maxBytes = kLargestRatesAnswer;
    limits.silenceMs = kRatesSilenceMs;
    limits.deadlineMs = kRatesDeadlineMs;
    return limits;
}

} // namespace

RatesFiles RatesFilesIn(const QString& dataFolder)
{
    // The names are joined on without a separator, so the folder must end with one: "C:/data/"
    // gives "C:/data/rahix.ini", but "C:/data" would give "C:/datarahix.ini".
    return {dataFolder + QStringLiteral("rahix.ini"), dataFolder + QString::fromLatin1(kRatesFileName)};
}

QUrl RatesPageUrl(const QString& text) { return QUrl(text.trimmed(), QUrl::TolerantMode); }

RatesService::RatesService(RatesFiles files, QObject* parent)
    : QObject(parent), m_files(std::move(files)), m_limits(ratesLimits())
{
    // The rates are taken in either case; address, date, window place and update option only when
    // the settings are marked dated, otherwise they keep their empty or false defaults.
    const RahixSettings settings = LoadRahixSettings(m_files.ini);
    m_rates = settings.rates;
    if (settings.dated) {
        m_date = settings.date;
        m_url = settings.url;
        m_place = settings.place;
        m_updateOnOpen = settings.update;
    }
    connect(&m_client, &HttpClient::progress, this, [this](qint64 received) { emit fetchProgress(received); });
    connect(&m_client, &HttpClient::finished, this, &RatesService::transferEnded);
}

RatesService::~RatesService() = default;

void RatesService::setRate(int index, const QString& text)
{
    // An index outside the list is ignored. Equal text ends here too, so a slot that writes the
    // same text back does not set off another signal.
    if (index < 0 || index >= m_rates.size() || m_rates[index] == text)
        return;
    m_rates[index] = text;
    emit ratesChanged();
}

void RatesService::setUrl(const QString& url)
{
    if (m_url == url)
        return;
    m_url = url;
    emit urlChanged(url);
}

void RatesService::setDate(const QString& date)
{
    if (m_date == date)
        return;
    m_date = date;
    emit dateChanged(date);
}

void RatesService::setStatus(const QString& text)
{
    if (m_status == text)
        return;
    m_status = text;
    emit statusChanged(text);
}

// Returns false also when there is no ini path, with nothing written. The place given is
// remembered as well, so storedPlace() agrees with what was handed to the file.
bool RatesService::save(const QDate& today, std::optional<FormPlace> place)
{
    if (m_files.ini.isEmpty())
        return false;
    RahixSave save;
    save.url = m_url;
    save.date = m_date;
    save.rates = m_rates;
    save.today = today;
    save.update = m_updateOnOpen;
    save.place = place;
    if (place)
        m_place = place;
    return SaveRahixSettings(m_files.ini, save);
}

bool RatesService::fetch()
{
    if (m_client.isRunning())
        return false;
    // What an earlier download said no longer holds.
    setStatus(QString());
    m_client.get(RatesPageUrl(m_url), m_limits);
    emit fetchStarted();
    return true;
}

void RatesService::cancel() { m_client.cancel(); }

// Turns the transfer's result into the texts for the download row and the status bar. A cancelled
// download leaves the status empty, so the status bar says nothing about it.
void RatesService::transferEnded(const HttpResult& result)
{
    RatesFetchEnd end;
    if (result.ok()) {
        end = takePage(result);
    } else if (result.failure == HttpFailure::Cancelled) {
        end.how = RatesFetchEnd::How::Cancelled;
        end.state = kCancelled;
    } else {
        const QString reason = HttpFailureText(result);
        end.how = RatesFetchEnd::How::Failed;
        end.state = errorState(reason);
        switch (result.failure) {
        case HttpFailure::NoConnection:
            end.detail = QStringLiteral("Ei yhteyttä ") + result.host;
            break;
        case HttpFailure::Certificate:
            end.detail = QStringLiteral("Varmenne ei kelpaa: ") + result.host;
            break;
        default:
            end.detail = end.state;
        }
        end.status = NotUpdatedText(reason);
    }
    // Set after the branches because takePage() returns a fresh object that would overwrite an
    // earlier count.
    end.bytes = result.bytes;
    setStatus(end.status);
    emit fetchFinished(end);
}

RatesFetchEnd RatesService::takePage(const HttpResult& result)
{
    RatesFetchEnd end;
    // The parser wants the status line first, so the head is joined to the body again; the same
    // bytes go to the file and to lastAnswer().
    const QByteArray answer = result.head + result.body;
    const RatesPage page = ParseRatesPage(answer);
    // Returning before the save keeps the previous good page on disk and in memory when this one
    // is refused.
    if (!page.changesRates()) {
        end.how = RatesFetchEnd::How::Refused;
        end.state = errorState(page.reasonText());
        end.detail = end.state;
        end.status = page.statusText();
        return end;
    }
    end.how = RatesFetchEnd::How::Updated;
    end.state = kDone;
    end.detail = kDone;
    end.status = page.statusText();
    if (!m_files.page.isEmpty()) {
        const QString failed = SaveFileAtomically(m_files.page, answer);
        // A failed save does not stop the update: the rates are still taken, and the status only
        // gains a note with the file's name.
        if (!failed.isEmpty())
            end.status += QStringLiteral("; tiedostoa %1 ei voitu tallentaa").arg(QFileInfo(m_files.page).fileName());
    }
    m_lastAnswer = answer;
    m_lastPage = page;
    // The page is applied to copies, so the old texts remain for comparison and a page with
    // unchanged rates sends no ratesChanged.
    QStringList rates = m_rates;
    QString date = m_date;
    ApplyRatesPage(page, rates, date);
    if (rates != m_rates) {
        m_rates = rates;
        emit ratesChanged();
    }
    setDate(date);
    return end;
}
