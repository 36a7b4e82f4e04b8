/*
 * Runs HttpClient against a local server and checks both the reported outcome and what is left in
 * the target folder. The first test takes a table of addresses and limits through the same steps:
 * start, refuse a second start, wait for finished, compare result, progress and files. The second
 * covers a target that cannot be written and a cancelled download. Downloads run on the event
 * loop, so the tests wait on a signal spy that keeps the loop turning.
 */
#include "net/HttpClient.h"

#include "TestHttpServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using testsupport::TempDir;

namespace {

// Longer than the 8000 ms in the normal limits, so the client's own limits get to end a download
// before the test gives up.
constexpr int kWaitMs = 10000;

// Port 0 lets the system pick a free port. After the close nothing listens there, so a connection
// to it is refused.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// A repeating alphabet, so byte 26 is 'a' again. Lost or shifted bytes show up in a comparison,
// which a constant filling would hide.
QByteArray bodyOf(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

} // namespace

// The release download through the one client, against the release site's kind of server.
TEST(HttpDownload, AnswersRedirectsBoundsAndTimeOuts)
{
    TestHttpServer server;
    // 204800 bytes: inside the normal bound of 1 MiB and above the small one of 102400.
    const QByteArray file = bodyOf(200 * 1024);
    server.serve("/file", file);
    server.redirect("/moved", "/file");
    // Leads to /moved, which leads on to /file, so this address takes two hops, the first absolute
    // and the second relative.
    server.redirect("/moved-twice", server.url("/moved").toLatin1(), 301);
    server.redirect("/loop", "/loop");
    server.serve("/error", TestHttpServer::Response{500, "oops", {}, true, -1});
    server.serve("/unannounced", TestHttpServer::Response{200, file, {}, false, -1});
    // Sends 1000 bytes of the body and then nothing more, which is why the last progress value
    // below must be 1000.
    server.serve("/stall", TestHttpServer::Response{200, file, {}, true, 1000});

    const HttpLimits normal{1024 * 1024, 3000, 8000, 5, {}};
    // Each variant differs from normal in a single limit, so the failure a row expects can be put
    // down to that limit. The same stalled address ends as Silence or as Deadline depending on
    // which one is 300 ms.
    HttpLimits small = normal;
    small.maxBytes = 100 * 1024;
    HttpLimits quickStall = normal;
    quickStall.silenceMs = 300;
    HttpLimits quickTotal = normal;
    quickTotal.deadlineMs = 300;

    const struct {
        const char* what;
        QString url;
        HttpLimits limits;
        HttpFailure error;
        // 0 means the status is not compared.
        int status;
    } rows[] = {
        {"plain answer", server.url("/file"), normal, HttpFailure::None, 200},
        {"relative redirect", server.url("/moved"), normal, HttpFailure::None, 200},
        {"two redirects", server.url("/moved-twice"), normal, HttpFailure::None, 200},
        {"redirect loop", server.url("/loop"), normal, HttpFailure::Redirects, 0},
        {"missing file", server.url("/nothing"), normal, HttpFailure::Status, 404},
        {"server error", server.url("/error"), normal, HttpFailure::Status, 500},
        {"announced too large", server.url("/file"), small, HttpFailure::TooLarge, 0},
        {"too large without a length", server.url("/unannounced"), small, HttpFailure::TooLarge, 0},
        {"unannounced within bound", server.url("/unannounced"), normal, HttpFailure::None, 200},
        {"server falls silent", server.url("/stall"), quickStall, HttpFailure::Silence, 0},
        {"whole download too slow", server.url("/stall"), quickTotal, HttpFailure::Deadline, 0},
        {"nobody listening", QStringLiteral("http://127.0.0.1:%1/file").arg(closedPort()), normal,
         HttpFailure::NoConnection, 0},
        {"not a web address", QStringLiteral("file:///etc/passwd"), normal, HttpFailure::BadAddress, 0},
        {"ftp address", QStringLiteral("ftp://127.0.0.1/file"), normal, HttpFailure::BadAddress, 0},
    };

    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        // A file from before must survive every failed download and be replaced by a successful
        // one.
        dir.write(QStringLiteral("target.bin"), "earlier file");
        HttpClient download;
        QSignalSpy done(&download, &HttpClient::finished);
        QList<qint64> received;
        QObject::connect(&download, &HttpClient::progress, [&received](qint64 r, qint64) { received << r; });
        // The event loop keeps turning while a download waits.
        int ticks = 0;
        // Ticks every 20 ms, about 15 times during a 300 ms limit. The check below asks for 5,
        // which leaves room for a slow machine but still fails if the client blocks the loop.
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(20);
        QElapsedTimer clock;
        clock.start();

        ASSERT_TRUE(download.download(QUrl(row.url), dir.file(QStringLiteral("target.bin")), row.limits));
        // Refused while the first is running. The folder listing at the end also shows that
        // other.bin was never created.
        EXPECT_FALSE(download.download(QUrl(row.url), dir.file(QStringLiteral("other.bin")), row.limits));
        // wait() counts only signals that arrive during the call, so even a refused address must
        // report through the event loop and not from inside download().
        ASSERT_TRUE(done.wait(kWaitMs));
        const auto result = done.first().first().value<HttpResult>();
        EXPECT_EQ(result.failure, row.error) << result.detail.toStdString();
        EXPECT_FALSE(download.isRunning());
        if (row.status != 0) {
            EXPECT_EQ(result.status, row.status);
        }
        if (row.error == HttpFailure::None) {
            EXPECT_EQ(dir.read(QStringLiteral("target.bin")), file);
            EXPECT_EQ(result.bytes, file.size());
            ASSERT_FALSE(received.isEmpty());
            EXPECT_EQ(received.last(), file.size());
        } else {
            EXPECT_EQ(dir.read(QStringLiteral("target.bin")), QByteArray("earlier file"));
        }
        if (row.error == HttpFailure::Silence || row.error == HttpFailure::Deadline) {
            EXPECT_LT(clock.elapsed(), 3000);
            EXPECT_GE(ticks, 5);
            // What came before the silence was counted.
            ASSERT_FALSE(received.isEmpty());
            EXPECT_EQ(received.last(), 1000);
        }
        if (row.error == HttpFailure::Status) {
            EXPECT_TRUE(received.isEmpty()) << "an error page is no progress";
        }
        // No temporary file is left behind, whatever happened.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("target.bin")});
    }
}

TEST(HttpDownload, UnwritableTargetAndAbortLeaveNothing)
{
    TestHttpServer server;
    // Stops after 100 of 5000 bytes, so the download is still unfinished when the cancel arrives
    // 200 ms later.
    server.serve("/stall", TestHttpServer::Response{200, bodyOf(5000), {}, true, 100});
    TempDir dir;

    HttpClient download;
    QSignalSpy done(&download, &HttpClient::finished);
    download.download(QUrl(server.url("/stall")), dir.file(QStringLiteral("no/such/folder/x")), HttpLimits{});
    ASSERT_TRUE(done.wait(kWaitMs));
    // takeFirst removes this result from the spy, so the next check reads the second download's
    // own result.
    EXPECT_EQ(done.takeFirst().first().value<HttpResult>().failure, HttpFailure::WriteFailed);

    // The same client is used again, which also shows that a failed download leaves it ready for
    // another.
    download.download(QUrl(server.url("/stall")), dir.file(QStringLiteral("x")), HttpLimits{});
    // The cancel has to come from a timer, because the test itself is held in wait() by then.
    QTimer::singleShot(200, &download, &HttpClient::cancel);
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(done.takeFirst().first().value<HttpResult>().failure, HttpFailure::Cancelled);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
