/*
 * Drives the almanac window with typed keys, clicks and menu actions, and checks its grid, labels,
 * messages, saved position and printed PDF. Every test opens the form with 1 March 2026 as today's
 * date and changes the shared sky context where it needs another place, difference or era. Results
 * are read back through the form's rows, its count of started runs and the recorded messages. A
 * partial run is over when the click returns, so its grid can be read at once. A total run goes on
 * afterwards, so a test has to let the event loop turn until running() is false.
 */
#include "SkyUiSupport.h"

#include "support/RecordingOpener.h"

#include "core/IniFile.h"
#include "core/ui/Dialogs.h"
#include "sky/AlmanacPrint.h"
#include "sky/SkyFolders.h"
#include "sky/ui/AlmanacForm.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

namespace {

// Helsinki in winter, the difference -2.
class AlmanacWindow : public skytest::SkyWindows {
protected:
    // googletest builds the fixture anew for every test, so the place is set again each time and a
    // test may change it without upsetting the next one.
    AlmanacWindow()
    {
        ObservingPlace p = DefaultPlace();
        p.difference = QStringLiteral("-2");
        context.setPlace(p);
        SetSkySettingsFolder(dir.path());
    }
    // The date function stands in for the clock, so the year field starts at 2026 whenever the
    // tests run. The form gets the address of the fixture's context, so it has to be destroyed
    // before the fixture; a pointer local to the test body sees to that.
    std::unique_ptr<TAlmanacForm> open()
    {
        return std::make_unique<TAlmanacForm>(&context, nullptr, [] { return QDate(2026, 3, 1); });
    }
    // Types into the year field as the user does: select all, then the keys.
    static void typeYear(TAlmanacForm& f, const QString& text)
    {
        // With the old text selected the first key replaces it. An empty text has no keys to send,
        // so Delete removes the selection instead.
        f.edYear->selectAll();
        if (text.isEmpty())
            QTest::keyClick(f.edYear, Qt::Key_Delete);
        else
            QTest::keyClicks(f.edYear, text);
    }
};

// Counts the page objects in the raw bytes of the PDF. The lookahead keeps the page tree out:
// "/Type /Page" counts, "/Type /Pages" does not, as a small letter follows. Latin-1 turns every
// byte into one character, so binary streams do no harm. A file that cannot be opened gives -1,
// which differs from a document without pages.
int PdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-z])"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

} // namespace

