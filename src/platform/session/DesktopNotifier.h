#pragma once

#include <QDBusConnection>
#include <QObject>

// Hands alarm texts to the desktop's notification service
// (org.freedesktop.Notifications on the session bus), so that an alarm is
// seen on a locked or busy screen too. Nothing waits: the name's owner is
// asked for first and the notification sent only when a server runs; both
// calls are asynchronous, so a slow or stuck server never stops the clock.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    // `icon` is the icon name of the program's launcher.
    explicit DesktopNotifier(const QString& appName, const QString& icon, QObject* parent = nullptr);
    // For tests: another bus.
    DesktopNotifier(QDBusConnection bus, const QString& appName, const QString& icon, QObject* parent = nullptr);

    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

    // Sends `body` (plain text, lines separated by "\n" or "\r") under
    // `summary`; does nothing when switched off.
    void notify(const QString& summary, const QString& body);

    // The body as the service gets it: markup characters escaped, lines
    // joined with "\n".
    static QString bodyText(const QString& text);

signals:
    // How a notify ended: true when the server took it.
    void finished(bool delivered);

private:
    void send(const QString& summary, const QString& body);

    QDBusConnection m_bus;
    QString m_appName;
    QString m_icon;
    bool m_enabled = true;
};
