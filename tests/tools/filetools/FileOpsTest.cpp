/*
 * Exercises the file operations against real files in temporary folders: searching, replacing,
 * numbering lines, listing by date, copying and removing. A test writes raw bytes, because
 * encoding and line ends are part of what is checked, calls the function, and compares the return
 * value with what reached a RecordingSink, which keeps output, messages, notices and skips apart.
 * Where a file must stay untouched or be swapped whole, inode numbers tell the two apart, since
 * content alone cannot.
 */
#include "tools/filetools/FileOps.h"
#include "tools/filetools/KansixSink.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using testsupport::TempDir;
using namespace Qt::StringLiterals;

namespace {

// lstat looks at the name itself, so a symbolic link gives its own inode, not its target's.
// Failure gives 0, so two paths that cannot be examined would compare as equal.
quint64 inodeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

TEST(FindInFile, FindsFinnishWordsOnEveryKindOfLineIncludingTheLast)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList lines; // the lines found, in order
    };
    // The first row has no line end after its last line, where a reader that waits for LF would
    // lose viimeinen äiti. In the UTF-8 row two hits on one line count as one found line.
    const Case cases[] = {
        {"LF, Windows-1252", "eka rivi\n\xC4ITI tulee\nviimeinen \xE4iti", {u"ÄITI tulee"_s, u"viimeinen äiti"_s}},
        {"CR LF", "\xE4iti\r\nei\r\n", {u"äiti"_s}},
        {"CR only", "ei\r\xC4iti\r", {u"Äiti"_s}},
        {"UTF-8", "ei\n\xC3\x84iti ja \xC3\xA4iti\n", {u"Äiti ja äiti"_s}},
        {"tabs and tilde stay", "~\xE4iti\tx\n", {u"~äiti\tx"_s}},
        {"nothing there", "isä\n", {}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        dir.write(QStringLiteral("f.txt"), c.bytes);
        RecordingSink sink;
        const int n =
            FindInFile(dir.file(QStringLiteral("f.txt")), QStringLiteral("f.txt"), QStringLiteral("äITI"), sink);
        QStringList expected;
        // A found line takes two output entries, the text and then the name, so two found lines
        // return 2 but give four entries.
        for (const QString& line : c.lines)
            expected << line << QStringLiteral("  (f.txt)");
        EXPECT_EQ(n, c.lines.size()) << c.what;
        EXPECT_EQ(sink.output, expected) << c.what;
    }
}

TEST(FindInFile, BinaryFileIsNamedOnceInsteadOfPrinted)
{
    TempDir dir;
    // The lengths are written out because a literal taken as a C string would end at its first
    // NUL. In the first row the word stands on two lines, yet one output line and a return value
    // of 1 are expected.
    const struct {
        QByteArray bytes;
        QStringList output;
    } cases[] = {
        {QByteArray("\x89PNG\0\x01\xE4iti\x02\nmore \xC4ITI\x7F", 22),
         {u"Binääritiedosto, jossa merkkijono on  (kuva.bin)"_s}},
        {QByteArray("\0\0isä\n", 7), {}},
    };
    for (const auto& c : cases) {
        dir.write(QStringLiteral("kuva.bin"), c.bytes);
        RecordingSink sink;
        const int n =
            FindInFile(dir.file(QStringLiteral("kuva.bin")), QStringLiteral("kuva.bin"), QStringLiteral("äiti"), sink);
        EXPECT_EQ(sink.output, c.output);
        EXPECT_EQ(n, c.output.size());
    }
}

TEST(FindInFile, EmptySearchAndMissingFileFindNothing)
{
    TempDir dir;
    dir.write(QStringLiteral("f.txt"), "text\n");
    RecordingSink sink;
    EXPECT_EQ(FindInFile(dir.file(QStringLiteral("f.txt")), QStringLiteral("f.txt"), QString(), sink), 0);
    EXPECT_EQ(FindInFile(dir.file(QStringLiteral("none")), QStringLiteral("none"), QStringLiteral("t"), sink), 0);
    EXPECT_TRUE(sink.output.isEmpty());
}

