/*
 * Drives the backup copier's window as a user would and checks the results in three places: the
 * widgets, the settings.ini in a temporary data folder, and the files on disk. Every test opens
 * the window through the fixture's open(), finds controls by object name and clicks or triggers
 * them. A copy run goes on after the click returns, so tests wait on copying() while the event
 * loop runs. The fixture's clock, m_now, decides which last-copy time a run records, and texts for
 * the user are collected in m_messages.
 */
#include "tools/backupcopier/ui/MeterForm.h"
#include "tools/backupcopier/ui/AboutBoxi.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/ui/Dialogs.h"
#include "support/TestSupport.h"
#include "tools/backupcopier/CopierTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>

using testsupport::TempDir;

namespace {

// The weekday matters: the copy test expects "Keskiviikko" (Wednesday) and the stored text
// "5.6.2024 21:40:09", with no leading zeros in day and month, both derived from this value.
const QDateTime kNow(QDate(2024, 6, 5), QTime(21, 40, 9)); // a Wednesday
// Differs from kNow in both date and time, so a run that wrongly recorded a new last copy would
// show up in the stored text.
const QDateTime kLater(QDate(2024, 6, 7), QTime(7, 5, 0));

// Waits while the window's event loop runs.
bool waitFor(const std::function<bool()>& done, int ms = 120000)
{
    // Polls every 5 ms through QTest::qWait, which keeps events moving, so signals and timers of
    // the window still arrive. The condition is asked once more after the loop, so a run that ends
    // just as the time runs out still counts as done. On timeout the result is false, and the
    // caller has to assert it.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QTest::qWait(5);
    return done();
}

// Sets access and modification time alike, in whole seconds. The ASSERT inside returns from this
// helper only; the calling test goes on after a failure.
void setMTime(const QString& path, qint64 secs)
{
    const struct timespec times[2] = {{time_t(secs), 0}, {time_t(secs), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Gives paths relative to the folder by cutting off as many characters as the argument has, so a
// caller who wants "a.txt" rather than "/a.txt" passes the folder with its trailing "/". Hidden
// files are included so that leftovers of a copy are counted too; folders themselves are not
// listed. Sorting makes the result independent of the order the file system returns.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size());
    files.sort();
    return files;
}

class MeterFormTest : public ::testing::Test {
protected:
    void SetUp() override { SetDataFolder(m_data.path()); }
    // The window goes first, while the data folder is still the test's own; only then is the
    // folder setting reset. Deleting is harmless if a test has already deleted the window, since
    // the QPointer is null by then.
    void TearDown() override
    {
        delete m_form.data();
        SetDataFolder(QString());
    }

    // Calling it a second time acts as a restart of the program: the earlier window is deleted and
    // a new one reads whatever settings.ini holds at that moment. References to the earlier window
    // must not be used afterwards.
    TMeterForm& open()
    {
        delete m_form.data();
        m_form = new TMeterForm;
        // The lambda reads m_now at each call, so a test can move the clock while the window is
        // open.
        m_form->setNowSource([this] { return m_now; });
        return *m_form;
    }
    // Finds a control by its object name and type. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value; a missing control is reported by name and null is returned.
    template <class T> T* child(const char* name) const
    {
        T* w = m_form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* fromBox() const { return child<QComboBox>("FromBox"); }
    QComboBox* toFolder() const { return child<QComboBox>("ToFolder"); }
    QString label(const char* name) const { return child<QLabel>(name)->text(); }
    // Asks isHidden() rather than isVisible(), because several tests never show the window and
    // isVisible() would then be false for all its children. This tells whether the control itself
    // was hidden.
    bool shown(const char* name) const { return !child<QWidget>(name)->isHidden(); }
    QAction* menu(const char* name) const { return child<QAction>(name); }
    QStringList listLines() const
    {
        QStringList lines;
        auto* list = child<QListWidget>("ListBox1");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    QStringList items(QComboBox* box) const
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Clicks "&Kopioi" and waits for the run's summary.
    void copy() const
    {
        // The click only starts the run. If the window refuses to start, copying() is false at
        // once and this returns without waiting, so callers check the outcome themselves.
        child<QPushButton>("btCopy")->click();
        ASSERT_TRUE(waitFor([this] { return !m_form->copying(); }));
    }
    void writeSettings(const QByteArray& text) const { m_data.write(QStringLiteral("settings.ini"), text); }
    // A new IniFile for each call, so a check sees what the window has written to disk and not an
    // earlier reading.
    IniFile settings() const { return IniFile(m_data.file(QStringLiteral("settings.ini"))); }
    // The default "(none)" tells a missing key from one that is present but empty.
    QString setting(const char* section, const char* key) const
    {
        return settings().readString(QLatin1String(section), QLatin1String(key), QStringLiteral("(none)"));
    }

    // Declared before the other members and therefore destroyed last, so the folder outlives them.
    TempDir m_data;
    QDateTime m_now = kNow;
    // Does not own the window; it turns null when the window is deleted, which is what lets open()
    // and TearDown() delete without checking.
    QPointer<TMeterForm> m_form;
    // Collects the texts the window reports, so tests can compare them exactly or prove that
    // nothing was said.
    RecordingMessagePort m_messages;
};

// Covers both starts: first with no settings file, where the defaults show, then with a stored
// one. No copy is run.
TEST_F(MeterFormTest, OpensWithItsControlsMenuAndStoredSettings)
{
    TMeterForm& form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Raderiv3 tiedostokopiointi"));
    QStringList captions;
    for (QAction* action : form.menuBar()->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Sulje"), QStringLiteral("&Tyhjennä"), QStringLiteral("&Peruuta"),
                                     QStringLiteral("P&oista Hakemistosta"), QStringLiteral("Poista &Hakemistoon"),
                                     QStringLiteral("S&ama polku"), QStringLiteral("Ti&etoja")}));
    EXPECT_EQ(fromBox()->toolTip(), QStringLiteral("Exact path of the files to be backed up"));
    EXPECT_EQ(child<QPushButton>("btPath")->toolTip(), QStringLiteral("Klikkaa ja avaa kopioitava kansio"));
    EXPECT_EQ(toFolder()->toolTip(), QStringLiteral("Jos tiedostot menevät yhteisen kansion alle"));
    EXPECT_EQ(child<QLineEdit>("edPrev")->toolTip(),
              QStringLiteral("Merkkijonon sisältäviä tiedostonimiä ei kopioida. Max 2 jonoa erotusmerkkinä putki |."));
    EXPECT_EQ(child<QCheckBox>("SubBox")->text(), QStringLiteral("Alikansiot mukaan"));
    EXPECT_TRUE(child<QCheckBox>("SubBox")->isChecked());
    EXPECT_EQ(child<QLineEdit>("edFile")->text(), QStringLiteral("*.*"));
    EXPECT_EQ(child<QLineEdit>("edPrev")->text(), QStringLiteral(".~|.bak"));
    EXPECT_EQ(child<QPushButton>("btCopy")->text(), QStringLiteral("&Kopioi"));
    // With no stored source there is no last copy to show, so the picker is disabled and the
    // weekday and time labels are hidden.
    EXPECT_FALSE(child<QDateTimeEdit>("DTPicker1")->isEnabled());
    EXPECT_FALSE(shown("lbWeekday"));
    EXPECT_FALSE(shown("lbTime"));
    EXPECT_FALSE(shown("lblNumberFound"));
    // The text is already set although the label is hidden until a run or a refusal decides about
    // it.
    EXPECT_EQ(label("lblNumberFound"), QStringLiteral("Tiedostoja kopioitu..."));
    EXPECT_FALSE(shown("lblElapsed"));
    EXPECT_TRUE(fromBox()->currentText().isEmpty());
    EXPECT_EQ(fromBox()->count(), 0);

    // Each FromBox value is a path, "_" and the time of its last copy. The first path holds a "_"
    // of its own, so the split has to be at the last one: "/srv/oma_kansio/_1.6.2024 10:00:00"
    // gives "/srv/oma_kansio/" and 1.6.2024 10:00:00.
    writeSettings("[MeterForm]\r\nFromBox=/srv/oma_kansio/\r\nToFolder=/media/user/USB\r\nFile=*.txt\r\n"
                  "Prev=.tmp\r\nDate=1.6.2024 10:00:00\r\nTime=10:00:00\r\nSubs=0\r\n"
                  "[FromBox]\r\n0=/srv/oma_kansio/_1.6.2024 10:00:00\r\n1=/srv/muu/_2.6.2024 11:00:00\r\n"
                  "2=/srv/oma_kansio/_3.6.2024 12:00:00\r\n4=/srv/ohitettu/_4.6.2024 12:00:00\r\n"
                  "[ToFolder]\r\n0=/media/user/USB\r\n1=/mnt/varmuus\r\n");
    open();
    // Four stored keys give two items. Key 2 repeats the path of key 0, so it adds no second item,
    // and key 4 lies behind the gap at 3, where reading ends.
    EXPECT_EQ(items(fromBox()), (QStringList{QStringLiteral("/srv/oma_kansio/"), QStringLiteral("/srv/muu/")}));
    EXPECT_EQ(items(toFolder()), (QStringList{QStringLiteral("/media/user/USB"), QStringLiteral("/mnt/varmuus")}));
    EXPECT_EQ(fromBox()->currentText(), QStringLiteral("/srv/oma_kansio/"));
    EXPECT_EQ(toFolder()->currentText(), QStringLiteral("/media/user/USB"));
    EXPECT_EQ(child<QLineEdit>("edFile")->text(), QStringLiteral("*.txt"));
    EXPECT_EQ(child<QLineEdit>("edPrev")->text(), QStringLiteral(".tmp"));
    EXPECT_FALSE(child<QCheckBox>("SubBox")->isChecked());
    auto* picker = child<QDateTimeEdit>("DTPicker1");
    EXPECT_TRUE(picker->isEnabled());
    // The time is 10:00, from the Date key and entry 0, not the 12:00 of the repeated path in
    // entry 2.
    EXPECT_EQ(picker->dateTime(), QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    EXPECT_EQ(label("lbWeekday"), QStringLiteral("Lauantai"));
    EXPECT_EQ(label("lbTime"), QStringLiteral("10:00:00"));
    EXPECT_TRUE(shown("lbWeekday") && shown("lbTime"));

    // The weekday follows the picker.
    picker->setDate(QDate(2024, 6, 3));
    EXPECT_EQ(label("lbWeekday"), QStringLiteral("Maanantai"));
    // Choosing another source shows its own last copy, or none.
    fromBox()->setCurrentIndex(1);
    EXPECT_EQ(picker->dateTime(), QDateTime(QDate(2024, 6, 2), QTime(11, 0)));
    EXPECT_EQ(label("lbWeekday"), QStringLiteral("Sunnuntai"));
    EXPECT_EQ(label("lbTime"), QStringLiteral("11:00:00"));
    fromBox()->setEditText(QStringLiteral("/srv/uusi"));
    // A source without a stored copy must not keep showing the previous one's date, so the picker
    // is reset as well as disabled and both labels disappear.
    EXPECT_FALSE(picker->isEnabled());
    EXPECT_EQ(picker->date(), QDate(1899, 12, 30));
    EXPECT_FALSE(shown("lbWeekday") || shown("lbTime"));
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// Follows one source through its life: a first copy, a run with nothing to do, a run too small to
// be recorded, clearing, closing and a restart. The steps build on each other, so their order
// matters.
TEST_F(MeterFormTest, CopiesATreeListsItAndRecordsTheLastCopy)
{
    TempDir tree, target;
    const QString source = tree.file(QStringLiteral("oma_kansio")); // "_" in the path, no trailing "/"
    // Of the five files two are left out by the default filter ".~|.bak": b.bak contains ".bak"
    // and c.~pas contains ".~". The sizes are chosen for the KB total and for the 1000-byte limit
    // checked further down.
    tree.write(QStringLiteral("oma_kansio/a.txt"), QByteArray(2500, 'a'));
    tree.write(QStringLiteral("oma_kansio/b.bak"), QByteArray(2500, 'b'));
    tree.write(QStringLiteral("oma_kansio/c.~pas"), QByteArray(2500, 'c'));
    tree.write(QStringLiteral("oma_kansio/pieni.txt"), QByteArray(10, 'p'));
    tree.write(QStringLiteral("oma_kansio/ala/d.txt"), QByteArray(1500, 'd'));
    testsupport::AgeTree(source);
    const QString destination = target.file(QStringLiteral("varmuus/kesä")); // made with its parents

    TMeterForm& form = open();
    form.show();
    fromBox()->setEditText(source);
    toFolder()->setEditText(destination);
    child<QPushButton>("btCopy")->click();
    // Checked straight after the click: the run is already marked as going on and the button is
    // off, so a second run cannot be started by it.
    EXPECT_TRUE(form.copying());
    EXPECT_FALSE(child<QPushButton>("btCopy")->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !form.copying(); }));

    // Builds the expected list line: target path, three spaces, then the source file's
    // modification time. The time is read when the lambda is called, so it also fits after
    // pieni.txt has been given a new one.
    const auto lineOf = [&](const char* relative) {
        const QDateTime stamp = QFileInfo(source + QLatin1Char('/') + QLatin1String(relative)).lastModified();
        return destination + QLatin1Char('/') + QLatin1String(relative) + QStringLiteral("   ") + DateTimeText(stamp);
    };
    // The list follows the walk, which takes the files of a folder before its subfolder. The disk
    // check below is in sorted order instead, where "ala/d.txt" comes before "pieni.txt".
    EXPECT_EQ(listLines(), (QStringList{lineOf("a.txt"), lineOf("pieni.txt"), lineOf("ala/d.txt")}));
    EXPECT_EQ(filesBelow(destination + QLatin1Char('/')),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("ala/d.txt"), QStringLiteral("pieni.txt")}));
    // Kilobytes are counted per file and then added: 2500, 10 and 1500 bytes give 2 + 0 + 1 = 3.
    EXPECT_EQ(label("lblNumberFound"), QStringLiteral("3 tiedostoa kopioitu, kaikkiaan  3 KB"));
    // The elapsed time differs from run to run, so only its shape is checked: minutes, two digits
    // of seconds, three of milliseconds.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Aika: \\d+:\\d\\d:\\d\\d\\d$")).match(label("lblElapsed")).hasMatch())
        << label("lblElapsed").toStdString();
    EXPECT_TRUE(shown("lblNumberFound") && shown("lblElapsed"));
    EXPECT_TRUE(child<QPushButton>("btCopy")->isEnabled());

    // The source got its "/", both folders joined their lists and the last copy is shown and kept.
    const QString sourceText = source + QLatin1Char('/');
    EXPECT_EQ(fromBox()->currentText(), sourceText);
    EXPECT_EQ(items(fromBox()), QStringList{sourceText});
    // Unlike the source, the destination stays as typed, without an added "/".
    EXPECT_EQ(items(toFolder()), QStringList{destination});
    EXPECT_TRUE(child<QDateTimeEdit>("DTPicker1")->isEnabled());
    EXPECT_EQ(child<QDateTimeEdit>("DTPicker1")->dateTime(), kNow);
    EXPECT_EQ(label("lbWeekday"), QStringLiteral("Keskiviikko"));
    EXPECT_EQ(label("lbTime"), QStringLiteral("21:40:09"));
    EXPECT_EQ(setting("FromBox", "0"), sourceText + QStringLiteral("_5.6.2024 21:40:09"));
    EXPECT_EQ(setting("ToFolder", "0"), destination);

    // Nothing newer: nothing copied and no new last copy.
    m_now = kLater;
    copy();
    EXPECT_TRUE(listLines().isEmpty());
    EXPECT_EQ(label("lblNumberFound"), QStringLiteral("0 tiedostoa kopioitu, kaikkiaan  0 KB"));
    // The clock now stands at kLater, so the unchanged text proves that a run without copies
    // leaves the stored time alone.
    EXPECT_EQ(setting("FromBox", "0"), sourceText + QStringLiteral("_5.6.2024 21:40:09"));

    // A touched small file is copied again, but under 1000 bytes records no last copy.
    setMTime(source + QStringLiteral("/pieni.txt"), QDateTime::currentSecsSinceEpoch() + 60);
    // The new time lies a minute ahead of the clock, which makes the file newer than its copy
    // however fast the test runs.
    copy();
    EXPECT_EQ(listLines(), QStringList{lineOf("pieni.txt")});
    EXPECT_EQ(label("lblNumberFound"), QStringLiteral("1 tiedostoa kopioitu, kaikkiaan  0 KB"));
    EXPECT_EQ(setting("FromBox", "0"), sourceText + QStringLiteral("_5.6.2024 21:40:09"));

    // "&Tyhjennä" clears the list and the counter.
    menu("Clear1")->trigger();
    EXPECT_TRUE(listLines().isEmpty());
    EXPECT_FALSE(shown("lblNumberFound"));

    // Closing keeps the boxes and the last copy for the next start.
    menu("File1")->trigger();
    // Closing hides the window without destroying it, so the reference is still valid here; the
    // next open() deletes it.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(setting("MeterForm", "FromBox"), sourceText);
    EXPECT_EQ(setting("MeterForm", "Time"), QStringLiteral("21:40:09"));
    open();
    EXPECT_EQ(fromBox()->currentText(), sourceText);
    EXPECT_EQ(toFolder()->currentText(), destination);
    // The restart shows kNow, the time of the only recorded run, although m_now has been kLater
    // since.
    EXPECT_EQ(child<QDateTimeEdit>("DTPicker1")->dateTime(), kNow);
    EXPECT_EQ(label("lbTime"), QStringLiteral("21:40:09"));
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// The walk has to be interruptible at any point, so the test does not fix how many files get
// through; it checks that list, disk and counter agree on the number.
TEST_F(MeterFormTest, CancelFromTheMenuStopsTheRunWhileTheWindowAnswers)
{
    TempDir tree, target;
    // Enough files that the run is still going when the zero timer fires in the first turns of the
    // event loop.
    constexpr int kFiles = 500;
    for (int i = 0; i < kFiles; ++i)
        tree.write(QStringLiteral("t%1.txt").arg(i, 4, 10, QLatin1Char('0')), QByteArray(1200, 'x'));
    TMeterForm& form = open();
    form.show();
    fromBox()->setEditText(tree.path());
    toFolder()->setEditText(target.path());
    child<QPushButton>("btCopy")->click();
    ASSERT_TRUE(form.copying());
    // "&Peruuta" reaches the window through its event loop while the walk runs.
    QTimer::singleShot(0, menu("Abort1"), &QAction::trigger);
    ASSERT_TRUE(waitFor([&] { return !form.copying(); }));

    const int listed = int(listLines().size());
    EXPECT_LT(listed, kFiles);
    EXPECT_EQ(filesBelow(target.path()).size(), listed); // every copy listed, no temporary file left
    // Files of 1200 bytes count as 1 KB each, so the KB figure equals the number of files. A sum
    // of the bytes would give more: 100 files are 120000 bytes.
    EXPECT_EQ(label("lblNumberFound"),
              QStringLiteral("%1 tiedostoa kopioitu, kaikkiaan  %2 KB").arg(listed).arg(listed));

    // A new run starts afresh and copies the rest.
    copy();
    // The list holds only the new run's files, since those copied before the cancel are not older
    // in the target and are skipped.
    EXPECT_EQ(listLines().size(), kFiles - listed);
    EXPECT_EQ(filesBelow(target.path()).size(), kFiles);
}

// Each row breaks one precondition of a run. The window must answer with exactly one message,
// start nothing and leave the counter hidden.
TEST_F(MeterFormTest, RefusesToStartWithoutItsFolders)
{
    TempDir tree;
    tree.write(QStringLiteral("a.txt"), QByteArray(2000, 'a'));
    const QString missing = tree.file(QStringLiteral("ei-ole"));
    struct Row {
        QString source, destination, message;
    };
    // The third row names a place below /media that does not exist. It is reported as a missing
    // drive, not created with its parents as an ordinary destination would be. In the last row the
    // source is missing while the destination could be made.
    const Row rows[] = {
        {QString(), tree.file(QStringLiteral("x")), QStringLiteral("HAKEMISTO tai LEVY on valitsematta")},
        {tree.path(), QString(), QStringLiteral("HAKEMISTO tai LEVY on valitsematta")},
        {tree.path(), QStringLiteral("/media/tiksu-ei-tikkua/Varmuus"),
         QStringLiteral("Asemaa /media/tiksu-ei-tikkua/Varmuus ei ole tai se ei ole käytettävissä.")},
        {missing, tree.file(QStringLiteral("x")),
         QStringLiteral("Hakemistoa ") + missing + QStringLiteral(" ei löydy.")},
    };
    TMeterForm& form = open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        m_messages.clear();
        fromBox()->setEditText(row.source);
        toFolder()->setEditText(row.destination);
        child<QPushButton>("btCopy")->click();
        EXPECT_FALSE(form.copying());
        EXPECT_EQ(m_messages.texts(), QStringList{row.message});
        EXPECT_FALSE(shown("lblNumberFound"));
    }
    // The refusal comes before anything is created, so even the row with a usable destination
    // leaves no folder behind. Nor does a refused source join the stored list.
    EXPECT_FALSE(QFileInfo::exists(tree.file(QStringLiteral("x"))));
    EXPECT_EQ(setting("FromBox", "0"), QStringLiteral("(none)"));
}

// One file that cannot be copied must not end the run or hide the others: it gets its own line
// with the reason, and the counter names it separately.
TEST_F(MeterFormTest, FailedCopyIsListedAndNamedInTheCounter)
{
    TempDir tree, target;
    tree.write(QStringLiteral("a.txt"), QByteArray(2000, 'a'));
    tree.write(QStringLiteral("b.txt"), QByteArray(3000, 'b'));
    QDir().mkpath(target.file(QStringLiteral("b.txt"))); // an older folder where the copy goes
    // Has to come after mkpath, which gives the folder the current time. Being an hour old, it
    // counts as older than the source, so the copy is attempted and fails on replacing, instead of
    // being skipped as up to date.
    setMTime(target.file(QStringLiteral("b.txt")), QDateTime::currentSecsSinceEpoch() - 3600);
    open();
    fromBox()->setEditText(tree.path());
    toFolder()->setEditText(target.path());
    copy();
    const QStringList lines = listLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(target.file(QStringLiteral("b.txt")) + QStringLiteral("   ")));
    EXPECT_TRUE(lines[1].endsWith(
        QStringLiteral("EI KOPIOITU: vanhaa kopiota ei voi korvata (kohteessa on samanniminen kansio)")));
    // Only the successful file counts towards the sum: 2000 bytes give 2 KB, and the 3000 of the
    // failed one are left out.
    EXPECT_EQ(label("lblNumberFound"),
              QStringLiteral("1 tiedostoa kopioitu, kaikkiaan  2 KB, 1 kopiointi epäonnistui"));
}

