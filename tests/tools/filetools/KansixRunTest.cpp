/*
 * Drives KansixRun through its operations on real temporary folders and compares what a
 * RecordingSink collected, and what lies on disk, with expected lists. The helpers build the
 * inputs and the file list. A run is then made either with such a list, for one folder, or without
 * one, for a walk over subfolders, and runToEnd() carries it to its closing report. The order of
 * the expected lists matters, because the sink keeps lines in the order the run sent them. Reports
 * are Finnish texts compared word for word, so a changed wording fails here.
 */
#include "tools/filetools/KansixRun.h"
#include "tools/filetools/FileMask.h"
#include "tools/filetools/FileNames.h"
#include "tools/filetools/KansixSink.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

using testsupport::TempDir;
using namespace Qt::StringLiterals;

namespace {

// Keeps the order of names, which is the order the run takes the files in. A name found in
// selected but not in names is dropped, since only names is looped over.
QList<ListedFile> listOf(const QStringList& names, const QStringList& selected = {})
{
    QList<ListedFile> files;
    for (const QString& n : names)
        files << ListedFile{n, selected.contains(n)};
    return files;
}

// The cleaned path has no trailing slash, so tests can append "/name" and get the same text as the
// paths the run reports.
QString folderOf(const TempDir& dir) { return QDir::cleanPath(dir.path()); }

// The default mask *.* chooses files with and without a point, so a test that doesn't care about
// masks gets its whole list processed. Fields not set here keep the defaults of KansixInputs until
// the test fills them in.
KansixInputs inputs(KansixOperation op, const QString& mask = u"*.*"_s)
{
    KansixInputs in;
    in.operation = op;
    in.mask = mask;
    return in;
}

// The mask isn't a wildcard pattern: a file is chosen when its point and second field occur
// somewhere in the mask text. For e.tar.gz the second field is tar, and ".tar" is not in "*.gz",
// so the file is left out although it ends in .gz. The mask *.* must be a case of its own, as
// ".txt" does not occur in it. The selection flag counts when the mask is empty.
TEST(FileSelected, MaskRules)
{
    struct Case {
        QString name;
        QString mask;
        bool selected;
        bool chosen;
    };
    const Case cases[] = {
        {u"a.bat"_s, u"*.bat;*.cmd"_s, false, true},
        {u"b.b"_s, u"*.bat;*.cmd"_s, false, true}, // ".b" occurs in the mask text
        {u"c"_s, u"*.bat;*.cmd"_s, false, true},   // no point: "." occurs
        {u"d.txt"_s, u"*.bat;*.cmd"_s, false, false},
        {u"e.tar.gz"_s, u"*.gz"_s, false, false}, // the second field decides
        {u"f.txt"_s, u"*.*"_s, false, true},
        {u"g"_s, u"*.*"_s, false, true},
        {u"h.txt"_s, u""_s, true, true}, // empty mask: the selection
        {u"i.txt"_s, u""_s, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSelected(c.name, c.mask, c.selected), c.chosen) << c.name.toStdString();
}

TEST(KansixRun, MaskChoosesTheFilesOfAListedRun)
{
    TempDir dir;
    const QStringList names{u"a.bat"_s, u"b.b"_s, u"c"_s, u"d.txt"_s};
    for (const QString& n : names)
        dir.write(n, "x");
    struct Case {
        QString mask;
        QStringList selected;
        QStringList processed;
    };
    const Case cases[] = {
        {u"*.bat;*.cmd"_s, {}, {u"a.bat"_s, u"b.b"_s, u"c"_s}},
        {u""_s, {u"d.txt"_s}, {u"d.txt"_s}},
        {u"*.*"_s, {}, names},
    };
    for (const Case& c : cases) {
        QStringList trashed;
        RecordingSink sink;
        KansixRun run(inputs(KansixOperation::Delete, c.mask), folderOf(dir), listOf(names, c.selected), sink);
        // The callback notes the name and reports success without touching the file, so it leaves
        // the folder as it was for the next case.
        run.setTrash([&](const QString& path) {
            trashed << QFileInfo(path).fileName();
            return true;
        });
        run.runToEnd();
        // Compared as a list, so both the choice and the order are checked. With *.bat;*.cmd the
        // names b.b and c come along by the mask rules, and d.txt stays out.
        EXPECT_EQ(trashed, c.processed) << c.mask.toStdString();
        EXPECT_EQ(sink.notices, QStringList{u"Tehtävä suoritettu"_s});
    }
}

TEST(KansixRun, DeleteMovesToTheTrashElseDeletesAndNamesFailures)
{
    TempDir dir;
    dir.write(u"a.txt"_s, "a");
    dir.write(u"b.txt"_s, "b");
    RecordingSink sink;
    // gone.txt is listed but was never written. It stands between two real files, so the deletion
    // of b.txt proves that a failure is reported and the run goes on.
    KansixRun run(inputs(KansixOperation::Delete), folderOf(dir), listOf({u"a.txt"_s, u"gone.txt"_s, u"b.txt"_s}),
                  sink);
    run.setTrash([](const QString&) { return false; }); // a volume without a trash
    run.runToEnd();
    EXPECT_FALSE(dir.exists(u"a.txt"_s));
    EXPECT_FALSE(dir.exists(u"b.txt"_s));
    EXPECT_EQ(sink.messages, QStringList{u"Ei onnistu: gone.txt"_s});
}

TEST(KansixRun, RenameNeverReplacesAnExistingFile)
{
    // The test needs a file system that tells case apart, as ABC.TXT and abc.txt must exist side
    // by side as two files with different texts.
    TempDir dir;
    dir.write(u"ABC.TXT"_s, "upper");
    dir.write(u"abc.txt"_s, "lower");
    dir.write(u"DEF.TXT"_s, "def");
    RecordingSink sink;
    // The names are read before the run starts. Lowering ABC.TXT would land on abc.txt, so it is
    // refused and both texts survive, while DEF.TXT has a free target and becomes def.txt.
    KansixRun lower(inputs(KansixOperation::Lower), folderOf(dir), listOf(ListedFiles(dir.path(), u"*.*"_s)), sink);
    lower.runToEnd();
    EXPECT_EQ(sink.messages, QStringList{u"Ei onnistu: ABC.TXT"_s});
    EXPECT_EQ(dir.read(u"ABC.TXT"_s), QByteArray("upper"));
    EXPECT_EQ(dir.read(u"abc.txt"_s), QByteArray("lower"));
    EXPECT_EQ(dir.read(u"def.txt"_s), QByteArray("def")); // the run went on
    // The list read again shows the names as they now are.
    EXPECT_EQ(ListedFiles(dir.path(), u"*.*"_s), (QStringList{u"ABC.TXT"_s, u"abc.txt"_s, u"def.txt"_s}));

    // Replacing in names: onto an existing name, or out of the folder.
    dir.write(u"x1.txt"_s, "1");
    dir.write(u"x2.txt"_s, "2");
    RecordingSink names;
    KansixInputs in = inputs(KansixOperation::RepFilStr);
    // Replacing 1 by 2 turns x1.txt into x2.txt, which already exists.
    in.replace = {u"1"_s, u"2"_s, false};
    KansixRun onto(in, folderOf(dir), listOf({u"x1.txt"_s}), names);
    onto.runToEnd();
    // Replacing x by ../ turns x2.txt into ../2.txt, a path in the parent folder. No file has to
    // exist there for the rename to be refused.
    in.replace = {u"x"_s, u"../"_s, false};
    KansixRun out(in, folderOf(dir), listOf({u"x2.txt"_s}), names);
    out.runToEnd();
    // Both runs write to the same sink, so the two refusals stand in it in the order of the runs.
    EXPECT_EQ(names.messages, (QStringList{u"Ei onnistu: x1.txt"_s, u"Ei onnistu: x2.txt"_s}));
    EXPECT_EQ(dir.read(u"x1.txt"_s), QByteArray("1"));
    EXPECT_EQ(dir.read(u"x2.txt"_s), QByteArray("2"));
}

TEST(RenameNoReplace, ACaseOnlyChangeOntoASecondNameOfTheSameFileIsRefused)
{
    // Two names of one file that differ only in case: what a case-blind
    // file system shows. The detour through a temporary name must not lose
    // either name.
    TempDir dir;
    dir.write(u"a"_s, "x");
    ASSERT_EQ(::link(QFile::encodeName(dir.file(u"a"_s)).constData(), QFile::encodeName(dir.file(u"A"_s)).constData()),
              0);
    EXPECT_EQ(RenameNoReplace(dir.file(u"a"_s), dir.file(u"A"_s)), RenameResult::TargetExists);
    EXPECT_TRUE(dir.exists(u"a"_s));
    EXPECT_TRUE(dir.exists(u"A"_s));
    // Hidden files are counted too, so a temporary name left behind by the detour would make the
    // count three.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(KansixRun, CapitaliseAndLowerCaseNames)
{
    struct Case {
        KansixOperation op;
        QString before;
        QString after;
    };
    // FirstUp raises the first letter and lowers all the rest, the extension included: mY fILE.TXT
    // becomes My file.txt. The names with Ä show that both operations reach beyond ASCII letters.
    // Each case gets a folder of its own, so the listing afterwards holds just the one result.
    const Case cases[] = {
        {KansixOperation::FirstUp, u"mY fILE.TXT"_s, u"My file.txt"_s},
        {KansixOperation::FirstUp, u"ÄITI.TXT"_s, u"Äiti.txt"_s},
        {KansixOperation::FirstUp, u"äiti.txt"_s, u"Äiti.txt"_s},
        {KansixOperation::FirstUp, u"Ready.txt"_s, u"Ready.txt"_s}, // already so: not renamed
        {KansixOperation::Lower, u"ÄITI JA ISÄ.TXT"_s, u"äiti ja isä.txt"_s},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write(c.before, "x");
        RecordingSink sink;
        KansixRun run(inputs(c.op), folderOf(dir), listOf({c.before}), sink);
        run.runToEnd();
        EXPECT_EQ(ListedFiles(dir.path(), u"*.*"_s), QStringList{c.after}) << c.before.toStdString();
        EXPECT_TRUE(sink.messages.isEmpty());
    }
}

// An occurrence in exact case decides whether a name is touched, but once it is, the other
// occurrences are replaced whatever their case. ABC.txt has no lower-case abc and stays, while
// abcABC.txt has one and loses both parts, giving xx.txt.
TEST(KansixRun, ReplaceInNamesNeedsAnExactCaseOccurrence)
{
    TempDir dir;
    dir.write(u"ABC.txt"_s, "1");
    dir.write(u"abcABC.txt"_s, "2");
    KansixInputs in = inputs(KansixOperation::RepFilStr);
    in.replace = {u"abc"_s, u"x"_s, false};
    RecordingSink sink;
    KansixRun run(in, folderOf(dir), listOf(ListedFiles(dir.path(), u"*.*"_s)), sink);
    run.runToEnd();
    EXPECT_EQ(ListedFiles(dir.path(), u"*.*"_s), (QStringList{u"ABC.txt"_s, u"xx.txt"_s}));
    EXPECT_EQ(dir.read(u"xx.txt"_s), QByteArray("2"));
    // Counts renamed files, not replaced occurrences: two parts of one name were replaced and the
    // count is 1.
    EXPECT_EQ(run.matchCount(), 1);
    EXPECT_EQ(sink.output, QStringList{u"1"_s});
}

TEST(KansixRun, ReplaceInFilesOverSubfolders)
{
    TempDir dir;
    dir.write(u"top.txt"_s, "abc\nmuu\n");
    // The last line has no newline, and the file must still have none after the replacement.
    dir.write(u"sub/lf.conf"_s, "x abc\nabc abc");
    // The length is given because the bytes hold a zero at index 3. Without it QByteArray would
    // stop there and the file would contain plain abc.
    dir.write(u"sub/image.bin"_s, QByteArray("abc\0\x01\x02", 6));
    dir.write(u"sub/same.txt"_s, "nothing\r\n");
    KansixInputs in = inputs(KansixOperation::Replace);
    in.replace = {u"abc"_s, u"xyz"_s, false};
    RecordingSink sink;
    // Without a file list the run walks the folder and its subfolders, and reports full paths
    // instead of bare names.
    KansixRun run(in, folderOf(dir), sink);
    run.runToEnd();
    const QString sub = folderOf(dir) + u"/sub/"_s;
    // The closing 3 counts changed lines, not occurrences: one in top.txt and two in lf.conf,
    // where "abc abc" is one line with two hits. The binary file gets a line of its own but adds
    // nothing to the count.
    EXPECT_EQ(sink.output,
              (QStringList{u"xyz"_s, u"  ("_s + folderOf(dir) + u"/top.txt)"_s,
                           u"Binääritiedosto, jätetty ennalleen  ("_s + sub + u"image.bin)"_s, u"x xyz"_s,
                           u"  ("_s + sub + u"lf.conf)"_s, u"xyz xyz"_s, u"  ("_s + sub + u"lf.conf)"_s, u"3"_s}));
    EXPECT_EQ(dir.read(u"sub/lf.conf"_s), QByteArray("x xyz\nxyz xyz"));
    EXPECT_EQ(dir.read(u"sub/image.bin"_s), QByteArray("abc\0\x01\x02", 6));
    EXPECT_EQ(dir.read(u"top.txt"_s), QByteArray("xyz\nmuu\n"));
    // The folder log names each visited file, with or without a change, so image.bin and same.txt
    // appear. A star marks a subfolder, and the files of a folder come before its subfolders.
    EXPECT_EQ(sink.folderLog,
              (QStringList{u"  top.txt"_s, u"*sub"_s, u"  image.bin"_s, u"  lf.conf"_s, u"  same.txt"_s}));
}

TEST(KansixRun, SubfolderWalkNeverFollowsLinksIntoFolders)
{
    TempDir dir, outside;
    for (const QString& n :
         {u"b.txt"_s, u"A.txt"_s, u"sub/c.txt"_s, u"sub/deeper/d.txt"_s, u".hidden/e.txt"_s, u".f.txt"_s})
        dir.write(n, "osuma\n");
    outside.write(u"secret.txt"_s, "osuma\n");
    // This link points back at the folder being walked, so following it would go round in circles.
    // The next one leads to another folder, whose secret.txt also holds the searched word and
    // would raise the count above 4.
    ASSERT_TRUE(QFile::link(folderOf(dir), dir.file(u"sub/loop"_s)));
    ASSERT_TRUE(QFile::link(folderOf(outside), dir.file(u"out"_s)));
    KansixInputs in = inputs(KansixOperation::Find);
    in.searchText = u"OSUMA"_s;
    RecordingSink sink;
    KansixRun run(in, folderOf(dir), sink);
    run.runToEnd();
    // Neither links to folders nor hidden names appear, although .f.txt and .hidden/e.txt contain
    // the word as well.
    EXPECT_EQ(sink.folderLog,
              (QStringList{u"  A.txt"_s, u"  b.txt"_s, u"*sub"_s, u"  c.txt"_s, u"*deeper"_s, u"  d.txt"_s}));
    const QString root = folderOf(dir);
    EXPECT_EQ(sink.output, (QStringList{u"osuma"_s, u"  ("_s + root + u"/A.txt)"_s, u"osuma"_s,
                                        u"  ("_s + root + u"/b.txt)"_s, u"osuma"_s, u"  ("_s + root + u"/sub/c.txt)"_s,
                                        u"osuma"_s, u"  ("_s + root + u"/sub/deeper/d.txt)"_s, u"4 riviä löytynyt"_s}));
}

TEST(KansixRun, CancelEndsTheWalkWithItsReport)
{
    TempDir dir;
    for (int i = 1; i <= 6; ++i)
        dir.write(u"f%1.txt"_s.arg(i), "osuma\n");
    KansixInputs in = inputs(KansixOperation::Find);
    in.searchText = u"osuma"_s;
    RecordingSink sink;
    KansixRun run(in, folderOf(dir), sink);
    // One step handles one file here, so three steps leave three of the six files unread.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(run.step());
    run.cancel();
    // After a cancel the next step returns false, and by then the report is in the output. It
    // counts the lines found so far, 3, rather than the 6 a full walk would give.
    EXPECT_FALSE(run.step());
    EXPECT_TRUE(run.finished());
    EXPECT_EQ(sink.folderLog.size(), 3);
    EXPECT_EQ(sink.output.last(), u"3 riviä löytynyt"_s);
    // Stepping a finished run again is allowed and just returns false.
    EXPECT_FALSE(run.step());
}

TEST(KansixRun, FindInNamesIgnoresTheMaskAndSelection)
{
    TempDir dir;
    for (const QString& n : {u"Äitienpäivä.txt"_s, u"muu.txt"_s, u"sub/äiti.doc"_s})
        dir.write(n, "");
    // With an empty mask and nothing selected, the mask rules would choose no file at all, so a
    // hit proves that the name search passes them by.
    KansixInputs in = inputs(KansixOperation::FindNames, QString());
    in.searchText = u"ÄITI"_s;
    RecordingSink listed;
    KansixRun run(in, folderOf(dir), listOf({u"muu.txt"_s, u"Äitienpäivä.txt"_s}), listed);
    run.runToEnd();
    // The list limits the search to its own names: sub/äiti.doc is found by the walk below but not
    // here. ÄITI matches in any case, also for the letter Ä.
    EXPECT_EQ(listed.output, (QStringList{u"Äitienpäivä.txt"_s, u"1 tiedostoa löytynyt"_s}));
    RecordingSink walked;
    KansixRun walk(in, folderOf(dir), walked);
    walk.runToEnd();
    EXPECT_EQ(walked.output, (QStringList{folderOf(dir) + u"/Äitienpäivä.txt"_s, folderOf(dir) + u"/sub/äiti.doc"_s,
                                          u"2 tiedostoa löytynyt"_s}));
}

TEST(KansixRun, CopiesTwoOfThreeWithOneFreshFileMessage)
{
    TempDir from, to;
    from.write(u"a.txt"_s, "A");
    from.write(u"b.txt"_s, "B");
    from.write(u"c.txt"_s, "C");
    to.write(u"b.txt"_s, "older");
    KansixInputs in = inputs(KansixOperation::Copy);
    in.copyFolder = folderOf(to);
    RecordingSink sink;
    KansixRun run(in, folderOf(from), listOf({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}), sink);
    run.runToEnd();
    // b.txt already exists in the target, so it is passed over with a notice and keeps its old
    // text. The count covers a.txt and c.txt.
    EXPECT_EQ(sink.notices, (QStringList{u"* Fresh file found, no copy *"_s, u"* 2 tiedostoa kopioitu *"_s}));
    EXPECT_EQ(to.read(u"a.txt"_s), QByteArray("A"));
    EXPECT_EQ(to.read(u"b.txt"_s), QByteArray("older"));
    EXPECT_EQ(to.read(u"c.txt"_s), QByteArray("C"));
    // The output window is emptied before each file and ends with the last.
    EXPECT_EQ(sink.output, QStringList{u"c.txt  "_s});
    EXPECT_EQ(sink.outputClears, 3);
}

TEST(KansixRun, CopyStopsAtAFileThatCannotBeRead)
{
    TempDir from, to;
    from.write(u"a.txt"_s, "A");
    from.write(u"c.txt"_s, "C");
    KansixInputs in = inputs(KansixOperation::Copy);
    in.copyFolder = folderOf(to);
    RecordingSink sink;
    KansixRun run(in, folderOf(from), listOf({u"a.txt"_s, u"missing.txt"_s, u"c.txt"_s}), sink);
    run.runToEnd();
    // Unlike deleting, copying ends at the first unreadable file: a.txt is already copied, c.txt
    // is not reached, and the closing notice still tells the count of 1.
    EXPECT_EQ(sink.errors, QStringList{u"Tiedostoa ei voi lukea: "_s + folderOf(from) + u"/missing.txt"_s});
    EXPECT_TRUE(to.exists(u"a.txt"_s));
    EXPECT_FALSE(to.exists(u"c.txt"_s));
    EXPECT_EQ(sink.notices, QStringList{u"* 1 tiedostoa kopioitu *"_s});
}

TEST(KansixRun, LineByNumberShowsOnlyTheFirstChosenFile)
{
    TempDir dir;
    dir.write(u"a.txt"_s, "yksi\nkaksi\n");
    dir.write(u"b.txt"_s, "one\ntwo\n");
    dir.write(u"c.txt"_s, "1\n2\n");
    KansixInputs in = inputs(KansixOperation::Lines, u"*.txt"_s);
    in.lineNumber = 2;
    RecordingSink sink;
    // a.doc fails the mask, which makes b.txt the first chosen file. Line numbers start at 1, so 2
    // gives "two". c.txt fits the mask as well but shows nothing.
    KansixRun run(in, folderOf(dir), listOf({u"a.doc"_s, u"b.txt"_s, u"c.txt"_s}), sink);
    run.runToEnd();
    EXPECT_EQ(sink.output, QStringList{u"2: two"_s});
    EXPECT_EQ(sink.notices, QStringList{u"Tehtävä suoritettu"_s});
}

TEST(KansixRun, FolderProblemsAndOneFolderOperations)
{
    TempDir dir;
    RecordingSink missing;
    KansixRun run(inputs(KansixOperation::Find), folderOf(dir) + u"/no-such"_s, listOf({}), missing);
    run.runToEnd();
    // A missing folder gives a notice, and the run still ends with its normal report of zero
    // lines.
    EXPECT_EQ(missing.notices, QStringList{u"Hakemistovirhe"_s});
    EXPECT_EQ(missing.output, QStringList{u"0 riviä löytynyt"_s});

    dir.write(u"sub/a.txt"_s, "a");
    TempDir to;
    KansixInputs in = inputs(KansixOperation::Copy);
    in.copyFolder = folderOf(to);
    RecordingSink refused;
    // Copying works on one folder, so a run made without a list is refused. The report of 0 copies
    // follows, and sub/a.txt must not reach the target.
    KansixRun copy(in, folderOf(dir), refused);
    copy.runToEnd();
    EXPECT_EQ(refused.notices, (QStringList{u"Ei alikansioita"_s, u"* 0 tiedostoa kopioitu *"_s}));
    EXPECT_TRUE(QDir(to.path()).isEmpty());
}

TEST(KansixRun, DryRunTellsWhatWouldChangeAndChangesNothing)
{
    TempDir dir, to;
    dir.write(u"ABC.TXT"_s, "abc\n");
    dir.write(u"b.txt"_s, "b\n");
    to.write(u"b.txt"_s, "old");
    const QList<ListedFile> files = listOf({u"ABC.TXT"_s, u"b.txt"_s});
    struct Case {
        KansixOperation op;
        QStringList output;
        QStringList notices;
    };
    // Names that need no change give no line: b.txt is already in lower case and has no abc to
    // replace. For the copy, b.txt exists in the target and gives the notice instead. No closing
    // notice appears in any case.
    const Case cases[] = {
        {KansixOperation::Lower, {u"ABC.TXT -> abc.txt"_s}, {}},
        {KansixOperation::Replace, {u"xyz"_s, u"  (ABC.TXT)"_s, u"1"_s}, {}},
        {KansixOperation::Delete, {u"ABC.TXT"_s, u"b.txt"_s}, {}},
        {KansixOperation::Copy, {u"ABC.TXT  "_s}, {u"* Fresh file found, no copy *"_s}},
    };
    for (const Case& c : cases) {
        KansixInputs in = inputs(c.op);
        in.dryRun = true;
        in.replace = {u"abc"_s, u"xyz"_s, false};
        in.copyFolder = folderOf(to);
        RecordingSink sink;
        KansixRun run(in, folderOf(dir), files, sink);
        // Reaching the trash at all fails the test, whatever the callback returns.
        run.setTrash([](const QString&) {
            ADD_FAILURE() << "trash used in a dry run";
            return false;
        });
        run.runToEnd();
        EXPECT_EQ(sink.output, c.output) << int(c.op);
        EXPECT_EQ(sink.notices, c.notices) << int(c.op);
        // These checks run after each operation, and the cases share one folder: a change made by
        // one would also spoil the lists expected from the next.
        EXPECT_EQ(dir.read(u"ABC.TXT"_s), QByteArray("abc\n"));
        EXPECT_TRUE(dir.exists(u"b.txt"_s));
        EXPECT_EQ(QDir(to.path()).entryList(QDir::Files), QStringList{u"b.txt"_s});
    }
}

} // namespace
