/*
 * Drives the body window through the sky window that supplies its inputs and checks what appears
 * in its widgets, files and signals. A test fills the sky window's fields, puts a body's name in
 * the shared context and requests the body; ShowBody then recomputes and the test reads the
 * result. The numbers are compared with the command line program's output, the Moon picture by
 * counting pixels, and the printout by reading the PDF back as text. Refused input is recognised
 * by the captured message together with result fields left empty.
 */
#include "SkyUiSupport.h"

#include "astro/TimeScales.h"
#include "astro/ui/QtPhaseCanvas.h"
#include "core/IniFile.h"
#include "core/ui/Dialogs.h"
#include "sky/ObservingPlace.h"
#include "sky/ui/PlanetForm.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using skytest::SkyWindows;

namespace {

// Holds one sky window and one body window on the same context, connected by signals in both
// directions. The context, the captured messages and the test folder are inherited.
class BodyWindow : public SkyWindows {
protected:
    BodyWindow() : sky(makeOrbisto()), body(std::make_unique<TPlanetForm>(&context))
    {
        // As the application wires them.
        QObject::connect(sky.get(), &TOrbistoForm::bodyRequested, body.get(), &TPlanetForm::ShowBody);
        // The way back: when the body window cannot use the place, this connection brings the sky
        // window up again. The invalid place test hides the sky window first to see it happen.
        QObject::connect(body.get(), &TPlanetForm::skyWindowWanted, sky.get(), &QWidget::show);
    }
    void show(const char* name)
    {
        // The signal carries no name, so the context must hold the body before it is emitted. Both
        // windows live in one thread, so the slot runs directly and the fields can be read as soon
        // as this returns.
        context.setBody(QString::fromLatin1(name));
        emit sky->bodyRequested();
    }
    // Declared before the body window and therefore built first and destroyed last.
    std::unique_ptr<TOrbistoForm> sky;
    std::unique_ptr<TPlanetForm> body;
};

// One window goes through the whole list, so the order matters: a control shown for one body has
// to disappear for the next. Mars after Jupiter, for instance, must lose the satellite button but
// keep the magnitude.
TEST_F(BodyWindow, VisibleControlsFollowTheBody)
{
    const struct {
        const char* name;
        bool phase, twilight, magnitude, satellites;
    } cases[] = {
        {"KUU", true, false, false, false},       {"AURINKO", false, true, false, false},
        {"JUPITER", false, false, true, true},    {"MARS", false, false, true, false},
        {"SATURNUS", false, false, false, false}, {"MERKURIUS", false, false, true, false},
    };
    for (const auto& c : cases) {
        show(c.name);
        const TPlanetForm& b = *body;
        // No test code opens the window; ShowBody has to. The visibility checks below depend on
        // it, since a child of a hidden window reports itself as not visible.
        EXPECT_TRUE(b.isVisible());
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Taivaankappale"));
        EXPECT_EQ(b.Label12->text(), QString::fromLatin1(c.name));
        // The three controls have different classes, and the casts give the braced list the single
        // element type the loop needs.
        for (const QWidget* w : {static_cast<const QWidget*>(b.Label22), static_cast<const QWidget*>(b.lblPros),
                                 static_cast<const QWidget*>(b.PaintBox1)})
            EXPECT_EQ(w->isVisible(), c.phase) << c.name << " " << w->objectName().toStdString();
        EXPECT_EQ(b.pnlTwilight->isVisible(), c.twilight) << c.name;
        EXPECT_EQ(b.lbMagn->isVisible(), c.magnitude) << c.name;
        EXPECT_EQ(b.edMagn->isVisible(), c.magnitude) << c.name;
        EXPECT_EQ(b.btnSatellit->isVisible(), c.satellites) << c.name;
        // Hidden for all six bodies, the Moon included, so it has no column in the table.
        EXPECT_FALSE(b.lbFas->isVisible());
        EXPECT_FALSE(b.Edit1->text().isEmpty()) << c.name;
    }
    // Messages pile up over the loop, so one check at the end covers the six bodies.
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The command line's `tiksu body` for the sky window's inputs: field captions and values,
// then the report.
struct CliBody {
    QList<std::pair<QString, QString>> fields;
    QStringList reportLabels, reportValues;
};

// Runs the program with "body" in front of the arguments and splits its output at the first empty
// line: fields before it, report after it. Failures use EXPECT because ASSERT cannot be used in a
// function that returns a value; after a failure the caller gets whatever could be read.
CliBody RunCli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(TIKSU_CLI), QStringList{QStringLiteral("body")} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    CliBody out;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    bool report = false;
    for (const QString& line : lines) {
        // Empty lines are dropped themselves, which also takes care of the empty piece that split
        // leaves after the final newline. A report row with a blank label and value therefore has
        // to arrive as a lone tab to be counted.
        if (line.isEmpty()) {
            report = true;
            continue;
        }
        // "Nousu", a tab and "08:10" become the pair Nousu and 08:10. Without a tab the index is
        // -1, and both left(-1) and mid(0) give the whole line, so it would stand as caption and
        // value alike.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (report) {
            out.reportLabels << line.left(tab);
            out.reportValues << line.mid(tab + 1);
        } else {
            out.fields.append({line.left(tab), line.mid(tab + 1)});
        }
    }
    return out;
}

