/*
 * Lets a test catch desktop notifications: a private dbus-daemon is started, connections to it are
 * opened by name, and a recorder registered on one of them stores each Notify call and signals it.
 * Failure to start is kept as text for error().
 */
#include "support/NotificationServer.h"

namespace testsupport {

PrivateBus::PrivateBus()
{
    // --nofork keeps the daemon a child of this process, so the destructor can end it; the address
    // comes as a line on standard output.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(10000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return;
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        m_error = QStringLiteral("dbus-daemon printed no address");
}

PrivateBus::~PrivateBus()
{
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
}

QDBusConnection PrivateBus::connect(const QString& name)
{
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

bool RecordingNotifications::registerOn(QDBusConnection bus)
{
    return bus.isConnected() &&
           bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                              QDBusConnection::ExportAllSlots) &&
           bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

uint RecordingNotifications::Notify(const QString& appName, uint replacesId, const QString& icon,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int timeout)
{
    m_notes.push_back({appName, replacesId, icon, summary, body, actions, hints, timeout});
    emit received();
    // Ids follow the number of notes, so the first is 1 and not 0; a call with replacesId also
    // adds a new note.
    return uint(m_notes.size());
}

QStringList RecordingNotifications::GetCapabilities() { return {QStringLiteral("body")}; }

} // namespace testsupport