// Stored keys have to stay gapless, since reading stops at the first missing number. Removing
// entry 1 of 0, 1 and 2 therefore moves entry 2 to key 1 and drops key 2.
TEST_F(MeterFormTest, RemovingAnEntryEmptiesTheBoxAndMovesTheLaterEntriesDown)
{
    writeSettings("[FromBox]\r\n0=/srv/eka/_1.6.2024 10:00:00\r\n1=/srv/toka_x/_2.6.2024 11:00:00\r\n"
                  "2=/srv/kolmas/_3.6.2024 12:00:00\r\n"
                  "[ToFolder]\r\n0=/media/a\r\n1=/media/b\r\n");
    open();
    fromBox()->setCurrentIndex(1);
    EXPECT_TRUE(child<QDateTimeEdit>("DTPicker1")->isEnabled());
    menu("Delete1")->trigger();
    EXPECT_TRUE(fromBox()->currentText().isEmpty());
    EXPECT_EQ(items(fromBox()), (QStringList{QStringLiteral("/srv/eka/"), QStringLiteral("/srv/kolmas/")}));
    // Read while the window is still open, so the removal is written at once and not on closing.
    // The time stamps travel with their paths.
    EXPECT_EQ(setting("FromBox", "0"), QStringLiteral("/srv/eka/_1.6.2024 10:00:00"));
    EXPECT_EQ(setting("FromBox", "1"), QStringLiteral("/srv/kolmas/_3.6.2024 12:00:00"));
    EXPECT_EQ(setting("FromBox", "2"), QStringLiteral("(none)"));
    EXPECT_FALSE(child<QDateTimeEdit>("DTPicker1")->isEnabled());

    // A text that is not in the list empties the box and removes nothing.
    fromBox()->setEditText(QStringLiteral("/srv/eka"));
    menu("Delete1")->trigger();
    // Only the final "/" is missing from the typed text, which shows that the match is on the
    // whole string.
    EXPECT_TRUE(fromBox()->currentText().isEmpty());
    EXPECT_EQ(fromBox()->count(), 2);

    toFolder()->setCurrentIndex(0);
    menu("Delete2")->trigger();
    EXPECT_TRUE(toFolder()->currentText().isEmpty());
    EXPECT_EQ(items(toFolder()), QStringList{QStringLiteral("/media/b")});
    EXPECT_EQ(setting("ToFolder", "0"), QStringLiteral("/media/b"));
    EXPECT_EQ(setting("ToFolder", "1"), QStringLiteral("(none)"));
}

