/*
 * Runs real downloads against a local server and checks the reported end, the byte counts and the
 * file left on disk. fetch starts a download, runs the event loop until finished arrives and
 * gathers what was reported into an Ending. The state is "Lataus" while data comes in and "Valmis"
 * or "Peruutettu" at the end, with a detail text for the reason. Several tests put an old file in
 * place first, to see whether a failed transfer leaves it alone. The last test feeds the same
 * signals into DownloadRows, which tells its owner when to parse the page.
 */
#include "RatesFixtures.h"
#include "TestHttpServer.h"

#include "tools/currency/CurrencyTable.h"
#include "tools/currency/DownloadRows.h"
#include "tools/currency/RatesDownload.h"
#include "tools/currency/RatesPage.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::TempDir;

constexpr int kWaitMs = 20000;
// Text no server here sends, so finding it after a transfer proves that the file was not replaced.
const QByteArray kOldFile = "vanha sivu";

struct Ending {
    QString state;
    QString bytes;
    QString detail;
    QList<qint64> reports; // bytes of every progress report
    bool reportsOnMainThread = true;
};

// Runs one download to its end through the event loop.
Ending fetch(RatesDownload& download, const QString& url)
{
    Ending end;
    // The connection ends with this object when fetch returns. The download outlives the call, and
    // a later report would otherwise write to a local Ending that is gone.
    QObject context;
    QObject::connect(&download, &RatesDownload::progressed, &context,
                     [&](const QString& state, const QString& bytes, const QString&) {
                         EXPECT_EQ(state, QStringLiteral("Lataus"));
                         end.reports << bytes.toLongLong();
                         // One report from another thread turns the flag false for good, whatever
                         // follows.
                         end.reportsOnMainThread =
                             end.reportsOnMainThread && QThread::currentThread() == qApp->thread();
                     });
    // The spy must exist before start(). wait() counts signals that arrive while it waits, so an
    // end reported from inside start() would look like a time-out; the end has to come through the
    // event loop.
    QSignalSpy finished(&download, &RatesDownload::finished);
    EXPECT_TRUE(download.start(url));
    EXPECT_TRUE(download.isRunning());
    if (!finished.wait(kWaitMs)) {
        ADD_FAILURE() << "no end within the time-out";
        return end;
    }
    EXPECT_EQ(finished.count(), 1);
    const QList<QVariant> args = finished.takeFirst();
    end.state = args[0].toString();
    end.bytes = args[1].toString();
    end.detail = args[2].toString();
    EXPECT_FALSE(download.isRunning());
    return end;
}

// Reports come after every chunk of at most 129 bytes and add up to the total.
void expectChunkedReports(const Ending& end, qint64 total)
{
    EXPECT_TRUE(end.reportsOnMainThread);
    // Asserted because last() below needs a non-empty list.
    ASSERT_FALSE(end.reports.isEmpty());
    // Rounds the division up: 1500 bytes in chunks of 129 need (1500 + 128) / 129 = 12 reports.
    // More are allowed, since a read may bring less than a full chunk.
    EXPECT_GE(end.reports.size(), (total + kRatesChunkBytes - 1) / kRatesChunkBytes);
    qint64 previous = 0;
    for (qint64 bytes : end.reports) {
        EXPECT_GT(bytes, previous);
        EXPECT_LE(bytes - previous, kRatesChunkBytes);
        previous = bytes;
    }
    EXPECT_EQ(end.reports.last(), total);
}

