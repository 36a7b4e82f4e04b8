/*
 * Checks what the editor puts on disk and reads back: saves with their backups, undo, line ends
 * and encodings, along with the dialog filters and the settings file. The disk tests write
 * starting bytes into a TempDir, call SaveEditorFile, UndoEditorSave or LoadEditorFile on a path
 * in it, and compare both the returned result and the files. Raw bytes are compared because a text
 * that loads correctly may still have been stored with the wrong line ends or encoding. Refused
 * writes are played by handing a FileWriter to the save or undo, so no disk has to fail.
 */
#include "tools/editor/EditorFile.h"
#include "tools/editor/EditorSettings.h"

#include "core/IniFile.h"
#include "core/TextFile.h"
#include "support/TestSupport.h"

#include <string>

using testsupport::TempDir;

namespace {

// The first point in the file's own name decides: a tilde goes in behind it, and whatever follows
// a second point is dropped, so "a.tar.gz" gives "a.~tar". The extension is not cut to a fixed
// length, as ".profile" shows. A name without a point gets ".~" at its end, even when a folder
// above it has one.
TEST(EditorBackupName, ChangesOnlyTheFilesOwnName)
{
    struct Case {
        const char* name;
        const char* backup;
    } cases[] = {
        {"settings.ini", "settings.~ini"},
        {"x.ini", "x.~ini"},
        {"Tiksuno3.txt", "Tiksuno3.~txt"},
        {"a.tar.gz", "a.~tar"},
        {"notes", "notes.~"},
        {".profile", ".~profile"},
        // Folders with points of their own, as the data folder has on Linux.
        {"/home/u/.local/share/Pirkom/Tiksuno3/x.ini", "/home/u/.local/share/Pirkom/Tiksuno3/x.~ini"},
        {"/tmp/v1.2/notes", "/tmp/v1.2/notes.~"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackupNameOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.backup)) << c.name;
}

// One file goes through a first save, a second save and two undos. Each step is checked against
// the files the step before it left, so the steps cannot be reordered or dropped on their own.
TEST(EditorSave, SavingTwiceKeepsTheFirstVersionAndUndoBringsItBack)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("x.ini"));
    const QString first = QStringLiteral("[MamForm]\nfEdi=0,1,2,3,4");
    // The two letters outside ASCII show the encoding at work: Ä and ä must land on disk as the
    // single bytes C4 and E4, and the load further down must turn them back.
    const QString second = QStringLiteral("[MamForm]\nfEdi=0,5,6,7,8\nÄäni=1");

    const SaveResult s1 = SaveEditorFile(path, first);
    EXPECT_TRUE(s1.saved);
    // There was no file yet, so there is nothing to keep a copy of and the save still counts as
    // done.
    EXPECT_FALSE(s1.backupMade);
    EXPECT_EQ(s1.note.text, QStringLiteral("Tallennettu tiedostoon ") + path);
    // Each LF of the memo is stored as CR LF, and one more line end closes the file although the
    // memo had none.
    EXPECT_EQ(dir.read(QStringLiteral("x.ini")), QByteArray("[MamForm]\r\nfEdi=0,1,2,3,4\r\n"));

    const SaveResult s2 = SaveEditorFile(path, second);
    EXPECT_TRUE(s2.saved);
    EXPECT_TRUE(s2.backupMade);
    EXPECT_EQ(s2.backupPath, dir.file(QStringLiteral("x.~ini")));
    EXPECT_EQ(dir.read(QStringLiteral("x.~ini")), QByteArray("[MamForm]\r\nfEdi=0,1,2,3,4\r\n"));
    EXPECT_EQ(dir.read(QStringLiteral("x.ini")), QByteArray("[MamForm]\r\nfEdi=0,5,6,7,8\r\n\xC4\xE4ni=1\r\n"));
    // Loading takes off the one line end that saving added, so the text equals the memo exactly
    // and repeated load and save does not make the file grow.
    EXPECT_EQ(LoadEditorFile(path).text, second);

    const UndoResult undo = UndoEditorSave(path);
    EXPECT_TRUE(undo.hadBackup);
    EXPECT_TRUE(undo.restored);
    // The restored text is handed back in the memo's form, with LF and no closing line end, not as
    // the bytes of the backup.
    EXPECT_EQ(undo.text, first);
    EXPECT_EQ(undo.note.kind, EditorNote::Kind::Timed);
    EXPECT_EQ(undo.note.text, dir.file(QStringLiteral("x.~ini")) + QStringLiteral(" palautettu tiedostoksi ") + path);
    EXPECT_EQ(dir.read(QStringLiteral("x.ini")), QByteArray("[MamForm]\r\nfEdi=0,1,2,3,4\r\n"));
    // A successful undo uses the backup up. This is what makes the next undo find nothing to do.
    EXPECT_FALSE(dir.exists(QStringLiteral("x.~ini")));

    // The backup brings the file back once; then nothing happens.
    const UndoResult again = UndoEditorSave(path);
    EXPECT_FALSE(again.hadBackup);
    EXPECT_FALSE(again.restored);
    EXPECT_TRUE(again.note.text.isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("x.ini")), QByteArray("[MamForm]\r\nfEdi=0,1,2,3,4\r\n"));

    // An empty memo saves nothing.
    EXPECT_FALSE(SaveEditorFile(path, QString()).saved);
    // The refused save must leave the bytes alone as well as report false; an empty memo never
    // empties an existing file.
    EXPECT_EQ(dir.read(QStringLiteral("x.ini")), QByteArray("[MamForm]\r\nfEdi=0,1,2,3,4\r\n"));
}