// The place is not set here: the latitude and longitude passed to the program are written out and
// must equal what a new sky window holds. The time difference is read from the sky window instead.
TEST_F(BodyWindow, ShowsWhatTheCommandLineShowsForTheSameInputs)
{
    const struct {
        const char* name;
        QDate date;
        const char* time;
    } cases[] = {
        {"AURINKO", QDate(2024, 1, 15), "10:00:00"},
        {"KUU", QDate(2024, 1, 18), "19:30:15"},
        {"JUPITER", QDate(1999, 11, 3), "23:05:00"},
    };
    for (const auto& c : cases) {
        sky->setDate(c.date);
        sky->edtTime->setText(QString::fromLatin1(c.time));
        // A computation writes its Delta T into this field when it is empty. Left there, the value
        // for the first date would be read as typed input for the next one.
        sky->edDelta->clear();
        show(c.name);
        const TPlanetForm& b = *body;
        const CliBody cli = RunCli(
            {QString::fromLatin1(c.name), QStringLiteral("--date"), c.date.toString(QStringLiteral("yyyy-MM-dd")),
             QStringLiteral("--time"), QString::fromLatin1(c.time), QStringLiteral("--lat"), QStringLiteral("60:9.7N"),
             QStringLiteral("--lon"), QStringLiteral("24:57.3E"), QStringLiteral("--diff"), sky->Edit5->text()});
        // Hidden controls are compared as empty, whatever text they still hold, because the
        // program prints an empty value for a quantity that does not apply to the body.
        const QString none;
        // The order is that of the program's lines, since the comparison goes by position. A field
        // added to the program's output needs its row at the same place here.
        const std::pair<const char16_t*, QString> expected[] = {
            {u"Taivaankappale", b.Label12->text()},
            {u"Juliaaniset päivät", b.Edit1->text()},
            {u"Delta aikaero", b.Edit3->text()},
            {u"Rektaskensio", b.Edit5->text()},
            {u"Deklinaatio", b.Edit7->text()},
            {u"Greenwich tuntikulma", b.Edit9->text()},
            {u"Paikallistuntikulma", b.Edit10->text()},
            {u"Hc  Korkeus", b.Edit11->text()},
            {u"z   Atsimuutti", b.Edit12->text()},
            {u"Korkeus, jossa horisonttirefraktio", b.Panel2->isVisible() ? b.Edit13->text() : none},
            {u"Nousu", b.Edit4->text()},
            {u"Ohitus", b.Edit6->text()},
            {u"Lasku", b.Edit8->text()},
            {u"Siviilihämärä", b.Edit14->text()},
            {u"Siviilihämärä loppuu", b.Edit15->text()},
            {u"Nauttinen hämärä", b.Edit16->text()},
            {u"Nauttinen hämärä loppuu", b.Edit17->text()},
            {u"Astronominen hämärä", b.Edit18->text()},
            {u"Astronominen hämärä loppuu", b.Edit19->text()},
            {u"Visuaalinen magnitudi", b.edMagn->isVisible() ? b.edMagn->text() : none},
            {u"Vaihe", b.lblPros->isVisible() ? b.lblPros->text() : none},
        };
        // Stops the test before the loop indexes past the end of the shorter list.
        ASSERT_EQ(cli.fields.size(), qsizetype(std::size(expected))) << c.name;
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_EQ(cli.fields[qsizetype(i)].first, QString::fromUtf16(expected[i].first));
            EXPECT_EQ(cli.fields[qsizetype(i)].second, expected[i].second)
                << c.name << " " << QString::fromUtf16(expected[i].first).toStdString();
        }
        // Labels and values sit in two separate text boxes, matched by line number, so both are
        // compared whole, blank rows included.
        EXPECT_EQ(b.Memo1->toPlainText().split(QLatin1Char('\n')), cli.reportLabels) << c.name;
        EXPECT_EQ(b.Memo2->toPlainText().split(QLatin1Char('\n')), cli.reportValues) << c.name;
        // Two reports that agree but hold next to nothing would satisfy the comparisons above; at
        // least eleven rows are required.
        EXPECT_GT(cli.reportLabels.size(), 10);
    }
}

