// The reminder file keeps every character and the form it was written in,
// whatever the engine does with it.
#include "reminders/ReminderEngine.h"
#include "reminders/ReminderFile.h"

#include "ReminderTestSupport.h"
#include "core/TextFile.h"
#include "support/TestSupport.h"

#include <QFile>

using namespace remindertest;
using testsupport::TempDir;

namespace {

// The once-only lines in these tests spell this day out again as 7.6.2024*, so a change here needs
// the same change in those texts.
const QDate kFri(2024, 6, 7);

// A new fixture is built for each test, so no file, engine state or notice carries over between
// tests. Within one test the passes share state and actions, so a later pass sees what an earlier
// one left behind. dir must stay declared before file, because file's initialiser calls it.
struct FileCase : ::testing::Test {
    TempDir dir;
    QString file = dir.file(QStringLiteral("Tiksuno3.txt"));
    ReminderEngineState state;
    RecordingActions actions;
    PassResult pass(int hour, int minute) { return RunReminderPass(file, at(kFri, hour, minute), state, actions); }
};

// A once-only reminder due at 08:00 and a daily one that moves on when it fires.
QStringList TwoReminders()
{
    return {line(num(kFri), QStringLiteral("0800"), QStringLiteral("7.6.2024*"), QStringLiteral("Äidille kukat")),
            line(num(kFri), QStringLiteral("0900"), QStringLiteral("Joka päivä¤"), QStringLiteral("Lääkkeet"))};
}

TEST_F(FileCase, BomWithWindows1252BytesLosesNoCharacter)
{
    // A BOM promises UTF-8, but the bytes are Windows-1252 ("ä" E4, "¤" A4).
    const QByteArray body = ToCp1252(TwoReminders().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    dir.write(QStringLiteral("Tiksuno3.txt"), "\xEF\xBB\xBF" + body);
    EXPECT_FALSE(pass(7, 0).wrote); // nothing due: the file is not touched
    EXPECT_EQ(dir.read(QStringLiteral("Tiksuno3.txt")), "\xEF\xBB\xBF" + body);

    const PassResult fired = pass(9, 0); // both fire: one goes, one moves to tomorrow
    ASSERT_TRUE(fired.wrote);
    const QByteArray after = dir.read(QStringLiteral("Tiksuno3.txt"));
    EXPECT_FALSE(after.contains("\xEF\xBF\xBD")) << "a replacement character was written";
    const QStringList lines = ReadTextLines(file);
    // The once-only line is gone by now, so the Ä in its text can only be checked through its
    // notice, while the daily line is checked in the file.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Joka päivä¤\t"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Lääkkeet")));
    EXPECT_TRUE(actions.notices().contains(QStringLiteral("notice Äidille kukat")));
}

TEST_F(FileCase, Utf8FilesKeepTheirFormAndAQuietPassKeepsTheirBytes)
{
    const struct {
        const char* name;
        QByteArray prefix;
        const char* lineEnd;
    } forms[] = {{"UTF-8 with LF", {}, "\n"}, {"UTF-8 with BOM and CR LF", "\xEF\xBB\xBF", "\r\n"}};
    for (const auto& form : forms) {
        // No line end after the last line: a quiet pass must not add one either.
        const QByteArray original = form.prefix + TwoReminders().join(QString::fromLatin1(form.lineEnd)).toUtf8();
        dir.write(QStringLiteral("Tiksuno3.txt"), original);
        // Both forms run the same times on the same path, so what the engine remembers of the
        // first round's 08:00 pass must not reach the second.
        state = {};
        EXPECT_FALSE(pass(7, 30).wrote) << form.name;
        EXPECT_EQ(dir.read(QStringLiteral("Tiksuno3.txt")), original) << form.name;

        ASSERT_TRUE(pass(8, 0).wrote) << form.name;
        const QByteArray after = dir.read(QStringLiteral("Tiksuno3.txt"));
        EXPECT_TRUE(after.startsWith(form.prefix)) << form.name;
        // Only the once-only reminder is due at 08:00, which leaves the daily line alone in the
        // file. For the CR LF form this therefore needs a line end written after that line,
        // although the original had none there.
        EXPECT_EQ(after.contains("\r\n"), QByteArray(form.lineEnd) == "\r\n") << form.name;
        EXPECT_TRUE(after.contains("L\xC3\xA4\xC3\xA4kkeet")) << form.name << ": not UTF-8 any more";
    }
}

TEST_F(FileCase, FileWithNulBytesIsNeverRewrittenAndSaidOnce)
{
    QByteArray binary = ToCp1252(TwoReminders().join(QStringLiteral("\r\n")));
    binary.insert(10, '\0');
    dir.write(QStringLiteral("Tiksuno3.txt"), binary);
    for (int minute = 0; minute < 3; ++minute)
        EXPECT_FALSE(pass(8, minute).wrote);
    EXPECT_EQ(dir.read(QStringLiteral("Tiksuno3.txt")), binary);
    // Comparing the whole list proves two things at once: the message came a single time over
    // three passes, and the 08:00 reminder did not fire.
    EXPECT_EQ(actions.notices(), QStringList{QStringLiteral("notice ") + NotReminderFileMessage(file)});
    // The start-up steps leave it alone too.
    EXPECT_FALSE(MigrateReminderFile(file).converted);
    EXPECT_FALSE(RollPastYearly(file, kFri.addYears(2)).wrote);
    EXPECT_EQ(dir.read(QStringLiteral("Tiksuno3.txt")), binary);
}

TEST_F(FileCase, OverlongLineIsKeptButNeverFired)
{
    // Apart from its text of 10,485,760 characters this is a normal once-only reminder, already
    // due by 09:00, so only the length can keep it from firing.
    const QString huge = line(num(kFri), QStringLiteral("0800"), QStringLiteral("7.6.2024*"),
                              QString(10 * 1024 * 1024, QLatin1Char('x')));
    ASSERT_TRUE(WriteTextLines(file, {huge, TwoReminders()[1]}).isEmpty());
    const PassResult r = pass(9, 0);
    EXPECT_EQ(r.fired, 1); // the daily one only
    // A fired once-only line would be removed, so finding it whole shows that it was neither fired
    // nor cut when the daily line moved on.
    const QStringList lines = ReadTextLines(file);
    EXPECT_TRUE(lines.contains(huge)) << "the long line was changed or lost";
}

TEST_F(FileCase, ProgramOrDocumentThatCannotBeStartedIsReported)
{
    const QString program = dir.file(QStringLiteral("muistuta.sh"));
    dir.write(QStringLiteral("muistuta.sh"), "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString document = dir.file(QStringLiteral("lista.pdf"));
    dir.write(QStringLiteral("lista.pdf"), "%PDF");
    ASSERT_TRUE(WriteTextLines(file, {line(num(kFri), QStringLiteral("0800"), QStringLiteral("7.6.2024*"), program),
                                      line(num(kFri), QStringLiteral("0800"), QStringLiteral("7.6.2024*"), document)})
                    .isEmpty());
    // This must be set before the pass, as the starts are attempted inside it. Both lines are due
    // at 08:00, so one pass has to give both messages.
    actions.startSucceeds = false;
    pass(8, 0);
    EXPECT_TRUE(actions.notices().contains(QStringLiteral("notice Ohjelmaa ei voitu käynnistää: ") + program));
    EXPECT_TRUE(actions.notices().contains(QStringLiteral("notice Tiedostoa ei voitu avata: ") + document));
}

} // namespace
