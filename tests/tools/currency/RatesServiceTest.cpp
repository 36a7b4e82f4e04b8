/*
 * Runs real downloads from raw test servers on the local machine and checks the signals, rates,
 * date and files the service leaves. Folder gives a test its stored rates and last good page; the
 * test sets the address, and limits where needed, then calls fetch(), which runs the event loop
 * until the download ends and returns an Ending. The results are compared with what the page holds
 * or, after a failure, with what was there before. The last test passes the same signals on to
 * DownloadRows.
 */
#include "RatesFixtures.h"
#include "RawHttpServer.h"

#include "tools/currency/CurrencyTable.h"
#include "tools/currency/DownloadRows.h"
#include "tools/currency/RatesService.h"

#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslSocket>

#include <gtest/gtest.h>

namespace {

using testsupport::TempDir;

// An upper limit and no delay, as the wait ends with the signal. It has to stay well above the
// 3000 ms deadline that one test sets, or that test would give up first.
constexpr int kWaitMs = 20000;
// No server here sends these bytes, so finding them in Valuta.txt proves that the file was left
// alone.
const QByteArray kOldPage = "vanha sivu";

int idx(const char* code) { return CurrencyIndex(QLatin1String(code)); }

// Look at ended first: after a wait that ran out, end still holds its default value and says
// nothing about the download.
struct Ending {
    RatesFetchEnd end;
    QList<qint64> reports; // bytes of every progress report
    bool ended = false;
};

// Runs one download of the service to its end through the event loop.
Ending fetch(RatesService& rates, const std::function<void(qint64)>& onProgress = {})
{
    Ending out;
    // The connection lives as long as this object. It goes when the function returns, so a
    // download still running after a wait that ran out cannot call the lambda, whose references to
    // out and onProgress would be dead by then.
    QObject context;
    QObject::connect(&rates, &RatesService::fetchProgress, &context, [&](qint64 bytes) {
        out.reports << bytes;
        if (onProgress)
            onProgress(bytes);
    });
    // The spy is in place before the start. wait() notices only signals that come while it waits,
    // so even an unusable address has to end from the event loop: an ending emitted inside fetch()
    // would be missed and the wait would run out.
    QSignalSpy finished(&rates, &RatesService::fetchFinished);
    EXPECT_TRUE(rates.fetch());
    EXPECT_TRUE(rates.fetching());
    EXPECT_FALSE(rates.fetch()); // one download at a time
    out.ended = finished.wait(kWaitMs);
    if (!out.ended)
        return out;
    EXPECT_EQ(finished.count(), 1);
    out.end = finished.first().first().value<RatesFetchEnd>();
    EXPECT_FALSE(rates.fetching());
    return out;
}

// A data folder with stored rates and the last good page.
struct Folder {
    TempDir dir;
    Folder()
    {
        // A page gives rates with four decimals and these have fewer, so the text of a box shows
        // whether it was overwritten. The tests that download replace the address.
        dir.write(QStringLiteral("rahix.ini"), "[ValKeyForm]\r\nUrl=http://127.0.0.1:9/k\r\nDate=3.4.2024\r\n"
                                               "EUR=1\r\nUSD=1.5\r\nGBP=0.85\r\n");
        dir.write(QStringLiteral("Valuta.txt"), kOldPage);
    }
    RatesFiles files() const { return RatesFilesIn(dir.path()); }
    QByteArray page() const { return dir.read(QStringLiteral("Valuta.txt")); }
};

TEST(RatesService, LoadsTheStoredRatesAndTheStartUpOption)
{
    Folder folder;
    // Overwrites the file from Folder before the service is made, since the service reads it in
    // its constructor.
    folder.dir.write(QStringLiteral("rahix.ini"), "[ValKeyForm]\r\nUrl=http://a.example/k\r\nDate=3.4.2024\r\n"
                                                  "USD=1,5\r\nIDR=12:00\r\nForm=40,70\r\nUpdate=1\r\n");
    const RatesService rates(folder.files());
    // A stored rate keeps its comma as written, 12:00 is no rate and leaves the box empty, and BEF
    // has its value although the file has no line for it.
    EXPECT_EQ(rates.rate(idx("USD")), QStringLiteral("1,5"));
    EXPECT_EQ(rates.rate(idx("IDR")), QString());
    EXPECT_EQ(rates.rate(idx("BEF")), QStringLiteral("40.3399"));
    EXPECT_EQ(rates.url(), QStringLiteral("http://a.example/k"));
    EXPECT_EQ(rates.date(), QStringLiteral("3.4.2024"));
    EXPECT_TRUE(rates.updateOnOpen());
    ASSERT_TRUE(rates.storedPlace());
    EXPECT_EQ(*rates.storedPlace(), (FormPlace{40, 70}));
    EXPECT_TRUE(rates.statusText().isEmpty());
}

TEST(RatesService, EditsAreSignalledAndSavedWithTheStartUpOption)
{
    Folder folder;
    RatesService rates(folder.files());
    QSignalSpy changed(&rates, &RatesService::ratesChanged);
    QSignalSpy url(&rates, &RatesService::urlChanged);
    rates.setRate(idx("SEK"), QStringLiteral("11,25"));
    rates.setRate(idx("SEK"), QStringLiteral("11,25")); // no change, no signal
    rates.setUrl(QStringLiteral("http://b.example/k"));
    rates.setUpdateOnOpen(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(url.count(), 1);
    ASSERT_TRUE(rates.save(QDate(2024, 6, 7), FormPlace{10, 20}));

    // A second service on the same files shows what was really stored. The last check looks at the
    // bytes, because a reload alone would not show the line ends.
    const RatesService again(folder.files());
    EXPECT_EQ(again.rates(), rates.rates());
    EXPECT_EQ(again.url(), QStringLiteral("http://b.example/k"));
    EXPECT_TRUE(again.updateOnOpen());
    EXPECT_EQ(*again.storedPlace(), (FormPlace{10, 20}));
    EXPECT_TRUE(folder.dir.read(QStringLiteral("rahix.ini")).contains("\r\nUpdate=1\r\n"));
}

TEST(RatesService, FetchesBothPageFormatsAndKeepsThePageAsReceived)
{
    // The lists mix rates the page gives with rates it must leave alone. The text page writes GBP
    // with a point, which is skipped, so the stored 0.85 stays; the XML has no EUR, so that stays
    // 1, and MLT is in neither place and stays empty.
    const struct {
        const char* name;
        QByteArray answer;
        const char* path;
        const char* date;
        std::vector<std::pair<const char*, const char*>> rates; // after the download
    } rows[] = {
        {"text rows",
         HttpAnswer(TextRatesBody()),
         "/kurssit/valuutat.html",
         "14.12.2006",
         {{"USD", "1.3246"}, {"MLT", "0.4293"}, {"EUR", "1.0000"}, {"GBP", "0.85"}}},
        {"reference xml",
         HttpAnswer(ReferenceRatesXml()),
         "/stats/eurofxref/eurofxref-daily.xml",
         "5.6.2024",
         {{"USD", "1.0867"}, {"IDR", "17709.1700"}, {"EUR", "1"}, {"MLT", ""}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RawHttpServer server(row.answer);
        Folder folder;
        RatesService rates(folder.files());
        rates.setUrl(server.url(QString::fromLatin1(row.path)));
        QSignalSpy changed(&rates, &RatesService::ratesChanged);
        const Ending e = fetch(rates);
        ASSERT_TRUE(e.ended);
        EXPECT_EQ(e.end.how, RatesFetchEnd::How::Updated);
        EXPECT_EQ(e.end.state, QStringLiteral("Valmis"));
        EXPECT_EQ(e.end.detail, QStringLiteral("Valmis"));
        EXPECT_EQ(e.end.status, QStringLiteral("Kurssit päivitetty"));
        EXPECT_EQ(rates.statusText(), QStringLiteral("Kurssit päivitetty"));
        // One signal for the whole page, though the text page fills six boxes.
        EXPECT_EQ(changed.count(), 1);
        for (const auto& [code, rate] : row.rates)
            EXPECT_EQ(rates.rate(idx(code)), QLatin1String(rate)) << code;
        EXPECT_EQ(rates.date(), QLatin1String(row.date));
        // The page as received: status line, headers, blank line and body.
        EXPECT_EQ(folder.page(), row.answer);
        EXPECT_EQ(rates.lastAnswer(), row.answer);
        EXPECT_EQ(rates.lastPage().date, QLatin1String(row.date));
        // Reports as the body arrives, ending at its size.
        const qint64 body = row.answer.size() - row.answer.indexOf("\r\n\r\n") - 4;
        // body is what follows the first blank line, and the 4 taken off is the length of the
        // \r\n\r\n that was searched for; headers are not part of the progress. Without a report,
        // last() below would have nothing to return, so the test stops here.
        ASSERT_FALSE(e.reports.isEmpty());
        EXPECT_TRUE(std::is_sorted(e.reports.begin(), e.reports.end()));
        EXPECT_EQ(e.reports.last(), body);
        EXPECT_EQ(e.end.bytes, body);
        // One GET of the whole path with its Host line.
        const QByteArray request = server.lastRequest();
        EXPECT_TRUE(request.startsWith("GET " + QByteArray(row.path) + " HTTP/1.1\r\n")) << request.toStdString();
        EXPECT_TRUE(request.contains("\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n"));
        EXPECT_EQ(server.connections(), 1);
    }
}

// Whatever goes wrong, the last good page and the rates stay; the row and the
// status bar say what happened, and "Peruutettu" is never among them.
TEST(RatesService, AFailedDownloadKeepsTheLastGoodPageAndSaysWhy)
{
    QByteArray brokenXml = ReferenceRatesXml();
    brokenXml.chop(40);
    QByteArray badRate = TextRatesBody();
    // The two spaces pick the row inside the table; the USD line before it has one space and
    // stays. The message names the row squeezed to USD -1,5.
    badRate.replace("USD  1,3246", "USD  -1,5");
    RawHttpServer notFound(HttpAnswer(TextRatesBody(), "404 Not Found"));
    // Each answer sends the client back to the same path, so the limit on redirects is what ends
    // it.
    RawHttpServer loop("HTTP/1.1 302 Found\r\nLocation: /k\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    RawHttpServer broken(HttpAnswer(brokenXml)); // whole, but no whole XML
    RawHttpServer noRates(HttpAnswer(QByteArray(3000, 'x')));
    RawHttpServer negative(HttpAnswer(badRate));
    RawHttpServer endless("HTTP/1.0 200 OK\r\n\r\n" + QByteArray(4000, 'k'), RawHttpServer::Mode::Endless);
    RawHttpServer silent(QByteArray(), RawHttpServer::Mode::Silent);
    const quint16 closed = UnusedLocalPort();

    // Failed means that no usable answer came, as with a 404, a time-out or a bad address. Refused
    // means that the answer came whole and its content was turned down. The reason after the first
    // colon is the same in the state and in the status; the refused connection alone has a detail
    // of its own, with host and port.
    const struct {
        const char* what;
        QString url;
        int silenceMs; // 0: the service's own
        RatesFetchEnd::How how;
        QString state;
        QString detail; // empty: the state
        QString status;
    } rows[] = {
        {"not found",
         notFound.url(QStringLiteral("/k")),
         0,
         RatesFetchEnd::How::Failed,
         QStringLiteral("Virhe: palvelin vastasi 404"),
         {},
         QStringLiteral("Kursseja ei päivitetty: palvelin vastasi 404")},
        {"redirect loop",
         loop.url(QStringLiteral("/k")),
         0,
         RatesFetchEnd::How::Failed,
         QStringLiteral("Virhe: liikaa uudelleenohjauksia"),
         {},
         QStringLiteral("Kursseja ei päivitetty: liikaa uudelleenohjauksia")},
        {"broken xml",
         broken.url(QStringLiteral("/k")),
         0,
         RatesFetchEnd::How::Refused,
         QStringLiteral("Virhe: kurssisivu on viallinen"),
         {},
         QStringLiteral("Kursseja ei päivitetty: kurssisivu on viallinen")},
        {"no rates",
         noRates.url(QStringLiteral("/k")),
         0,
         RatesFetchEnd::How::Refused,
         QStringLiteral("Virhe: sivulla ei ollut kursseja"),
         {},
         QStringLiteral("Kursseja ei päivitetty: sivulla ei ollut kursseja")},
        {"a negative rate",
         negative.url(QStringLiteral("/k")),
         0,
         RatesFetchEnd::How::Refused,
         QStringLiteral("Virhe: sivulla on kelvoton kurssi USD -1,5"),
         {},
         QStringLiteral("Kursseja ei päivitetty: sivulla on kelvoton kurssi USD -1,5")},
        {"too large",
         endless.url(QStringLiteral("/k")),
         0,
         RatesFetchEnd::How::Failed,
         QStringLiteral("Virhe: liian suuri vastaus"),
         {},
         QStringLiteral("Kursseja ei päivitetty: liian suuri vastaus")},
        {"silence",
         silent.url(QStringLiteral("/k")),
         300,
         RatesFetchEnd::How::Failed,
         QStringLiteral("Virhe: aikakatkaisu"),
         {},
         QStringLiteral("Kursseja ei päivitetty: aikakatkaisu")},
        {"refused connection", QStringLiteral("http://127.0.0.1:%1/k").arg(closed), 0, RatesFetchEnd::How::Failed,
         QStringLiteral("Virhe: ei yhteyttä"), QStringLiteral("Ei yhteyttä 127.0.0.1:%1").arg(closed),
         QStringLiteral("Kursseja ei päivitetty: ei yhteyttä")},
        {"no address",
         QStringLiteral("www.pankki.example/kurssit"),
         0,
         RatesFetchEnd::How::Failed,
         QStringLiteral("Virhe: osoite ei kelpaa"),
         {},
         QStringLiteral("Kursseja ei päivitetty: osoite ei kelpaa")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Folder folder;
        RatesService rates(folder.files());
        const QStringList before = rates.rates();
        rates.setUrl(row.url);
        if (row.silenceMs) {
            // Changes a copy and hands it back whole, so the other limits keep the service's
            // values. With 300 ms the silent server is given up long before kWaitMs.
            HttpLimits limits = rates.limits();
            limits.silenceMs = row.silenceMs;
            rates.setLimits(limits);
        }
        QSignalSpy changed(&rates, &RatesService::ratesChanged);
        const Ending e = fetch(rates);
        ASSERT_TRUE(e.ended);
        EXPECT_EQ(e.end.how, row.how);
        EXPECT_EQ(e.end.state, row.state);
        EXPECT_EQ(e.end.detail, row.detail.isEmpty() ? row.state : row.detail);
        EXPECT_EQ(e.end.status, row.status);
        EXPECT_EQ(rates.statusText(), row.status);
        EXPECT_EQ(folder.page(), kOldPage);
        EXPECT_EQ(rates.rates(), before);
        EXPECT_EQ(rates.date(), QStringLiteral("3.4.2024"));
        EXPECT_EQ(changed.count(), 0);
    }
}

// A server that answers a header and then a byte every 2 s is never silent
// for long, so only the download's deadline ends it.
TEST(RatesService, ADownloadEndsAtItsDeadline)
{
    RawHttpServer trickle("HTTP/1.0 200 OK\r\n\r\n<html>", RawHttpServer::Mode::Trickle);
    Folder folder;
    RatesService rates(folder.files());
    EXPECT_EQ(rates.limits().deadlineMs, kRatesDeadlineMs);
    HttpLimits limits = rates.limits();
    // Longer than the 2 s between two bytes, so some of the trickle arrives first, and far below
    // kWaitMs.
    limits.deadlineMs = 3000;
    rates.setLimits(limits);
    rates.setUrl(trickle.url(QStringLiteral("/k")));
    const Ending e = fetch(rates);
    ASSERT_TRUE(e.ended) << "the download never ended";
    // Silence and deadline share these words, so the pause between bytes has to stay below the
    // silence limit for this to speak of the deadline.
    EXPECT_EQ(e.end.state, QStringLiteral("Virhe: aikakatkaisu"));
    EXPECT_EQ(e.end.status, QStringLiteral("Kursseja ei päivitetty: aikakatkaisu"));
    EXPECT_EQ(folder.page(), kOldPage);
    // The server notices the closed connection a little later, so this polls. A download that
    // ended but kept its socket open would fail here.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return trickle.clientLeft(); }));
}

TEST(RatesService, CancelEndsCancelledAndChangesNothing)
{
    // HTTP/1.0 without a Content-Length ends its body by closing, and this server holds the
    // connection open, so the download cannot finish before the cancel.
    RawHttpServer server("HTTP/1.0 200 OK\r\n\r\n" + QByteArray(3000, 'k'), RawHttpServer::Mode::AnswerAndHold);
    Folder folder;
    RatesService rates(folder.files());
    const QStringList before = rates.rates();
    rates.setUrl(server.url(QStringLiteral("/k")));
    // Cancels from inside the progress signal, while the service is still reporting. The body may
    // come in pieces, so smaller reports are let through until 3000 bytes are in, the count the
    // ending must then give.
    const Ending e = fetch(rates, [&](qint64 bytes) {
        if (bytes == 3000)
            rates.cancel();
    });
    ASSERT_TRUE(e.ended);
    EXPECT_EQ(e.end.how, RatesFetchEnd::How::Cancelled);
    EXPECT_EQ(e.end.state, QStringLiteral("Peruutettu"));
    EXPECT_EQ(e.end.bytes, 3000);
    EXPECT_TRUE(rates.statusText().isEmpty());
    EXPECT_EQ(folder.page(), kOldPage);
    EXPECT_EQ(rates.rates(), before);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return server.clientLeft(); }));
}

// A good download after a failed one, and a failed one after a good one:
// the status always tells the latest.
TEST(RatesService, TheStatusTellsTheLatestDownload)
{
    RawHttpServer good(HttpAnswer(TextRatesBody()));
    RawHttpServer missing(HttpAnswer(TextRatesBody(), "404 Not Found"));
    Folder folder;
    RatesService rates(folder.files());
    QStringList statuses;
    QObject::connect(&rates, &RatesService::statusChanged, [&](const QString& s) { statuses << s; });
    rates.setUrl(good.url(QStringLiteral("/k")));
    ASSERT_TRUE(fetch(rates).ended);
    rates.setUrl(missing.url(QStringLiteral("/k")));
    ASSERT_TRUE(fetch(rates).ended);
    // The empty text is the second start wiping the first result; the first start had nothing to
    // wipe and so sends no signal.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Kurssit päivitetty"), QString(),
                                     QStringLiteral("Kursseja ei päivitetty: palvelin vastasi 404")}));
    EXPECT_EQ(rates.rate(idx("USD")), QStringLiteral("1.3246"));
    EXPECT_EQ(folder.page(), HttpAnswer(TextRatesBody()));
}

