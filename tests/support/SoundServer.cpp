/*
 * Runs a pulseaudio process in a temporary folder and points this process's PULSE_SERVER at its
 * socket. start() returns an empty text once the socket file exists, and only then saves the old
 * value and replaces it. The destructor of a running server puts the saved value back first and
 * ends the process afterwards.
 */
#include "support/SoundServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace testsupport {

QString PrivateSoundServer::start()
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (exe.isEmpty())
        return QStringLiteral("pulseaudio is not installed");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The server makes its socket below the runtime folder, which is why the path awaited further
    // down can be known beforehand.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    env.insert(QStringLiteral("HOME"), m_dir.path());
    m_server.setProcessEnvironment(env);
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // Staying in the foreground keeps the server a child of m_server, so state() and terminate()
    // act on the server itself.
    m_server.start(exe, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                         QStringLiteral("--use-pid-file=no"), QStringLiteral("--load=module-null-sink"),
                         QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1")});
    if (!m_server.waitForStarted(5000))
        return QStringLiteral("pulseaudio did not start: ") + m_server.errorString();
    const QString socket = m_dir.path() + QStringLiteral("/pulse/native");
    QDeadlineTimer deadline(15000);
    // A server that exits early ends the wait at once instead of using up the 15 seconds.
    while (!QFileInfo::exists(socket) && m_server.state() == QProcess::Running && !deadline.hasExpired())
        QThread::msleep(50);
    if (!QFileInfo::exists(socket))
        return QStringLiteral("pulseaudio failed to start: ") + QString::fromLocal8Bit(m_server.readAll());
    m_oldServer = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(socket));
    return {};
}

PrivateSoundServer::~PrivateSoundServer()
{
    if (m_server.state() != QProcess::NotRunning) {
        qputenv("PULSE_SERVER", m_oldServer);
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(2000);
    }
}

} // namespace testsupport