struct ReplaceCase {
    const char* what;
    QByteArray before;
    // Old text, new text and the case box. With the box on, an occurrence in the exact case is
    // still needed to start a change: "ABC only" stays as it is for abc, while "abc ABC Abc"
    // becomes "x x x".
    Replacement replacement;
    ReplaceStatus status;
    QByteArray after; // for Changed
};

const QList<ReplaceCase>& replaceCases()
{
    // The byte order mark is a literal of its own because a, b and c are hex digits: written
    // together, the escape for BF would swallow the abc behind it. The NUL row passes its length,
    // 8, to keep the bytes after the NUL. Byte 81 has no character in Windows-1252 and must still
    // come back as 81, whereas ő has no byte there, so that replacement is refused as Unencodable.
    static const QList<ReplaceCase> cases{
        {"LF ends stay LF", "yksi abc\nkaksi\n", {u"abc"_s, u"x"_s, false}, ReplaceStatus::Changed, "yksi x\nkaksi\n"},
        {"mixed ends and a last line without one",
         "a abc\r\nb\rc abc",
         {u"abc"_s, u"x"_s, false},
         ReplaceStatus::Changed,
         "a x\r\nb\rc x"},
        {"only an exact-case occurrence starts a change",
         "ABC only\n",
         {u"abc"_s, u"x"_s, true},
         ReplaceStatus::Unchanged,
         {}},
        {"case box: every occurrence", "abc ABC Abc\n", {u"abc"_s, u"x"_s, true}, ReplaceStatus::Changed, "x x x\n"},
        {"no case box: exact case only", "abc ABC\n", {u"abc"_s, u"x"_s, false}, ReplaceStatus::Changed, "x ABC\n"},
        {"Windows-1252 letters and an undefined byte",
         "p\xE4iv\xE4 abc \x81\r\n",
         {u"abc"_s, u"ö"_s, false},
         ReplaceStatus::Changed,
         "p\xE4iv\xE4 \xF6 \x81\r\n"},
        {"UTF-8 stays UTF-8",
         "P\xC3\xA4iv\xC3\xA4 abc\n",
         {u"abc"_s, u"ö"_s, false},
         ReplaceStatus::Changed,
         "P\xC3\xA4iv\xC3\xA4 \xC3\xB6\n"},
        {"a byte order mark stays",
         "\xEF\xBB\xBF"
         "abc\r\n",
         {u"abc"_s, u"x"_s, false},
         ReplaceStatus::Changed,
         "\xEF\xBB\xBF"
         "x\r\n"},
        {"Finnish letters found with the case box",
         "\xC4iti \xE4iti\n",
         {u"äiti"_s, u"isä"_s, true},
         ReplaceStatus::Changed,
         "is\xE4 is\xE4\n"},
        {"NUL bytes: binary", QByteArray("abc\0def\n", 8), {u"abc"_s, u"x"_s, false}, ReplaceStatus::Binary, {}},
        {"text the file's code page cannot hold",
         "abc \xE4\n",
         {u"abc"_s, u"ő"_s, false},
         ReplaceStatus::Unencodable,
         {}},
        {"same old and new", "abc\n", {u"abc"_s, u"abc"_s, false}, ReplaceStatus::Unchanged, {}},
        {"empty old text", "abc\n", {u""_s, u"x"_s, false}, ReplaceStatus::Unchanged, {}},
    };
    return cases;
}

