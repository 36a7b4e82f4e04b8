// `tiksu backup` run as a user runs it: the real program on temporary trees.
#include "tools/backupcopier/CopierTexts.h"

#include "support/TestSupport.h"

#include "support/CliRun.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

using testsupport::TempDir;

namespace {

using testsupport::CliRun;
using testsupport::HomeEnvironment;
using testsupport::RunCli;

// Runs with a home folder of its own, so that a settings file written by
// mistake shows up there.
CliRun backup(const QStringList& args, const QString& home)
{
    // The settings go by the home folder in the environment, so each caller passes a temporary one
    // and can look into it afterwards. An exit code of -1 counts as a crash; the tests expect 0, 1
    // or 2.
    const CliRun r = RunCli(QStringLiteral(TIKSU_CLI_PATH), QStringList{QStringLiteral("backup")} + args,
                            HomeEnvironment(home), 60000);
    EXPECT_NE(r.exitCode, -1) << "the program crashed";
    return r;
}

// Every file below a folder, relative, hidden ones included.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    // Cutting off folder.size() characters leaves a relative name only when `folder` ends with
    // "/". TempDir::path() does; other callers must add the slash.
    while (it.hasNext())
        files << it.next().mid(folder.size());
    // The iterator promises no order, so the names are sorted to make the lists comparable.
    files.sort();
    return files;
}

// The sizes are picked for the summary lines: each file counts in whole thousands of bytes,
// rounded down before adding. The names cover the two default exclusions, an upper-case extension,
// a subfolder and a folder with a dot in its name.
void writeTree(const TempDir& source)
{
    source.write(QStringLiteral("a.txt"), QByteArray(2500, 'a'));
    source.write(QStringLiteral("b.bak"), QByteArray(2000, 'b'));
    source.write(QStringLiteral("c.~pas"), QByteArray(2000, 'c'));
    source.write(QStringLiteral("kuva.PNG"), QByteArray(1200, 'k'));
    source.write(QStringLiteral("sub/d.txt"), QByteArray(500, 'd'));
    source.write(QStringLiteral("vanha.kansio/e.txt"), QByteArray(999, 'e'));
    testsupport::AgeTree(source.path());
}

