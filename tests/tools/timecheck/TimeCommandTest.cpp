#include "TestTimeServer.h"

#include "support/CliRun.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using testsupport::CliRun;
using testsupport::RunCli;

CliRun tiksu(const QStringList& args)
{
    return RunCli(QStringLiteral(TIKSU_CLI_PATH), QStringList{QStringLiteral("time")} + args);
}

TEST(TimeCommand, PrintsTheServersTimeAndTheDifference)
{
    auto server = TestTimeServer::offset(-4.75);
    const CliRun r = tiksu({QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(server.port())});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(lines[0]).hasMatch())
        << lines[0].toStdString();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Aikaero: (-?\\d+\\.\\d\\d) s$")).match(lines[1]);
    ASSERT_TRUE(m.hasMatch()) << lines[1].toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), -4.75, 0.1);
}

TEST(TimeCommand, NoAnswerAndBadArguments)
{
    auto partial = TestTimeServer::bytes(QByteArray("\x01\x02", 2));
    for (quint16 port : {partial.port(), ClosedLocalPort()}) {
        const CliRun r = tiksu({QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(port)});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out.trimmed(), QStringLiteral("Yhteyttä ei saatu"));
    }
    const QList<QStringList> bad{
        {},
        {QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("127.0.0.1"), QStringLiteral("--port")},
        {QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("70000")},
        {QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("x")},
        {QStringLiteral("127.0.0.1"), QStringLiteral("--wait"), QStringLiteral("3")},
    };
    for (const QStringList& args : bad) {
        const CliRun r = tiksu(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.trimmed().isEmpty());
    }
}

} // namespace