// A successful computation comes first, so that the fields have something to lose. The degrees of
// latitude are then emptied while the minutes stay readable: missing degrees are an error, whereas
// missing minutes are taken as zero.
TEST_F(BodyWindow, InvalidPlaceRaisesTheSkyWindowAndLeavesTheFieldsClear)
{
    show("AURINKO");
    ASSERT_FALSE(body->Edit5->text().isEmpty());
    // Hidden on purpose, so that finding it visible afterwards proves that the body window asked
    // for it.
    sky->hide();
    sky->Edit1->clear();
    sky->Edit2->setText(QStringLiteral("30"));
    show("KUU");
    EXPECT_EQ(messages.texts(),
              QStringList{
                  QStringLiteral("Anna sijainti asteina ja minuutteina; korkeus, paine ja lämpötila kokonaislukuina")});
    EXPECT_TRUE(sky->isVisible());
    for (QLineEdit* e : {body->Edit1, body->Edit3, body->Edit5, body->Edit7, body->Edit11, body->Edit4})
        EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
    // The heading already names the new body although nothing was computed for it, while the
    // Moon's picture stays hidden.
    EXPECT_EQ(body->Label12->text(), QStringLiteral("KUU"));
    EXPECT_FALSE(body->PaintBox1->isVisible());

    // One unusable text per round: a fraction where an integer is wanted, letters, an empty
    // temperature, and letters in the minutes of longitude.
    const struct {
        const char* field;
        const char* text;
    } bad[] = {{"edtHeight", "12.5"}, {"edtPressure", "x"}, {"edtTemperature", ""}, {"Edit4", "abc"}};
    for (const auto& c : bad) {
        // A new sky window each round brings the default inputs back, so that no earlier bad text
        // remains. The body window made here has no connections, hence the direct call to
        // ShowBody.
        auto fresh = makeOrbisto();
        TPlanetForm window(&context);
        fresh->findChild<QLineEdit*>(QString::fromLatin1(c.field))->setText(QString::fromLatin1(c.text));
        context.setBody(QStringLiteral("MARS"));
        messages.clear();
        window.ShowBody();
        EXPECT_EQ(messages.texts().size(), 1) << c.field;
        EXPECT_EQ(window.Edit1->text(), QString()) << c.field;
    }
}