// The file system refusing one of the writes: the file keeps the text it had.
TEST(EditorSave, AFailedWriteLeavesTheOldFileInPlace)
{
    // One row for each of the two writes in a save. If the backup cannot be written, the save
    // stops there and no backup is left. If the file's own write fails, the backup has already
    // been made and stays, holding the same old text as the file.
    struct Case {
        const char* failing; // the file whose write fails
        bool backupMade;
        const char* backupAfter; // nullptr: no backup file
        const char* message;
    } cases[] = {
        {"x.~ini", false, nullptr, "Varmuuskopiota ei voitu tehdä, tiedostoa ei tallennettu: "},
        {"x.ini", true, "vanha\r\n", "Tiedostoa ei voitu tallentaa: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        TempDir dir;
        dir.write(QStringLiteral("x.ini"), "vanha\r\n");
        const QString failing = dir.file(QString::fromLatin1(c.failing));
        QStringList attempts;
        // A writer reports failure by returning a text such as "disk full". This one fails for the
        // chosen path and passes other paths to the real WriteAtomically, so the rest of the save
        // does happen on disk.
        const FileWriter write = [&](const QString& path, const QByteArray& bytes) {
            // Noted before the outcome is decided, so a refused write counts as an attempt too and
            // the order can be checked in both rows.
            attempts << path;
            return path == failing ? QStringLiteral("disk full") : WriteAtomically(path, bytes);
        };
        const SaveResult r = SaveEditorFile(dir.file(QStringLiteral("x.ini")), QStringLiteral("uusi"), write);
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.backupMade, c.backupMade);
        EXPECT_EQ(r.note.kind, EditorNote::Kind::Error);
        // Only the start of the message is fixed here; what follows it is left open.
        EXPECT_TRUE(r.note.text.startsWith(QString::fromUtf8(c.message))) << r.note.text.toStdString();
        EXPECT_EQ(dir.read(QStringLiteral("x.ini")), QByteArray("vanha\r\n"));
        EXPECT_EQ(dir.exists(QStringLiteral("x.~ini")), c.backupAfter != nullptr);
        if (c.backupAfter) {
            EXPECT_EQ(dir.read(QStringLiteral("x.~ini")), QByteArray(c.backupAfter));
        }
        // The backup is written before the file, never after.
        EXPECT_EQ(attempts.first(), dir.file(QStringLiteral("x.~ini")));
    }
}