TEST(RatesService, HttpsIsVerifiedAgainstTheTrustedCertificates)
{
    ASSERT_TRUE(QSslSocket::supportsSsl());
    EXPECT_FALSE(QSslConfiguration::systemCaCertificates().isEmpty()); // the system's store is there
    TempDir keys;
    const std::optional<RawHttpServer::Tls> tls = MakeTestCertificate(keys.path());
    ASSERT_TRUE(tls) << "openssl could not make a certificate";
    const QByteArray answer = HttpAnswer(ReferenceRatesXml());
    RawHttpServer server(answer, RawHttpServer::Mode::Answer, tls);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());

    // Both rounds use the same server and certificate and differ only in extraCaCertificates. The
    // trusted round comes first, so the second also shows that the trust given to one service does
    // not reach the next.
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted);
        Folder folder;
        RatesService rates(folder.files());
        if (trusted) {
            HttpLimits limits = rates.limits();
            limits.extraCaCertificates = {tls->certificate};
            rates.setLimits(limits);
        }
        rates.setUrl(server.url(QStringLiteral("/stats/eurofxref/eurofxref-daily.xml")));
        const Ending e = fetch(rates);
        ASSERT_TRUE(e.ended);
        EXPECT_EQ(e.end.state, trusted ? QStringLiteral("Valmis") : QStringLiteral("Virhe: varmenne ei kelpaa"));
        EXPECT_EQ(e.end.detail, trusted ? QStringLiteral("Valmis") : QStringLiteral("Varmenne ei kelpaa: ") + host);
        EXPECT_EQ(folder.page(), trusted ? answer : kOldPage);
        if (trusted) {
            EXPECT_TRUE(server.lastRequest().startsWith("GET /stats/eurofxref/eurofxref-daily.xml HTTP/1.1\r\n"));
        }
    }
}

