/*
 * Drives the star identification window: a sextant altitude, an azimuth and a magnitude limit go
 * in, and the tests check the reduced sight, the candidate panels and the messages. Most sights
 * are made from a real star: whereIs() computes where it stands for the current sky context,
 * type() enters that position and search() presses OK and waits. The window reads the same context
 * and the same catalogue file, so the star must come out as the first candidate. The reduced sight
 * is there at once but the candidates come later through the event loop, so panels may be read
 * only after the search has finished.
 */
#include "SkyUiSupport.h"

#include "core/ui/Dialogs.h"
#include "sky/StarCatalogue.h"
#include "sky/StarIdentify.h"
#include "sky/ui/IdentifyForm.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using skytest::SkyWindows;

namespace {

// Lets an expected list be written as plain literals and compared in one check, order included.
QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// Helsinki with no dip and no refraction, so that a sextant altitude is the true altitude.
ObservingPlace Helsinki()
{
    ObservingPlace p;
    p.latDeg = QStringLiteral("60");
    p.latMin = QStringLiteral("10");
    p.lonDeg = QStringLiteral("24");
    p.lonMin = QStringLiteral("57");
    // Height 0 takes away the dip and pressure 0 the refraction; with other values a computed true
    // altitude could not be typed in as the sextant's.
    p.height = QStringLiteral("0");
    p.pressure = QStringLiteral("0");
    p.temperature = QStringLiteral("10");
    p.difference = QStringLiteral("-2");
    return p;
}

class IdentifyWindow : public SkyWindows {
protected:
    // The shipped catalogue is copied into the test's folder, so that a test can replace or remove
    // it without touching the source. Date and time are fixed because the altitude and azimuth of
    // every star depend on them.
    IdentifyWindow()
    {
        QFile shipped(testsupport::sourceDataFolder() + QStringLiteral("/Mstars.dat"));
        if (shipped.open(QIODevice::ReadOnly))
            dir.write(kStarFileName, shipped.readAll());
        context.setPlace(Helsinki());
        context.setDate(QDate(2024, 1, 15));
        context.setUtTime(QStringLiteral("18:00:00"));
    }
    // Where a catalogue star stands for the sky context: its own altitude and azimuth.
    CandidateSlot whereIs(const QString& name) const
    {
        // The context is read at the time of the call, so a test has to ask for its star before it
        // spoils the place or the time.
        const SkyReading sky = ReadSkyContext(SkyContextValuesOf(context));
        for (const StarRecord& s : ReadStarCatalogue(dir.file(kStarFileName)).records) {
            if (s.name != name)
                continue;
            // The slots start empty, so the one star tested takes the first of them however far it
            // is from the target. The leading :: on the call is needed because googletest's own
            // member TestBody would otherwise be found first.
            CandidateSlots best;
            ::TestBody(best, sky, SightTarget{0, 0, 8}, s);
            return best[0];
        }
        return {};
    }
    // Splits the altitude into whole degrees and decimal minutes: 35.2 becomes 35 and 12.000.
    // int() cuts towards zero, so this is for altitudes above the horizon; a negative one would
    // give negative minutes.
    void type(TIdentifyForm& w, double altitude, double azimuth, const QString& limit = QStringLiteral("8.0"))
    {
        const int degrees = int(altitude);
        w.edtHmDeg->setText(QString::number(degrees));
        w.edtHmMin->setText(QString::number((altitude - degrees) * 60.0, 'f', 3));
        w.edtAzim->setText(QString::number(azimuth, 'f', 3));
        w.cbMg->setCurrentText(limit);
    }
    // OK, then the event loop until the search has shown its candidates.
    static bool search(TIdentifyForm& w)
    {
        // The spy is connected before the click so that no signal is missed. A refused sight
        // leaves searching() false and returns true at once: true means that nothing is left to
        // wait for, not that candidates were found.
        QSignalSpy done(&w, &TIdentifyForm::searchFinished);
        QTest::mouseClick(w.Ok1, Qt::LeftButton);
        return !w.searching() || done.wait(60000);
    }
};

TEST_F(IdentifyWindow, ControlsAtCreation)
{
    TIdentifyForm w(&context);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tunnistus"));
    EXPECT_EQ(w.objectName(), QStringLiteral("IdentifyForm"));
    QStringList items;
    for (int i = 0; i < w.cbMg->count(); ++i)
        items << w.cbMg->itemText(i);
    EXPECT_EQ(items, Texts({"8.0", "6.0", "5.0", "4.0", "3.0", "2.0", "1.0", "-0.0", "-1.0", "-2.0"}));
    EXPECT_EQ(w.cbMg->currentText(), QStringLiteral("2.0"));
    EXPECT_EQ(w.cbMg->maxVisibleItems(), 10);
    EXPECT_EQ(w.Ok1->text(), QStringLiteral("&OK"));
    EXPECT_EQ(w.Ok1->toolTip(), QStringLiteral("Etsi  näillä arvoilla"));
    EXPECT_EQ(w.edtHmDeg->toolTip(), QStringLiteral("Angle from the horizon "));
    EXPECT_EQ(w.edtAzim->toolTip(), QStringLiteral("Compass direction"));
    // Shown before the visibility checks, since every child of a hidden window is invisible. Until
    // the first sight only the input panel is to be seen.
    w.show();
    EXPECT_TRUE(w.pnlIdentify->isVisible());
    EXPECT_FALSE(w.pnlObsHeight->isVisible());
    for (const auto& p : w.pnlSearch)
        EXPECT_FALSE(p.panel->isVisible());
    // The object names end in the number of their panel and are looked up as text, so renaming a
    // widget fails here.
    for (const char* name : {"edtDec1", "edtLHA2", "edtHei3", "edtAzi1", "edMag2", "lblName3"})
        EXPECT_NE(w.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(IdentifyWindow, AStarsOwnAltitudeAndAzimuthNameIt)
{
    const CandidateSlot capella = whereIs(QStringLiteral("Capella"));
    // Makes sure that the star stands well above the horizon at the chosen time, so that it is a
    // usable sight.
    ASSERT_GT(capella.altitude, 10.0);
    TIdentifyForm w(&context);
    w.show();
    type(w, capella.altitude, capella.azimuth);
    ASSERT_TRUE(search(w));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.pnlObsHeight->isVisible());
    // No dip and no refraction: the observed altitude is the sextant's.
    EXPECT_EQ(w.edtAppHeight->text(), w.edHei2->text());
    EXPECT_EQ(w.edtObsDeg->text(), QString::number(int(capella.altitude)));
    // The reduced sight shows the azimuth with three decimals, the candidate panel with one.
    EXPECT_EQ(w.edAzi2->text(), QString::number(capella.azimuth, 'f', 3) + QStringLiteral("°"));
    EXPECT_TRUE(w.edtDeclination->text().endsWith(QStringLiteral("  N")));
    ASSERT_TRUE(w.pnlSearch[0].panel->isVisible());
    EXPECT_EQ(w.pnlSearch[0].name->text(), QStringLiteral("Capella"));
    EXPECT_EQ(w.pnlSearch[0].magnitude->text(), QStringLiteral("0.08"));
    // Two ways to one value: the sight's declination is worked back from altitude and azimuth, the
    // candidate's comes from the catalogue. They must agree as shown.
    EXPECT_EQ(w.pnlSearch[0].declination->text(), w.edtDeclination->text());
    EXPECT_EQ(w.pnlSearch[0].azimuth->text(), QString::number(capella.azimuth, 'f', 1) + QStringLiteral("°"));
    for (const auto& p : w.pnlSearch) {
        EXPECT_TRUE(p.panel->isVisible());
        EXPECT_FALSE(p.name->text().isEmpty());
    }
    // A star must not fill two slots.
    EXPECT_NE(w.pnlSearch[1].name->text(), QStringLiteral("Capella"));
    EXPECT_TRUE(w.Ok1->isEnabled());
}

TEST_F(IdentifyWindow, ReadsTheSkyContextAndAsksForTheOrbistoWindow)
{
    // Computed while the context is still good; the same typed sight then serves all the cases
    // below.
    const CandidateSlot vega = whereIs(QStringLiteral("Vega"));
    TIdentifyForm w(&context);
    w.show();
    type(w, vega.altitude, vega.azimuth);
    QSignalSpy wanted(&w, &TIdentifyForm::skyWindowWanted);

    // A place that does not read: the message, the Orbisto window, and no search.
    ObservingPlace bad = Helsinki();
    bad.latDeg.clear();
    context.setPlace(bad);
    // search() returns at once here, as a refused place starts nothing to wait for.
    ASSERT_TRUE(search(w));
    EXPECT_EQ(messages.texts(), QStringList{kIdentifyPlaceMessage});
    EXPECT_EQ(wanted.count(), 1);
    EXPECT_FALSE(w.pnlSearch[0].panel->isVisible());
    messages.clear();

    // A time that does not read.
    context.setPlace(Helsinki());
    // Hour 25 is no time of day. The place is good again, so the message can only concern the
    // time.
    context.setUtTime(QStringLiteral("25:00:00"));
    ASSERT_TRUE(search(w));
    EXPECT_EQ(messages.texts(), QStringList{kIdentifyTimeMessage});
    EXPECT_FALSE(w.pnlSearch[0].panel->isVisible());
    messages.clear();

    // Empty minutes of the place count as "0.0" and are written so.
    ObservingPlace noMinutes = Helsinki();
    noMinutes.latMin.clear();
    context.setPlace(noMinutes);
    context.setUtTime(QStringLiteral("18:00:00"));
    // The sight was computed for latitude 60° 10' but is now reduced for 60° 0', so the test asks
    // for a visible candidate and not for Vega by name.
    ASSERT_TRUE(search(w));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(context.place().latMin, QStringLiteral("0.0"));
    EXPECT_TRUE(w.pnlSearch[0].panel->isVisible());
}

// "&OK" is the window's one action: Enter in any of its fields runs it, and the limit's Enter
// does not add the typed limit to the list.
TEST_F(IdentifyWindow, EnterInAnyFieldSearches)
{
    const CandidateSlot capella = whereIs(QStringLiteral("Capella"));
    TIdentifyForm w(&context);
    w.show();
    const int items = w.cbMg->count();
    // The keys for the limit go to the line edit inside the combo box, as they do when a user
    // types there.
    const QList<QWidget*> fields{w.edtHmDeg, w.edtHmMin, w.edtAzim, w.cbMg->lineEdit()};
    for (QWidget* field : fields) {
        // Without this the name found in the round before would pass for the result of this one.
        w.pnlSearch[0].name->clear();
        // 1.5 is not among the listed limits. An editable QComboBox by default adds such a text to
        // its list on Return, and the item count after the loop shows that it does not happen
        // here.
        type(w, capella.altitude, capella.azimuth, QStringLiteral("1.5"));
        QSignalSpy done(&w, &TIdentifyForm::searchFinished);
        QTest::keyClick(field, Qt::Key_Return);
        // The count is looked at first, because wait() waits for a further signal and would time
        // out if the search had already ended.
        ASSERT_TRUE(done.count() == 1 || done.wait(60000)) << field->objectName().toStdString();
        EXPECT_EQ(w.pnlSearch[0].name->text(), QStringLiteral("Capella")) << field->objectName().toStdString();
    }
    EXPECT_EQ(w.cbMg->count(), items);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A sight that is not searched (here for a place that does not read) leaves no candidates of
// the earlier one beside it.
TEST_F(IdentifyWindow, ARefusedPlaceClearsTheOldCandidates)
{
    const CandidateSlot capella = whereIs(QStringLiteral("Capella"));
    TIdentifyForm w(&context);
    w.show();
    type(w, capella.altitude, capella.azimuth);
    ASSERT_TRUE(search(w));
    // Panels and sight must be filled before the refusal, or finding them empty afterwards would
    // show nothing.
    ASSERT_EQ(w.pnlSearch[0].name->text(), QStringLiteral("Capella"));
    ASSERT_FALSE(w.edtDeclination->text().isEmpty());

    ObservingPlace bad = Helsinki();
    bad.lonDeg.clear();
    context.setPlace(bad);
    ASSERT_TRUE(search(w));
    EXPECT_EQ(messages.texts(), QStringList{kIdentifyPlaceMessage});
    for (const auto& p : w.pnlSearch) {
        EXPECT_TRUE(p.name->text().isEmpty());
        for (const QLineEdit* e : {p.declination, p.hourAngle, p.altitude, p.azimuth, p.magnitude})
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    }
    // The reduced sight goes as well as the candidates, as it too belongs to the earlier place.
    for (const QLineEdit* e : {w.edtDeclination, w.edtLHA, w.edHei2, w.edAzi2, w.edtAppHeight})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
}

TEST_F(IdentifyWindow, BadSightsStopBeforeTheSearch)
{
    TIdentifyForm w(&context);
    w.show();
    // Each row has one fault and must give exactly one message: an azimuth missing or past 360,
    // degrees missing or not whole, a limit that is not a number.
    const struct {
        const char *deg, *min, *azimuth, *limit;
        QStringList messages;
    } cases[] = {
        {"30", "", "", "2.0", {kAzimuthMessage}},
        {"30", "", "361", "2.0", {kAzimuthMessage}},
        {"", "12", "120", "2.0", {kSightAltitudeMessage}},
        {"30.5", "", "120", "2.0", {kSightAltitudeMessage}},
        {"30", "", "120", "kirkas", {kMagnitudeLimitMessage}},
    };
    for (const auto& c : cases) {
        messages.clear();
        w.edtHmDeg->setText(QString::fromLatin1(c.deg));
        w.edtHmMin->setText(QString::fromLatin1(c.min));
        w.edtAzim->setText(QString::fromLatin1(c.azimuth));
        w.cbMg->setCurrentText(QString::fromLatin1(c.limit));
        QTest::mouseClick(w.Ok1, Qt::LeftButton);
        EXPECT_FALSE(w.searching()) << c.azimuth;
        EXPECT_EQ(messages.texts(), c.messages) << c.deg << " " << c.azimuth << " " << c.limit;
        // The panel of the reduced sight comes up even for a refused sight, but its fields stay
        // empty.
        EXPECT_TRUE(w.pnlObsHeight->isVisible());
        EXPECT_TRUE(w.edtAppHeight->text().isEmpty());
        EXPECT_FALSE(w.pnlSearch[0].panel->isVisible());
    }
    // A limit out of range is told, and the search goes on.
    messages.clear();
    w.edtHmDeg->setText(QStringLiteral("30"));
    w.edtAzim->setText(QStringLiteral("120"));
    // 9 is a number but beyond the faintest listed limit of 8.0. Unlike "kirkas" it is told
    // without stopping the search. The minutes are still empty from the last case, so the altitude
    // is 30 degrees.
    w.cbMg->setCurrentText(QStringLiteral("9"));
    ASSERT_TRUE(search(w));
    EXPECT_EQ(messages.texts(), QStringList{kMagnitudeLimitMessage});
    EXPECT_TRUE(w.pnlSearch[0].panel->isVisible());
}

TEST_F(IdentifyWindow, PanelsTheSearchDidNotFillAreEmptied)
{
    // A first search with the wide limit fills the panels, so that there is something for the
    // second one to empty.
    const CandidateSlot capella = whereIs(QStringLiteral("Capella"));
    TIdentifyForm w(&context);
    w.show();
    type(w, capella.altitude, capella.azimuth);
    ASSERT_TRUE(search(w));
    ASSERT_TRUE(w.pnlSearch[2].panel->isVisible());
    ASSERT_FALSE(w.pnlSearch[2].name->text().isEmpty());

    // Only Venus is bright enough: panel 1 shows it, panel 2 the empty slot, and panel 3 keeps
    // its place but no body of the earlier sight.
    w.cbMg->setCurrentText(QStringLiteral("-3.5"));
    // Magnitudes fall as brightness grows, so the limit -3.5 shuts out all the stars. The typed
    // sight is still Capella's: Venus is offered although it stands elsewhere, because distance
    // only ranks the candidates.
    ASSERT_TRUE(search(w));
    EXPECT_EQ(w.pnlSearch[0].name->text(), QStringLiteral("VENUS"));
    EXPECT_TRUE(w.pnlSearch[0].magnitude->text().startsWith(QStringLiteral("-")));
    for (std::size_t i : {1, 2}) {
        const auto& p = w.pnlSearch[i];
        EXPECT_TRUE(p.panel->isVisible());
        EXPECT_TRUE(p.name->text().isEmpty()) << i;
        EXPECT_TRUE(p.declination->text().isEmpty()) << i;
        EXPECT_TRUE(p.magnitude->text().isEmpty()) << i;
    }
}

TEST_F(IdentifyWindow, TenThousandStarsDoNotStopTheWindow)
{
    QByteArray bytes;
    // The remainders spread the stars over the sky: hours 0 to 23 and degrees -85 to 84. Number
    // 100 gets 4:40:00 and 15:40:00. Their magnitude 1.0 is well inside the limit 8.0, so none is
    // passed over for its brightness.
    for (int i = 0; i < 10000; ++i)
        bytes += EncodeStarRecord({QStringLiteral("S%1").arg(i), QStringLiteral("%1:%2:00").arg(i % 24).arg(i % 60),
                                   QStringLiteral("%1:%2:00").arg(i % 170 - 85).arg(i % 60), QStringLiteral("0"),
                                   QStringLiteral("0"), QString::number(i), QStringLiteral("1.0")});
    // Replaces the shipped catalogue that the fixture copied, before the window searches it.
    dir.write(kStarFileName, bytes);
    TIdentifyForm w(&context);
    w.show();
    type(w, 35.2, 143.5, QStringLiteral("8.0"));
    QSignalSpy done(&w, &TIdentifyForm::searchFinished);
    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&turns] { ++turns; });
    // A timer of interval 0 fires whenever the event loop turns, so its count shows that the
    // window went on handling events.
    ticker.start(0);

    QTest::mouseClick(w.Ok1, Qt::LeftButton);
    // The reduction is there at once; the search runs while the window goes on.
    EXPECT_TRUE(w.searching());
    EXPECT_FALSE(w.Ok1->isEnabled());
    EXPECT_FALSE(w.edtDeclination->text().isEmpty());
    EXPECT_FALSE(w.pnlSearch[0].panel->isVisible());
    QTest::mouseClick(w.Ok1, Qt::LeftButton); // ignored while searching
    ASSERT_TRUE(done.wait(120000));
    EXPECT_GT(turns, 0);
    // One signal for two clicks: the second was dropped, not kept for later.
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(w.searching());
    EXPECT_TRUE(w.Ok1->isEnabled());
    EXPECT_TRUE(w.pnlSearch[0].panel->isVisible());
    EXPECT_TRUE(w.pnlSearch[0].name->text().startsWith(QLatin1Char('S'))) << w.pnlSearch[0].name->text().toStdString();
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(IdentifyWindow, MissingCatalogueStillTestsThePlanets)
{
    // Without the file whereIs() has no stars to look up, so the sight below is a free choice and
    // the test accepts whichever planet comes first.
    QFile::remove(dir.file(kStarFileName));
    TIdentifyForm w(&context);
    w.show();
    type(w, 20.0, 180.0, QStringLiteral("8.0"));
    ASSERT_TRUE(search(w));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(" Tiedosto puuttuu tai sitä ei voi aukaista ") + dir.file(kStarFileName)});
    EXPECT_TRUE(IdentifyPlanetNames().contains(w.pnlSearch[0].name->text()));
}