TEST_F(AlmanacWindow, CreatedWithTheCurrentYearPartialModeAndNotesHidden)
{
    // The stored value has y before x: "0,120,40" must put the window at x 40, y 120. It is
    // written before the form exists, so that the form finds it.
    IniFile(settingsPath()).writeString(kOrbistoSection, QStringLiteral("fAlmanac"), QStringLiteral("0,120,40"));
    auto f = open();
    EXPECT_EQ(f->objectName(), QStringLiteral("AlmanacForm"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Almanakka"));
    EXPECT_EQ(f->edYear->text(), QStringLiteral("2026"));
    EXPECT_TRUE(f->RadioButton1->isChecked());
    EXPECT_EQ(f->RadioButton1->text(), QStringLiteral("osittainen"));
    EXPECT_EQ(f->RadioButton2->text(), QStringLiteral("totaali"));
    EXPECT_EQ(f->RadioButton2->toolTip(), QStringLiteral("myös planeettojen lähekkäisyydet"));
    EXPECT_EQ(f->Count->text(), QStringLiteral("&Laske"));
    EXPECT_EQ(f->lbBChr->text(), QStringLiteral("e.Kr."));
    QStringList note;
    for (const QLabel* l : f->Panel3->findChildren<QLabel*>())
        note << l->text();
    // The note's example is the astronomical count: year 3 before the common era is 1 - 3 = -2.
    // The labels are compared in child order, so creating them in another order fails here.
    EXPECT_EQ(note, (QStringList{QStringLiteral("Vuosi 3 e.Kr. näkyy"), QStringLiteral("almanakassa "),
                                 QStringLiteral("vuotena  -2  jne.")}));
    QStringList menu;
    for (const QAction* a : f->menuBar()->actions())
        menu << a->text();
    EXPECT_EQ(menu,
              (QStringList{QStringLiteral("&Sulje lomake"), QStringLiteral("&Tulosta"), QStringLiteral("&Neuvoja")}));
    // A child of a window that is not shown is never visible, so the three checks below would
    // prove nothing without this.
    f->show();
    EXPECT_FALSE(f->lbBChr->isVisible());
    EXPECT_FALSE(f->Panel3->isVisible());
    EXPECT_FALSE(f->ProgressBar1->isVisible());
    EXPECT_EQ(f->StringGrid1->columnWidth(0), 478);
    EXPECT_EQ(f->StringGrid1->verticalHeader()->defaultSectionSize(), 16);
    EXPECT_EQ(f->pos(), QPoint(40, 120));

    // Moved away from the stored place first, so that the old value left in the file cannot pass
    // for a saved one. The expected text is taken from the form's own y() and x(), as the window
    // system may not put it exactly at 300, 150.
    f->move(300, 150);
    f->close();
    EXPECT_EQ(IniFile(settingsPath()).readString(kOrbistoSection, QStringLiteral("fAlmanac"), {}),
              QStringLiteral("0,%1,%2").arg(f->y()).arg(f->x()));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The new Moon of 6 January 2000 at 18:14 UT is 20:14 with the difference -2; the seasons
// show seconds; the grid shows exactly the year's rows.
TEST_F(AlmanacWindow, PartialRunFillsTheGridInLocalTime)
{
    auto f = open();
    f->edYear->setText(QStringLiteral("2000"));
    // The spy has to be connected before the click, because the signal comes while the click is
    // still being handled.
    QSignalSpy shown(f.get(), &TAlmanacForm::shown);
    QTest::mouseClick(f->Count, Qt::LeftButton);
    EXPECT_EQ(shown.count(), 1); // at once, without a worker
    // The form itself is not shown in this test, so isVisible() would be false in any case;
    // isVisibleTo() asks whether the grid would show along with its form.
    EXPECT_TRUE(f->StringGrid1->isVisibleTo(f.get()));
    const QStringList rows = f->rows();
    EXPECT_EQ(rows.size(), f->StringGrid1->rowCount());
    EXPECT_TRUE(rows.contains(QStringLiteral("06.01.2000   20h 14m           Uusikuu")))
        << rows.join(u'\n').toStdString();
    // The pattern demands a seconds column, which the Moon rows leave blank, and must match once
    // for each of the four seasons.
    EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.2000   \\d\\dh \\d\\dm \\d\\ds    "
                                                            "(Kevät|Kesä|Syys|Talvi)päivän")))
                  .size(),
              4);
    // Close pairs of planets belong to the total mode, so a partial run lists none; Easter Sunday
    // comes exactly once.
    EXPECT_EQ(rows.filter(QStringLiteral("lähellä toisiaan")).size(), 0);
    EXPECT_EQ(rows.filter(QStringLiteral("PÄÄSIÄISSUNNUNTAI")).size(), 1);
    EXPECT_EQ(f->runsStarted(), 1);

    // Any change of the year empties the grid.
    f->edYear->setText(QStringLiteral("2001"));
    EXPECT_EQ(f->StringGrid1->rowCount(), 0);
}

// Year 3 before the common era runs as 1 - 3 = -2. A row begins with "dd.mm.", six characters, so
// the year is read from index 6. No Easter row is expected for such a year.
TEST_F(AlmanacWindow, BeforeTheCommonEraRunsTheAstronomicalYear)
{
    auto f = open();
    // The era is set after the form was created: the form must follow the context, not a value
    // taken at its creation.
    context.setBeforeCommonEra(true);
    f->show();
    f->edYear->setText(QStringLiteral("3"));
    f->CountClick();
    EXPECT_TRUE(f->lbBChr->isVisible());
    EXPECT_TRUE(f->Panel3->isVisible());
    const QStringList rows = f->rows();
    // The loop below would pass on an empty list without checking anything.
    ASSERT_FALSE(rows.isEmpty());
    for (const QString& row : rows)
        EXPECT_TRUE(row.mid(6, 3) == QStringLiteral("-2 ")) << row.toStdString();
    EXPECT_TRUE(rows.filter(QStringLiteral("PÄÄSIÄISSUNNUNTAI")).isEmpty());

    // The field still reads 3, so the era alone has to move the second run from year -2 to year 3.
    context.setBeforeCommonEra(false);
    f->CountClick();
    EXPECT_FALSE(f->lbBChr->isVisible());
    EXPECT_FALSE(f->Panel3->isVisible());
    EXPECT_TRUE(f->rows().front().mid(6, 4) == QStringLiteral("3   ")) << f->rows().front().toStdString();
}