// A failed restore must not use up the backup, or the previous text would be lost while the file
// still held the current one. With both files unchanged the undo can be tried again.
TEST(EditorUndo, AFailedRestoreLeavesBothFilesAsTheyWere)
{
    TempDir dir;
    dir.write(QStringLiteral("x.ini"), "nykyinen\r\n");
    dir.write(QStringLiteral("x.~ini"), "edellinen\r\n");
    // Refuses whatever path it is given, so the test does not depend on which files the undo tries
    // to write.
    const FileWriter refuse = [](const QString&, const QByteArray&) { return QStringLiteral("read-only"); };
    const UndoResult r = UndoEditorSave(dir.file(QStringLiteral("x.ini")), refuse);
    EXPECT_TRUE(r.hadBackup);
    EXPECT_FALSE(r.restored);
    EXPECT_EQ(r.note.kind, EditorNote::Kind::Error);
    EXPECT_EQ(r.note.text, QStringLiteral("Tiedostoa ei voitu palauttaa: ") + dir.file(QStringLiteral("x.ini")));
    EXPECT_EQ(dir.read(QStringLiteral("x.ini")), QByteArray("nykyinen\r\n"));
    EXPECT_EQ(dir.read(QStringLiteral("x.~ini")), QByteArray("edellinen\r\n"));

    // Without a current file the backup still comes back.
    TempDir other;
    // Only the backup is written. The undo is then asked for "a.txt" and has to work out "a.~txt"
    // by itself.
    other.write(QStringLiteral("a.~txt"), "vain varmuuskopio\r\n");
    const UndoResult lone = UndoEditorSave(other.file(QStringLiteral("a.txt")));
    EXPECT_TRUE(lone.restored);
    EXPECT_EQ(other.read(QStringLiteral("a.txt")), QByteArray("vain varmuuskopio\r\n"));
}

