#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A sound server of the test's own with a null sink, so that the real player
// plays without speakers. PULSE_SERVER points at it while it lives.
class PrivateSoundServer {
public:
    PrivateSoundServer() = default;
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;
    ~PrivateSoundServer();

    // Empty when the server runs, else why it does not.
    QString start();

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QByteArray m_oldServer;
};

} // namespace testsupport