TEST_F(AlmanacWindow, SkyWindowsButtonPutsItsYearAndNote)
{
    auto f = open();
    // A finished run first, so that there are rows which the change of era can remove.
    f->edYear->setText(QStringLiteral("1999"));
    f->CountClick();
    ASSERT_GT(f->StringGrid1->rowCount(), 0);
    // The same digits before the common era are another year: the rows go.
    f->showForYear(1999, true);
    EXPECT_EQ(f->StringGrid1->rowCount(), 0);
    // The test does not call show(): showForYear() has to bring the window up itself, and the
    // label checks below depend on it.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->edYear->text(), QStringLiteral("1999"));
    EXPECT_TRUE(f->lbBChr->isVisible());
    EXPECT_TRUE(f->Panel3->isVisible());
    f->showForYear(2024, false);
    EXPECT_FALSE(f->lbBChr->isVisible());
    EXPECT_FALSE(f->Panel3->isVisible());
}

// The field is judged at every key. For "3000" the texts 3, 30 and 300 pass and the last zero is
// refused; "20." fails at the point. Clearing the field is not an error. A refused text is left
// selected, so that the next key replaces it.
TEST_F(AlmanacWindow, YearFieldRefusesWhatIsNotAYearInRange)
{
    auto f = open();
    f->show();
    struct Case {
        const char* typed;
        bool refused;
    } const cases[] = {{"2024", false}, {"0", false},  {"2999", false}, {"3000", true},
                       {"abc", true},   {"20.", true}, {"", false}};
    for (const auto& c : cases) {
        messages.clear();
        typeYear(*f, QString::fromLatin1(c.typed));
        // contains() and not equality, since a text such as "abc" can be refused at more than one
        // key.
        EXPECT_EQ(messages.texts().contains(QStringLiteral("0 .. 2999")), c.refused) << c.typed;
        if (c.refused) {
            EXPECT_EQ(f->edYear->selectedText(), f->edYear->text()) << c.typed;
        }
    }

    // A run takes the number the text begins with, and refuses one beyond the range.
    messages.clear();
    // setText() does not count as typing in Qt (no textEdited signal), so the text reaches the run
    // unchecked and the only message expected below is the one from the run with 12345.
    f->edYear->setText(QStringLiteral("2024x"));
    f->CountClick();
    EXPECT_TRUE(f->rows().front().contains(QStringLiteral(".2024   "))) << f->rows().front().toStdString();
    f->edYear->setText(QStringLiteral("12345"));
    f->CountClick();
    EXPECT_EQ(f->StringGrid1->rowCount(), 0);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("0 .. 2999")});
    // Still the run of "2024x": a refused year is not counted as started.
    EXPECT_EQ(f->runsStarted(), 1);

    // A refused text has already emptied the grid when its message shows.
    f->edYear->setText(QStringLiteral("2024"));
    f->CountClick();
    // No row count can be -1, so a handler that was not called at all also fails the check.
    int rowsAtMessage = -1;
    // This takes the place of the recording handler and holds references to locals of the test, so
    // it must be removed before they go out of scope.
    MessagePort::setHandler([&](const MessageRequest&) {
        rowsAtMessage = f->StringGrid1->rowCount();
        return MsgAnswer::Ok;
    });
    typeYear(*f, QStringLiteral("x"));
    MessagePort::setHandler({}); // the recording port is done with
    EXPECT_EQ(rowsAtMessage, 0);
}

