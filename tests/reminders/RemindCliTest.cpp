// The `tiksu remind` commands, run as the user runs them.
#include "ReminderTestSupport.h"
#include "core/TextFile.h"
#include "support/TestSupport.h"

#include "support/CliRun.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>

using namespace remindertest;
using testsupport::TempDir;

namespace {

using testsupport::CliRun;
using testsupport::RunCli;

// Runs the built program, whose path comes in as the string macro TIKSU_CLI, and hands back what
// RunCli collected. HOME and XDG_DATA_HOME are set as a pair, because an inherited XDG_DATA_HOME
// would otherwise win over the temporary home when the data folder is looked up. With no home
// given both stay as the caller has them, so such a test has to name a file or be refused.
CliRun tiksu(const QStringList& args, const QString& home = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets Qt start on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!home.isEmpty()) {
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    }
    return RunCli(QStringLiteral(TIKSU_CLI), args, env, 60000);
}

// A Friday with day number 45450 in the reminder file; the 45815 expected below is the same date
// 365 days later.
const QDate kFri(2024, 6, 7);

TEST(RemindCli, PassPrintsEffectsInOrderAndRewritesTheFile)
{
    TempDir dir;
    dir.write(QStringLiteral("muistio.txt"), "x");
    const QString doc = dir.file(QStringLiteral("muistio.txt"));
    // line() takes its arguments in another order than the file stores them. The arguments run day
    // number, alarm, day text, message, event time, year, mail, count, sound; the stored line has
    // count, sound and event time before the message.
    const QStringList lines{
        line(num(kFri), QStringLiteral("0800"), QStringLiteral("7.6.1990"), QStringLiteral("Syntymäpäivä Matti"), {},
             QStringLiteral("1990"), QStringLiteral("matti@example.com"), QStringLiteral("2"),
             QStringLiteral("Qtc.wav")),
        line(num(kFri), QStringLiteral("0800"), QStringLiteral("Joka päivä¤"), doc),
        line(num(kFri), QStringLiteral("0800"), QStringLiteral("Joka päivä¤"), QStringLiteral("Ajan tarkistus")),
        line(num(kFri), QStringLiteral("07.30"), QStringLiteral("Joka päivä¤"), QStringLiteral("Piste")),
        line(num(kFri.addDays(1)), QStringLiteral("0800"), QStringLiteral("8.6.2024*"), QStringLiteral("Huomenna")),
    };
    const QString file = dir.file(QStringLiteral("Tiksuno3.txt"));
    ASSERT_TRUE(WriteTextLines(file, lines).isEmpty());
    const CliRun r =
        tiksu({QStringLiteral("remind"), QStringLiteral("pass"), QStringLiteral("--now"),
               QStringLiteral("2024-06-07 08:10"), QStringLiteral("--file"), file, QStringLiteral("--no-actions")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Effects follow the order of the lines, and within one reminder the notice comes before the
    // mail and the sound. The age is 2024 - 1990 = 34. With --no-actions the time check ends as a
    // failed one, so its reminder has no sound. The alarm 07.30 has a dot and gives an error
    // instead of a notice, and tomorrow's line gives nothing.
    EXPECT_EQ(r.lines, (QStringList{
                           QStringLiteral("notice Syntymäpäivä Matti 34 v"),
                           QStringLiteral("mail matti@example.com"),
                           QStringLiteral("sound Qtc.wav 2"),
                           QStringLiteral("open ") + doc,
                           QStringLiteral("notice ") + doc,
                           QStringLiteral("sound bird.wav 1"),
                           QStringLiteral("notice Ajan tarkistus"),
                           QStringLiteral("timecheck"),
                           QStringLiteral("notice Yhteyttä ei saatu"),
                           QStringLiteral("error Aikavirhe ") + num(kFri) +
                               QStringLiteral("\t07.30\tJoka päivä¤\t1\tbird.wav\t\tPiste"),
                       }));
    const QStringList after = ReadTextLines(file);
    ASSERT_EQ(after.size(), 5);
    // The document and the time check have both moved to Saturday; a failed time check does not
    // hold its reminder back.
    EXPECT_EQ(after.filter(num(kFri.addDays(1)) + QStringLiteral("\t0800\tJoka")).size(), 2);
    // The fired yearly line has the largest day number, so sorting puts it last. Its date is
    // padded to 14 characters.
    EXPECT_TRUE(after.last().startsWith(QStringLiteral("45815 \t0800\t7.6.2025      \t2\tQtc.wav")));
}

TEST(RemindCli, NoActionsStartsNothingAndActionsStartThePrograms)
{
    TempDir dir;
    const QString script = dir.file(QStringLiteral("ohjelma.sh"));
    const QString marker = dir.file(QStringLiteral("ajettu"));
    // The script leaves a marker file, the only proof that it was really started and not just
    // printed as an effect.
    dir.write(QStringLiteral("ohjelma.sh"), "#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n");
    // The execute permission makes the path a program to run; a plain file would be opened as a
    // document.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString file = dir.file(QStringLiteral("Tiksuno3.txt"));
    const QString reminder =
        line(num(kFri), QStringLiteral("0800"), QStringLiteral("Joka päivä¤"), script, {}, {}, {}, QStringLiteral("0"));
    const QStringList args{QStringLiteral("remind"),           QStringLiteral("pass"),   QStringLiteral("--now"),
                           QStringLiteral("2024-06-07 08:00"), QStringLiteral("--file"), file};

    ASSERT_TRUE(WriteTextLines(file, {reminder}).isEmpty());
    const CliRun dry = tiksu(args + QStringList{QStringLiteral("--no-actions")});
    EXPECT_EQ(dry.lines.first(), QStringLiteral("run ") + script);
    // Gives a script started by mistake time to leave its marker before the check.
    QThread::msleep(300);
    EXPECT_FALSE(dir.exists(QStringLiteral("ajettu")));

    // The file is written anew because a pass with --no-actions still moves the daily reminder to
    // tomorrow, and the second pass would then find nothing due.
    ASSERT_TRUE(WriteTextLines(file, {reminder}).isEmpty());
    const CliRun real = tiksu(args);
    EXPECT_EQ(real.lines.first(), QStringLiteral("run ") + script);
    // The script may finish after the command has returned, so the marker is polled for up to 400
    // * 50 ms = 20 s.
    for (int i = 0; i < 400 && !dir.exists(QStringLiteral("ajettu")); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(dir.exists(QStringLiteral("ajettu")));
}

TEST(RemindCli, StartMigratesThenRollsAndReportsBadLines)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("Tiksuno3.txt"));
    // The old layout has the day text before the alarm. The third line's text says 24.12.2023
    // while its number means 1.5.2023, which shows that the number decides the new date.
    dir.write(QStringLiteral("Tiksuno3.txt"), "x1\r\n" + num(QDate(2023, 12, 24)).toLatin1() + "\tJoulu\r\n" +
                                                  num(QDate(2023, 5, 1)).toLatin1() +
                                                  "\t24.12.2023\t0800\t1\tbird.wav\t\tVanha\r\n");
    const CliRun r = tiksu({QStringLiteral("remind"), QStringLiteral("start"), QStringLiteral("--now"),
                            QStringLiteral("2024-06-07 08:00"), QStringLiteral("--file"), file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A line whose day number cannot be read is reported but does not make the command fail.
    EXPECT_EQ(r.lines, QStringList{QStringLiteral("output Virhe: sDT=x1 x1")});
    // Converted from the old layout, then rolled from its day number by one year.
    EXPECT_EQ(ReadTextLines(file).last(),
              num(QDate(2024, 5, 1)) + QStringLiteral(" \t0800\t1.5.2024\t1\tbird.wav\t\tVanha"));
}

TEST(RemindCli, DefaultFileIsInTheDataFolder)
{
    TempDir home;
    const CliRun r = tiksu({QStringLiteral("remind"), QStringLiteral("start"), QStringLiteral("--now"),
                            QStringLiteral("2024-06-07 08:00")},
                           home.path().chopped(1));
    // Without --file the start command itself creates the file under the given home.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(home.exists(QStringLiteral(".local/share/Pirkom/Tiksuno3/Tiksuno3.txt")));
}

TEST(RemindCli, BadArgumentsExitWithTwo)
{
    // In turn: no command, an unknown one, two at once, an option without its value, a date that
    // does not exist, a wrong date format, a missing file name and an unknown option. The runs use
    // the caller's own HOME, so a case added here must be one that is refused.
    const QStringList cases[] = {
        {QStringLiteral("remind")},
        {QStringLiteral("remind"), QStringLiteral("kulje")},
        {QStringLiteral("remind"), QStringLiteral("pass"), QStringLiteral("start")},
        {QStringLiteral("remind"), QStringLiteral("pass"), QStringLiteral("--now")},
        {QStringLiteral("remind"), QStringLiteral("pass"), QStringLiteral("--now"), QStringLiteral("2024-02-30 10:00")},
        {QStringLiteral("remind"), QStringLiteral("pass"), QStringLiteral("--now"), QStringLiteral("7.6.2024 10:00")},
        {QStringLiteral("remind"), QStringLiteral("pass"), QStringLiteral("--file")},
        {QStringLiteral("remind"), QStringLiteral("pass"), QStringLiteral("--kaikki")},
    };
    for (const QStringList& args : cases) {
        const CliRun r = tiksu(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.lines.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }
}

// Killing the program at any moment of a pass leaves the old file or the new one whole.
TEST(RemindCli, KilledPassLeavesTheOldOrTheNewFile)
{
    TempDir dir;
    QStringList lines;
    // Fifty lines fall on each of 400 days, two thirds of them daily and the rest yearly, so the
    // pass has a large file to rewrite.
    for (int i = 0; i < 20000; ++i)
        lines << line(num(kFri.addDays(i % 400)), QStringLiteral("0800"),
                      i % 3 ? QStringLiteral("Joka päivä¤") : ShortDateText(kFri.addDays(i % 400)),
                      QStringLiteral("Muistutus numero %1 äöå").arg(i));
    const QString file = dir.file(QStringLiteral("Tiksuno3.txt"));
    ASSERT_TRUE(WriteTextLines(file, lines).isEmpty());
    const QByteArray oldBytes = dir.read(QStringLiteral("Tiksuno3.txt"));
    const QStringList args{QStringLiteral("remind"),           QStringLiteral("pass"),   QStringLiteral("--now"),
                           QStringLiteral("2024-06-07 08:00"), QStringLiteral("--file"), file,
                           QStringLiteral("--no-actions")};
    // One undisturbed pass gives the bytes of the finished file. Every later run has the same
    // input and --now, so its result can be compared byte for byte.
    ASSERT_EQ(tiksu(args).exitCode, 0);
    const QByteArray newBytes = dir.read(QStringLiteral("Tiksuno3.txt"));
    // If the pass changed nothing, the comparison in the loop could not tell old from new.
    ASSERT_NE(oldBytes, newBytes);

    QRandomGenerator rng(7);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 25; ++round) {
        // An earlier round may have completed its pass, so each round begins from the old bytes.
        dir.write(QStringLiteral("Tiksuno3.txt"), oldBytes);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral(TIKSU_CLI), args);
        ASSERT_TRUE(p.waitForStarted());
        // The seed is fixed, so the waits of 0 to 599 ms repeat from run to run, though the point
        // each kill hits still varies. SIGKILL cannot be caught, so the program gets no chance to
        // tidy up.
        QThread::msleep(rng.bounded(600));
        ::kill(pid_t(p.processId()), SIGKILL);
        // The process must be gone before the file is read, or it could still be writing.
        p.waitForFinished();
        const QByteArray now = dir.read(QStringLiteral("Tiksuno3.txt"));
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": torn file of " << now.size();
        (now == oldBytes ? sawOld : sawNew)++;
    }
    // Not an assertion on speed: only a note of what the kills hit.
    std::printf("killed passes: %d left the old file, %d the new one\n", sawOld, sawNew);
}

} // namespace