TEST_F(IdentifyWindow, ChecksAsTyped)
{
    TIdentifyForm w(&context);
    w.show();
    // Rows with a null message must be accepted. 90 degrees and 5 minutes are each in range, but
    // together they exceed 90 degrees; 89 and 59.9 stay just below it.
    const struct {
        const char *deg, *min;
        const char* message;
    } cases[] = {
        {"95", "", "0 .. 90"},     {"9x", "", "0 .. 90"},
        {"45", "61", "0 .. 59.9"}, {"90", "5", "Not greater than 90 degrees"},
        {"89", "59.9", nullptr},
    };
    for (const auto& c : cases) {
        messages.clear();
        // Both fields are emptied first, so that minutes left from the row before are not judged
        // together with the new degrees.
        w.edtHmDeg->clear();
        w.edtHmMin->clear();
        QTest::keyClicks(w.edtHmDeg, QString::fromLatin1(c.deg));
        QTest::keyClicks(w.edtHmMin, QString::fromLatin1(c.min));
        if (!c.message) {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
            continue;
        }
        EXPECT_TRUE(messages.texts().contains(QString::fromLatin1(c.message))) << c.deg << " " << c.min;
        // In the rows with minutes the degrees are good by themselves, so the minutes field is the
        // one to be selected.
        QLineEdit* wrong = *c.min ? w.edtHmMin : w.edtHmDeg;
        EXPECT_EQ(wrong->selectedText(), wrong->text()) << "selected for retyping";
    }
}

TEST_F(IdentifyWindow, PositionAndPrinting)
{
    // The position is stored with y before x, so 21,1 means x 1, y 21. It is written before the
    // form is created, because the form already stands there before it is shown.
    dir.write(QStringLiteral("settings.ini"), "[OrbistoForm]\r\nfIdentify=1,21,1\r\n");
    TIdentifyForm w(&context);
    EXPECT_EQ(w.pos(), QPoint(1, 21));
    w.show();
    const QString pdf = dir.file(QStringLiteral("identify.pdf"));
    Dialogs::setNextPrint(true, pdf);
    w.findChild<QAction*>(QStringLiteral("Tulosta1"))->trigger();
    // Only a rough sign that something was drawn; the content of the page is not examined.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    w.move(60, 80);
    w.findChild<QAction*>(QStringLiteral("Sulje1"))->trigger();
    EXPECT_FALSE(w.isVisible());
    // Closing from the menu must save the place the window was moved to. The first number was 1 in
    // the file and has to be 0 now.
    EXPECT_EQ(orbistoKey("fIdentify"), QStringLiteral("0,%1,%2").arg(w.y()).arg(w.x()));
}

} // namespace