// A place beyond 90 degrees of latitude or 180 of longitude is refused with
// the message letters get; the limits themselves are places.
TEST_F(BodyWindow, PlaceBeyondTheGlobeIsRefusedLikeLetters)
{
    // Degrees and minutes count together. 89 degrees 60.5 minutes make 90.0083 and 180 degrees 0.1
    // minutes make 180.0017, both over the limit although the degrees alone are not. "9x" is
    // refused as unreadable, and -90 shows that a sign typed in the degrees is accepted.
    const struct {
        const char* latDeg;
        const char* latMin;
        const char* lonDeg;
        const char* lonMin;
        bool refused;
    } places[] = {
        {"95", "0", "24", "57", true},    {"89", "60.5", "24", "57", true}, {"60", "10", "181", "0", true},
        {"60", "10", "180", "0.1", true}, {"9x", "0", "24", "57", true},    {"90", "0", "180", "0", false},
        {"-90", "0", "24", "57", false},
    };
    for (const auto& p : places) {
        auto fresh = makeOrbisto();
        // Nothing connects this window to the new sky window; they meet through the context. The
        // fixture's sky window still exists with a good place, so a refusal can come only from the
        // texts set below.
        TPlanetForm window(&context);
        fresh->Edit1->setText(QString::fromLatin1(p.latDeg));
        fresh->Edit2->setText(QString::fromLatin1(p.latMin));
        fresh->Edit3->setText(QString::fromLatin1(p.lonDeg));
        fresh->Edit4->setText(QString::fromLatin1(p.lonMin));
        context.setBody(QStringLiteral("KUU"));
        messages.clear();
        window.ShowBody();
        const QString where = QStringLiteral("%1:%2 %3:%4")
                                  .arg(QString::fromLatin1(p.latDeg), QString::fromLatin1(p.latMin),
                                       QString::fromLatin1(p.lonDeg), QString::fromLatin1(p.lonMin));
        if (p.refused) {
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Anna sijainti asteina ja minuutteina; korkeus, "
                                                                   "paine ja lämpötila kokonaislukuina")})
                << where.toStdString();
            EXPECT_EQ(window.Edit1->text(), QString()) << where.toStdString();
        } else {
            EXPECT_TRUE(messages.texts().isEmpty()) << where.toStdString();
            // An accepted place must also lead to a computation, not merely to silence.
            EXPECT_NE(window.Edit1->text(), QString()) << where.toStdString();
        }
    }
}

// The zeros are written back into the sky window's own fields, so the user sees which minutes were
// used. The first report value confirms the computation took them: 60 degrees with empty minutes
// gives 60° 00' 0.00''.
TEST_F(BodyWindow, EmptyMinutesBecomeZeroInTheSkyWindow)
{
    sky->Edit2->clear();
    sky->Edit4->clear();
    show("AURINKO");
    EXPECT_EQ(sky->Edit2->text(), QStringLiteral("0.0"));
    EXPECT_EQ(sky->Edit4->text(), QStringLiteral("0.0"));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(body->Memo2->toPlainText().split(QLatin1Char('\n')).front(), QStringLiteral("60° 00' 0.00''"));
}

TEST_F(BodyWindow, BadTimeIsReported)
{
    // Both texts have the right shape but a part out of range, the hour in one and the minutes in
    // the other.
    for (const char* time : {"25:00:00", "12:61:00"}) {
        messages.clear();
        sky->edtTime->setText(QString::fromLatin1(time));
        show("MARS");
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Anna aika hh:mm:ss")}) << time;
        EXPECT_EQ(body->Edit5->text(), QString());
    }
}

// Three states of one field in turn: empty, typed with a point, typed with a comma. The window
// shows the value in seconds with " sek" after it, while the sky window keeps the bare number.
TEST_F(BodyWindow, DeltaTFieldIsFilledWhenEmptyAndReadWhenTyped)
{
    sky->setDate(QDate(2023, 3, 1));
    sky->edDelta->clear();
    show("AURINKO");
    const QString shown = body->Edit3->text();
    ASSERT_TRUE(shown.endsWith(QStringLiteral(" sek")));
    EXPECT_EQ(sky->edDelta->text() + QStringLiteral(" sek"), shown);

    sky->edDelta->setText(QStringLiteral("71.5"));
    show("AURINKO");
    EXPECT_EQ(body->Edit3->text(), QStringLiteral("71.5 sek"));
    EXPECT_TRUE(messages.texts().isEmpty());

    // A decimal comma is reported but does not stop the computation, which goes on with 68.0.
    sky->edDelta->setText(QStringLiteral("68,5"));
    show("AURINKO");
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Käytä pistettä")});
    EXPECT_EQ(body->Edit3->text(), QStringLiteral("68.0 sek"));
}