TEST(ReplaceInFile, KeepsLineEndsAndEveryOtherByte)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("f.txt"));
    for (const ReplaceCase& c : replaceCases()) {
        const ReplaceOutcome inMemory = ReplaceInBytes(c.before, c.replacement);
        EXPECT_EQ(inMemory.status, c.status) << c.what;
        dir.write(QStringLiteral("f.txt"), c.before);
        const quint64 inode = inodeOf(path);
        const ReplaceOutcome onDisk = ReplaceInFile(path, c.replacement);
        EXPECT_EQ(onDisk.status, c.status) << c.what;
        if (c.status == ReplaceStatus::Changed) {
            EXPECT_EQ(inMemory.bytes, c.after) << c.what;
            EXPECT_EQ(dir.read(QStringLiteral("f.txt")), c.after) << c.what;
        } else {
            // Not written at all: the same file, byte for byte.
            EXPECT_EQ(dir.read(QStringLiteral("f.txt")), c.before) << c.what;
            // A replacement puts a new file under the name, so the unchanged inode shows that not
            // even identical bytes were written back that way.
            EXPECT_EQ(inodeOf(path), inode) << c.what;
        }
    }
}

TEST(ReplaceInFile, ReportsChangedLinesAndNamesFilesLeftAlone)
{
    RecordingSink sink;
    ReplaceOutcome changed;
    changed.status = ReplaceStatus::Changed;
    changed.changedLines = QStringList{QStringLiteral("x one"), QStringLiteral("x two")};
    EXPECT_EQ(ReportReplacement(changed, QStringLiteral("/t/a.txt"), sink), 2);
    ReplaceOutcome binary;
    binary.status = ReplaceStatus::Binary;
    EXPECT_EQ(ReportReplacement(binary, QStringLiteral("b.bin"), sink), 0);
    ReplaceOutcome failed;
    failed.status = ReplaceStatus::Failed;
    ReportReplacement(failed, QStringLiteral("c.txt"), sink);
    // One sink takes all three reports, which pins their order too. The binary file adds an output
    // line but nothing to the count, and the failed one is absent here because it goes to
    // messages.
    EXPECT_EQ(sink.output, (QStringList{QStringLiteral("x one"), QStringLiteral("  (/t/a.txt)"),
                                        QStringLiteral("x two"), QStringLiteral("  (/t/a.txt)"),
                                        QStringLiteral("Binääritiedosto, jätetty ennalleen  (b.bin)")}));
    EXPECT_EQ(sink.messages, QStringList{QStringLiteral("Ei onnistu: c.txt")});
}

