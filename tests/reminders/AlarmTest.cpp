#include "reminders/Alarm.h"

#include "core/AppFolders.h"
#include "platform/SoundPlayer.h"
#include "support/SoundServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

using testsupport::TempDir;

namespace {

// Counts plays; can hide the "window" after a number of plays.
class FakePlayer : public AlarmPlayer {
public:
    Result play(const QString& path, const std::function<bool()>& stop, QString*) override
    {
        paths << path;
        if (++plays == hideAfter && visible)
            visible->store(false);
        return stop() ? Result::Stopped : Result::Played;
    }
    QStringList paths;
    int plays = 0;
    int hideAfter = -1;
    std::shared_ptr<std::atomic<bool>> visible;
};

class AlarmFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDataFolder(m_dir.path());
        m_dir.write(QStringLiteral("Oma.WAV"), QByteArray("RIFF"));
    }
    void TearDown() override { SetDataFolder(QString()); }
    TempDir m_dir;
};

TEST_F(AlarmFolders, PlaysCountTimesWhileTheWindowIsVisible)
{
    struct Case {
        const char* count;
        int hideAfter;
        int expectedPlays;
    } cases[] = {{"3", -1, 3}, {" 2 ", -1, 2}, {"0", -1, 0}, {"-4", -1, 0},
                 {"x", -1, 0}, {"", -1, 0},    {"5", 2, 2},  {"5", 1, 1}};
    for (const Case& c : cases) {
        FakePlayer player;
        player.visible = std::make_shared<std::atomic<bool>>(true);
        player.hideAfter = c.hideAfter;
        TAlarm alarm(QStringLiteral("oma.wav"), QString::fromLatin1(c.count), player.visible);
        const TAlarm::Report report = alarm.Execute(player);
        EXPECT_EQ(player.plays, c.expectedPlays) << c.count;
        EXPECT_EQ(report.played, c.hideAfter > 0 ? c.expectedPlays - 1 : c.expectedPlays) << c.count;
    }
}

TEST_F(AlarmFolders, AHiddenWindowPlaysNothing)
{
    FakePlayer player;
    auto visible = std::make_shared<std::atomic<bool>>(false);
    TAlarm alarm(QStringLiteral("oma.wav"), QStringLiteral("3"), visible);
    alarm.Execute(player);
    EXPECT_EQ(player.plays, 0);
}

TEST_F(AlarmFolders, SoundFilesAreFoundByACaseBlindName)
{
    const QString own = m_dir.file(QStringLiteral("Oma.WAV"));
    EXPECT_EQ(TAlarm::ResolveSoundFile(QStringLiteral("oma.wav")), own);
    EXPECT_EQ(TAlarm::ResolveSoundFile(QStringLiteral("OMA.wav")), own);
    EXPECT_EQ(TAlarm::ResolveSoundFile(QStringLiteral("C:\\Windows\\Media\\oma.wav")), own);
    EXPECT_EQ(TAlarm::ResolveSoundFile(own), own);
    EXPECT_EQ(TAlarm::ResolveSoundFile(QStringLiteral("lbSound")), QString());
    EXPECT_EQ(TAlarm::ResolveSoundFile(m_dir.file(QStringLiteral("poissa.wav"))), QString());
    // The shipped sounds lie beside the program.
    EXPECT_FALSE(TAlarm::ResolveSoundFile(QStringLiteral("qtc.wav")).isEmpty());

    // A missing file reaches the player as the system's alarm sound.
    FakePlayer player;
    TAlarm(QStringLiteral("poissa.wav"), QStringLiteral("1"), nullptr).Execute(player);
    EXPECT_EQ(player.paths, QStringList{QString()});
}

TEST(ShippedSounds, ArePcmWavFilesOfAFewSeconds)
{
    for (const char* name :
         {"Qtc.wav", "baby.wav", "bird.wav", "bugle.wav", "horn.wav", "rooster.wav", "ship.wav", "siren.wav"}) {
        QFile f(testsupport::sourceDataFolder() + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray b = f.readAll();
        ASSERT_GE(b.size(), 44) << name;
        EXPECT_EQ(b.left(4), QByteArray("RIFF")) << name;
        EXPECT_EQ(b.mid(8, 8), QByteArray("WAVEfmt ")) << name;
        auto u16 = [&](int at) { return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8); };
        auto u32 = [&](int at) { return quint32(u16(at) | quint32(u16(at + 2)) << 16); };
        EXPECT_EQ(u16(20), 1) << name << ": PCM";
        EXPECT_EQ(u16(34), 16) << name << ": 16-bit";
        const double seconds = double(b.size() - 44) / u32(28);
        EXPECT_GT(seconds, 0.5) << name;
        EXPECT_LT(seconds, 4.0) << name;
        EXPECT_LT(b.size(), 150 * 1024) << name;
    }
}

TEST(RealSound, ShippedWavPlaysThroughTheDesktopSoundLibrary)
{
    testsupport::PrivateSoundServer server;
    if (const QString why = server.start(); !why.isEmpty())
        GTEST_SKIP() << "no sound server for the real player: " << why.toStdString();

    SoundPlayer player;
    const SoundPlayer::Result file = player.playFile(testsupport::sourceDataFolder() + QStringLiteral("horn.wav"));
    EXPECT_EQ(file.outcome, SoundPlayer::Outcome::Played) << file.error.toStdString();

    // A stop request cuts a sound short.
    const SoundPlayer::Result stopped =
        player.playFile(testsupport::sourceDataFolder() + QStringLiteral("siren.wav"), [] { return true; });
    EXPECT_EQ(stopped.outcome, SoundPlayer::Outcome::Stopped) << stopped.error.toStdString();

    // Two alarm threads at once, one of them with a missing file.
    auto visible = std::make_shared<std::atomic<bool>>(true);
    TAlarm::Start(QStringLiteral("poissa.wav"), QStringLiteral("1"), visible);
    TAlarm::Start(QStringLiteral("bird.wav"), QStringLiteral("2"), visible);
    TAlarm::WaitAll();
    EXPECT_EQ(TAlarm::Running(), 0);

    CanberraAlarmPlayer alarmPlayer;
    TAlarm alarm(QStringLiteral("HORN.WAV"), QStringLiteral("2"), visible);
    const TAlarm::Report report = alarm.Execute(alarmPlayer);
    EXPECT_EQ(report.played, 2) << report.lastError.toStdString();
    EXPECT_EQ(report.failed, 0);
    // The theme's alarm sound stands in for a missing file.
    TAlarm missing(QStringLiteral("poissa.wav"), QStringLiteral("1"), visible);
    const TAlarm::Report fallback = missing.Execute(alarmPlayer);
    EXPECT_EQ(fallback.played, 1) << fallback.lastError.toStdString();
}

} // namespace