TEST_F(MeterFormTest, SamePathAndFolderButtonsFillTheDestination)
{
    open();
    struct Row {
        QString source, destination, result, message;
    };
    // The result replaces the destination. Below the home folder the home part is cut:
    // "/Asiakirjat/" after it gives "Asiakirjat/". Elsewhere only the leading "/" goes and a final
    // one is added if missing: "/srv/data/Docs" becomes "srv/data/Docs/". With no source the old
    // text stays and a message is given.
    const Row rows[] = {
        {QString(), QStringLiteral("Varmuus"), QStringLiteral("Varmuus"), QStringLiteral("Hakemistosta on tyhjä")},
        {QDir::homePath() + QStringLiteral("/Asiakirjat/"), QStringLiteral("Varmuus"), QStringLiteral("Asiakirjat/"),
         QString()},
        {QStringLiteral("/srv/data/Docs"), QStringLiteral("Varmuus"), QStringLiteral("srv/data/Docs/"), QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source.toStdString());
        m_messages.clear();
        fromBox()->setEditText(row.source);
        toFolder()->setEditText(row.destination);
        menu("SamePath1")->trigger();
        EXPECT_EQ(toFolder()->currentText(), row.result);
        EXPECT_EQ(m_messages.texts(), row.message.isEmpty() ? QStringList() : QStringList{row.message});
    }

    // The folder chooser fills a box with the chosen folder and its "/"; cancel leaves it.
    TempDir tree;
    // The stored key must match the chosen folder plus "/" character for character, or its last
    // copy would not be found.
    const QString known = QDir::cleanPath(tree.path());
    writeSettings(QStringLiteral("[FromBox]\r\n0=%1/_1.6.2024 10:00:00\r\n").arg(known).toUtf8());
    open();
    // A leftover line, put in by hand, to show that choosing a new source clears the list.
    child<QListWidget>("ListBox1")->addItem(QStringLiteral("vanha rivi"));
    Dialogs::setNextFolder(known);
    child<QPushButton>("btPath")->click();
    EXPECT_EQ(fromBox()->currentText(), known + QLatin1Char('/'));
    EXPECT_TRUE(listLines().isEmpty());
    EXPECT_EQ(label("lbTime"), QStringLiteral("10:00:00")); // the chosen folder's last copy
    // An empty answer stands for a cancelled chooser.
    Dialogs::setNextFolder(QString());
    child<QPushButton>("btPath")->click();
    EXPECT_EQ(fromBox()->currentText(), known + QLatin1Char('/'));
    Dialogs::setNextFolder(QStringLiteral("/mnt/varmuus"));
    child<QPushButton>("btPath2")->click();
    EXPECT_EQ(toFolder()->currentText(), QStringLiteral("/mnt/varmuus/"));
}