TEST(BackupCommand, CopiesNewerFilesListsThemAndLeavesTheHistoryAlone)
{
    struct Row {
        const char* what;
        QStringList options;
        // Files of a folder come before those of its subfolders, so kuva.PNG precedes sub/d.txt.
        QStringList copied; // relative to the destination, in the walk's order
        const char* summary;
    };
    // With the defaults b.bak and c.~pas stay out, and 2500, 1200, 500 and 999 bytes give 2 + 1 +
    // 0 + 0 = 3 KB, though the bytes add up to 5199. The mask "?.*a*" wants a one-letter name and
    // an "a" in the extension, so a.txt and kuva.PNG fall out; the empty exclusion lets b.bak
    // through, giving 2 + 2 = 4 KB. An exclusion given by the user replaces the default ones,
    // which is why the third row copies b.bak and c.~pas: 2 + 2 + 1 = 5 KB.
    const Row rows[] = {
        {"the window's defaults",
         {},
         {QStringLiteral("a.txt"), QStringLiteral("kuva.PNG"), QStringLiteral("sub/d.txt"),
          QStringLiteral("vanha.kansio/e.txt")},
         "4 tiedostoa kopioitu, kaikkiaan  3 KB"},
        {"a mask, no exclusions, no subfolders",
         {QStringLiteral("--mask"), QStringLiteral("?.*a*"), QStringLiteral("--exclude"), QString(),
          QStringLiteral("--no-subfolders")},
         {QStringLiteral("b.bak"), QStringLiteral("c.~pas")},
         "2 tiedostoa kopioitu, kaikkiaan  4 KB"},
        {"one exclusion of its own",
         {QStringLiteral("--exclude=.txt")},
         {QStringLiteral("b.bak"), QStringLiteral("c.~pas"), QStringLiteral("kuva.PNG")},
         "3 tiedostoa kopioitu, kaikkiaan  5 KB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir source, dest, home;
        writeTree(source);
        // Neither varmuus nor 2024 exists yet; the run has to create both.
        const QString root = dest.file(QStringLiteral("varmuus/2024"));
        const CliRun first = backup(QStringList{source.path(), root} + row.options, home.path());
        EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
        EXPECT_TRUE(first.err.isEmpty()) << first.err.toStdString();
        // One line for each copied file and the summary last. The check must be an ASSERT, as the
        // loop below indexes the lines.
        ASSERT_EQ(first.lines.size(), row.copied.size() + 1) << first.lines.join(QLatin1Char('\n')).toStdString();
        for (qsizetype i = 0; i < row.copied.size(); ++i) {
            // The destination file, three spaces and the source's time stamp.
            const QString file = root + QLatin1Char('/') + row.copied[i];
            const QDateTime stamp = QFileInfo(source.file(row.copied[i])).lastModified();
            EXPECT_EQ(first.lines[i], file + QStringLiteral("   ") + DateTimeText(stamp));
            // A copy carries its source's time, not the time of copying. The second run below
            // relies on this to find nothing newer.
            EXPECT_EQ(QFileInfo(file).lastModified(), stamp);
        }
        EXPECT_EQ(first.lines.last(), QLatin1String(row.summary));
        // row.copied is in the order of the walk, while filesBelow() sorts, so a sorted copy is
        // compared. Being an exact match that includes hidden files, it also shows that no
        // excluded or temporary file was left.
        QStringList sorted = row.copied;
        sorted.sort();
        EXPECT_EQ(filesBelow(root + QLatin1Char('/')), sorted);

        // Nothing is newer the second time.
        const CliRun again = backup(QStringList{source.path(), root} + row.options, home.path());
        // Having nothing to copy is a success with a summary of zeros, not an error.
        EXPECT_EQ(again.exitCode, 0);
        EXPECT_EQ(again.lines, QStringList{QStringLiteral("0 tiedostoa kopioitu, kaikkiaan  0 KB")});
        // No settings and no history were written.
        EXPECT_TRUE(filesBelow(home.path()).isEmpty()) << filesBelow(home.path()).join(QLatin1Char(' ')).toStdString();
    }
}

TEST(BackupCommand, FailedCopyIsListedAndTheExitCodeIsOne)
{
    TempDir source, dest, home;
    source.write(QStringLiteral("a.txt"), QByteArray(2000, 'a'));
    source.write(QStringLiteral("b.txt"), QByteArray(3000, 'b'));
    // An older folder where the copy goes.
    QDir().mkpath(dest.file(QStringLiteral("b.txt")));
    // b.txt was written just now, before the folder was made. Without the hour the folder would be
    // the newer of the two, and b.txt would give no reason to copy.
    const qint64 hourAgo = QDateTime::currentSecsSinceEpoch() - 3600;
    const struct timespec times[2] = {{time_t(hourAgo), 0}, {time_t(hourAgo), 0}};
    // The ageing has to come after mkpath() and before the run. The second element of `times` is
    // the modification time.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dest.file(QStringLiteral("b.txt"))).constData(), times, 0), 0);
    const CliRun run = backup({source.path(), dest.path()}, home.path());
    EXPECT_EQ(run.exitCode, 1);
    // Two files and the summary: the failure of b.txt gets a line of its own and does not end the
    // run.
    ASSERT_EQ(run.lines.size(), 3);
    EXPECT_FALSE(run.lines[0].contains(QStringLiteral("EI KOPIOITU")));
    EXPECT_TRUE(run.lines[1].startsWith(dest.file(QStringLiteral("b.txt")) + QStringLiteral("   ")));
    EXPECT_TRUE(run.lines[1].endsWith(
        QStringLiteral("   EI KOPIOITU: vanhaa kopiota ei voi korvata (kohteessa on samanniminen kansio)")))
        << run.lines[1].toStdString();
    // Only a.txt counts, with 2 KB; the 3000 bytes of the failed b.txt are in neither the number
    // of files nor the size.
    EXPECT_EQ(run.lines[2], QStringLiteral("1 tiedostoa kopioitu, kaikkiaan  2 KB, 1 kopiointi epäonnistui"));
}

TEST(BackupCommand, BadInputIsRefusedWithAFinnishMessage)
{
    TempDir source, home;
    source.write(QStringLiteral("a.txt"), QByteArray("a"));
    // The name lies in an existing folder but is never created, so just its last part is missing.
    const QString missing = source.file(QStringLiteral("ei-ole"));
    struct Row {
        QStringList args;
        QString message; // empty: any message
    };
    // An empty message marks the rows where the command line itself is malformed: too few or too
    // many folders, an option without its value, an unknown option. There any text on the error
    // stream will do. The other rows reach the check of the folders and must give its exact words;
    // a plain file as the source is reported like a folder that does not exist.
    const Row rows[] = {
        {{}, {}},
        {{source.path()}, {}},
        {{source.path(), home.file(QStringLiteral("x")), home.file(QStringLiteral("y"))}, {}},
        {{source.path(), QString()}, QStringLiteral("HAKEMISTO tai LEVY on valitsematta")},
        {{missing, home.file(QStringLiteral("x"))},
         QStringLiteral("Hakemistoa ") + missing + QStringLiteral(" ei löydy.")},
        {{source.file(QStringLiteral("a.txt")), home.file(QStringLiteral("x"))},
         QStringLiteral("Hakemistoa ") + source.file(QStringLiteral("a.txt")) + QStringLiteral(" ei löydy.")},
        // Removable media are mounted below /media: a path there on the system volume has no medium in.
        {{source.path(), QStringLiteral("/media/tiksu-ei-tikkua/Varmuus")},
         QStringLiteral("Asemaa /media/tiksu-ei-tikkua/Varmuus ei ole tai se ei ole käytettävissä.")},
        {{source.path(), home.file(QStringLiteral("x")), QStringLiteral("--mask")}, {}},
        {{source.path(), home.file(QStringLiteral("x")), QStringLiteral("--kaikki")}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = backup(row.args, home.path());
        // Code 2 means that nothing was started, in contrast to 1 for a run with failed copies or
        // an interrupted one. The list on standard output stays empty.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.lines.isEmpty());
        if (row.message.isEmpty())
            EXPECT_FALSE(run.err.trimmed().isEmpty());
        else
            EXPECT_EQ(run.err.trimmed(), row.message);
    }
    // The rows share one home folder, so this single check after the loop covers each row that
    // names x as its destination.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("x"))));
}

TEST(BackupCommand, InterruptStopsAfterTheCurrentFileAndLeavesNoTemporaryFiles)
{
    TempDir source, dest, home;
    // Enough files that the run should still be busy when the signal arrives after the first line
    // of output. With too few, it could finish first and the check for fewer than kFiles copies
    // would fail.
    constexpr int kFiles = 400;
    // The number is padded to four digits: 7 gives f0007.txt.
    for (int i = 0; i < kFiles; ++i)
        source.write(QStringLiteral("f%1.txt").arg(i, 4, 10, QLatin1Char('0')), QByteArray(100, 'x'));
    // backup() hands back a run that has ended; here the process is needed while it works, to wait
    // for its first output and to signal it by its id.
    QProcess p;
    p.setProcessEnvironment(HomeEnvironment(home.path()));
    p.start(QStringLiteral(TIKSU_CLI_PATH), {QStringLiteral("backup"), source.path(), dest.path()});
    // The first line shows that the walk (and its handler of the interrupt) is running.
    ASSERT_TRUE(p.waitForReadyRead(60000));
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(60000));
    // A program killed by the signal would show CrashExit. NormalExit with code 1 shows that it
    // caught the interrupt and ended by itself.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()).trimmed(), QStringLiteral("Kopiointi keskeytettiin"));
    // Both bounds matter: at least one file was finished before the stop, and some were left
    // uncopied.
    const QStringList copied = filesBelow(dest.path());
    EXPECT_GT(copied.size(), 0);
    EXPECT_LT(copied.size(), kFiles);
    // The copier's temporary files have names beginning with a dot, such as .g.txt.~Ab12Cd in the
    // next test. All sources lie directly in one folder, so looking at the first character of the
    // relative name is enough.
    for (const QString& name : copied)
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
}

TEST(BackupCommand, NeverWritesThroughALinkAndClearsWhatAKilledRunLeft)
{
    TempDir source, dest, outside, home;
    source.write(QStringLiteral("g.txt"), QByteArray(1500, 'g'));
    source.write(QStringLiteral("sub/f.txt"), QByteArray("new"));
    outside.write(QStringLiteral("f.txt"), QByteArray("old"));
    // The file behind the link is a day old, so seen through the link the source's sub/f.txt is
    // newer and calls for a copy. Were it newer than the source, it would stay unchanged for the
    // wrong reason.
    const qint64 longAgo = QDateTime::currentSecsSinceEpoch() - 86400;
    const struct timespec times[2] = {{time_t(longAgo), 0}, {time_t(longAgo), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(outside.file(QStringLiteral("f.txt"))).constData(), times, 0), 0);
    // The destination's sub is a link to a folder outside the tree; copying sub/f.txt through it
    // would overwrite the file there.
    ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(),
                        QFile::encodeName(dest.file(QStringLiteral("sub"))).constData()),
              0);
    // The leftover belongs to g.txt by its name: a dot, the file's name, ".~" and six characters.
    // Copying g.txt is what gives the run cause to clear it.
    dest.write(QStringLiteral(".g.txt.~Ab12Cd"), QByteArray("a killed run's copy"));

    const CliRun run = backup({source.path(), dest.path()}, home.path());
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 3) << run.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.lines[0].startsWith(dest.file(QStringLiteral("g.txt")) + QStringLiteral("   ")));
    EXPECT_FALSE(run.lines[0].contains(QStringLiteral("EI KOPIOITU")));
    EXPECT_TRUE(run.lines[1].startsWith(dest.file(QStringLiteral("sub/f.txt")) + QStringLiteral("   ")));
    EXPECT_TRUE(run.lines[1].endsWith(
        QStringLiteral("   EI KOPIOITU: kohdekansiota ei voi luoda (polussa on symbolinen linkki)")))
        << run.lines[1].toStdString();
    // 1500 bytes count as 1 KB, and the refused f.txt adds to the failures alone.
    EXPECT_EQ(run.lines[2], QStringLiteral("1 tiedostoa kopioitu, kaikkiaan  1 KB, 1 kopiointi epäonnistui"));
    EXPECT_EQ(outside.read(QStringLiteral("f.txt")), QByteArray("old"));
    // filesBelow() lists hidden files, so the leftover would show here if it were still there. It
    // does not follow links, so f.txt behind sub is not listed.
    EXPECT_EQ(filesBelow(dest.path()), QStringList{QStringLiteral("g.txt")});
}

} // namespace
