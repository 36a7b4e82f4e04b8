#pragma once

#include "core/AppFolders.h"
#include "core/MessagePort.h"
#include "sky/SkyContext.h"
#include "sky/ui/OrbistoForm.h"

#include "support/TestSupport.h"

#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <QUrl>

#include <memory>

namespace skytest {

// A small place list: a line with a difference, one without, one with signs.
extern const QByteArray kPlaces;

// Winter in Finland: 12:00 local is 10:00 UT, the difference "-2".
QDateTime WinterNoon();

// Each test gets its own data folder with the place list, a recorded
// message port and a PC clock of its own.
class SkyWindows : public ::testing::Test {
protected:
    SkyWindows();
    ~SkyWindows() override;
    std::unique_ptr<TOrbistoForm> makeOrbisto();
    QString settingsPath() const { return dir.file(QStringLiteral("settings.ini")); }
    QString orbistoKey(const char* key) const;

    testsupport::TempDir dir;
    RecordingMessagePort messages;
    SkyContext context;
    QDateTime now = WinterNoon();
};

} // namespace skytest
