#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QVariantMap>

namespace testsupport {

// A message bus of the test's own (dbus-daemon --session), so that nothing
// reaches the desktop the tests run on.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the bus runs, else why it does not.
    QString error() const { return m_error; }
    QString address() const { return m_address; }
    // A connection of its own to the bus under `name`; dropped with the bus.
    QDBusConnection connect(const QString& name);

private:
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QStringList m_connections;
};

// Records what is sent to org.freedesktop.Notifications on a bus.
class RecordingNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Note {
        QString appName;
        uint replacesId = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };

    // Registers the service on `bus`; false when the name could not be had.
    bool registerOn(QDBusConnection bus);
    const QList<Note>& notes() const { return m_notes; }

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
    QStringList GetCapabilities();

signals:
    void received();

private:
    QList<Note> m_notes;
};

} // namespace testsupport