// What the server sees of the address typed into the box.
TEST(RatesService, TheServerSeesOneGetOfTheWholePathWithItsHostLine)
{
    RawHttpServer server(HttpAnswer(TextRatesBody()));
    const QString at = QStringLiteral("127.0.0.1:%1").arg(server.port());
    // Spaces around the address are trimmed and the scheme may be in capitals; the part after #
    // stays with the client; spaces in the path go out as %20; name and password are dropped; an
    // address without a path asks for /.
    const struct {
        QString typed;
        const char* requestLine;
    } rows[] = {
        {QStringLiteral("http://%1/a/b/c.asp").arg(at), "GET /a/b/c.asp HTTP/1.1"},
        {QStringLiteral("  HTTP://%1/1/2/3/4/5/6/7/8/9/10/11  ").arg(at), "GET /1/2/3/4/5/6/7/8/9/10/11 HTTP/1.1"},
        {QStringLiteral("http://%1/kurssit?p=1#loppu").arg(at), "GET /kurssit?p=1 HTTP/1.1"},
        {QStringLiteral("http://%1/kurssit ja korot.html").arg(at), "GET /kurssit%20ja%20korot.html HTTP/1.1"},
        {QStringLiteral("http://nimi:salasana@%1/x").arg(at), "GET /x HTTP/1.1"},
        {QStringLiteral("http://%1").arg(at), "GET / HTTP/1.1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        Folder folder;
        RatesService rates(folder.files());
        rates.setUrl(row.typed);
        ASSERT_TRUE(fetch(rates).ended);
        const QByteArray request = server.lastRequest();
        EXPECT_TRUE(request.startsWith(QByteArray(row.requestLine) + "\r\n")) << request.toStdString();
        EXPECT_TRUE(request.contains("\r\nHost: " + at.toLatin1() + "\r\n"));
        EXPECT_FALSE(request.contains("Authorization")) << "credentials are never sent";
        EXPECT_FALSE(request.contains("salasana"));
    }
    // Addresses with no server to ask go nowhere and say so.
    for (const char* typed : {"www.pankki.example/a", "http:///x", "http://h h/x", "http://h:8a/x", ""}) {
        // In turn: no scheme, no host, a space in the host, a port that is no number, and nothing
        // at all. fetch() still returns true for them and reports the refusal as an ending.
        SCOPED_TRACE(typed);
        Folder folder;
        RatesService rates(folder.files());
        rates.setUrl(QString::fromLatin1(typed));
        const Ending e = fetch(rates);
        ASSERT_TRUE(e.ended);
        EXPECT_EQ(e.end.state, QStringLiteral("Virhe: osoite ei kelpaa"));
    }
    // Six addresses, six connections: none was asked twice, and the unusable ones added none.
    EXPECT_EQ(server.connections(), int(std::size(rows)));
}

// The download window's list driven as the window drives it, by a real download.
TEST(DownloadRows, FollowADownloadToItsEnd)
{
    RawHttpServer server(HttpAnswer(TextRatesBody()));
    Folder folder;
    RatesService rates(folder.files());
    rates.setUrl(server.url(QStringLiteral("/k")));
    DownloadRows rows;
    int finals = 0;
    QStringList shownBytes;
    QObject context;
    QObject::connect(&rates, &RatesService::fetchProgress, &context, [&](qint64 bytes) {
        // Progress passes no state and no detail, just the bytes. The row is found by its name, so
        // startDownload() must come before the first report.
        rows.updateDownloadRow(QStringLiteral("Valuta.txt"), {}, QString::number(bytes), {});
        shownBytes << rows.rows().first().subItems.value(1);
    });
    QObject::connect(&rates, &RatesService::fetchFinished, &context, [&](const RatesFetchEnd& end) {
        bool final = false;
        const DownloadRows::Reaction r = rows.updateDownloadRow(QStringLiteral("Valuta.txt"), end.state,
                                                                QString::number(end.bytes), end.detail, &final);
        EXPECT_FALSE(r.cancelEnabled);
        finals += final ? 1 : 0;
    });

    // The return value is the row's index. The row starts with one empty column; beginDownload()
    // makes it three: state, progress and detail.
    EXPECT_EQ(rows.startDownload(QStringLiteral("Valuta.txt")), 0);
    EXPECT_EQ(rows.rows().first().subItems, QStringList{QString()});
    EXPECT_TRUE(rows.beginDownload().cancelEnabled);
    EXPECT_EQ(rows.rows().first().subItems, (QStringList{QStringLiteral("Lataus"), QStringLiteral("0%"), QString()}));
    ASSERT_TRUE(fetch(rates).ended);
    EXPECT_EQ(finals, 1);
    EXPECT_FALSE(shownBytes.isEmpty());
    // The last progress report and the ending carry the same byte count, so the second column
    // keeps its text when the row is closed.
    EXPECT_EQ(rows.rows().first().subItems,
              (QStringList{QStringLiteral("Valmis"), shownBytes.last(), QStringLiteral("Valmis")}));

    // A new "&Kurssit" reuses the row and starts it over.
    EXPECT_EQ(rows.startDownload(QStringLiteral("Valuta.txt")), 0);
    rows.beginDownload();
    EXPECT_EQ(rows.rows().first().subItems.value(1), QStringLiteral("0%"));
    const DownloadRows::Reaction failed = rows.updateDownloadRow(
        QStringLiteral("Valuta.txt"), QStringLiteral("Virhe: aikakatkaisu"), {}, QStringLiteral("Virhe: aikakatkaisu"));
    EXPECT_FALSE(failed.cancelEnabled);
    EXPECT_FALSE(failed.cancelled) << "a failure is no cancel of the user's";
    // Peruutettu is the state the service gives for a cancel, and it marks the ending as the
    // user's own; the error text above does not.
    const DownloadRows::Reaction cancelled =
        rows.updateDownloadRow(QStringLiteral("Valuta.txt"), QStringLiteral("Peruutettu"), {}, {});
    EXPECT_TRUE(cancelled.cancelled);
    // Reports of a download the list does not hold are dropped.
    bool final = true;
    // final starts as true, so the check proves that a dropped report writes false into it. No row
    // is added either.
    rows.updateDownloadRow(QStringLiteral("Muu.txt"), QStringLiteral("Valmis"), {}, {}, &final);
    EXPECT_FALSE(final);
    EXPECT_EQ(rows.rows().size(), 1);
}

} // namespace