TEST(ReplaceInFile, WritesAtomicallyKeepingPermissions)
{
    TempDir dir;
    dir.write(QStringLiteral("run.sh"), "#!/bin/sh\necho abc\n");
    const QString script = dir.file(QStringLiteral("run.sh"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const quint64 before = inodeOf(script);

    const ReplaceOutcome out = ReplaceInFile(script, {QStringLiteral("abc"), QStringLiteral("xyz"), false});
    EXPECT_EQ(out.status, ReplaceStatus::Changed);
    EXPECT_EQ(dir.read(QStringLiteral("run.sh")), QByteArray("#!/bin/sh\necho xyz\n"));
    EXPECT_NE(inodeOf(script), before); // replaced whole, not rewritten in place
    EXPECT_TRUE(QFileInfo(script).permissions() & QFile::ExeOwner);
    // Hidden files are listed too, so a temporary file with a leading dot would be counted; the
    // one entry is run.sh.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1); // no leftovers
}

TEST(ReplaceInFile, LeavesLinksAndFilesWithOtherNamesAlone)
{
    // LinkOut and LinkIn are symbolic links to a file outside and beside f.txt; SecondName is a
    // hard link, a second directory entry for the outside file. Swapping in a new file would cut
    // f.txt off from the other name, and writing through it would alter a file outside the folder.
    enum Kind { LinkOut, LinkIn, SecondName };
    const struct {
        const char* what;
        Kind kind;
        ReplaceStatus status;
        const char* note;
    } cases[] = {
        {"a link to a file outside the folder", LinkOut, ReplaceStatus::Link, "Linkki, jätetty ennalleen  (f.txt)"},
        {"a link to a file beside it", LinkIn, ReplaceStatus::Link, "Linkki, jätetty ennalleen  (f.txt)"},
        {"a file with a second name outside", SecondName, ReplaceStatus::HardLink,
         "Tiedostolla on muitakin nimiä, jätetty ennalleen  (f.txt)"},
    };
    for (const auto& c : cases) {
        for (const bool write : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (write ? ", written" : ", dry run"));
            TempDir dir, outside;
            outside.write(QStringLiteral("secret.txt"), "secret OLD line\n");
            dir.write(QStringLiteral("real.txt"), "beside OLD\n");
            const QString target =
                c.kind == LinkIn ? dir.file(QStringLiteral("real.txt")) : outside.file(QStringLiteral("secret.txt"));
            const QByteArray at = QFile::encodeName(dir.file(QStringLiteral("f.txt")));
            // A hard link cannot cross file systems, so this case needs both temporary folders on
            // the same one; the assertion ends the test otherwise.
            if (c.kind == SecondName)
                ASSERT_EQ(::link(QFile::encodeName(target).constData(), at.constData()), 0);
            else
                ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), at.constData()), 0);

            const ReplaceOutcome out =
                ReplaceInFile(dir.file(QStringLiteral("f.txt")), {u"OLD"_s, u"NEW"_s, false}, write);
            EXPECT_EQ(out.status, c.status);
            RecordingSink sink;
            EXPECT_EQ(ReportReplacement(out, u"f.txt"_s, sink), 0);
            EXPECT_EQ(sink.skips, QStringList{QString::fromUtf8(c.note)});
            EXPECT_TRUE(sink.output.isEmpty());
            EXPECT_EQ(outside.read(QStringLiteral("secret.txt")), QByteArray("secret OLD line\n"));
            EXPECT_EQ(dir.read(QStringLiteral("real.txt")), QByteArray("beside OLD\n"));
            EXPECT_EQ(QFileInfo(dir.file(QStringLiteral("f.txt"))).isSymLink(), c.kind != SecondName);
            // inodeOf does not follow links, so a symbolic link differs from its target while the
            // hard link shares its inode. Had the hard link been replaced by a new file, the
            // equality would be gone.
            EXPECT_EQ(inodeOf(dir.file(QStringLiteral("f.txt"))) == inodeOf(target), c.kind == SecondName);
        }
    }
}

TEST(ReplaceInFile, DryRunChangesNothing)
{
    TempDir dir;
    dir.write(QStringLiteral("f.txt"), "abc\n");
    const ReplaceOutcome out =
        ReplaceInFile(dir.file(QStringLiteral("f.txt")), {QStringLiteral("abc"), QStringLiteral("x"), false}, false);
    EXPECT_EQ(out.status, ReplaceStatus::Changed);
    EXPECT_EQ(out.changedLines, QStringList{QStringLiteral("x")});
    EXPECT_EQ(dir.read(QStringLiteral("f.txt")), QByteArray("abc\n"));
}

TEST(ReplaceInFile, LargeFileIsStreamedWhole)
{
    // More than the reader's chunk and the writer's buffer, with a CR LF
    // split at a chunk boundary.
    QByteArray before;
    // The line is 16 bytes long, so the loop stops at 4096 lines, 65536 bytes. Cutting back to
    // 65535 removes the last LF, and the CR LF added next has CR at offset 65535 and LF at 65536.
    // A reader that took them for separate line ends would see an empty line that is not there.
    while (before.size() < 65535)
        before += "line without it\n";
    before.truncate(65535);
    before += "\r\nabc\r\n";
    for (int i = 0; i < 20000; ++i)
        before += "more abc text\n";
    TempDir dir;
    dir.write(QStringLiteral("big.txt"), before);
    const ReplaceOutcome out =
        ReplaceInFile(dir.file(QStringLiteral("big.txt")), {QStringLiteral("abc"), QStringLiteral("x"), false});
    EXPECT_EQ(out.status, ReplaceStatus::Changed);
    // One abc right after the split line end, and one on each of the 20000 lines that follow.
    EXPECT_EQ(out.changedLines.size(), 20001);
    EXPECT_EQ(dir.read(QStringLiteral("big.txt")), QByteArray(before).replace("abc", "x"));
}