// The evening comes first and the forenoon second, on the same window, so the panel must be able
// to return after it was hidden.
TEST_F(BodyWindow, SunFarBelowTheHorizonHidesTheRefractionPanel)
{
    sky->edtTime->setText(QStringLiteral("22:00:00"));
    show("AURINKO");
    EXPECT_TRUE(body->Edit11->text().startsWith(QLatin1Char('-')));
    EXPECT_FALSE(body->Panel2->isVisible());
    sky->edtTime->setText(QStringLiteral("10:00:00"));
    show("AURINKO");
    EXPECT_TRUE(body->Panel2->isVisible());
    EXPECT_FALSE(body->Edit13->text().isEmpty());
}

// Lit and dark pixels of the painted phase picture.
std::pair<int, int> LitAndDark(const QImage& image)
{
    // Pure white counts as lit and pure black as dark. Grey background and blended edge pixels
    // fall into neither, so the two numbers add up to less than the picture's area.
    int lit = 0, dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The mask removes the alpha byte, leaving only the colour to compare.
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            lit += c == 0xFFFFFF;
            dark += c == 0x000000;
        }
    return {lit, dark};
}

TEST_F(BodyWindow, MoonPhasePictureIsPaintedFromItsLabels)
{
    sky->setDate(QDate(2024, 1, 18));
    sky->edtTime->setText(QStringLiteral("03:53:00"));
    show("KUU");
    body->resize(body->sizeHint());
    const QString percent = body->lblPros->text();
    ASSERT_TRUE(percent.endsWith(QLatin1Char('%')));
    const double k = percent.chopped(1).toDouble() / 100.0;
    EXPECT_NEAR(k, 0.5, 0.05) << "first quarter";
    const auto [lit, dark] = LitAndDark(body->PaintBox1->grab().toImage());
    // Makes sure a disc was painted at all, and keeps the division below from having zero under
    // it.
    ASSERT_GT(lit + dark, 1500);
    EXPECT_NEAR(double(lit) / (lit + dark), k, 0.1);

    // A full Moon has nothing dark; the picture follows each new computation.
    sky->setDate(QDate(2024, 1, 25));
    sky->edtTime->setText(QStringLiteral("17:54:00"));
    show("KUU");
    const auto [fullLit, fullDark] = LitAndDark(body->PaintBox1->grab().toImage());
    EXPECT_GT(fullLit, 1500);
    EXPECT_EQ(fullDark, 0);
}

// Calls the painting function directly with texts. A percentage that is no number or an empty
// angle gives a null image instead of a guess.
TEST_F(BodyWindow, PhaseImageNeedsReadableTexts)
{
    EXPECT_TRUE(MoonPhaseImage(QStringLiteral("x"), QStringLiteral("90"), QSize(68, 68), Qt::gray).isNull());
    EXPECT_TRUE(MoonPhaseImage(QStringLiteral("50"), QString(), QSize(68, 68), Qt::gray).isNull());
    // Waxing: the lit half on the right; waning: on the left.
    for (const auto& [phase, litRight] : {std::pair{"90", true}, std::pair{"270", false}}) {
        // Both pictures have the same 50 percent, so the angle alone decides the side.
        const QImage image =
            MoonPhaseImage(QStringLiteral("50.0"), QString::fromLatin1(phase), QSize(68, 68), Qt::gray);
        ASSERT_FALSE(image.isNull());
        // Row 34 is the middle of the 68 pixel picture; columns 50 and 17 lie well inside the
        // right and left halves. The corner tested below is about 48 pixels from the centre,
        // outside a disc of radius 34.
        const bool rightLit = (image.pixel(50, 34) & 0xFFFFFF) == 0xFFFFFF;
        const bool leftLit = (image.pixel(17, 34) & 0xFFFFFF) == 0xFFFFFF;
        EXPECT_EQ(rightLit, litRight) << phase;
        EXPECT_EQ(leftLit, !litRight) << phase;
        EXPECT_EQ(image.pixel(0, 0), QColor(Qt::gray).rgb()) << "the fill stays inside the disc";
    }
}

