#include "platform/session/DesktopNotifier.h"

#include "support/NotificationServer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using testsupport::PrivateBus;
using testsupport::RecordingNotifications;

namespace {

// A private bus with the program's notifier on it; `serve` puts the
// recording notification server there too.
class DesktopNotifierTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.error().isEmpty()) << qPrintable(bus.error()); }
    void serve() { ASSERT_TRUE(server.registerOn(bus.connect(QStringLiteral("server")))); }

    PrivateBus bus;
    RecordingNotifications server;
    DesktopNotifier notifier{bus.connect(QStringLiteral("client")), QStringLiteral("Tiksuno3"),
                             QStringLiteral("tiksuno3")};
};

TEST_F(DesktopNotifierTest, AlarmReachesTheNotificationServer)
{
    serve();
    QSignalSpy done(&notifier, &DesktopNotifier::finished);
    notifier.notify(QStringLiteral("Muistutus"), QStringLiteral("Hammaslääkäri klo 14\rOta <kortti> & lasit"));
    ASSERT_TRUE(done.wait(10000));
    EXPECT_TRUE(done.at(0).at(0).toBool());

    ASSERT_EQ(server.notes().size(), 1);
    const RecordingNotifications::Note& note = server.notes().at(0);
    EXPECT_EQ(note.appName, QStringLiteral("Tiksuno3"));
    EXPECT_EQ(note.icon, QStringLiteral("tiksuno3"));
    EXPECT_EQ(note.summary, QStringLiteral("Muistutus"));
    // Lines kept, markup characters shown as they are.
    EXPECT_EQ(note.body, QStringLiteral("Hammaslääkäri klo 14\nOta &lt;kortti&gt; &amp; lasit"));
    EXPECT_EQ(note.replacesId, 0u);
    EXPECT_EQ(note.timeout, -1);
    EXPECT_EQ(note.hints.value(QStringLiteral("urgency")).toInt(), 2);
}

TEST_F(DesktopNotifierTest, NoServerNoCallAndTheCallerGoesOn)
{
    QSignalSpy done(&notifier, &DesktopNotifier::finished);
    notifier.notify(QStringLiteral("Muistutus"), QStringLiteral("teksti"));
    // Nothing is waited for inside notify: the answer comes later.
    EXPECT_TRUE(done.isEmpty());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(done.at(0).at(0).toBool());

    // No bus at all.
    DesktopNotifier offline(QDBusConnection(QStringLiteral("never-connected")), QStringLiteral("Tiksuno3"),
                            QStringLiteral("tiksuno3"));
    QSignalSpy offlineDone(&offline, &DesktopNotifier::finished);
    offline.notify(QStringLiteral("Muistutus"), QStringLiteral("teksti"));
    ASSERT_EQ(offlineDone.size(), 1);
    EXPECT_FALSE(offlineDone.at(0).at(0).toBool());
}

TEST_F(DesktopNotifierTest, SwitchedOffSendsNothing)
{
    serve();
    notifier.setEnabled(false);
    QSignalSpy done(&notifier, &DesktopNotifier::finished);
    notifier.notify(QStringLiteral("Muistutus"), QStringLiteral("pois"));
    notifier.setEnabled(true);
    notifier.notify(QStringLiteral("Muistutus"), QStringLiteral("päällä"));
    ASSERT_TRUE(done.wait(10000));
    ASSERT_EQ(done.size(), 1);
    ASSERT_EQ(server.notes().size(), 1);
    EXPECT_EQ(server.notes().at(0).body, QStringLiteral("päällä"));
}

} // namespace
