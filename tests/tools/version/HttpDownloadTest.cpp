#include "tools/version/HttpDownload.h"

#include "TestHttpServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using testsupport::TempDir;

namespace {

constexpr int kWaitMs = 10000;

quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

QByteArray bodyOf(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

} // namespace

TEST(HttpDownload, AnswersRedirectsBoundsAndTimeOuts)
{
    TestHttpServer server;
    const QByteArray file = bodyOf(200 * 1024);
    server.serve("/file", file);
    server.redirect("/moved", "/file");
    server.redirect("/moved-twice", server.url("/moved").toLatin1(), 301);
    server.redirect("/loop", "/loop");
    server.serve("/error", TestHttpServer::Response{500, "oops", {}, true, -1});
    server.serve("/unannounced", TestHttpServer::Response{200, file, {}, false, -1});
    server.serve("/stall", TestHttpServer::Response{200, file, {}, true, 1000});

    const DownloadLimits normal{1024 * 1024, 3000, 8000, 5};
    DownloadLimits small = normal;
    small.maxBytes = 100 * 1024;
    DownloadLimits quickStall = normal;
    quickStall.stallTimeoutMs = 300;
    DownloadLimits quickTotal = normal;
    quickTotal.totalTimeoutMs = 300;

    const struct {
        const char* what;
        QString url;
        DownloadLimits limits;
        DownloadError error;
        int status;
    } rows[] = {
        {"plain answer", server.url("/file"), normal, DownloadError::None, 200},
        {"relative redirect", server.url("/moved"), normal, DownloadError::None, 200},
        {"two redirects", server.url("/moved-twice"), normal, DownloadError::None, 200},
        {"redirect loop", server.url("/loop"), normal, DownloadError::Connection, 0},
        {"missing file", server.url("/nothing"), normal, DownloadError::HttpStatus, 404},
        {"server error", server.url("/error"), normal, DownloadError::HttpStatus, 500},
        {"announced too large", server.url("/file"), small, DownloadError::TooLarge, 0},
        {"too large without a length", server.url("/unannounced"), small, DownloadError::TooLarge, 0},
        {"unannounced within bound", server.url("/unannounced"), normal, DownloadError::None, 200},
        {"server falls silent", server.url("/stall"), quickStall, DownloadError::TimedOut, 0},
        {"whole download too slow", server.url("/stall"), quickTotal, DownloadError::TimedOut, 0},
        {"nobody listening", QStringLiteral("http://127.0.0.1:%1/file").arg(closedPort()), normal,
         DownloadError::Connection, 0},
        {"not a web address", QStringLiteral("file:///etc/passwd"), normal, DownloadError::BadAddress, 0},
        {"ftp address", QStringLiteral("ftp://127.0.0.1/file"), normal, DownloadError::BadAddress, 0},
    };

    QNetworkAccessManager network;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        dir.write(QStringLiteral("target.bin"), "earlier file");
        HttpDownload download(&network);
        QSignalSpy done(&download, &HttpDownload::finished);
        QList<qint64> received;
        QObject::connect(&download, &HttpDownload::progress, [&received](qint64 r, qint64) { received << r; });
        // The event loop keeps turning while a download waits.
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(20);
        QElapsedTimer clock;
        clock.start();

        ASSERT_TRUE(download.start(QUrl(row.url), dir.file(QStringLiteral("target.bin")), row.limits));
        EXPECT_FALSE(download.start(QUrl(row.url), dir.file(QStringLiteral("other.bin")), row.limits));
        ASSERT_TRUE(done.wait(kWaitMs));
        const auto result = done.first().first().value<DownloadResult>();
        EXPECT_EQ(result.error, row.error) << result.detail.toStdString();
        EXPECT_FALSE(download.isRunning());
        if (row.status != 0) {
            EXPECT_EQ(result.httpStatus, row.status);
        }
        if (row.error == DownloadError::None) {
            EXPECT_EQ(dir.read(QStringLiteral("target.bin")), file);
            EXPECT_EQ(result.bytes, file.size());
            ASSERT_FALSE(received.isEmpty());
            EXPECT_EQ(received.last(), file.size());
        } else {
            EXPECT_EQ(dir.read(QStringLiteral("target.bin")), QByteArray("earlier file"));
        }
        if (row.error == DownloadError::TimedOut) {
            EXPECT_LT(clock.elapsed(), 3000);
            EXPECT_GE(ticks, 5);
            // What came before the silence was counted.
            ASSERT_FALSE(received.isEmpty());
            EXPECT_EQ(received.last(), 1000);
        }
        if (row.error == DownloadError::HttpStatus) {
            EXPECT_TRUE(received.isEmpty()) << "an error page is no progress";
        }
        // No temporary file is left behind, whatever happened.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("target.bin")});
    }
}

TEST(HttpDownload, UnwritableTargetAndAbortLeaveNothing)
{
    TestHttpServer server;
    server.serve("/stall", TestHttpServer::Response{200, bodyOf(5000), {}, true, 100});
    QNetworkAccessManager network;
    TempDir dir;

    HttpDownload download(&network);
    QSignalSpy done(&download, &HttpDownload::finished);
    download.start(QUrl(server.url("/stall")), dir.file(QStringLiteral("no/such/folder/x")), DownloadLimits{});
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(done.takeFirst().first().value<DownloadResult>().error, DownloadError::WriteFailed);

    download.start(QUrl(server.url("/stall")), dir.file(QStringLiteral("x")), DownloadLimits{});
    QTimer::singleShot(200, &download, &HttpDownload::abort);
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(done.takeFirst().first().value<DownloadResult>().error, DownloadError::Aborted);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