bool eventually(const std::function<bool()>& condition)
{
    // Waits up to about five seconds in steps of 10 ms. qWait keeps the event loop running, which
    // a plain sleep would not, so sockets in this thread can still notice a disconnect.
    for (int i = 0; i < 500 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

// An answer of exactly `size` bytes.
QByteArray answerOfSize(qsizetype size)
{
    // The header counts towards the size, because the download's limits apply to the whole answer.
    // It takes 19 bytes, so a size of 1500 leaves 1481 bytes of filler, and a size below 19 cannot
    // be built.
    QByteArray a = "HTTP/1.0 200 OK\r\n\r\n";
    a += QByteArray(size - a.size(), 'k');
    return a;
}

QString hostOf(const TestHttpServer& server) { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }

TEST(RatesDownload, FetchesBothPageFormatsByteForByteFromALocalServer)
{
    const struct {
        const char* name;
        QByteArray answer;
        const char* path;
        const char* date;
        int rates;
    } rows[] = {
        {"text rows", HttpAnswer(TextRatesBody()), "/kurssit/valuutat.html", "14.12.2006", 6},
        {"reference xml", HttpAnswer(ReferenceRatesXml(), "200 OK"), "/stats/eurofxref/eurofxref-daily.xml", "5.6.2024",
         22},
    };
    for (const auto& row : rows) {
        // An answer of 1500 bytes or less ends as cancelled, so a fixture that shrank would fail
        // for the wrong reason.
        ASSERT_GT(row.answer.size(), 1500) << row.name;
        TestHttpServer server(row.answer);
        TempDir dir;
        RatesDownload download(dir.file(QStringLiteral("Valuta.txt")));
        EXPECT_EQ(download.name(), QStringLiteral("Valuta.txt"));
        const Ending end = fetch(download, server.url(QString::fromLatin1(row.path)));
        EXPECT_EQ(end.state, QStringLiteral("Valmis")) << row.name;
        EXPECT_EQ(end.detail, QStringLiteral("Valmis")) << row.name;
        EXPECT_EQ(end.bytes, QString::number(row.answer.size())) << row.name;
        expectChunkedReports(end, row.answer.size());
        // The request is compared whole: HTTP/1.0, a Host line with the port, and no further
        // headers.
        EXPECT_EQ(server.lastRequest(),
                  "GET " + QByteArray(row.path) + " HTTP/1.0\r\nHost: " + hostOf(server).toLatin1() + "\r\n\r\n")
            << row.name;
        // The file holds the answer as it came over the wire, header included, and ParseRatesPage
        // is given it in that form.
        const QByteArray stored = dir.read(QStringLiteral("Valuta.txt"));
        EXPECT_EQ(stored, row.answer) << row.name;

        const RatesPage page = ParseRatesPage(stored);
        EXPECT_EQ(page.outcome, RatesPage::Outcome::Updated) << row.name;
        EXPECT_EQ(page.date, QLatin1String(row.date)) << row.name;
        EXPECT_EQ(page.rates.size(), row.rates) << row.name;
    }
}

TEST(RatesDownload, AnswerSizeDecidesTheEnd)
{
    // Two limits meet here. Up to 1500 bytes the end is "Peruutettu" with the host named, yet the
    // short answer still replaces the file; from 1501 it is "Valmis". An answer of exactly
    // kLargestRatesAnswer is accepted, and one byte more ends with "Virhe" and keeps the old file.
    const struct {
        qsizetype size;
        bool endless;
        const char* state;
        const char* detail; // "HOST": "Ei yhteyttä " and the host
        bool replacesFile;
    } rows[] = {
        {1500, false, "Peruutettu", "HOST", true},
        {1501, false, "Valmis", "Valmis", true},
        {kLargestRatesAnswer, false, "Valmis", "Valmis", true},
        {kLargestRatesAnswer + 1, false, "Peruutettu", "Virhe", false},
        {4000, true, "Peruutettu", "Virhe", false}, // a server that never stops
    };
    for (const auto& row : rows) {
        const QByteArray answer = answerOfSize(row.size);
        TestHttpServer server(answer, row.endless ? TestHttpServer::Mode::Endless : TestHttpServer::Mode::Answer);
        TempDir dir;
        dir.write(QStringLiteral("Valuta.txt"), kOldFile);
        RatesDownload download(dir.file(QStringLiteral("Valuta.txt")));
        const Ending end = fetch(download, server.url(QStringLiteral("/k")));
        const QString detail = QLatin1String(row.detail) == QLatin1String("HOST")
                                   ? QStringLiteral("Ei yhteyttä ") + hostOf(server)
                                   : QLatin1String(row.detail);
        EXPECT_EQ(end.state, QLatin1String(row.state)) << row.size;
        EXPECT_EQ(end.detail, detail) << row.size;
        EXPECT_EQ(dir.read(QStringLiteral("Valuta.txt")), row.replacesFile ? answer : kOldFile) << row.size;
        if (row.endless) {
            // The download must stop by itself, at the latest one chunk past the limit, and then
            // drop the connection, or the server would go on sending.
            EXPECT_GT(end.bytes.toLongLong(), kLargestRatesAnswer);
            EXPECT_LE(end.bytes.toLongLong(), kLargestRatesAnswer + kRatesChunkBytes);
            EXPECT_TRUE(eventually([&] { return server.clientLeft(); }));
        } else {
            EXPECT_EQ(end.bytes, QString::number(row.size)) << row.size;
        }
    }
}

TEST(RatesDownload, NoConnectionEndsCancelledAndKeepsTheOldFile)
{
    const quint16 closed = UnusedLocalPort();
    // An address without a scheme yields no host, so the detail ends after "Ei yhteyttä " with
    // nothing behind it. Port 0 and a closed port fail alike, and https gives the same detail as
    // http, because the connection fails before any certificate is looked at.
    const struct {
        QString url;
        QString detail;
    } rows[] = {
        {QStringLiteral("http://127.0.0.1:%1/k").arg(closed), QStringLiteral("Ei yhteyttä 127.0.0.1:%1").arg(closed)},
        {QStringLiteral("https://127.0.0.1:%1/k").arg(closed), QStringLiteral("Ei yhteyttä 127.0.0.1:%1").arg(closed)},
        {QStringLiteral("www.pankki.example/kurssit"), QStringLiteral("Ei yhteyttä ")},
        {QStringLiteral("http://127.0.0.1:0/k"), QStringLiteral("Ei yhteyttä 127.0.0.1:0")},
    };
    for (const auto& row : rows) {
        TempDir dir;
        dir.write(QStringLiteral("Valuta.txt"), kOldFile);
        RatesDownload download(dir.file(QStringLiteral("Valuta.txt")));
        const Ending end = fetch(download, row.url);
        EXPECT_EQ(end.state, QStringLiteral("Peruutettu")) << row.url.toStdString();
        EXPECT_EQ(end.detail, row.detail) << row.url.toStdString();
        // Without a connection the byte count is empty, not "0"; a connected but silent server
        // gives "0".
        EXPECT_TRUE(end.bytes.isEmpty()) << row.url.toStdString();
        EXPECT_TRUE(end.reports.isEmpty());
        EXPECT_EQ(dir.read(QStringLiteral("Valuta.txt")), kOldFile);
    }
}

TEST(RatesDownload, FileThatCannotBeCreatedEndsCancelledBeforeConnecting)
{
    TestHttpServer server(HttpAnswer(TextRatesBody()));
    TempDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Valuta.txt")); // a folder in the way
    // Two ways to fail: the name is taken by a folder, or the parent folder is missing. The detail
    // names the file without its path in both cases.
    for (const QString& path :
         {dir.file(QStringLiteral("Valuta.txt")), dir.file(QStringLiteral("puuttuu/Valuta.txt"))}) {
        RatesDownload download(path);
        const Ending end = fetch(download, server.url(QStringLiteral("/k")));
        EXPECT_EQ(end.state, QStringLiteral("Peruutettu")) << path.toStdString();
        EXPECT_EQ(end.detail, QStringLiteral("Tiedostoa Valuta.txt ei voi luoda")) << path.toStdString();
    }
    // Shows the order of steps: the file is tried first, and the server is not contacted if that
    // fails.
    EXPECT_EQ(server.connections(), 0);
}

TEST(RatesDownload, CancelEndsAtOnceAndKeepsTheOldFile)
{
    // The server sends a page's worth and then neither closes nor sends more.
    TestHttpServer server(answerOfSize(3000), TestHttpServer::Mode::AnswerAndHold);
    TempDir dir;
    dir.write(QStringLiteral("Valuta.txt"), kOldFile);
    RatesDownload download(dir.file(QStringLiteral("Valuta.txt")));
    QObject context;
    QElapsedTimer sinceCancel;
    // cancel() is called from inside a progress report, so the download must cope with being
    // stopped while it is still emitting. Waiting for the 3000th byte makes the byte count at the
    // end predictable.
    QObject::connect(&download, &RatesDownload::progressed, &context, [&](const QString&, const QString& bytes) {
        if (bytes == QStringLiteral("3000")) {
            sinceCancel.start();
            download.cancel();
        }
    });
    const Ending end = fetch(download, server.url(QStringLiteral("/k")));
    EXPECT_LT(sinceCancel.elapsed(), 5000); // not left to the idle time-out
    EXPECT_EQ(end.state, QStringLiteral("Peruutettu"));
    EXPECT_EQ(end.detail, QString()); // the last detail stays
    // 3000 bytes would be enough for a complete page, but the cancel decides the end, and the
    // count reached so far is still reported.
    EXPECT_EQ(end.bytes, QStringLiteral("3000"));
    EXPECT_EQ(dir.read(QStringLiteral("Valuta.txt")), kOldFile);
    EXPECT_TRUE(eventually([&] { return server.clientLeft(); }));
}

TEST(RatesDownload, SilentServerEndsWithAnErrorAfterTheIdleTime)
{
    TestHttpServer server(QByteArray(), TestHttpServer::Mode::Silent);
    TempDir dir;
    RatesDownload download(dir.file(QStringLiteral("Valuta.txt")));
    DownloadOptions options;
    options.idleTimeoutMs = 300;
    // Options are set before start(), and the short idle time keeps the test from waiting for the
    // default one.
    download.setOptions(options);
    const Ending end = fetch(download, server.url(QStringLiteral("/k")));
    EXPECT_EQ(end.state, QStringLiteral("Peruutettu"));
    EXPECT_EQ(end.detail, QStringLiteral("Virhe"));
    EXPECT_EQ(end.bytes, QStringLiteral("0"));
}

// A transfer whose window went away must not write the file a new download writes.
TEST(RatesDownload, OneTransferWritesAFileAtATime)
{
    TestHttpServer slow(answerOfSize(2000), TestHttpServer::Mode::AnswerAndHold);
    const QByteArray fresh = HttpAnswer(TextRatesBody());
    TestHttpServer fast(fresh);
    TempDir dir;
    const QString path = dir.file(QStringLiteral("Valuta.txt"));

    // The first download's owner goes while its transfer is held open.
    auto first = std::make_unique<RatesDownload>(path);
    QSignalSpy firstReports(first.get(), &RatesDownload::progressed);
    ASSERT_TRUE(first->start(slow.url(QStringLiteral("/hidas"))));
    // The first report proves that the transfer is under way; destroying the owner earlier would
    // test a download that had not begun.
    ASSERT_TRUE(firstReports.wait(kWaitMs));
    first.reset();

    RatesDownload second(path);
    const Ending end = fetch(second, fast.url(QStringLiteral("/nopea")));
    EXPECT_EQ(end.state, QStringLiteral("Valmis"));
    EXPECT_EQ(dir.read(QStringLiteral("Valuta.txt")), fresh);
    EXPECT_TRUE(eventually([&] { return slow.clientLeft(); })); // the orphan was stopped

    // A download that still has its owner ends "Peruutettu" when another takes the file.
    RatesDownload holder(path);
    QSignalSpy holderEnd(&holder, &RatesDownload::finished);
    QSignalSpy holderReports(&holder, &RatesDownload::progressed);
    // The same situation with the owner still alive: this time the displaced transfer has someone
    // to tell, so it must report its end.
    ASSERT_TRUE(holder.start(slow.url(QStringLiteral("/hidas"))));
    ASSERT_TRUE(holderReports.wait(kWaitMs));
    // The refused start() must leave the running transfer as it is, since holder is expected to
    // end just once, when taker takes the file.
    EXPECT_FALSE(holder.start(fast.url(QStringLiteral("/nopea")))); // already running
    RatesDownload taker(path);
    const Ending taken = fetch(taker, fast.url(QStringLiteral("/nopea")));
    EXPECT_EQ(taken.state, QStringLiteral("Valmis"));
    // By the time taker has finished, holder's end must already have been delivered, so no further
    // wait is needed here.
    ASSERT_EQ(holderEnd.count(), 1);
    EXPECT_EQ(holderEnd.first()[0].toString(), QStringLiteral("Peruutettu"));
    EXPECT_EQ(dir.read(QStringLiteral("Valuta.txt")), fresh);
}

// A certificate made for this test: trusted only because the test adds it.
struct TestCertificate {
    TestHttpServer::Tls tls;
    bool made = false;
};

TestCertificate makeCertificate(const TempDir& dir)
{
    TestCertificate c;
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"),
                   dir.file(QStringLiteral("key.pem")), QStringLiteral("-out"), dir.file(QStringLiteral("cert.pem"))});
    // If openssl is absent, fails or hangs, made stays false and the caller's ASSERT stops the
    // test with a clear message.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return c;
    const QList<QSslCertificate> certs = QSslCertificate::fromData(dir.read(QStringLiteral("cert.pem")));
    c.tls.key = QSslKey(dir.read(QStringLiteral("key.pem")), QSsl::Ec);
    if (certs.isEmpty() || c.tls.key.isNull())
        return c;
    c.tls.certificate = certs.first();
    c.made = true;
    return c;
}