TEST(ShowLineByNumber, FirstNonEmptyLineFromTheNumberOn)
{
    struct Case {
        int number;
        QStringList output;
    };
    const Case cases[] = {
        {5, {u"6: x"_s}}, // line 5 is empty
        {2, {u"2: kaksi"_s}},
        {-3, {u"1: yksi"_s}},
        {7, {}},
    };
    TempDir dir;
    dir.write(QStringLiteral("f.txt"), "yksi\r\nkaksi\r\nkolme\r\nnelj\xE4\r\n\r\nx");
    for (const Case& c : cases) {
        RecordingSink sink;
        ShowLineByNumber(dir.file(QStringLiteral("f.txt")), c.number, sink);
        EXPECT_EQ(sink.output, c.output) << c.number;
        EXPECT_TRUE(sink.messages.isEmpty());
    }
    RecordingSink missing;
    EXPECT_FALSE(ShowLineByNumber(dir.file(QStringLiteral("none.txt")), 1, missing));
    EXPECT_EQ(missing.messages, QStringList{QStringLiteral("Tiedostoa ei löydy ")});
}

TEST(FindLineNumbers, NumbersTheLinesAndSaysHowTheSearchEnded)
{
    TempDir dir;
    dir.write(QStringLiteral("f.txt"), "Alpha\nbeta ALPHA\n\n\xC4iti alpha");
    dir.write(QStringLiteral("empty.txt"), "");
    RecordingSink found;
    EXPECT_EQ(FindLineNumbers(dir.file(QStringLiteral("f.txt")), QStringLiteral("alpha"), found), 3);
    EXPECT_EQ(found.output, (QStringList{u"1: Alpha"_s, u"2: beta ALPHA"_s, u"4: Äiti alpha"_s}));
    EXPECT_EQ(found.notices, QStringList{u"Haku päättyi"_s});

    RecordingSink letters;
    EXPECT_EQ(FindLineNumbers(dir.file(QStringLiteral("f.txt")), QStringLiteral("äITI"), letters), 1);

    // No hit, an empty file and a missing file end alike, with 0 and the same notice, so the
    // result does not tell them apart.
    for (const QString& name : {QStringLiteral("f.txt"), QStringLiteral("empty.txt"), QStringLiteral("none.txt")}) {
        RecordingSink none;
        EXPECT_EQ(FindLineNumbers(dir.file(name), QStringLiteral("zzz"), none), 0);
        EXPECT_TRUE(none.output.isEmpty());
        EXPECT_EQ(none.notices, QStringList{u"Merkkijonoa ei löydy"_s}) << name.toStdString();
    }
}

TEST(ModifiedAfter, ColumnLayoutAndTwoSecondPrecision)
{
    struct Case {
        QString name;
        QDateTime modified;
        // Day and month have no leading zero, and a one-digit hour is padded with a space. A name
        // too long for its column, such as a_very_long_name.txt, is kept whole and still gets one
        // space before the date.
        QString line; // empty: no line
    };
    // A time equal to the limit is not after it. Odd seconds are rounded down before the
    // comparison as well as in the printed time, where 9:05:03 becomes 9:05:02.
    const QDateTime after(QDate(2024, 6, 1), QTime(10, 0, 0));
    const Case cases[] = {
        {u"a.txt"_s, QDateTime(QDate(2024, 6, 5), QTime(9, 5, 3)), u"a.txt            5.6.2024   9:05:02"_s},
        {u"abcdefghijk.txt"_s, QDateTime(QDate(2024, 6, 15), QTime(23, 59, 59)),
         u"abcdefghijk.txt   15.6.2024  23:59:58"_s},
        {u"a_very_long_name.txt"_s, QDateTime(QDate(2024, 12, 15), QTime(10, 0, 0)),
         u"a_very_long_name.txt 15.12.2024  10:00:00"_s},
        {u"same.txt"_s, QDateTime(QDate(2024, 6, 1), QTime(10, 0, 1)), u""_s}, // 10:00:01 counts as 10:00:00
        {u"old.txt"_s, QDateTime(QDate(2023, 1, 1), QTime(12, 0, 0)), u""_s},
    };
    TempDir dir;
    for (const Case& c : cases) {
        dir.write(c.name, "x");
        QFile f(dir.file(c.name));
        // setFileTime needs an open file, and it comes after the content is written because
        // writing would set the time to now.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(c.modified, QFileDevice::FileModificationTime));
        f.close();
        RecordingSink sink;
        EXPECT_EQ(ModifiedAfter(dir.file(c.name), c.name, after, sink), !c.line.isEmpty());
        EXPECT_EQ(sink.output, c.line.isEmpty() ? QStringList() : QStringList{c.line}) << c.name.toStdString();
    }
    RecordingSink none;
    // The folder was changed a moment ago, well after the limit, so false comes from its not being
    // a file and not from its time.
    EXPECT_FALSE(ModifiedAfter(dir.path(), QStringLiteral("folder"), after, none));
    EXPECT_FALSE(ModifiedAfter(dir.file(QStringLiteral("missing")), QStringLiteral("missing"), after, none));
}

