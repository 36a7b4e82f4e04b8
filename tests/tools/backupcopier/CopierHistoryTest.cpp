/*
 * Checks the history of copied folders and the window's settings, which share one INI file. The
 * tests fill the file through the classes or by hand, then compare both its raw lines and what a
 * load gives back. The raw lines matter as much as the values, since entries have numbered keys, a
 * fixed order and the time packed behind the folder's name. One test also takes real copy runs
 * through FinishCopyRun(), which decides whether the history gets an entry. Each test works in
 * temporary folders of its own, and times are passed in, not read from the clock.
 */
#include "tools/backupcopier/CopierHistory.h"
#include "tools/backupcopier/MeterSettings.h"

#include "core/IniFile.h"
#include "core/TextFile.h"

#include "support/TestSupport.h"

using testsupport::TempDir;

namespace {

// A Monday and a Wednesday, so the weekday, the date and the clock time all tell which of the two
// an answer came from.
const QDateTime kMorning(QDate(2024, 6, 3), QTime(8, 15, 0));
const QDateTime kEvening(QDate(2024, 6, 5), QTime(21, 40, 9));

// Reads the text directly instead of through IniFile, so that the order, the keys and the exact
// spelling can be compared. Blank lines are left out, and a section that is not there gives an
// empty list.
QStringList sectionLines(const QString& ini, const QString& section)
{
    QStringList out;
    bool inside = false;
    for (const QString& line : ReadTextLines(ini)) {
        if (line.startsWith(QLatin1Char('['))) {
            // Every header sets the flag anew, so the next section's header ends the wanted one.
            // The name must match exactly, case included.
            inside = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        if (inside && !line.isEmpty())
            out << line;
    }
    return out;
}

TEST(CopierHistory, FolderWithUnderscoreKeepsItsWholeNameAndFindsItsLastCopy)
{
    TempDir dir;
    const QString ini = dir.file(QStringLiteral("settings.ini"));
    // An entry joins folder and time with "_", and this folder has underscores of its own.
    // "/home/user/oma_kansio/vuosi_2024/_5.6.2024 21:40:09" must be split at the last one; a split
    // at the first would leave "/home/user/oma".
    const QString folder = QStringLiteral("/home/user/oma_kansio/vuosi_2024/");
    {
        // This object ends with the block, so what `reopened` knows below can come only from the
        // file.
        CopierHistory history(ini);
        history.load();
        const LastCopy recorded = history.RecordLastCopy(folder, QStringLiteral("/media/USB/x_y"), kMorning);
        EXPECT_TRUE(recorded.saved);
        EXPECT_EQ(recorded.weekday, QStringLiteral("Maanantai"));
        EXPECT_EQ(recorded.clockText, QStringLiteral("08:15:00"));
        // A later copy of the same folders rewrites their entries.
        history.RecordLastCopy(folder, QStringLiteral("/media/USB/x_y"), kEvening);
    }
    // One line with the evening's time: the second copy replaced the entry under key 0 instead of
    // adding key 1.
    EXPECT_EQ(sectionLines(ini, QStringLiteral("FromBox")),
              QStringList{QStringLiteral("0=") + folder + QStringLiteral("_5.6.2024 21:40:09")});
    EXPECT_EQ(sectionLines(ini, QStringLiteral("ToFolder")), QStringList{QStringLiteral("0=/media/USB/x_y")});

    CopierHistory reopened(ini);
    reopened.load();
    EXPECT_EQ(reopened.sources(), QStringList{folder});
    EXPECT_EQ(reopened.destinations(), QStringList{QStringLiteral("/media/USB/x_y")});
    // The second argument is the time to fall back on when an entry's own cannot be read. Passing
    // the morning and getting the evening proves that the stored time was used.
    const auto last = reopened.LastCopyOf(folder, kMorning);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->when, kEvening);
    EXPECT_EQ(last->weekday, QStringLiteral("Keskiviikko"));
    EXPECT_EQ(last->clockText, QStringLiteral("21:40:09"));
    // The parent of a recorded folder has no entry; the whole name must match, not its beginning.
    EXPECT_FALSE(reopened.LastCopyOf(QStringLiteral("/home/user/oma_kansio/"), kMorning).has_value());
}

TEST(CopierHistory, UnreadableTimeShowsTodayAndDuplicatesShowOnce)
{
    TempDir dir;
    const QString ini = dir.file(QStringLiteral("settings.ini"));
    // Key 0 has a word where the time belongs, key 2 repeats the folder of key 0, and key 3 is
    // missing in front of key 4.
    WriteTextLines(ini, {QStringLiteral("[FromBox]"), QStringLiteral("0=/a/_eilen"),
                         QStringLiteral("1=/b/_1.1.2020 10:00:00"), QStringLiteral("2=/a/_2.2.2022 11:00:00"),
                         QStringLiteral("4=/after/a/gap/_1.1.2020 10:00:00")});
    CopierHistory history(ini);
    history.load();
    // Reading goes up from key 0 and stops at the first missing key, so the folder under key 4 is
    // not seen. The second /a/ is dropped and the first keeps its place.
    EXPECT_EQ(history.sources(), (QStringList{QStringLiteral("/a/"), QStringLiteral("/b/")}));
    const auto a = history.LastCopyOf(QStringLiteral("/a/"), kMorning);
    ASSERT_TRUE(a.has_value());
    // The entry under key 0 decides, although key 2 has a readable time for the same folder.
    // "eilen" cannot be read, so the fallback time comes back.
    EXPECT_EQ(a->when, kMorning);
    // A new folder goes under the first free key, never over another's entry,
    // though the list (two items) no longer matches the section (three keys).
    history.RecordLastCopy(QStringLiteral("/c/"), QStringLiteral("/d"), kEvening);
    // Taking the number of listed folders as the new key would give 2 and destroy this entry.
    EXPECT_EQ(IniFile(ini).readString(QStringLiteral("FromBox"), QStringLiteral("2"), {}),
              QStringLiteral("/a/_2.2.2022 11:00:00"));
    // Keys 0, 1 and 2 are taken, so the new entry lands on 3, the gap before key 4.
    EXPECT_EQ(IniFile(ini).readString(QStringLiteral("FromBox"), QStringLiteral("3"), {}),
              QStringLiteral("/c/_5.6.2024 21:40:09"));
    EXPECT_EQ(history.sources().last(), QStringLiteral("/c/"));
}

TEST(CopierHistory, RemovingTheMiddleEntryMovesTheLaterOnesDown)
{
    struct Row {
        HistoryBox box;
        const char* section;
        QStringList values;
        const char* remove;
        // `left` is what the section's raw lines must be afterwards, `items` what the object
        // lists; they are compared separately because file and memory are both changed.
        QStringList left;
        QStringList items;
    };
    // The rows remove a middle entry from each box and the last one from the second box. A source
    // is named without its time, though its stored value has one, and the folder's own underscore
    // must not confuse the match.
    const Row rows[] = {
        {HistoryBox::From,
         "FromBox",
         {QStringLiteral("/eka/_1.1.2024 10:00:00"), QStringLiteral("/toka_kansio/_2.1.2024 10:00:00"),
          QStringLiteral("/kolmas/_3.1.2024 10:00:00")},
         "/toka_kansio/",
         {QStringLiteral("0=/eka/_1.1.2024 10:00:00"), QStringLiteral("1=/kolmas/_3.1.2024 10:00:00")},
         {QStringLiteral("/eka/"), QStringLiteral("/kolmas/")}},
        {HistoryBox::To,
         "ToFolder",
         {QStringLiteral("/media/A"), QStringLiteral("/media/B"), QStringLiteral("/media/C")},
         "/media/B",
         {QStringLiteral("0=/media/A"), QStringLiteral("1=/media/C")},
         {QStringLiteral("/media/A"), QStringLiteral("/media/C")}},
        {HistoryBox::To,
         "ToFolder",
         {QStringLiteral("/media/A"), QStringLiteral("/media/B"), QStringLiteral("/media/C")},
         "/media/C",
         {QStringLiteral("0=/media/A"), QStringLiteral("1=/media/B")},
         {QStringLiteral("/media/A"), QStringLiteral("/media/B")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.remove);
        TempDir dir;
        const QString ini = dir.file(QStringLiteral("settings.ini"));
        QStringList lines{QLatin1Char('[') + QLatin1String(row.section) + QLatin1Char(']')};
        for (int i = 0; i < row.values.size(); ++i)
            lines << QString::number(i) + QLatin1Char('=') + row.values[i];
        // A section behind the edited one, to show that renumbering does not reach past the end of
        // its own.
        lines << QStringLiteral("[MeterForm]") << QStringLiteral("Subs=1");
        WriteTextLines(ini, lines);
        CopierHistory history(ini);
        history.load();
        // Removing an unlisted folder must return false and leave the file the same byte for byte,
        // not merely equal in its values.
        const QByteArray before = dir.read(QStringLiteral("settings.ini"));
        EXPECT_FALSE(history.RemoveFromHistory(row.box, QStringLiteral("/not/listed")));
        EXPECT_EQ(dir.read(QStringLiteral("settings.ini")), before);

        EXPECT_TRUE(history.RemoveFromHistory(row.box, QLatin1String(row.remove)));
        // With keys 0 to 2 and key 1 removed, the value of key 2 moves to 1 and key 2 disappears.
        // A gap left at 1 would hide the later entries, as loading stops there.
        EXPECT_EQ(sectionLines(ini, QLatin1String(row.section)), row.left);
        EXPECT_EQ(row.box == HistoryBox::From ? history.sources() : history.destinations(), row.items);
        EXPECT_EQ(sectionLines(ini, QStringLiteral("MeterForm")), QStringList{QStringLiteral("Subs=1")});
    }
}

// Each file is rounded down to whole kilobytes before the sum, so three files of 999 bytes give 0
// KB although they hold 2997 bytes together. A run with a total of 0 KB leaves the history alone,
// however many files it copied.
TEST(CopierHistory, RunOfSmallFilesRecordsNoLastCopy)
{
    TempDir source, dest, data;
    const QString ini = data.file(QStringLiteral("settings.ini"));
    for (int i = 0; i < 3; ++i)
        source.write(QStringLiteral("pieni%1.txt").arg(i), QByteArray(999, 'p'));
    testsupport::AgeTree(source.path());
    CopyJob job;
    job.source = source.path();
    job.destination = dest.file(QStringLiteral("kopiot"));
    CopierHistory history(ini);
    history.load();

    const CopyTotals small = CopyNewerFiles(job);
    EXPECT_EQ(small.copied, 3);
    // 1500 is the run's length in milliseconds, shown as minutes, seconds and milliseconds:
    // 0:01:500.
    CopyRunEnd end = FinishCopyRun(small, 1500, history, job.source, job.destination, kMorning);
    EXPECT_EQ(end.summary.counter, QStringLiteral("3 tiedostoa kopioitu, kaikkiaan  0 KB"));
    EXPECT_EQ(end.summary.elapsed, QStringLiteral("Aika: 0:01:500"));
    EXPECT_FALSE(end.lastCopy.has_value());
    EXPECT_TRUE(history.sources().isEmpty());
    // The settings file is not even created, so nothing was written, not just no entry.
    EXPECT_FALSE(data.exists(QStringLiteral("settings.ini")));

    // Exactly 1000 bytes, the smallest file that counts as 1 KB. The three small files were copied
    // with their times and are not newer now, so the second run copies this one alone.
    source.write(QStringLiteral("iso.txt"), QByteArray(1000, 'i'));
    const CopyTotals big = CopyNewerFiles(job);
    EXPECT_EQ(big.copied, 1);
    end = FinishCopyRun(big, 0, history, job.source, job.destination, kEvening);
    ASSERT_TRUE(end.lastCopy.has_value());
    EXPECT_EQ(end.lastCopy->dateTimeText, QStringLiteral("5.6.2024 21:40:09"));
    EXPECT_EQ(history.sources(), QStringList{job.source});
    EXPECT_EQ(history.LastCopyOf(job.source, kMorning)->when, kEvening);
}

TEST(MeterSettings, SavedInTheWindowsOrderAndReadBack)
{
    TempDir dir;
    const QString ini = dir.file(QStringLiteral("settings.ini"));
    // The file does not exist yet; loading gives the defaults, with the position, the time and the
    // date left unset.
    const MeterSettings defaults = LoadMeterSettings(ini);
    EXPECT_FALSE(defaults.position.has_value());
    EXPECT_EQ(defaults.mask, QStringLiteral("*.*"));
    EXPECT_EQ(defaults.exclusions, QStringLiteral(".~|.bak"));
    EXPECT_TRUE(defaults.subfolders);
    EXPECT_FALSE(defaults.time.has_value());
    EXPECT_FALSE(defaults.date.isValid());

    MeterSettings s;
    // x is 40 and y is 120, but the file gets the top first: "120,40". Two different numbers make
    // a swap visible on either side.
    s.position = QPoint(40, 120); // left 40, top 120
    s.fromBox = QStringLiteral("/home/user/Docs/");
    s.toFolder = QStringLiteral("/media/USB/Docs");
    s.mask = QStringLiteral("*.odt");
    s.exclusions = QStringLiteral(".~|.tmp");
    s.date = kEvening;
    s.fromDir = QStringLiteral("/home/user/Docs/");
    s.toDir = QStringLiteral("/media/USB/");
    s.time = QStringLiteral("21:40:09");
    s.subfolders = false;
    ASSERT_TRUE(SaveMeterSettings(ini, s));
    // The order of the keys is compared too, along with the forms of the values: the switch as 0,
    // the date with its clock time.
    EXPECT_EQ(sectionLines(ini, QStringLiteral("MeterForm")),
              (QStringList{QStringLiteral("FromBox=/home/user/Docs/"), QStringLiteral("ToFolder=/media/USB/Docs"),
                           QStringLiteral("File=*.odt"), QStringLiteral("Prev=.~|.tmp"),
                           QStringLiteral("Date=5.6.2024 21:40:09"), QStringLiteral("FrmDir=/home/user/Docs/"),
                           QStringLiteral("ToDir=/media/USB/"), QStringLiteral("Time=21:40:09"),
                           QStringLiteral("Subs=0"), QStringLiteral("fSaltor=120,40")}));
    const MeterSettings back = LoadMeterSettings(ini);
    EXPECT_EQ(back.position, s.position);
    EXPECT_EQ(back.fromBox, s.fromBox);
    EXPECT_EQ(back.toFolder, s.toFolder);
    EXPECT_EQ(back.mask, s.mask);
    EXPECT_EQ(back.exclusions, s.exclusions);
    EXPECT_EQ(back.date, s.date);
    EXPECT_EQ(back.time, s.time);
    EXPECT_FALSE(back.subfolders);

    // Unreadable values are passed over; the window keeps its defaults.
    IniFile(ini).writeString(QStringLiteral("MeterForm"), QStringLiteral("Date"), QStringLiteral("huomenna"));
    // A position needs two numbers; with one alone it stays unset instead of being half filled in.
    IniFile(ini).writeString(QStringLiteral("MeterForm"), QStringLiteral("fSaltor"), QStringLiteral("12"));
    const MeterSettings bad = LoadMeterSettings(ini);
    EXPECT_FALSE(bad.date.isValid());
    EXPECT_FALSE(bad.position.has_value());
}

TEST(MeterSettings, PortableProgramKeepsThemBesideItself)
{
    TempDir exe, data;
    EXPECT_EQ(CopierSettingsPath(exe.path(), data.path()), data.file(QStringLiteral("settings.ini")));
    // An empty portable.ini is enough: its being there moves the settings beside the program,
    // whatever it holds.
    exe.write(QStringLiteral("portable.ini"), QByteArray());
    EXPECT_EQ(CopierSettingsPath(exe.path(), data.path()), exe.file(QStringLiteral("settings.ini")));
}

} // namespace