TEST(RatesDownload, HttpsIsVerifiedAgainstTheTrustedCertificates)
{
    ASSERT_TRUE(QSslSocket::supportsSsl());
    EXPECT_FALSE(QSslConfiguration::systemCaCertificates().isEmpty()); // the system's store is there
    TempDir keys;
    const TestCertificate cert = makeCertificate(keys);
    ASSERT_TRUE(cert.made) << "openssl could not make a certificate";
    const QByteArray answer = HttpAnswer(ReferenceRatesXml());
    TestHttpServer server(answer, TestHttpServer::Mode::Answer, cert.tls);

    // Both rows use the same server and certificate, so the added trust is the one difference
    // between success and "Varmenne ei kelpaa".
    const struct {
        bool trusted;
        const char* state;
        QString detail;
    } rows[] = {
        {true, "Valmis", QStringLiteral("Valmis")},
        {false, "Peruutettu", QStringLiteral("Varmenne ei kelpaa: ") + hostOf(server)},
    };
    for (const auto& row : rows) {
        TempDir dir;
        RatesDownload download(dir.file(QStringLiteral("Valuta.txt")));
        if (row.trusted) {
            DownloadOptions options;
            options.extraCaCertificates = {cert.tls.certificate};
            download.setOptions(options);
        }
        const Ending end = fetch(download, server.url(QStringLiteral("/stats/eurofxref/eurofxref-daily.xml")));
        EXPECT_EQ(end.state, QLatin1String(row.state)) << row.trusted;
        EXPECT_EQ(end.detail, row.detail) << row.trusted;
        if (row.trusted) {
            EXPECT_EQ(dir.read(QStringLiteral("Valuta.txt")), answer);
            EXPECT_EQ(server.lastRequest(), "GET /stats/eurofxref/eurofxref-daily.xml HTTP/1.0\r\nHost: " +
                                                hostOf(server).toLatin1() + "\r\n\r\n");
        } else {
            // Nothing was there before, and a rejected certificate must not leave even an empty
            // file behind.
            EXPECT_FALSE(dir.exists(QStringLiteral("Valuta.txt")));
        }
    }
}

} // namespace

