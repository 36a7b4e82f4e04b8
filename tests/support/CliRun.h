#pragma once

// Runs a command-line program of the project as a user would, for the
// command tests: what it printed on each stream and how it ended.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

namespace testsupport {

struct CliRun {
    int exitCode = -1; // -1 when the program crashed or did not end in time
    QString out;
    QStringList lines; // `out` split at line ends, empty lines left out
    QString err;
};

// The environment with a home folder of the test's own: HOME, with the data
// and configuration folders under `home` + "share" and `home` + "config".
inline QProcessEnvironment HomeEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("config"));
    return env;
}

inline CliRun RunCli(const QString& program, const QStringList& args,
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 15000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(timeoutMs)) << program.toStdString();
    CliRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace testsupport