// "&Laske" without a year asks for one and computes nothing: an empty field is not year 0.
TEST_F(AlmanacWindow, WithoutAYearAsksForOneAndComputesNothing)
{
    auto f = open();
    f->show();
    for (const char* typed : {"", "   ", "abc"}) {
        messages.clear();
        // "abc" has no number at its start, so it counts as no year at all, whereas "2024x" in the
        // test above runs as 2024.
        f->edYear->setText(QString::fromLatin1(typed));
        QTest::mouseClick(f->Count, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Anna vuosi")}) << typed;
        EXPECT_EQ(f->runsStarted(), 0) << typed;
        EXPECT_EQ(f->StringGrid1->rowCount(), 0) << typed;
        EXPECT_FALSE(f->StringGrid1->isVisible()) << typed;
        EXPECT_FALSE(f->running());
    }
}

// The year field's Enter runs the window's one action, as a default button would.
TEST_F(AlmanacWindow, EnterInTheYearFieldCounts)
{
    auto f = open();
    f->show();
    f->edYear->setText(QStringLiteral("2000"));
    QSignalSpy shown(f.get(), &TAlmanacForm::shown);
    // Return is the key of the main keyboard and Enter that of the keypad. Qt reports them as
    // different keys, so both are tried.
    QTest::keyClick(f->edYear, Qt::Key_Return);
    EXPECT_EQ(f->runsStarted(), 1);
    // One key press must give one run, not one from the field and another from a default button.
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(f->rows().contains(QStringLiteral("06.01.2000   20h 14m           Uusikuu")));
    f->edYear->setText(QString());
    QTest::keyClick(f->edYear, Qt::Key_Enter);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Anna vuosi")});
    EXPECT_EQ(f->runsStarted(), 1);
}

// With the PC clock's own difference the rows take the time in force on their dates: computed
// in July, with the difference -3, January's full Moon is still at 19:54 in winter time. A
// difference the user typed holds for the whole year.
TEST_F(AlmanacWindow, TheClocksOwnDifferenceOnEachRowsDate)
{
    const QTimeZone helsinki("Europe/Helsinki");
    // The zone comes from the time zone data of the system; without it the expected hours could
    // not be met.
    ASSERT_TRUE(helsinki.isValid());
    ObservingPlace p = context.place();
    // -3 is Helsinki's summer difference, as the clock would give it in July.
    p.difference = QStringLiteral("-3");
    context.setPlace(p);
    auto f = open();
    f->setTimeZone(helsinki);
    const QString january = QStringLiteral("25.01.2024   %1h 54m           Täysikuu");
    const QString june = QStringLiteral("22.06.2024   %1h 08m           Täysikuu");
    // The January full Moon is at 17:54 UT: 19:54 with the winter difference of its date, 20:54
    // with a typed -3. The June one is at 01:08 UT and shows 04:08 both ways, because summer time
    // is in force on 22 June.
    struct Case {
        bool fromPc;
        const char *january, *june;
    } const cases[] = {{true, "19", "04"}, {false, "20", "04"}};
    for (const auto& c : cases) {
        context.setDifferenceFromPc(c.fromPc);
        f->edYear->setText(QStringLiteral("2024"));
        f->CountClick();
        const QStringList rows = f->rows();
        EXPECT_TRUE(rows.contains(january.arg(QString::fromLatin1(c.january)))) << c.fromPc;
        EXPECT_TRUE(rows.contains(june.arg(QString::fromLatin1(c.june)))) << c.fromPc;
    }
}

// The total mode scans on a worker: the window keeps handling events, the progress bar
// counts the days, and a second "&Laske" meanwhile starts nothing.
TEST_F(AlmanacWindow, TotalModeRunsOnceWithoutFreezingTheWindow)
{
    auto f = open();
    f->show();
    f->edYear->setText(QStringLiteral("2024"));
    f->RadioButton2->setChecked(true);
    QSignalSpy shown(f.get(), &TAlmanacForm::shown);
    // The timer fires in the window's own thread, so its ticks go up only while that thread's
    // event loop is turning.
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();

    QTest::mouseClick(f->Count, Qt::LeftButton);
    ASSERT_TRUE(f->running());
    EXPECT_TRUE(f->ProgressBar1->isVisible());
    // One step for each day; 2024 is a leap year.
    EXPECT_EQ(f->ProgressBar1->maximum(), 366);
    EXPECT_FALSE(f->Count->isEnabled());
    // A disabled button ignores the click, so the slot is also called directly to try the form's
    // own guard against a second run.
    QTest::mouseClick(f->Count, Qt::LeftButton);
    f->CountClick();
    EXPECT_EQ(f->runsStarted(), 1);
    EXPECT_EQ(shown.count(), 0);

    int progressSeen = 0;
    int ticksWhileRunning = 0;
    // The limit makes a run that never ends fail at the check below instead of hanging the test.
    const QDeadlineTimer limit(180000);
    while (f->running() && !limit.hasExpired()) {
        QTest::qWait(5);
        ticksWhileRunning = ticks;
        // The highest value is kept while the run lasts, so the check does not depend on what the
        // bar holds when it is hidden.
        progressSeen = std::max(progressSeen, f->ProgressBar1->value());
    }
    ASSERT_FALSE(f->running());
    EXPECT_GT(ticksWhileRunning, 0);
    EXPECT_GT(progressSeen, 0);
    EXPECT_FALSE(f->ProgressBar1->isVisible());
    EXPECT_TRUE(f->Count->isEnabled());
    EXPECT_EQ(f->runsStarted(), 1);
    EXPECT_EQ(shown.count(), 1);

    // Each pair that comes within 3 degrees has one row: Jupiter and Mars on 14 August.
    const QStringList pairs = f->rows().filter(QStringLiteral("lähellä toisiaan"));
    EXPECT_TRUE(pairs.contains(QStringLiteral("14.08.2024   20h                   "
                                              "Jupiter ja Mars näkyvät lähellä toisiaan: 0.3°")))
        << pairs.join(u'\n').toStdString();
    // The two planets stay close for more than one day, yet the pair must be told only once.
    EXPECT_EQ(pairs.filter(QStringLiteral("Jupiter ja Mars ")).size(), 1);
    EXPECT_LE(pairs.size(), 21);
}

TEST_F(AlmanacWindow, YearChangedDuringARunLeavesTheGridEmpty)
{
    auto f = open();
    f->show();
    f->edYear->setText(QStringLiteral("2024"));
    f->RadioButton2->setChecked(true);
    f->CountClick();
    ASSERT_TRUE(f->running());
    // The rows being computed belong to 2024 and must not appear under the year 2023.
    f->edYear->setText(QStringLiteral("2023"));
    QTRY_VERIFY_WITH_TIMEOUT(!f->running(), 60000);
    // Lets events still queued at the end of the run arrive, so that the grid is not found empty
    // merely because it was read too early.
    QTest::qWait(10);
    EXPECT_EQ(f->StringGrid1->rowCount(), 0);
    EXPECT_FALSE(f->ProgressBar1->isVisible());
    EXPECT_TRUE(f->Count->isEnabled());
}

TEST_F(AlmanacWindow, TotalModeWithABadPlaceTellsAndListsTheRest)
{
    ObservingPlace p = context.place();
    // Only the search for close pairs needs the place. The form tells of it, asks for the sky
    // window and lists the other rows at once, without a worker.
    p.latDeg.clear();
    context.setPlace(p);
    auto f = open();
    f->edYear->setText(QStringLiteral("2024"));
    f->RadioButton2->setChecked(true);
    QSignalSpy sky(f.get(), &TAlmanacForm::skyWindowWanted);
    f->CountClick();
    EXPECT_FALSE(f->running());
    EXPECT_EQ(messages.texts(), QStringList{kAlmanacPlaceMessage});
    EXPECT_EQ(sky.count(), 1);
    EXPECT_GT(f->StringGrid1->rowCount(), 80);
    EXPECT_TRUE(f->rows().filter(QStringLiteral("lähellä toisiaan")).isEmpty());
}

TEST_F(AlmanacWindow, AnAbsurdDifferenceIsToldAndComputesNothing)
{
    ObservingPlace p = context.place();
    // The text reads as a valid number, just below the largest double, so it has to be refused for
    // its size. Unlike a bad place it affects the time of every row, and nothing is listed.
    p.difference = QStringLiteral("1e308");
    context.setPlace(p);
    auto f = open();
    f->RadioButton2->setChecked(true);
    QSignalSpy sky(f.get(), &TAlmanacForm::skyWindowWanted);
    f->CountClick();
    EXPECT_FALSE(f->running());
    EXPECT_EQ(f->StringGrid1->rowCount(), 0);
    EXPECT_EQ(messages.texts(), QStringList{kDifferenceMessage});
    EXPECT_EQ(sky.count(), 1);
}

// The title page holds 45 rows and each later page 49: a year of 83 rows prints on two.
TEST_F(AlmanacWindow, PrintsTheRowsOnPages)
{
    auto f = open();
    f->edYear->setText(QStringLiteral("2000"));
    f->CountClick();
    ASSERT_EQ(f->StringGrid1->rowCount(), 83);
    const QString pdf = dir.file(QStringLiteral("almanakka.pdf"));
    // The dialog's answer must be set before the action is triggered. The first answer cancels and
    // must leave no file; the second prints from the same grid.
    Dialogs::setNextPrint(false);
    f->findChild<QAction*>(QStringLiteral("Tulosta1"))->trigger();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    Dialogs::setNextPrint(true, pdf);
    f->findChild<QAction*>(QStringLiteral("Tulosta1"))->trigger();
    EXPECT_EQ(PdfPages(pdf), 2);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The printout reads as the grid: every row on a line of its own, its date, time and text
// apart and each at its own column, the title first, nothing cut off.
TEST_F(AlmanacWindow, ThePrintedRowsReadInColumns)
{
    auto f = open();
    f->edYear->setText(QStringLiteral("2024"));
    f->RadioButton2->setChecked(true);
    f->CountClick();
    QTRY_VERIFY_WITH_TIMEOUT(!f->running(), 120000);
    const QStringList rows = f->rows();
    // The first two pages take 45 + 49 = 94 rows, so more than 95 rows need a third page.
    ASSERT_GT(rows.size(), 95);
    const QString pdf = dir.file(QStringLiteral("almanakka.pdf"));
    Dialogs::setNextPrint(true, pdf);
    f->findChild<QAction*>(QStringLiteral("Tulosta1"))->trigger();
    const QStringList lines = testsupport::PdfLines(pdf);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first().trimmed(), QStringLiteral("Almanakka vuodelle 2024"));

    // pdftotext lays out each page by itself: the columns are compared page by page.
    QMap<int, QList<qsizetype>> timeColumns, textColumns;
    int printed = 0;
    for (const QString& row : rows) {
        const AlmanacRowParts parts = SplitAlmanacRow(row);
        ASSERT_FALSE(parts.text.isEmpty()) << row.toStdString();
        QString line;
        // pdftotext puts a form feed before the first line of a following page. The page number
        // goes up before the line is compared, so that line counts for the new page; trimmed()
        // also removes the form feed, so the date still matches at the start.
        int page = 0, linePage = -1;
        for (const QString& l : lines) {
            if (l.startsWith(QLatin1Char('\f')))
                ++page;
            if (l.trimmed().startsWith(parts.date) && l.trimmed().endsWith(parts.text.trimmed()) &&
                (parts.time.isEmpty() || l.contains(parts.time))) {
                line = l;
                linePage = page;
            }
        }
        ASSERT_FALSE(line.isEmpty()) << row.toStdString() << "\n" << lines.join(u'\n').toStdString();
        ++printed;
        // The search for the text starts behind the date, so that nothing in the date can be taken
        // for it.
        textColumns[linePage] << line.indexOf(parts.text.trimmed(), line.indexOf(parts.date) + parts.date.size());
        if (!parts.time.isEmpty()) {
            const qsizetype at = line.indexOf(parts.time);
            timeColumns[linePage] << at;
            // Two blanks before the time show that it has not run into the date.
            EXPECT_TRUE(line.mid(at - 2, 2).trimmed().isEmpty()) << line.toStdString();
        }
    }
    EXPECT_EQ(printed, rows.size());
    EXPECT_EQ(textColumns.size(), 3); // 45, 49 and the rest
    for (QList<qsizetype> onPage : std::as_const(timeColumns)) {
        // After sorting, the first and last being equal means that all times on the page start at
        // the same column. The loop copies each list because sorting changes it.
        std::sort(onPage.begin(), onPage.end());
        EXPECT_EQ(onPage.front(), onPage.back());
    }
    // The first quarter's text keeps its leading space.
    for (QList<qsizetype> onPage : std::as_const(textColumns)) {
        // The text was looked up trimmed, so a row with a leading space is found one column
        // further right; hence a spread of 1 is allowed.
        std::sort(onPage.begin(), onPage.end());
        EXPECT_LE(onPage.back() - onPage.front(), 1);
    }
}

TEST_F(AlmanacWindow, HelpOpensTheShippedPage)
{
    // Has to exist before the action is triggered, so that it can record the page asked for.
    testsupport::RecordingOpener opener;
    auto f = open();
    f->findChild<QAction*>(QStringLiteral("Neuvoja1"))->trigger();
    const QStringList opened = opener.opened();
    ASSERT_EQ(opened.size(), 1);
    const QString path = QUrl(opened.front()).toLocalFile();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Almanakka.html")));
    // The address alone would not show that the page exists, so it is opened and searched for the
    // name of the total mode.
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("totaali")));
}