namespace {

// The download window's list driven as the window drives it, by a real transfer.
TEST(DownloadRows, FollowATransferAndReadThePageOnce)
{
    TestHttpServer server(HttpAnswer(TextRatesBody()));
    TempDir dir;
    const QString path = dir.file(QStringLiteral("Valuta.txt"));
    DownloadRows rows;
    RatesDownload download(path);
    // One empty box per currency, so that ApplyRatesPage can write by table index.
    QStringList boxes(kCurrencyCount);
    QString date = QStringLiteral("1.1.2000");
    QString status;
    int parses = 0;
    int finals = 0;
    QStringList shownBytes;
    const auto react = [&](const DownloadRows::Reaction& r) {
        if (r.parsePage) {
            ++parses;
            status = ApplyRatesPage(ParseRatesPage(dir.read(QStringLiteral("Valuta.txt"))), boxes, date);
        }
    };
    QObject context;
    // One handler serves both signals, as they carry the same three texts; the row list tells from
    // the state whether a report is the last.
    const auto report = [&](const QString& state, const QString& bytes, const QString& detail) {
        bool final = false;
        react(rows.updateDownloadRow(download.name(), state, bytes, detail, QFile::exists(path), &final));
        finals += final ? 1 : 0;
        // The second sub-item is the byte column, which starts as "0%" and then shows the count
        // from the reports.
        shownBytes << rows.rows().first().subItems.value(1);
    };
    QObject::connect(&download, &RatesDownload::progressed, &context, report);
    QObject::connect(&download, &RatesDownload::finished, &context, report);

    EXPECT_EQ(rows.startDownload(download.name()), 0);
    EXPECT_EQ(rows.rows().first().subItems, QStringList{QString()});
    // startDownload adds the row with one empty cell; beginDownload then fills in the state and
    // the starting "0%" and allows cancelling. Reports come after both.
    const DownloadRows::Reaction begun = rows.beginDownload(QFile::exists(path));
    EXPECT_TRUE(begun.cancelEnabled);
    EXPECT_EQ(rows.rows().first().subItems, (QStringList{QStringLiteral("Lataus"), QStringLiteral("0%"), QString()}));

    QSignalSpy finished(&download, &RatesDownload::finished);
    ASSERT_TRUE(download.start(server.url(QStringLiteral("/k"))));
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_EQ(parses, 1);
    EXPECT_EQ(finals, 1);
    EXPECT_EQ(shownBytes.last(), QString::number(HttpAnswer(TextRatesBody()).size()));
    EXPECT_EQ(rows.rows().first().subItems.first(), QStringLiteral("Valmis"));
    EXPECT_EQ(status, QStringLiteral("Kurssit päivitetty"));
    EXPECT_EQ(date, QStringLiteral("14.12.2006"));
    // The page's MTL rate lands in the box the table calls MLT.
    EXPECT_EQ(boxes[CurrencyIndex(QStringLiteral("MLT"))], QStringLiteral("0.4293"));

    // The same window reads the page once; a new "&Kurssit" reuses the row.
    EXPECT_EQ(rows.startDownload(download.name()), 0);
    rows.beginDownload(true);
    EXPECT_EQ(rows.rows().first().subItems.value(1), QStringLiteral("0%"));
    // The list remembers that the page was read, even through a new startDownload and
    // beginDownload, so a second "Valmis" asks for no parsing.
    EXPECT_FALSE(rows.updateDownloadRow(download.name(), QStringLiteral("Valmis"), {}, {}, true).parsePage);
    const DownloadRows::Reaction cancelled =
        rows.updateDownloadRow(download.name(), QStringLiteral("Peruutettu"), {}, QStringLiteral("Virhe"), true);
    EXPECT_TRUE(cancelled.showCancelled);
    EXPECT_FALSE(cancelled.cancelEnabled);
    // Reports of a download the list does not hold are dropped.
    bool final = true;
    EXPECT_FALSE(
        rows.updateDownloadRow(QStringLiteral("Muu.txt"), QStringLiteral("Valmis"), {}, {}, true, &final).parsePage);
    // The flag went in as true, so this shows that a dropped report still sets it to false.
    EXPECT_FALSE(final);
    EXPECT_EQ(rows.rows().size(), 1);
}

} // namespace
