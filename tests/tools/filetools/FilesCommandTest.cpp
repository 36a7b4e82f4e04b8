/*
 * Runs the built command line program on temporary folders and checks its exit code, output lines,
 * error text and the files it leaves behind. tiksu starts it with a home of the test's own, so a
 * delete ends up in a trash the test can look into. Exit 2 stands for refused input, 1 for a run
 * that failed on or passed by some file, 0 for a run without such trouble. Commands that change
 * files do so with --yes and otherwise just show what would happen.
 */
#include "support/TestSupport.h"

#include "support/CliRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::TempDir;
using namespace Qt::StringLiterals;

namespace {

using testsupport::CliRun;
using testsupport::HomeEnvironment;
using testsupport::RunCli;

// The real front end, with a home and a desktop trash of the test's own.
CliRun tiksu(const TempDir& home, const QStringList& args)
{
    return RunCli(QStringLiteral(TIKSU_CLI_PATH), QStringList{u"files"_s} + args, HomeEnvironment(home.path()));
}

QString clean(const TempDir& dir) { return QDir::cleanPath(dir.path()); }

TEST(FilesCommand, BadInputIsRefusedWithExitTwo)
{
    TempDir home, dir;
    dir.write(u"a.txt"_s, "a");
    const QString d = dir.path();
    // The rows cover a missing action, folder, option or value, an unknown action, a file where a
    // folder is due, month 13, a line number that is not a number, and options that do not go with
    // the action. The delete row carries --yes and is still refused, to which a.txt bears witness
    // at the end.
    const QList<QStringList> bad{
        {},
        {u"find"_s},
        {u"print"_s, d},
        {u"find"_s, dir.file(u"missing"_s), u"--text"_s, u"a"_s},
        {u"find"_s, dir.file(u"a.txt"_s), u"--text"_s, u"a"_s},
        {u"find"_s, d},
        {u"find"_s, d, u"--text"_s},
        {u"replace"_s, d, u"--text"_s, u"a"_s},
        {u"copy"_s, d},
        {u"copy"_s, d, u"--to"_s, dir.file(u"missing"_s)},
        {u"delete"_s, d, u"--subfolders"_s, u"--yes"_s},
        {u"modified"_s, d, u"--after"_s, u"2024-13-01 00:00:00"_s},
        {u"line"_s, d, u"--line"_s, u"viisi"_s},
        {u"find"_s, d, u"--text"_s, u"a"_s, u"--wait"_s},
    };
    for (const QStringList& args : bad) {
        const CliRun r = tiksu(home, args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.lines.isEmpty()) << args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.trimmed().isEmpty()) << args.join(u' ').toStdString();
    }
    EXPECT_TRUE(dir.exists(u"a.txt"_s));
}

TEST(FilesCommand, FindUsesTheMaskRulesOfTheWindow)
{
    TempDir home, dir;
    // a.bat, b.b and c are found with *.bat;*.cmd, d.txt is not. The later run with *.cmd alone
    // drops b.b but keeps c, so b.b came in through *.bat, and c fits *.cmd despite having no dot.
    // sub/e.cmd fits as well but needs --subfolders.
    for (const QString& n : {u"a.bat"_s, u"b.b"_s, u"c"_s, u"d.txt"_s})
        dir.write(n, "rivi\nLOPUSSA \xc4iti");
    dir.write(u"sub/e.cmd"_s, "\xc3\xa4iti\n");
    const CliRun one = tiksu(home, {u"find"_s, dir.path(), u"--mask"_s, u"*.bat;*.cmd"_s, u"--text"_s, u"äiti"_s});
    EXPECT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_EQ(one.lines, (QStringList{u"LOPUSSA Äiti"_s, u"  (a.bat)"_s, u"LOPUSSA Äiti"_s, u"  (b.b)"_s,
                                      u"LOPUSSA Äiti"_s, u"  (c)"_s, u"3 riviä löytynyt"_s}));

    const CliRun walk =
        tiksu(home, {u"find"_s, dir.path(), u"--mask"_s, u"*.cmd"_s, u"--text"_s, u"ÄITI"_s, u"--subfolders"_s});
    EXPECT_EQ(walk.lines, (QStringList{u"LOPUSSA Äiti"_s, u"  ("_s + clean(dir) + u"/c)"_s, u"äiti"_s,
                                       u"  ("_s + clean(dir) + u"/sub/e.cmd)"_s, u"2 riviä löytynyt"_s}));

    const CliRun names = tiksu(home, {u"findnames"_s, dir.path(), u"--mask"_s, QString(), u"--text"_s, u"B"_s});
    EXPECT_EQ(names.lines, (QStringList{u"a.bat"_s, u"b.b"_s, u"2 tiedostoa löytynyt"_s}));
}

