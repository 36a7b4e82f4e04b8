// A stand-in notification server for trying the program by hand: owns
// org.freedesktop.Notifications on the session bus and prints every
// notification it gets, one line each.
#include "support/NotificationServer.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::RecordingNotifications server;
    if (!server.registerOn(QDBusConnection::sessionBus())) {
        std::fprintf(stderr, "cannot own org.freedesktop.Notifications on the session bus\n");
        return 1;
    }
    QObject::connect(&server, &testsupport::RecordingNotifications::received, &app, [&server] {
        const auto& note = server.notes().back();
        std::printf("Notify app=%s icon=%s summary=%s body=%s urgency=%d\n", qPrintable(note.appName),
                    qPrintable(note.icon), qPrintable(note.summary), qPrintable(note.body),
                    note.hints.value(QStringLiteral("urgency")).toInt());
        std::fflush(stdout);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