TEST(CopyIfAbsent, CopiesInBlocksAndNeverOverwrites)
{
    TempDir from, to;
    int counter = 0;
    // Empty, one byte, then one less than, exactly and one more than 8192, and 3 * 8192 + 5 =
    // 24581, which leaves five bytes after three full blocks of 8192.
    for (int size : {0, 1, 8191, 8192, 8193, 3 * 8192 + 5}) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + size) & 0xFF);
        const QString name = QStringLiteral("f%1.bin").arg(size);
        from.write(name, bytes);
        QString error;
        EXPECT_EQ(CopyIfAbsent(from.file(name), to.file(name), counter, &error), CopyResult::Copied) << size;
        EXPECT_EQ(to.read(name), bytes) << size;
        EXPECT_TRUE(to.exists(name)) << size;
    }
    EXPECT_EQ(counter, 6);

    // An existing file, a link included, is left as it is and not counted.
    from.write(QStringLiteral("keep.txt"), "new");
    to.write(QStringLiteral("keep.txt"), "old");
    EXPECT_EQ(CopyIfAbsent(from.file(QStringLiteral("keep.txt")), to.file(QStringLiteral("keep.txt")), counter),
              CopyResult::Exists);
    EXPECT_EQ(to.read(QStringLiteral("keep.txt")), QByteArray("old"));
    // The link points at a name that does not exist. An existence check that follows links would
    // call the target free and then create nowhere through it.
    ASSERT_TRUE(QFile::link(to.file(QStringLiteral("nowhere")), to.file(QStringLiteral("dangling"))));
    EXPECT_EQ(CopyIfAbsent(from.file(QStringLiteral("keep.txt")), to.file(QStringLiteral("dangling")), counter),
              CopyResult::Exists);
    EXPECT_FALSE(to.exists(QStringLiteral("nowhere")));
    EXPECT_EQ(counter, 6);
    // Six sized files, keep.txt and the dangling link make 8. QDir::System is in the filter
    // because Qt leaves broken links out of the list without it.
    EXPECT_EQ(QDir(to.path()).entryList(QDir::Hidden | QDir::Files | QDir::System).size(), 8); // no temporary left
}