TEST_F(MeterFormTest, AboutBoxNamesTheProgramAndItsContacts)
{
    open();
    menu("About1")->trigger();
    // The trigger returns with the box open, so it is shown modal without blocking; it is found as
    // a child of the window.
    auto* box = m_form->findChild<TAboutBoxi*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isModal());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Ohjelma"));
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("ProductName"))->text(), QStringLiteral("Revored"));
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("Version"))->text(), QStringLiteral("Versio 1b "));
    // The maker's contacts show only where the build sets them; no placeholder host.
    auto* mail = box->findChild<QLabel*>(QStringLiteral("lbMail"));
    auto* web = box->findChild<QLabel*>(QStringLiteral("lbWeb"));
    EXPECT_EQ(mail->isVisible(), !TAboutBoxi::mailAddress().isEmpty());
    EXPECT_EQ(web->isVisible(), !TAboutBoxi::webAddress().isEmpty());
    // The link is built even when the label is hidden for lack of an address.
    EXPECT_TRUE(mail->text().contains(QStringLiteral("mailto:")));
    EXPECT_FALSE(mail->text().contains(QStringLiteral("example.org")));
    EXPECT_FALSE(web->text().contains(QStringLiteral("example.org")));
    QPointer<TAboutBoxi> alive(box);
    box->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    // The box is destroyed after OK, possibly only in a later turn of the event loop, so the test
    // waits for the guarded pointer to become null.
    EXPECT_TRUE(waitFor([&] { return alive.isNull(); }, 5000));
}

