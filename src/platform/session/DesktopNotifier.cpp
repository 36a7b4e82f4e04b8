#include "platform/session/DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// An alarm stays until the user has seen it.
constexpr uchar kUrgencyCritical = 2;
constexpr int kServerDefaultTimeout = -1;
} // namespace

DesktopNotifier::DesktopNotifier(const QString& appName, const QString& icon, QObject* parent)
    : DesktopNotifier(QDBusConnection::sessionBus(), appName, icon, parent)
{}

DesktopNotifier::DesktopNotifier(QDBusConnection bus, const QString& appName, const QString& icon, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_appName(appName), m_icon(icon)
{}

QString DesktopNotifier::bodyText(const QString& text)
{
    // Servers that read markup would take "<" and "&" in a reminder as tags.
    QString body = text.toHtmlEscaped();
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return body;
}

void DesktopNotifier::notify(const QString& summary, const QString& body)
{
    if (!m_enabled)
        return;
    if (!m_bus.isConnected()) {
        emit finished(false);
        return;
    }
    // Only a running server: the bus would otherwise try to start one, or
    // hold the call until it timed out.
    const QDBusMessage ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"))
        << kService;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, summary, body](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<bool> owned = *w;
        if (owned.isError() || !owned.value()) {
            emit finished(false);
            return;
        }
        send(summary, body);
    });
}

void DesktopNotifier::send(const QString& summary, const QString& body)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical));
    hints.insert(QStringLiteral("desktop-entry"), m_icon);
    call << m_appName << uint(0) << m_icon << summary << bodyText(body) << QStringList() << hints
         << kServerDefaultTimeout;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        emit finished(!reply.isError());
    });
}