TEST(FilesCommand, ChangesFilesOnlyWithYes)
{
    TempDir home, dir, to;
    // The upper-case name gives lower something to rename; the lower-case abc inside is what
    // replace looks for, and CR LF must survive it.
    dir.write(u"ABC.TXT"_s, "abc\r\nmuu\r\n");
    dir.write(u"b.txt"_s, "b");
    // Already in the target folder, so copy must leave it. The notice appears in both runs, but
    // this name and the count of one copied file come with --yes alone.
    to.write(u"b.txt"_s, "vanha");
    struct Case {
        QStringList args;
        QStringList dry;
        QStringList done;
    };
    // Each case runs dry, then with --yes, on the folder as the cases before left it.
    const QList<Case> cases{
        {{u"replace"_s, dir.path(), u"--text"_s, u"abc"_s, u"--new"_s, u"xyz"_s},
         {u"xyz"_s, u"  (ABC.TXT)"_s, u"1"_s},
         {u"xyz"_s, u"  (ABC.TXT)"_s, u"1"_s}},
        {{u"lower"_s, dir.path()}, {u"ABC.TXT -> abc.txt"_s}, {u"Tehtävä suoritettu"_s}},
        {{u"copy"_s, dir.path(), u"--to"_s, to.path()},
         {u"abc.txt  "_s, u"* Fresh file found, no copy *"_s},
         {u"abc.txt  "_s, u"* Fresh file found, no copy *"_s, u"b.txt  "_s, u"* 1 tiedostoa kopioitu *"_s}},
        {{u"delete"_s, dir.path(), u"--mask"_s, u"*.txt"_s}, {u"abc.txt"_s, u"b.txt"_s}, {u"Tehtävä suoritettu"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.first().toStdString());
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        const CliRun dry = tiksu(home, c.args);
        EXPECT_EQ(dry.exitCode, 0);
        EXPECT_EQ(dry.lines, c.dry);
        EXPECT_TRUE(dry.err.contains(u"Mitään ei muutettu"_s)) << dry.err.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
        const CliRun done = tiksu(home, c.args + QStringList{u"--yes"_s});
        EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
        EXPECT_EQ(done.lines, c.done);
        EXPECT_TRUE(done.err.isEmpty()) << done.err.toStdString();
    }
    // The cases build on each other: the replaced text, under its lowered name, reaches the copy
    // before delete empties the folder.
    EXPECT_EQ(to.read(u"abc.txt"_s), QByteArray("xyz\r\nmuu\r\n"));
    EXPECT_EQ(to.read(u"b.txt"_s), QByteArray("vanha"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(home.exists(u"share/Trash/files/abc.txt"_s)); // the desktop's trash keeps them
    EXPECT_TRUE(home.exists(u"share/Trash/files/b.txt"_s));
}

TEST(FilesCommand, LinesNumbersAndModifiedFiles)
{
    TempDir home, dir;
    dir.write(u"f.txt"_s, "1\n2\n3\n4\n\nx");
    const CliRun line = tiksu(home, {u"line"_s, dir.path(), u"--line"_s, u"5"_s});
    EXPECT_EQ(line.lines, (QStringList{u"6: x"_s, u"Tehtävä suoritettu"_s}));

    const CliRun numbers = tiksu(home, {u"numbers"_s, dir.path(), u"--text"_s, u"X"_s});
    EXPECT_EQ(numbers.lines, (QStringList{u"6: x"_s, u"Haku päättyi"_s, u"Tehtävä suoritettu"_s}));

    const CliRun after = tiksu(home, {u"modified"_s, dir.path(), u"--after"_s, u"2000-01-01 00:00:00"_s});
    ASSERT_EQ(after.lines.size(), 2);
    // The name and ten spaces, the date right-aligned to ten, two spaces, the time.
    const QRegularExpression row(u"^f\\.txt {10}[ \\d]{2}\\d?\\.\\d{1,2}\\.\\d{4}  [ \\d]\\d:\\d\\d:\\d\\d$"_s);
    EXPECT_TRUE(row.match(after.lines[0]).hasMatch()) << after.lines[0].toStdString();
    // The pattern allows for short days and months, so the length is what fixes the columns: f.txt
    // and ten spaces make 15, and with date, gap and time the row comes to 35.
    EXPECT_EQ(after.lines[0].size(), 15 + 10 + 2 + 8);
    EXPECT_EQ(after.lines[1], u"Tehtävä suoritettu"_s);
    const CliRun future = tiksu(home, {u"modified"_s, dir.path(), u"--after"_s, u"2999-01-01 00:00:00"_s});
    EXPECT_EQ(future.lines, QStringList{u"Tehtävä suoritettu"_s});

    // A failure is named on stderr and ends with exit 1; the run goes on.
    dir.write(u"A.TXT"_s, "upper");
    // Holds the name A.TXT would get, so that rename must fail without overwriting. B.TXT then
    // shows that the remaining files are still handled. The two spellings need a case-sensitive
    // file system.
    dir.write(u"a.txt"_s, "lower");
    dir.write(u"B.TXT"_s, "b");
    const CliRun clash = tiksu(home, {u"lower"_s, dir.path(), u"--yes"_s});
    EXPECT_EQ(clash.exitCode, 1);
    EXPECT_EQ(clash.err.trimmed(), u"Ei onnistu: A.TXT"_s);
    EXPECT_EQ(clash.lines, QStringList{u"Tehtävä suoritettu"_s});
    EXPECT_EQ(dir.read(u"A.TXT"_s), QByteArray("upper"));
    EXPECT_EQ(dir.read(u"a.txt"_s), QByteArray("lower"));
    EXPECT_EQ(dir.read(u"b.txt"_s), QByteArray("b"));
}

TEST(FilesCommand, NamesEveryFileItPassesByOnOneLineAndExitsOne)
{
    struct Row {
        QStringList args;
        QStringList lines;
    };
    const QString bad = u"Nimi ei ole UTF-8-muodossa, ohitettu  (\"B\\xE4d.TXT\")"_s;
    // find reads through the link, while replace leaves it alone and reports it. A line feed in a
    // name is printed as an escape in quotes, so the name stays on one line. The file with the bad
    // name is passed by in every row, which is why each run ends with exit 1.
    const Row rows[] = {
        {{u"replace"_s, u"--text"_s, u"OLD"_s, u"--new"_s, u"NEW"_s, u"--yes"_s},
         {u"Linkki, jätetty ennalleen  (link.txt)"_s, u"NEW"_s, u"  (\"new\\nline.txt\")"_s, bad, u"1"_s}},
        {{u"find"_s, u"--text"_s, u"old"_s},
         {u"secret OLD line"_s, u"  (link.txt)"_s, u"OLD"_s, u"  (\"new\\nline.txt\")"_s, bad, u"2 riviä löytynyt"_s}},
        {{u"lower"_s, u"--yes"_s}, {bad, u"Tehtävä suoritettu"_s}},
        {{u"delete"_s, u"--yes"_s}, {bad, u"Tehtävä suoritettu"_s}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(u' ').toStdString());
        TempDir home, dir, outside;
        outside.write(u"secret.txt"_s, "secret OLD line\n");
        ASSERT_TRUE(QFile::link(outside.file(u"secret.txt"_s), dir.file(u"link.txt"_s)));
        dir.write(u"new\nline.txt"_s, "OLD\n");
        // The literal is split because d is a hex digit and would otherwise join the escape for
        // E4.
        const QByteArray badPath = QFile::encodeName(clean(dir)) + "/B\xE4"
                                                                   "d.TXT";
        // Plain POSIX calls take the name as bytes; a QString encoded as UTF-8 could not produce
        // this one.
        const int fd = ::open(badPath.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "OLD\n", 4), 4);
        ::close(fd);

        QStringList args = row.args;
        args.insert(1, dir.path());
        const CliRun r = tiksu(home, args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.lines, row.lines);
        EXPECT_EQ(outside.read(u"secret.txt"_s), QByteArray("secret OLD line\n"));
        struct stat st {};
        // Still there after lower and delete with --yes too, so passing a file by means leaving it
        // in place.
        EXPECT_EQ(::stat(badPath.constData(), &st), 0);
        EXPECT_EQ(st.st_size, 4);
        ::unlink(badPath.constData());
    }
}

} // namespace