// Deleting the window is the only stop signal given here; no cancel is triggered.
TEST_F(MeterFormTest, ClosingTheProgramMidRunStopsTheWalkAndLeavesNoTemporaryFiles)
{
    TempDir tree, target;
    constexpr int kFiles = 500;
    for (int i = 0; i < kFiles; ++i)
        tree.write(QStringLiteral("t%1.txt").arg(i, 4, 10, QLatin1Char('0')), QByteArray(1200, 'x'));
    TMeterForm& form = open();
    fromBox()->setEditText(tree.path());
    toFolder()->setEditText(target.path());
    child<QPushButton>("btCopy")->click();
    ASSERT_TRUE(form.copying());
    // Some lines reach the list through the event loop while the walk goes on.
    ASSERT_TRUE(waitFor([&] { return !listLines().isEmpty() || !form.copying(); }));
    const QStringList shown = listLines();
    delete m_form.data(); // the window goes with the program; its walk stops and is waited for
    // Must come after the delete: the walk has ended by then, so the listing can no longer change.
    // It may hold more files than the list showed, because a file can be copied before its line
    // reaches the window.
    const QStringList copied = filesBelow(target.path());
    EXPECT_GE(copied.size(), shown.size()); // every listed copy is there
    for (const QString& name : copied)
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
}

} // namespace