// An existing file decides its own format, and the extension counts only for a new one: CR LF for
// .ini and .txt, LF for .sh and .bat. A new text is stored in Windows-1252 if every character has
// a byte there, otherwise in UTF-8. That UTF-8 gets a BOM in a text file but not in a script,
// where a shell would take the mark as part of the first command.
TEST(EditorSave, ExistingFilesKeepTheirLineEndsAndEncoding)
{
    const QByteArray bom("\xEF\xBB\xBF");
    // The line end added on saving comes on top of any the memo has: "a\n" is stored as
    // "a\r\n\r\n", and loading takes one off again to give "a\n". The row with € expects the byte
    // 80, which is its place in Windows-1252 and not in Latin-1.
    struct Case {
        const char* name;
        const char* file;    // the target's name
        QByteArray existing; // empty: a new file
        const char* memo;    // UTF-8
        QByteArray expected;
    } cases[] = {
        {"new ini", "a.ini", {}, "a\nb", "a\r\nb\r\n"},
        {"memo ending in a line end", "a.txt", {}, "a\n", "a\r\n\r\n"},
        {"new text in Windows-1252", "a.txt", {}, "päivä €", "p\xE4iv\xE4 \x80\r\n"},
        {"new text beyond Windows-1252", "a.txt", {}, "Ω", bom + "\xCE\xA9\r\n"},
        {"new script for the shell", "s.sh", {}, "echo ä\nexit", "echo \xE4\nexit\n"},
        {"new bat script", "s.bat", {}, "echo Ω", "echo \xCE\xA9\n"},
        {"LF file stays LF", "a.txt", "old\n", "x\ny", "x\ny\n"},
        {"CR LF script stays CR LF", "s.sh", "old\r\n", "x", "x\r\n"},
        {"UTF-8 stays UTF-8", "a.txt", "\xC3\xA4\r\n", "ä", "\xC3\xA4\r\n"},
        {"UTF-8 keeps its BOM", "a.txt", bom + "x\r\n", "ä", bom + "\xC3\xA4\r\n"},
        {"Windows-1252 stays", "a.ini", "\xE4\r\n", "ö", "\xF6\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString path = dir.file(QString::fromLatin1(c.file));
        // For a new file nothing is written at all, since an existing file of zero bytes would be
        // a different case.
        if (!c.existing.isEmpty())
            dir.write(QString::fromLatin1(c.file), c.existing);
        EXPECT_TRUE(SaveEditorFile(path, QString::fromUtf8(c.memo)).saved);
        EXPECT_EQ(dir.read(QString::fromLatin1(c.file)), c.expected);
        // Whatever format the save chose, the load has to recognise it from the bytes and give the
        // memo back unchanged.
        EXPECT_EQ(LoadEditorFile(path).text, QString::fromUtf8(c.memo));
    }
}

// A file that turns into UTF-8 on saving says so, naming the first character
// Windows-1252 lacks; one that keeps its encoding says nothing.
TEST(EditorSave, AFileTurningIntoUtf8IsTold)
{
    const QByteArray bom("\xEF\xBB\xBF");
    const QString note = QStringLiteral("Tiedosto tallennettiin UTF-8-muodossa, koska Windows-1252 ei tunne merkkiä ");
    // The literal "a\xF0\x9F\x98\x80" "b" is in two pieces because b is a hex digit and would
    // otherwise be read into the last escape. Its character takes two UTF-16 units in a QString,
    // so the note must name the pair as a whole and not half of it.
    struct Case {
        const char* name;
        const char* file;
        QByteArray existing; // empty: a new file
        const char* memo;    // UTF-8
        // In the first row the memo holds ä, €, Ω and ✓. Windows-1252 has the first two, so Ω is
        // the one named, and ✓ after it is not mentioned.
        const char* lacking; // the character named; "" for the opening; nullptr for no note
        // The start of the file is enough to tell a BOM from none: a text file that changes
        // encoding gains one, a script does not, and a UTF-8 file without a BOM stays without.
        QByteArray startsWith;
    } cases[] = {
        {"Windows-1252 file", "a.ini", "\xE4\r\n", "\xC3\xA4 \xE2\x82\xAC \xCE\xA9 \xE2\x9C\x93", "\xCE\xA9", bom},
        {"ASCII file", "a.txt", "x\r\n", "x\xE2\x9C\x93", "\xE2\x9C\x93", bom},
        {"new file", "a.txt", {}, "\xE2\x9C\x93", "\xE2\x9C\x93", bom},
        {"a character beyond 16 bits", "a.txt", "x\r\n",
         "a\xF0\x9F\x98\x80"
         "b",
         "\xF0\x9F\x98\x80", bom},
        {"script turns into plain UTF-8", "s.sh", "echo\n", "echo \xCE\xA9", "\xCE\xA9", "echo \xCE\xA9"},
        {"Windows-1252 holds it", "a.ini", "\xE4\r\n", "\xC3\xB6 \xE2\x82\xAC", nullptr, "\xF6 \x80"},
        {"UTF-8 stays UTF-8", "a.txt", "\xC3\xA4\r\n", "\xCE\xA9", nullptr, "\xCE\xA9"},
        {"UTF-8 with its BOM", "a.txt", bom + "x\r\n", "\xCE\xA9", nullptr, bom},
        // Every character has its byte, but the opening would read as a mark.
        {"opening like a mark", "a.ini", "\xE4\r\n", "\xC3\xAF\xC2\xBB\xC2\xBFx", "", bom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString path = dir.file(QString::fromLatin1(c.file));
        if (!c.existing.isEmpty())
            dir.write(QString::fromLatin1(c.file), c.existing);
        const SaveResult r = SaveEditorFile(path, QString::fromUtf8(c.memo));
        EXPECT_TRUE(r.saved);
        // The pointer has three states: an empty string expects the message about the opening, a
        // character expects the message naming it, and nullptr expects no note. It is tested for
        // null before it is read.
        if (c.lacking && !*c.lacking)
            EXPECT_EQ(r.encodingNote, QStringLiteral("Tiedosto tallennettiin UTF-8-muodossa, koska Windows-1252-"
                                                     "tiedoston alku \u201C\u00EF\u00BB\u00BF\u201D luettaisiin "
                                                     "UTF-8-tunnisteeksi"));
        else
            EXPECT_EQ(r.encodingNote,
                      c.lacking ? note + u'\u201C' + QString::fromUtf8(c.lacking) + u'\u201D' : QString());
        EXPECT_TRUE(dir.read(QString::fromLatin1(c.file)).startsWith(c.startsWith));
        // The timed note is the usual one.
        EXPECT_EQ(r.note.text, QStringLiteral("Tallennettu tiedostoon ") + path);
    }
}

// A text whose first characters would be read as a BOM ("ï»¿" in
// Windows-1252, or the BOM's own character in UTF-8) keeps them.
TEST(EditorSave, TextOpeningLikeABomReadsBackTheSame)
{
    // In Windows-1252 these three letters are the bytes EF BB BF, exactly the UTF-8 BOM. Stored
    // that way, a load would take them for the mark and the text would come back as "x".
    const QString letters = QString::fromUtf8("\xC3\xAF\xC2\xBB\xC2\xBFx");
    // In UTF-8 this character is itself EF BB BF, so a load that strips one opening mark would
    // lose it unless another mark stands in front.
    const QString character = QChar(0xFEFF) + QStringLiteral("x");
    // The .sh rows are the hard ones: scripts otherwise get no BOM, yet these texts must still
    // come back whole. New files and existing ones in both encodings are covered, because the
    // format is chosen differently for each.
    const struct {
        const char* file;
        QByteArray existing;
        QString memo;
    } cases[] = {
        {"a.txt", {}, letters},
        {"s.sh", {}, letters},
        {"a.ini", "\xE4\r\n", letters},
        {"a.txt", {}, character},
        {"s.sh", {}, character},
        {"a.txt", "\xC3\xA4\r\n", character},
        {"s.sh", "\xC3\xA4\n", character},
        {"a.txt", "\xEF\xBB\xBFx\r\n", character},
    };
    for (const auto& c : cases) {
        // The starting bytes are shown in hex, since a BOM or a lone E4 would not be readable in
        // the failure output.
        SCOPED_TRACE(std::string(c.file) + " " + c.existing.toHex().toStdString() + " " + c.memo.toStdString());
        TempDir dir;
        const QString path = dir.file(QString::fromLatin1(c.file));
        if (!c.existing.isEmpty())
            dir.write(QString::fromLatin1(c.file), c.existing);
        EXPECT_TRUE(SaveEditorFile(path, c.memo).saved);
        EXPECT_EQ(LoadEditorFile(path).text, c.memo);
    }
}

TEST(EditorLoad, AMissingFileIsReported)
{
    TempDir dir;
    // The second path is the folder itself. It exists, but it is no file to load and must be
    // reported just like a missing one.
    for (const QString& path : {dir.file(QStringLiteral("poissa.txt")), dir.path()}) {
        const LoadedText r = LoadEditorFile(path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.note, (EditorNote{EditorNote::Kind::Error, QStringLiteral("Tiedostoa ei löydy ")}));
    }
}

// The extension of the proposed name picks a single filter, without regard to case and without
// being misled by a point in a folder. An unknown extension or an empty name offers all three, in
// the order text, script, ini.
TEST(EditorDialogs, FiltersFollowTheProposedName)
{
    const QString text = QStringLiteral("Text file (*.txt *.TXT)");
    const QString script = QStringLiteral("Bat file (*.bat *.BAT *.sh)");
    const QString ini = QStringLiteral("Ini file (*.ini *.INI)");
    struct Case {
        const char* name;
        QStringList filters;
    } cases[] = {
        {"muistio.txt", {text}}, {"/a.b/SETTINGS.INI", {ini}},      {"beep.bat", {script}},
        {"beep.sh", {script}},   {"a.tar.gz", {text, script, ini}}, {"", {text, script, ini}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFiltersFor(QString::fromUtf8(c.name)), c.filters) << c.name;

    // The two folders differ so that a mix-up shows: ini files open in the first one, scripts in
    // the second.
    const OpenCommand iniOpen = OpenCommandFor(OpenKind::Ini, QStringLiteral("/d/"), QStringLiteral("/doc/"));
    EXPECT_EQ(iniOpen.title, QStringLiteral("Valitse ini -tiedosto "));
    EXPECT_EQ(iniOpen.folder, QStringLiteral("/d/"));
    EXPECT_EQ(iniOpen.proposedName, QStringLiteral("settings.ini"));
    const OpenCommand scriptOpen = OpenCommandFor(OpenKind::Script, QStringLiteral("/d/"), QStringLiteral("/doc/"));
    EXPECT_EQ(scriptOpen.title, QStringLiteral("Valitse bat-tiedosto "));
    EXPECT_EQ(scriptOpen.folder, QStringLiteral("/doc/"));
    EXPECT_TRUE(scriptOpen.filter.contains(QStringLiteral("*.sh")));
    EXPECT_EQ(OpenCommandFor(OpenKind::Text, QStringLiteral("/d/"), QStringLiteral("/doc/")).title,
              QStringLiteral("Valitse tekstitiedosto "));
}

TEST(EditorSettingsFile, Loc4KeysWithTheirDefaults)
{
    TempDir dir;
    const QString path = EditorSettingsPath(dir.path());
    EXPECT_EQ(path, dir.file(QStringLiteral("loc4.ini")));

    // Nothing has been written yet, so this reads a missing file. The font and size fall back to
    // defaults, while the geometry stays unset so that a caller can tell "never stored" from a
    // real position.
    const EditorSettings defaults = ReadEditorSettings(path);
    EXPECT_FALSE(defaults.geometry.has_value());
    EXPECT_EQ(defaults.font, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(defaults.fontSize, QStringLiteral("10"));

    EditorSettings s;
    // Four different numbers, so that two swapped fields cannot pass unnoticed.
    s.geometry = WindowGeometry{10, 20, 300, 400};
    s.font = QStringLiteral("Courier New");
    s.fontSize = QStringLiteral("12");
    // A maximised window keeps the stored position.
    ASSERT_TRUE(SaveEditorSettings(path, s, false));
    // No position was stored before, so keeping the stored one means the key is still missing.
    EXPECT_FALSE(IniFile(path).valueExists(QStringLiteral("MamForm"), QStringLiteral("fEdi")));
    ASSERT_TRUE(SaveEditorSettings(path, s, true));
    // After a leading 0 come top, left, height and width in that order, so {10, 20, 300, 400} is
    // stored as "0,10,20,300,400".
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("MamForm"), QStringLiteral("fEdi"), {}),
              QStringLiteral("0,10,20,300,400"));
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("EdiForm"), QStringLiteral("Font"), {}),
              QStringLiteral("Courier New"));

    const EditorSettings back = ReadEditorSettings(path);
    ASSERT_TRUE(back.geometry.has_value());
    EXPECT_EQ(back.geometry->top, 10);
    EXPECT_EQ(back.geometry->left, 20);
    EXPECT_EQ(back.geometry->height, 300);
    EXPECT_EQ(back.geometry->width, 400);
    EXPECT_EQ(back.font, QStringLiteral("Courier New"));
    EXPECT_EQ(back.fontSize, QStringLiteral("12"));
}

} // namespace
