/*
 * Drives HttpClient over real loopback connections and checks the result it ends with. Each test
 * sets up one or more RawHttpServer objects with exact answer bytes, passes a URL and limits to
 * fetch(), and compares the returned Transfer with what was served. fetch() runs the Qt event loop
 * in the test's thread while each server works on its own thread, so the server's blocking calls
 * cannot stall the client. The table-driven tests make a new client for each row, while the
 * servers live through the whole test.
 */
#include "net/HttpClient.h"

#include "RawHttpServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QSslSocket>

#include <gtest/gtest.h>

#include <optional>

using testsupport::TempDir;

namespace {

// Must stay above the longest limit a row relies on, the 5000 ms deadline, or a transfer that ends
// correctly would count as one that never ended.
constexpr int kWaitMs = 20000;

// While `ended` is false, `result` is only a default value, so the tests assert `ended` before
// they read it.
struct Transfer {
    HttpResult result;
    // Running totals as reported, not the sizes of single pieces.
    QList<qint64> progress;
    bool ended = false;
};

// One transfer to its end through the event loop; `onProgress` may act on the client.
Transfer fetch(HttpClient& client, const QString& url, const HttpLimits& limits, const QString& target = {},
               const std::function<void(HttpClient&, qint64)>& onProgress = {})
{
    Transfer run;
    // The connection lives only as long as this object. The lambda holds references to locals of
    // fetch(), so a progress signal after the return, for instance after a timeout, must not reach
    // it.
    QObject context;
    QObject::connect(&client, &HttpClient::progress, &context, [&](qint64 received) {
        run.progress << received;
        if (onProgress)
            onProgress(client, received);
    });
    // Made before the start, so that a signal sent from inside the start call is seen by the
    // isEmpty() check below.
    QSignalSpy finished(&client, &HttpClient::finished);
    // An empty target asks for the body in memory; otherwise the answer goes to the file at that
    // path.
    const bool started = target.isEmpty() ? client.get(QUrl(url), limits) : client.download(QUrl(url), target, limits);
    EXPECT_TRUE(started);
    EXPECT_TRUE(client.isRunning());
    // A second transfer waits for the first to end.
    EXPECT_FALSE(client.get(QUrl(url), limits));
    // Never from inside the call that started it.
    EXPECT_TRUE(finished.isEmpty());
    // wait() looks for a new signal from here on. One that had already come would leave it waiting
    // the full time and returning false.
    run.ended = finished.wait(kWaitMs);
    if (!run.ended)
        return run;
    EXPECT_EQ(finished.count(), 1);
    run.result = finished.first().first().value<HttpResult>();
    EXPECT_FALSE(client.isRunning());
    return run;
}

// Repeats a to z, so that lost or misplaced bytes show in a comparison, which a constant fill
// would hide. Index 25 gives 'z', index 26 gives 'a' again.
QByteArray page(int size)
{
    QByteArray body(size, '\0');
    for (int i = 0; i < size; ++i)
        body[i] = char('a' + i % 26);
    return body;
}

// The zero length makes the answer complete at the blank line, so the client has nothing more to
// wait for before it follows the redirect.
QByteArray redirectTo(const QByteArray& location)
{
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

TEST(HttpClient, WholeAnswerWithStatus200IsKeptWithItsHeadAndProgress)
{
    const QByteArray body = page(5000);
    RawHttpServer server(HttpAnswer(body));
    HttpClient client;
    const Transfer run = fetch(client, server.url(QStringLiteral("/a/b/c.txt?x=1#loppu")), HttpLimits{});
    ASSERT_TRUE(run.ended);
    EXPECT_TRUE(run.result.ok()) << run.result.detail.toStdString();
    EXPECT_EQ(run.result.status, 200);
    EXPECT_EQ(run.result.body, body);
    EXPECT_EQ(run.result.bytes, body.size());
    // The head as the server wrote it, so that head and body are the answer again.
    EXPECT_EQ(run.result.head + run.result.body, HttpAnswer(body));
    ASSERT_FALSE(run.progress.isEmpty());
    // How many reports come depends on how the bytes arrive, so only their order and the last
    // total, 5000, are fixed.
    EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
    EXPECT_EQ(run.progress.last(), body.size());
    EXPECT_EQ(run.result.host, QStringLiteral("127.0.0.1:%1").arg(server.port()));
    // One GET of the whole path and query, with the host; the fragment stays home.
    const QByteArray request = server.lastRequest();
    EXPECT_TRUE(request.startsWith("GET /a/b/c.txt?x=1 HTTP/1.1\r\n")) << request.toStdString();
    EXPECT_TRUE(request.contains("\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n"));
    EXPECT_TRUE(HttpFailureText(run.result).isEmpty());
}

// Every way a transfer can fail ends it with its own reason, in Finnish.
TEST(HttpClient, EveryFailureEndsTheTransferWithItsReason)
{
    // The error pages have bodies, so the row checks below prove that these are neither reported
    // as progress nor kept.
    RawHttpServer missing(HttpAnswer(page(3000), "404 Not Found"));
    RawHttpServer broken(HttpAnswer(page(500), "500 Internal Server Error"));
    // Each request gets the same redirect to the same path, so the chain ends only when the client
    // gives up.
    RawHttpServer loop(redirectTo("/kierros"));
    RawHttpServer silent(QByteArray(), RawHttpServer::Mode::Silent);
    // A header and then a byte every 2 s: never silent long enough, never done.
    RawHttpServer trickle("HTTP/1.0 200 OK\r\n\r\nk", RawHttpServer::Mode::Trickle);
    // The length in the head, 200000, is already over the 102400 bytes that `small` allows.
    RawHttpServer announced(HttpAnswer(page(200000)));
    // Without a length, only counting can find the excess. Repeated heads count as body too: after
    // 25 copies the body is 4000 + 24 * 4019 = 100456 bytes, and the 26th takes it past 102400.
    RawHttpServer endless("HTTP/1.0 200 OK\r\n\r\n" + page(4000), RawHttpServer::Mode::Endless);
    // Promises 9000 bytes and closes after 100, so the close cannot pass for a normal end.
    RawHttpServer cut("HTTP/1.1 200 OK\r\nContent-Length: 9000\r\nConnection: close\r\n\r\n" + page(100));
    const quint16 closed = UnusedLocalPort();

    HttpLimits quickSilence;
    quickSilence.silenceMs = 300;
    HttpLimits deadline;
    deadline.silenceMs = 3000; // longer than the trickle's pauses
    // The trickle sends at about 0, 2 and 4 s. No pause reaches the 3 s silence limit, so only
    // this deadline can end the transfer.
    deadline.deadlineMs = 5000;
    HttpLimits small;
    small.maxBytes = 100 * 1024;

    const struct {
        const char* what;
        QString url;
        HttpLimits limits;
        HttpFailure failure;
        // Zero means that the row does not check the status.
        int status;
        // Silence and Deadline share one text, so only `failure` tells those two rows apart.
        const char* text;
    } rows[] = {
        {"not found", missing.url(QStringLiteral("/k")), HttpLimits{}, HttpFailure::Status, 404,
         "palvelin vastasi 404"},
        {"server error", broken.url(QStringLiteral("/k")), HttpLimits{}, HttpFailure::Status, 500,
         "palvelin vastasi 500"},
        {"redirect loop", loop.url(QStringLiteral("/kierros")), HttpLimits{}, HttpFailure::Redirects, 0,
         "liikaa uudelleenohjauksia"},
        {"silence", silent.url(QStringLiteral("/k")), quickSilence, HttpFailure::Silence, 0, "aikakatkaisu"},
        {"trickle past the deadline", trickle.url(QStringLiteral("/k")), deadline, HttpFailure::Deadline, 0,
         "aikakatkaisu"},
        {"announced too large", announced.url(QStringLiteral("/k")), small, HttpFailure::TooLarge, 0,
         "liian suuri vastaus"},
        {"endless answer", endless.url(QStringLiteral("/k")), small, HttpFailure::TooLarge, 0, "liian suuri vastaus"},
        {"connection cut short", cut.url(QStringLiteral("/k")), HttpLimits{}, HttpFailure::Broken, 0, "yhteys katkesi"},
        {"refused connection", QStringLiteral("http://127.0.0.1:%1/k").arg(closed), HttpLimits{},
         HttpFailure::NoConnection, 0, "ei yhteyttä"},
        {"no scheme", QStringLiteral("www.pankki.example/kurssit"), HttpLimits{}, HttpFailure::BadAddress, 0,
         "osoite ei kelpaa"},
        {"not a web address", QStringLiteral("ftp://127.0.0.1/k"), HttpLimits{}, HttpFailure::BadAddress, 0,
         "osoite ei kelpaa"},
        {"port out of range", QStringLiteral("http://127.0.0.1:99999/k"), HttpLimits{}, HttpFailure::BadAddress, 0,
         "osoite ei kelpaa"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        HttpClient client;
        const Transfer run = fetch(client, row.url, row.limits);
        ASSERT_TRUE(run.ended) << "the transfer never ended";
        EXPECT_EQ(run.result.failure, row.failure) << run.result.detail.toStdString();
        // Only these rows can demand empty progress: others, such as the endless answer, deliver
        // part of a 200 body before they fail.
        if (row.status != 0) {
            EXPECT_EQ(run.result.status, row.status);
            EXPECT_TRUE(run.progress.isEmpty()) << "an error page is no progress";
        }
        EXPECT_EQ(HttpFailureText(run.result), QString::fromUtf8(row.text));
        // Holds even where bytes had come in, as with the 100 bytes of the cut connection: a
        // failed transfer hands out no partial body.
        EXPECT_TRUE(run.result.body.isEmpty());
    }
}

TEST(HttpClient, CancelEndsAtOnceAndTheServerSeesTheClientGo)
{
    // HTTP/1.0 without a length ends only when the connection closes. The server holds it open, so
    // the transfer is still running after all 3000 bytes and only the cancel ends it.
    RawHttpServer server("HTTP/1.0 200 OK\r\n\r\n" + page(3000), RawHttpServer::Mode::AnswerAndHold);
    HttpClient client;
    bool cancelled = false;
    const Transfer run =
        fetch(client, server.url(QStringLiteral("/k")), HttpLimits{}, {}, [&](HttpClient& c, qint64 got) {
            // Waiting for the full 3000 makes the byte count below exact, and the flag limits this
            // to one cancel. The call comes from inside a progress signal, so the client has to
            // cope with being ended while it reports.
            if (got == 3000 && !cancelled) {
                cancelled = true;
                c.cancel();
            }
        });
    ASSERT_TRUE(run.ended);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(run.result.failure, HttpFailure::Cancelled);
    EXPECT_EQ(HttpFailureText(run.result), QStringLiteral("peruutettu"));
    EXPECT_EQ(run.result.bytes, 3000);
    // The server notices the close on its own thread, possibly after the client has finished, so
    // the flag is polled.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return server.clientLeft(); }));
}

// The file appears only with a whole 200 answer; any failure leaves the earlier one.
TEST(HttpClient, DownloadReplacesTheFileOnlyWithAWholeAnswer)
{
    const QByteArray body = page(70000);
    RawHttpServer good(HttpAnswer(body));
    RawHttpServer missing(HttpAnswer(page(3000), "404 Not Found"));
    RawHttpServer cut("HTTP/1.1 200 OK\r\nContent-Length: 90000\r\nConnection: close\r\n\r\n" + page(1000));
    const struct {
        const char* what;
        QString url;
        HttpFailure failure;
    } rows[] = {
        {"whole", good.url(QStringLiteral("/f")), HttpFailure::None},
        {"not found", missing.url(QStringLiteral("/f")), HttpFailure::Status},
        {"cut short", cut.url(QStringLiteral("/f")), HttpFailure::Broken},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new folder for each row, so that the earlier content is really there and no row sees
        // the file of the one before.
        TempDir dir;
        dir.write(QStringLiteral("kohde.bin"), "aiempi");
        HttpClient client;
        const Transfer run = fetch(client, row.url, HttpLimits{}, dir.file(QStringLiteral("kohde.bin")));
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.result.failure, row.failure);
        EXPECT_TRUE(run.result.body.isEmpty()) << "a download goes to the file, not to memory";
        EXPECT_EQ(dir.read(QStringLiteral("kohde.bin")), row.failure == HttpFailure::None ? body : "aiempi");
        // No temporary file is left behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kohde.bin")});
    }

    // A target folder that cannot take the file says so before anything is asked.
    TempDir dir;
    HttpClient client;
    // The "whole" row has already connected to this server, so the count is compared with its
    // earlier value and not with zero.
    const int asked = good.connections();
    // fetch() expects the start to succeed, so even a target that cannot be written is reported
    // through finished and not by a false return.
    const Transfer run =
        fetch(client, good.url(QStringLiteral("/f")), HttpLimits{}, dir.file(QStringLiteral("ei/ole/x")));
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.result.failure, HttpFailure::WriteFailed);
    EXPECT_EQ(good.connections(), asked);
}

TEST(HttpClient, HttpsIsCheckedAgainstTheTrustedCertificates)
{
    ASSERT_TRUE(QSslSocket::supportsSsl());
    TempDir keys;
    const std::optional<RawHttpServer::Tls> tls = MakeTestCertificate(keys.path());
    ASSERT_TRUE(tls) << "openssl could not make a certificate";
    const QByteArray body = page(2000);
    RawHttpServer server(HttpAnswer(body), RawHttpServer::Mode::Answer, tls);
    // An https page sending the client on to plain http.
    RawHttpServer plain(HttpAnswer(body));
    // The redirect itself travels over a trusted connection, so the change to plain http is the
    // only thing left to object to.
    RawHttpServer downgrade(redirectTo(plain.url(QStringLiteral("/k")).toLatin1()), RawHttpServer::Mode::Answer, tls);

    HttpLimits trusted;
    // The certificate is self-signed, so adding it as an authority is enough for the server to
    // pass the check.
    trusted.extraCaCertificates = {tls->certificate};
    // The first two rows ask the same server and differ only in their limits, so the added
    // certificate alone decides the outcome.
    const struct {
        const char* what;
        QString url;
        HttpLimits limits;
        HttpFailure failure;
        const char* text;
    } rows[] = {
        {"trusted", server.url(QStringLiteral("/k")), trusted, HttpFailure::None, ""},
        {"not trusted", server.url(QStringLiteral("/k")), HttpLimits{}, HttpFailure::Certificate, "varmenne ei kelpaa"},
        {"down to http", downgrade.url(QStringLiteral("/k")), trusted, HttpFailure::Downgrade,
         "uudelleenohjaus salaamattomaan osoitteeseen"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        HttpClient client;
        const Transfer run = fetch(client, row.url, row.limits);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.result.failure, row.failure) << run.result.detail.toStdString();
        EXPECT_EQ(HttpFailureText(run.result), QString::fromUtf8(row.text));
        EXPECT_EQ(run.result.body, row.failure == HttpFailure::None ? body : QByteArray());
    }
    // The redirect has to be refused before a connection is made; dropping the plain answer
    // afterwards would not be enough.
    EXPECT_EQ(plain.connections(), 0);
}

} // namespace
