/*
 * Gives each window test a folder of its own, with the place list already written to it, before
 * the test body makes a form.
 */
#include "SkyUiSupport.h"

#include "core/IniFile.h"
#include "sky/ObservingPlace.h"

namespace skytest {

const QByteArray kPlaces = "Helsinki=60_9.7_N,24_57.3_E,-2\r\n"
                           "Nowhere=12_30_S,70_5_W\r\n"
                           "Santiago=-33_27_S,-70_40_W,4_talvella\r\n";

QDateTime WinterNoon() { return QDateTime(QDate(2024, 1, 15), QTime(12, 0, 0), QTimeZone(2 * 3600)); }

SkyWindows::SkyWindows()
{
    FolderSet f;
    f.dataFolder = f.documentsFolder = f.kansixFolder = dir.path();
    SetFolders(f);
    dir.write(QStringLiteral("Positiot.txt"), kPlaces);
}

SkyWindows::~SkyWindows() = default;

std::unique_ptr<TOrbistoForm> SkyWindows::makeOrbisto()
{
    // The lambda reads `now` at every call, so a test may change the clock later; the form must
    // not outlive this fixture.
    return std::make_unique<TOrbistoForm>(&context, nullptr, [this] { return now; });
}

QString SkyWindows::orbistoKey(const char* key) const
{
    return IniFile(settingsPath()).readString(kOrbistoSection, QString::fromLatin1(key), QStringLiteral("-1"));
}

} // namespace skytest