TEST(CopyIfAbsent, KeepsPermissionBitsAndSaysWhyItFailed)
{
    TempDir from, to;
    from.write(QStringLiteral("secret.txt"), "s");
    QFile::setPermissions(from.file(QStringLiteral("secret.txt")), QFile::ReadOwner | QFile::WriteOwner);
    int counter = 0;
    EXPECT_EQ(CopyIfAbsent(from.file(QStringLiteral("secret.txt")), to.file(QStringLiteral("secret.txt")), counter),
              CopyResult::Copied);
    EXPECT_EQ(QFileInfo(to.file(QStringLiteral("secret.txt"))).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              0);

    // The message names the path at fault: the source when it cannot be read, the target when it
    // cannot be created, here because its folder is absent.
    QString error;
    EXPECT_EQ(CopyIfAbsent(from.file(QStringLiteral("none")), to.file(QStringLiteral("none")), counter, &error),
              CopyResult::Failed);
    EXPECT_EQ(error, QStringLiteral("Tiedostoa ei voi lukea: ") + from.file(QStringLiteral("none")));
    EXPECT_EQ(
        CopyIfAbsent(from.file(QStringLiteral("secret.txt")), to.file(QStringLiteral("no/such/x")), counter, &error),
        CopyResult::Failed);
    EXPECT_EQ(error, QStringLiteral("Tiedostoa ei voi luoda: ") + to.file(QStringLiteral("no/such/x")));
    EXPECT_EQ(counter, 1);
}

// Sets an environment variable for the length of a scope and puts the earlier state back at its
// end. Objects on the same name can be nested: destructors run in reverse order, so the inner one
// restores the value the outer one had set.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    // qgetenv gives an empty array both for an unset variable and for one set to nothing; this
    // flag keeps the two apart on restoring.
    bool m_had;
    QByteArray m_old;
};

TEST(RemoveFile, GoesToTheTrashElseIsDeleted)
{
    // Declared before the environment objects and so destroyed after them: the variables no longer
    // point into this folder when it goes.
    TempDir home;
    // The desktop's trash of a home of the test's own, on the same volume.
    const ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()));
    const ScopedEnv dataEnv("XDG_DATA_HOME", QFile::encodeName(home.file(QStringLiteral("data"))));
    home.write(QStringLiteral("work/wrong.txt"), "keep me");
    // The trash is found through XDG_DATA_HOME: the content lands under files and a .trashinfo
    // record under info, the freedesktop layout.
    EXPECT_EQ(RemoveFile(home.file(QStringLiteral("work/wrong.txt")), DesktopTrash()), RemoveResult::Trashed);
    EXPECT_FALSE(home.exists(QStringLiteral("work/wrong.txt")));
    EXPECT_EQ(home.read(QStringLiteral("data/Trash/files/wrong.txt")), QByteArray("keep me"));
    EXPECT_TRUE(home.exists(QStringLiteral("data/Trash/info/wrong.txt.trashinfo")));

    // A volume without a trash: deleted.
    QStringList asked;
    // Returning false says the file was not trashed, and RemoveFile then deletes it. The recorded
    // path shows that the trash was tried first.
    const TrashFunction noTrash = [&](const QString& path) {
        asked << path;
        return false;
    };
    home.write(QStringLiteral("work/gone.txt"), "x");
    EXPECT_EQ(RemoveFile(home.file(QStringLiteral("work/gone.txt")), noTrash), RemoveResult::Deleted);
    EXPECT_FALSE(home.exists(QStringLiteral("work/gone.txt")));
    EXPECT_EQ(asked, QStringList{home.file(QStringLiteral("work/gone.txt"))});
    EXPECT_EQ(RemoveFile(home.file(QStringLiteral("work/gone.txt")), noTrash), RemoveResult::Failed);

    // No home trash can be made: deleted, and nothing lands in the current folder.
    home.write(QStringLiteral("plain"), "not a folder");
    // plain is an ordinary file, so no folder can be created below it and the trash cannot be set
    // up. This object hides the value set by dataEnv until the test ends.
    const ScopedEnv noData("XDG_DATA_HOME", QFile::encodeName(home.file(QStringLiteral("plain/data"))));
    home.write(QStringLiteral("work/kansix-no-trash.txt"), "x");
    EXPECT_EQ(RemoveFile(home.file(QStringLiteral("work/kansix-no-trash.txt")), DesktopTrash()), RemoveResult::Deleted);
    EXPECT_FALSE(home.exists(QStringLiteral("work/kansix-no-trash.txt")));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("files/kansix-no-trash.txt"))));
}

} // namespace
