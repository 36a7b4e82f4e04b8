// The file tools change nothing outside the chosen folder and name every file
// they pass by, on one line each.
#include "tools/filetools/FileMask.h"
#include "tools/filetools/FolderEntries.h"
#include "tools/filetools/KansixRun.h"
#include "tools/filetools/KansixSink.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::TempDir;
using namespace Qt::StringLiterals;

namespace {

using K = KansixOperation;

QString folderOf(const TempDir& dir) { return QDir::cleanPath(dir.path()); }

// lstat looks at the name itself, so a symbolic link gives its own number and not that of its
// target, while a second hard link gives the same number as the first. 0 stands for a name that
// cannot be examined.
quint64 inodeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// Every name of a folder, hidden ones too.
QStringList namesIn(const QString& folder)
{
    // The result is sorted by name, so an expected list has to be sorted before the two are
    // compared.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Plain system calls take the bytes of the name as they are, which is needed for names that would
// not survive the way through a QString. The function returns void because the ASSERT macros
// demand it, and a failure leaves this function but not the calling test.
void writeRaw(const QByteArray& folder, const QByteArray& name, const QByteArray& bytes)
{
    const QByteArray path = folder + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

// Reads at most 256 bytes, enough for the short texts used here. A file that cannot be opened
// gives "(missing)", which keeps an absent file apart from an empty one.
QByteArray readRaw(const QByteArray& folder, const QByteArray& name)
{
    const QByteArray path = folder + '/' + name;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return "(missing)";
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    // read() returns -1 on failure, and a negative length would make QByteArray measure the
    // uninitialised buffer as a string, so it is raised to 0.
    return QByteArray(buffer, int(std::max<ssize_t>(got, 0)));
}

// Removes what the temporary folders cannot: names they cannot decode.
void removeRaw(const QByteArray& folder, const QByteArray& name) { ::unlink((folder + '/' + name).constData()); }

QByteArray rawFolder(const TempDir& dir) { return QFile::encodeName(QDir::cleanPath(dir.path())); }

// Holds what is left to check once the run itself is gone.
struct RunResult {
    RecordingSink sink;
    int skipped = 0;
};

// The result lives on the heap because the run is given a reference to its sink: the address stays
// the same when the pointer is returned. The run ends its life inside this function, before the
// caller can drop the sink.
std::unique_ptr<RunResult> runOver(const KansixInputs& in, const QString& folder, bool subfolders)
{
    auto r = std::make_unique<RunResult>();
    std::unique_ptr<KansixRun> run;
    if (subfolders) {
        run = std::make_unique<KansixRun>(in, folder, r->sink);
    } else {
        // No file is marked as selected, so the mask in the inputs decides which of the listed
        // files are taken.
        QList<ListedFile> listed;
        for (const QString& name : ListedFiles(folder, u"*.*"_s))
            listed << ListedFile{name, false};
        run = std::make_unique<KansixRun>(in, folder, listed, r->sink);
    }
    // A volume without a trash: delete unlinks the name itself.
    run->setTrash([](const QString&) { return false; });
    run->runToEnd();
    r->skipped = run->skippedCount();
    return r;
}

// Quoting starts with a control character or a byte that is not UTF-8. A name with just quotes or
// backslashes stays as it is, but once a name is quoted these two are escaped as well, as the row
// with \x7F shows. Valid letters such as ä are kept readable inside the quotes.
TEST(ShownName, ControlCharactersAndBytesThatAreNotUtf8AreQuoted)
{
    const struct {
        QByteArray raw;
        QString shown;
    } cases[] = {
        {"plain.txt", u"plain.txt"_s},
        {"\xC3\xA4iti \"lainaus\" ja \\.txt", u"äiti \"lainaus\" ja \\.txt"_s}, // nothing to quote
        {"new\nline.txt", u"\"new\\nline.txt\""_s},
        {"tab\there\r", u"\"tab\\there\\r\""_s},
        {"B\xE4"
         "d.TXT",
         u"\"B\\xE4d.TXT\""_s},
        {"\xC3\xA4\x7F\"\\\x01", u"\"ä\\x7F\\\"\\\\\\x01\""_s},
        {"/kansio/ala\xFF/x\ny", u"\"/kansio/ala\\xFF/x\\ny\""_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownName(c.raw), c.shown) << c.raw.toStdString();
        // The QString form must agree with the byte form, but this can be asked just for valid
        // UTF-8: other bytes are lost in the conversion.
        if (IsUtf8Name(c.raw)) {
            EXPECT_EQ(ShownName(QString::fromUtf8(c.raw)), c.shown) << c.raw.toStdString();
        }
    }
}

// NIMI.TXT in the work folder is in turn a symbolic link to a file outside and a hard link to it.
// Renaming and deleting may act on that name, copying may read through it, and the outside file
// must keep its name, inode and text throughout.
TEST(KansixRun, NoOperationChangesAFileOutsideTheFolder)
{
    enum Kind { Link, SecondName };
    const struct {
        K op;
        bool subfolders;
        QStringList after; // the names in the folder afterwards, the link's or second name's first
    } operations[] = {
        {K::Replace, false, {u"NIMI.TXT"_s, u"plain.txt"_s}},
        {K::Replace, true, {u"NIMI.TXT"_s, u"plain.txt"_s}},
        {K::Lower, false, {u"nimi.txt"_s, u"plain.txt"_s}},
        {K::Lower, true, {u"nimi.txt"_s, u"plain.txt"_s}},
        {K::FirstUp, false, {u"Nimi.txt"_s, u"Plain.txt"_s}},
        {K::RepFilStr, false, {u"uusi.TXT"_s, u"plain.txt"_s}},
        {K::Delete, false, {}},
        {K::Copy, false, {u"NIMI.TXT"_s, u"plain.txt"_s}},
    };
    for (const Kind kind : {Link, SecondName}) {
        for (const auto& o : operations) {
            SCOPED_TRACE(QStringLiteral("%1, operation %2%3")
                             .arg(kind == Link ? u"a link"_s : u"a second name"_s)
                             .arg(int(o.op))
                             .arg(o.subfolders ? u", subfolders"_s : QString())
                             .toStdString());
            // Fresh folders for each combination, since most operations change the names or texts
            // the next one would start from.
            TempDir work, outside, copies;
            outside.write(u"secret.txt"_s, "secret OLD line\n");
            work.write(u"plain.txt"_s, "plain OLD\n");
            const QByteArray secret = QFile::encodeName(outside.file(u"secret.txt"_s));
            const QByteArray name = QFile::encodeName(work.file(u"NIMI.TXT"_s));
            if (kind == Link)
                ASSERT_EQ(::symlink(secret.constData(), name.constData()), 0);
            else
                ASSERT_EQ(::link(secret.constData(), name.constData()), 0);
            // Taken before the run, so that a file swapped for a new one with the same text would
            // still be noticed.
            const quint64 secretInode = inodeOf(outside.file(u"secret.txt"_s));

            KansixInputs in;
            in.operation = o.op;
            in.mask = u"*.*"_s;
            // For renaming, NIMI becomes uusi, which gives uusi.TXT and leaves plain.txt alone.
            // The other pair is for texts, and OLD occurs in both the outside file and plain.txt,
            // so a replacement through the link would show.
            in.replace = o.op == K::RepFilStr ? Replacement{u"NIMI"_s, u"uusi"_s, false}
                                              : Replacement{u"OLD"_s, u"NEW"_s, false};
            in.copyFolder = folderOf(copies);
            const auto r = runOver(in, folderOf(work), o.subfolders);

            // Outside the folder: the same name, the same file, the same text.
            EXPECT_EQ(namesIn(outside.path()), QStringList{u"secret.txt"_s});
            EXPECT_EQ(inodeOf(outside.file(u"secret.txt"_s)), secretInode);
            EXPECT_EQ(outside.read(u"secret.txt"_s), QByteArray("secret OLD line\n"));
            // Inside it the operation did its part, to the name itself.
            QStringList expected = o.after;
            expected.sort();
            EXPECT_EQ(namesIn(work.path()), expected);
            // Deleting leaves no name to look at. Otherwise the first name must still be what it
            // was: a link stays a link with its own inode, and a second name still shares the
            // outside file's inode.
            if (!o.after.isEmpty()) {
                const QString now = work.file(o.after.first());
                EXPECT_EQ(QFileInfo(now).isSymLink(), kind == Link);
                EXPECT_EQ(inodeOf(now) == secretInode, kind == SecondName);
            }
            // Replacing is the one operation here that passes the name by, with a different reason
            // for each kind. plain.txt must still be changed, so the skip does not end the run.
            if (o.op == K::Replace) {
                const QString shown = o.subfolders ? folderOf(work) + u"/NIMI.TXT"_s : u"NIMI.TXT"_s;
                EXPECT_EQ(r->sink.skips, QStringList{(kind == Link ? u"Linkki, jätetty ennalleen  ("_s
                                                                   : u"Tiedostolla on muitakin nimiä, jätetty "
                                                                     u"ennalleen  ("_s) +
                                                     shown + u")"_s});
                EXPECT_EQ(r->skipped, 1);
                EXPECT_EQ(work.read(u"plain.txt"_s), QByteArray("plain NEW\n"));
            } else {
                EXPECT_TRUE(r->sink.skips.isEmpty()) << r->sink.skips.join(u'|').toStdString();
                EXPECT_EQ(r->skipped, 0);
            }
            // The copy gets the text behind the link as an ordinary file, not another link.
            if (o.op == K::Copy) {
                EXPECT_EQ(copies.read(u"NIMI.TXT"_s), QByteArray("secret OLD line\n"));
                EXPECT_FALSE(QFileInfo(copies.file(u"NIMI.TXT"_s)).isSymLink());
            }
            EXPECT_TRUE(r->sink.errors.isEmpty());
            EXPECT_TRUE(r->sink.messages.isEmpty());
        }
    }
}

TEST(KansixRun, NamesThatAreNotUtf8AreNamedAndLeftAlone)
{
    // The literal is split because d is a hexadecimal digit and would be read as part of the
    // escape. The byte E4 followed by d is not valid UTF-8.
    const QByteArray bad("B\xE4"
                         "d.TXT");
    const struct {
        K op;
        bool subfolders;
    } operations[] = {
        {K::Find, false},    {K::Find, true},   {K::Replace, false}, {K::Replace, true},
        {K::Lower, false},   {K::Lower, true},  {K::FirstUp, true},  {K::Delete, false},
        {K::Numbers, false}, {K::ModDte, true}, {K::Copy, false},
    };
    for (const auto& o : operations) {
        SCOPED_TRACE(QStringLiteral("operation %1%2")
                         .arg(int(o.op))
                         .arg(o.subfolders ? u", subfolders"_s : QString())
                         .toStdString());
        TempDir work, copies;
        writeRaw(rawFolder(work), bad, "OLD\n");
        // An ordinary file beside the bad name. It holds none of the searched words, so it gives
        // no hit of its own.
        work.write(u"zz.txt"_s, "nothing\n");
        KansixInputs in;
        in.operation = o.op;
        in.mask = u"*.*"_s;
        // The text search ignores case, so the bad file would give a hit for "old" if it were
        // read.
        in.searchText = u"old"_s;
        in.lineNumber = 1;
        in.replace = {u"OLD"_s, u"NEW"_s, false};
        in.copyFolder = folderOf(copies);
        const auto r = runOver(in, folderOf(work), o.subfolders);
        // In a walk the whole path is quoted as one piece, so the opening quote stands before the
        // folder and not before the file name.
        const QString shown =
            o.subfolders ? ShownName(QFile::encodeName(folderOf(work)) + '/' + bad) : u"\"B\\xE4d.TXT\""_s;
        EXPECT_EQ(r->sink.skips, QStringList{u"Nimi ei ole UTF-8-muodossa, ohitettu  ("_s + shown + u")"_s});
        EXPECT_EQ(r->skipped, 1);
        EXPECT_EQ(readRaw(rawFolder(work), bad), QByteArray("OLD\n"));
        // "(missing)" shows that no copy was made under the same bytes.
        EXPECT_EQ(readRaw(rawFolder(copies), bad), QByteArray("(missing)"));
        removeRaw(rawFolder(work), bad);
    }

    // A name search reads no file: such a name is found, and shown quoted.
    for (const bool subfolders : {false, true}) {
        TempDir work;
        writeRaw(rawFolder(work), bad, "x");
        KansixInputs in;
        in.operation = K::FindNames;
        // The searched part lies after the undecodable byte and matches d.T in any case, so the
        // name can be found without decoding all of it.
        in.searchText = u"d.t"_s;
        const auto r = runOver(in, folderOf(work), subfolders);
        const QString shown =
            subfolders ? ShownName(QFile::encodeName(folderOf(work)) + '/' + bad) : u"\"B\\xE4d.TXT\""_s;
        EXPECT_EQ(r->sink.output, (QStringList{shown, u"1 tiedostoa löytynyt"_s}));
        EXPECT_TRUE(r->sink.skips.isEmpty());
        removeRaw(rawFolder(work), bad);
    }

    // A folder whose name is not UTF-8 is named and not entered.
    TempDir work;
    // The bad byte is in the folder's name, while the file inside has a plain one. The file would
    // be changed if the walk went in, as it contains OLD.
    const QByteArray folder = QFile::encodeName(folderOf(work)) + "/Kansio\xF6";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    writeRaw(folder, "a.txt", "OLD\n");
    KansixInputs in;
    in.operation = K::Replace;
    in.mask = u"*.*"_s;
    in.replace = {u"OLD"_s, u"NEW"_s, false};
    const auto r = runOver(in, folderOf(work), true);
    EXPECT_EQ(r->sink.skips,
              QStringList{u"Kansion nimi ei ole UTF-8-muodossa, ohitettu  ("_s + ShownName(folder) + u")"_s});
    // The folder itself is logged, quoted, but no line for a.txt follows, which shows that the
    // walk stopped at its name.
    EXPECT_EQ(r->sink.folderLog, QStringList{u"*\"Kansio\\xF6\""_s});
    const int fd = ::open((folder + "/a.txt").constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // Filled with zeros and longer than the 4 bytes expected, so the text is terminated when it is
    // turned into a QByteArray below.
    char text[8] = {};
    EXPECT_EQ(::read(fd, text, sizeof text), 4);
    ::close(fd);
    EXPECT_EQ(QByteArray(text), QByteArray("OLD\n"));
    ::unlink((folder + "/a.txt").constData());
    ::rmdir(folder.constData());
}

TEST(KansixRun, ANameWithANewlineStaysOnOneResultLine)
{
    // The name holds a real newline, while the quoted form below holds a backslash and an n in its
    // place.
    const QString odd = u"kaksi\nriviä.txt"_s;
    const QString quoted = u"\"kaksi\\nriviä.txt\""_s;
    const struct {
        K op;
        bool subfolders;
        bool dryRun;
    } operations[] = {
        {K::Find, false, false},   {K::Find, true, false},    {K::FindNames, false, false}, {K::Replace, false, true},
        {K::Replace, true, true},  {K::FirstUp, false, true}, {K::RepFilStr, true, false},  {K::Delete, false, true},
        {K::ModDte, false, false}, {K::Copy, false, false},
    };
    for (const auto& o : operations) {
        SCOPED_TRACE(QStringLiteral("operation %1%2")
                         .arg(int(o.op))
                         .arg(o.subfolders ? u", subfolders"_s : QString())
                         .toStdString());
        TempDir work, copies;
        work.write(odd, "Kaksi OLD\n");
        KansixInputs in;
        in.operation = o.op;
        in.mask = u"*.*"_s;
        in.searchText = u"kaksi"_s;
        in.replace =
            o.op == K::RepFilStr ? Replacement{u"riviä"_s, u"RIVIÄ"_s, false} : Replacement{u"OLD"_s, u"NEW"_s, false};
        // The date lies long before the file is written, so the file counts as later than it.
        in.after = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        in.copyFolder = folderOf(copies);
        in.dryRun = o.dryRun;
        const auto r = runOver(in, folderOf(work), o.subfolders);
        // Gathers the four kinds of lines in which a name may turn up. The rule is the same for
        // each: one entry, one line.
        const QStringList all = r->sink.output + r->sink.folderLog + r->sink.messages + r->sink.notices;
        // Without any line the loop below would check nothing and pass.
        ASSERT_FALSE(all.isEmpty());
        bool named = false;
        for (const QString& line : all) {
            EXPECT_FALSE(line.contains(u'\n')) << line.toStdString();
            // Looks for the escaped form, so leaving the name out or dropping its newline does not
            // count as naming the file.
            named = named || line.contains(u"kaksi\\nrivi"_s);
        }
        EXPECT_TRUE(named) << all.join(u'|').toStdString();
        // A found line comes first as it stands in the file, then its source in parentheses, with
        // the quotes inside them.
        if (o.op == K::Find && !o.subfolders) {
            EXPECT_EQ(r->sink.output, (QStringList{u"Kaksi OLD"_s, u"  ("_s + quoted + u")"_s, u"1 riviä löytynyt"_s}));
        }
    }
}

} // namespace