// The stored text holds y before x: "0,120,40" opens at x 40, y 120. The file has to be written
// before the window is constructed, since the constructor reads it; the fixture's own window was
// made earlier and takes no part.
TEST_F(BodyWindow, PositionIsKeptInTheSettings)
{
    dir.write(QStringLiteral("settings.ini"), "[OrbistoForm]\r\nfPlanet=0,120,40\r\n");
    TPlanetForm window(&context);
    EXPECT_EQ(window.pos(), QPoint(40, 120));
    window.show();
    window.move(200, 90);
    QWidget jupiter;
    jupiter.show();
    // Closing the body window emits a signal that other windows can follow; a plain widget is
    // enough to show that it is sent.
    QObject::connect(&window, &TPlanetForm::closed, &jupiter, &QWidget::close);
    window.findChild<QAction*>(QStringLiteral("Sulje1"))->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(jupiter.isVisible());
    // The expected text is built from the window's actual position, again with y first.
    EXPECT_EQ(orbistoKey("fPlanet"), QStringLiteral("0,%1,%2").arg(window.y()).arg(window.x()));
}

// The body window stored low on the offscreen screen (800x800), the sky
// window at its right edge: both open wholly inside.
TEST_F(BodyWindow, StoredPlacesOffTheScreenOpenInside)
{
    // The stored numbers mean something only on a screen of this size, so the test stops on any
    // other.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area, QRect(0, 0, 800, 800));
    // In y, x order: the body window would start at x 720, with 80 pixels left to the screen's
    // edge, and the sky window at x 790, with 10. Both windows are constructed after this line so
    // that they read it.
    dir.write(QStringLiteral("settings.ini"), "[OrbistoForm]\r\nfPlanet=0,597,720\r\nfOrbisto=1,100,790\r\n");
    TPlanetForm window(&context);
    auto orbisto = makeOrbisto();
    for (QWidget* w : {static_cast<QWidget*>(&window), static_cast<QWidget*>(orbisto.get())}) {
        w->show();
        // The frame is part of what must fit, and its geometry is dependable only once the window
        // is on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(area.contains(w->frameGeometry()))
            << w->objectName().toStdString() << " at " << w->x() << "," << w->y();
    }
}

// The signal carries the Julian day of the date at 0 h, which is 2451544.5 although noon is
// 2451545.0, and the hour separately with Delta T added. A Delta T of 64 seconds would turn 12
// hours into 12.0178.
TEST_F(BodyWindow, SatellitesGiveTheJupiterWindowDynamicalTime)
{
    sky->setDate(QDate(2000, 1, 1));
    sky->edtTime->setText(QStringLiteral("12:00:00"));
    show("JUPITER");
    QSignalSpy spy(body.get(), &TPlanetForm::satellitesRequested);
    QTest::mouseClick(body->btnSatellit, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.front().at(0).toDouble(), 2451544.5);
    const double dt = astro::DeltaT(astro::JulianDayT2000(1, 1, 2000, false, 12.0).t2000);
    EXPECT_DOUBLE_EQ(spy.front().at(1).toDouble(), 12.0 + dt / 3600.0);
    // With a Delta T near zero the hour above would match even if nothing had been added.
    EXPECT_GT(dt, 50.0);

    // No new computation is requested before this click, so the message shows that the button
    // reads the time field again. The count stays at one: a bad time sends no signal.
    sky->edtTime->setText(QStringLiteral("24:61:00"));
    QTest::mouseClick(body->btnSatellit, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Anna aika hh:mm:ss")});
}

TEST_F(BodyWindow, PrintsItsImage)
{
    show("KUU");
    const QString pdf = dir.file(QStringLiteral("body.pdf"));
    // The print dialog's answer, with the file to write, has to be in place before the action
    // opens the dialog.
    Dialogs::setNextPrint(true, pdf);
    body->findChild<QAction*>(QStringLiteral("Tulosta1"))->trigger();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

} // namespace

namespace {

// The printout reads as text: the body's name, every field the window shows with its caption
// (values in one column), and the whole report with its labels and values in two columns,
// however long it is.
TEST_F(BodyWindow, PrintsItsFieldsAndItsWholeReportAsText)
{
    for (const char* name : {"AURINKO", "KUU", "JUPITER"}) {
        show(name);
        const QStringList report = body->Memo1->toPlainText().split(QLatin1Char('\n'));
        const QStringList values = body->Memo2->toPlainText().split(QLatin1Char('\n'));
        // The rows are paired by index further down, so the lists must be equally long.
        ASSERT_EQ(report.size(), values.size());
        const QString pdf = dir.file(QString::fromLatin1(name) + QStringLiteral(".pdf"));
        Dialogs::setNextPrint(true, pdf);
        body->findChild<QAction*>(QStringLiteral("Tulosta1"))->trigger();
        const QStringList lines = testsupport::PdfLines(pdf);
        ASSERT_FALSE(lines.isEmpty()) << name;
        EXPECT_EQ(lines.first().trimmed(), QString::fromLatin1(name));

        // A caption and its field on one line, the fields starting at one column. The reader
        // gives a run of blanks as one.
        const auto lineOf = [&](const QString& caption, const QString& value) -> QString {
            const QString wanted = (caption + QLatin1Char(' ') + value).simplified();
            for (const QString& l : lines)
                if (l.simplified() == wanted)
                    return l;
            return {};
        };
        QList<qsizetype> valueColumns;
        const std::pair<const char*, QLineEdit*> fields[] = {
            {"Juliaaniset päivät", body->Edit1},   {"Rektaskensio", body->Edit5},    {"Deklinaatio", body->Edit7},
            {"Paikallistuntikulma", body->Edit10}, {"z   Atsimuutti", body->Edit12}, {"Lasku", body->Edit8}};
        for (const auto& [caption, edit] : fields) {
            // An empty value would leave the caption alone on the line, with no column to measure.
            ASSERT_FALSE(edit->text().isEmpty()) << name << " " << caption;
            const QString line = lineOf(QString::fromUtf8(caption), edit->text());
            ASSERT_FALSE(line.isEmpty()) << name << " " << caption << "\n"
                                         << lines.join(QLatin1Char('\n')).toStdString();
            const QString lastWord = QString::fromUtf8(caption).split(QLatin1Char(' ')).last();
            // A value that opens with a blank (" 2 h 36 m") starts where the others do.
            const qsizetype blanks =
                edit->text().size() - QString(edit->text()).remove(QRegularExpression(QStringLiteral("^ +"))).size();
            // The search begins after the caption's last word, so that letters of the caption
            // cannot be taken for the value. If the first visible character is at column 31 and
            // one blank precedes it, the field starts at column 30.
            valueColumns << line.indexOf(edit->text().simplified().left(3), line.indexOf(lastWord) + lastWord.size()) -
                                blanks;
        }
        // The columns agree when as many entries equal the first one as there are entries.
        EXPECT_EQ(std::count(valueColumns.begin(), valueColumns.end(), valueColumns.first()), valueColumns.size())
            << name << "\n"
            << lines.join(QLatin1Char('\n')).toStdString();

        // Every line of the report, its label and value apart.
        int found = 0;
        for (qsizetype i = 0; i < report.size(); ++i) {
            if (report[i].isEmpty())
                continue;
            // Label and value must share one printed line; finding them on two neighbouring lines
            // does not count.
            const QString line = lineOf(report[i], values[i]);
            EXPECT_FALSE(line.isEmpty()) << name << " " << report[i].toStdString();
            ++found;
        }
        // Rows without a label are skipped above, so this makes sure that enough rows were really
        // looked up.
        EXPECT_GT(found, 10) << name;
    }
}

} // namespace
