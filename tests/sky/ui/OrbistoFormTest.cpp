/*
 * Tests the main window, where the user sets place, date, time and difference to UT and opens the
 * other windows. Most tests build a form with makeOrbisto, act on its widgets through clicks,
 * typed keys or hand-emitted signals, and read the result from the fields, the shared context, the
 * recorded messages or the settings file. The fixture's "now" replaces the PC clock, so times are
 * exact: it starts at 10:00 UT on 15 January 2024, two hours behind local time. Settings are read
 * when a form is built and written when it is closed, so tests of stored values prepare the file
 * first or close the form before reading keys.
 */
#include "SkyUiSupport.h"

#include "support/RecordingOpener.h"

#include "core/ClockText.h"
#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "core/ui/Dialogs.h"
#include "sky/ObservingPlace.h"
#include "sky/ui/MaboutBox.h"

#include "support/EscapeKey.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using skytest::SkyWindows;

namespace {

using OrbistoWindow = SkyWindows;

// No settings file exists yet, so the fields come from built-in defaults and the clock. The first
// half checks the form before it is shown, the second half what closing it stores.
TEST_F(OrbistoWindow, FirstStartShowsHelsinkiAndThePcTimeWritingNothing)
{
    auto form = makeOrbisto();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Orbisto"));
    EXPECT_EQ(form->cbxPlace->currentText(), QStringLiteral("Helsinki"));
    const ObservingPlace p = form->place();
    EXPECT_EQ(p.latDeg, QStringLiteral("60"));
    EXPECT_EQ(p.latMin, QStringLiteral("9.7"));
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_EQ(p.lonDeg, QStringLiteral("24"));
    EXPECT_EQ(p.lonMin, QStringLiteral("57.3"));
    EXPECT_TRUE(form->RadioButton4->isChecked());
    EXPECT_EQ(p.height, QStringLiteral("0"));
    EXPECT_EQ(p.pressure, QStringLiteral("1010"));
    EXPECT_EQ(p.temperature, QStringLiteral("10"));
    EXPECT_TRUE(form->rbPcTime->isChecked());
    // The difference is what must be added to local time to get UT, so two hours east is -2 and
    // 12:00 local is 10:00 UT.
    EXPECT_EQ(form->Edit5->text(), QStringLiteral("-2"));
    EXPECT_EQ(form->edtTime->text(), QStringLiteral("10:00:00"));
    EXPECT_EQ(form->btClock1->text(), QStringLiteral("10:00:00"));
    EXPECT_EQ(form->edLocTime->text(), QStringLiteral("12:00:00"));
    EXPECT_EQ(form->date(), QDate(2024, 1, 15));
    EXPECT_EQ(form->lbWeekday->text(), QStringLiteral("maanantai"));
    EXPECT_TRUE(form->deltaFieldVisible());
    EXPECT_EQ(form->cbxPlace->count(), 3);
    EXPECT_TRUE(messages.texts().isEmpty());
    // Building the form must leave no file behind; the keys below appear through close().
    EXPECT_FALSE(dir.exists(QStringLiteral("settings.ini")));

    form->show();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(orbistoKey("LatDeg"), QStringLiteral("60"));
    EXPECT_EQ(orbistoKey("LonMin"), QStringLiteral("57.3"));
    EXPECT_EQ(orbistoKey("Place"), QStringLiteral("Helsinki"));
    EXPECT_EQ(orbistoKey("Dif"), QStringLiteral("-2"));
    EXPECT_EQ(orbistoKey("PcTime"), QStringLiteral("1"));
    EXPECT_EQ(orbistoKey("LatPos"), QStringLiteral("N"));
    EXPECT_EQ(orbistoKey("LonPos"), QStringLiteral("E"));
    EXPECT_EQ(orbistoKey("Delta"), QString());
    // The two last numbers are top and left. They are taken from the form itself, as the window
    // system chooses where it stands.
    EXPECT_EQ(orbistoKey("fOrbisto"), QStringLiteral("1,%1,%2").arg(form->y()).arg(form->x()));
    // The first start writes no default positions.
    EXPECT_EQ(orbistoKey("ResFonts"), QStringLiteral("-1"));
}

TEST_F(OrbistoWindow, SecondStartWritesTheDefaultPositionsOfTheScreen)
{
    // The first form creates the settings file on closing, which is what makes the next one a
    // second start. The temporary is destroyed at the end of this statement, before the new form
    // is built.
    makeOrbisto()->close();
    auto form = makeOrbisto();
    // A widget may have no screen of its own yet, so the primary one is the fallback. Expected
    // values are worked out from the actual screen, which lets the test run on displays of either
    // kind.
    const QScreen* s = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    const int kind = ScreenKind(s->logicalDotsPerInch(), s->geometry().width());
    EXPECT_EQ(orbistoKey("ResFonts"), kind == 2 ? QStringLiteral("2") : QStringLiteral("1"));
    EXPECT_EQ(orbistoKey("fPlanet"), kind == 2 ? QStringLiteral("0,-1,424") : QStringLiteral("0,-1,349"));
    EXPECT_EQ(orbistoKey("fIdentify"), QStringLiteral("1,21,1"));
}

TEST_F(OrbistoWindow, StoredPlaceAndOtherTimeComeBack)
{
    // The values differ from the defaults in each field checked below, so a field that was not
    // read would show. S and W also test the radio buttons that are not chosen on a first start.
    dir.write(QStringLiteral("settings.ini"), "[OrbistoForm]\r\nLatDeg=33\r\nLatMin=27\r\nLatPos=S\r\nLonDeg=70\r\n"
                                              "LonMin=40\r\nLonPos=W\r\nHeight=520\r\nPlace=Santiago\r\nTemp=25\r\n"
                                              "Pressure=1002\r\nDif=4\r\nDelta=69.2\r\nPcTime=0\r\n"
                                              "fOrbisto=1,40,60\r\n");
    auto form = makeOrbisto();
    const ObservingPlace p = form->place();
    EXPECT_EQ(p.place, QStringLiteral("Santiago"));
    EXPECT_EQ(p.latDeg, QStringLiteral("33"));
    EXPECT_TRUE(form->RadioButton2->isChecked());
    EXPECT_TRUE(form->RadioButton3->isChecked());
    EXPECT_EQ(p.height, QStringLiteral("520"));
    EXPECT_EQ(p.temperature, QStringLiteral("25"));
    EXPECT_EQ(p.pressure, QStringLiteral("1002"));
    EXPECT_TRUE(form->rbOthTime->isChecked());
    EXPECT_EQ(p.difference, QStringLiteral("4"));
    EXPECT_EQ(form->edDelta->text(), QStringLiteral("69.2"));
    EXPECT_EQ(form->pos(), QPoint(60, 40));

    // "PC-aika" stored: the difference comes from the clock, not from "Dif".
    IniFile(settingsPath()).writeString(kOrbistoSection, QStringLiteral("PcTime"), QStringLiteral("1"));
    EXPECT_EQ(makeOrbisto()->Edit5->text(), QStringLiteral("-2"));
}

TEST_F(OrbistoWindow, ChoosingAPlaceSetsItsDifferenceAndTheLocalTime)
{
    auto form = makeOrbisto();
    form->show();
    // The place must set the difference whichever time source is chosen, so the same steps run
    // under both.
    for (QRadioButton* source : {form->rbPcTime, form->rbOthTime}) {
        source->setChecked(true);
        // A time unlike the clock's is put in first; otherwise the return to 10:00:00 below would
        // prove nothing.
        form->edtTime->setText(QStringLiteral("23:30:00"));
        // textActivated is what an editable combo box emits on a user's choice; setting its text
        // in code does not emit it. The small initial letter shows that the lookup ignores case.
        emit form->cbxPlace->textActivated(QStringLiteral("santiago"));
        EXPECT_EQ(form->Edit1->text(), QStringLiteral("33"));
        EXPECT_EQ(form->Edit2->text(), QStringLiteral("27"));
        EXPECT_TRUE(form->RadioButton2->isChecked());
        EXPECT_EQ(form->Edit3->text(), QStringLiteral("70"));
        EXPECT_TRUE(form->RadioButton3->isChecked());
        EXPECT_EQ(form->Edit5->text(), QStringLiteral("4"));
        // The time goes back to the running clock, the local time follows.
        EXPECT_EQ(form->edtTime->text(), QStringLiteral("10:00:00"));
        // 10:00 UT minus 4 hours is 06:00.
        EXPECT_EQ(form->edLocTime->text(), QStringLiteral("06:00:00"));

        emit form->cbxPlace->textActivated(QStringLiteral("Nowhere"));
        // "Nowhere" is in the list, but without a difference. The field is emptied, so Santiago's
        // 4 does not linger beside the new coordinates.
        EXPECT_EQ(form->Edit5->text(), QString());
        EXPECT_EQ(form->Edit1->text(), QStringLiteral("12"));
    }
    // A real click, because setChecked does not emit clicked(). The loop ended on rbOthTime, so
    // this also switches the source back and replaces the empty difference.
    QTest::mouseClick(form->rbPcTime, Qt::LeftButton);
    EXPECT_EQ(form->Edit5->text(), QStringLiteral("-2"));
    EXPECT_EQ(form->edLocTime->text(), QStringLiteral("12:00:00"));

    // A name that is not listed, typed or chosen, changes nothing.
    QTest::keyClicks(form->cbxPlace->lineEdit(), QStringLiteral("Xyz"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("12"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Whether the difference is the PC clock's own, for the windows that compute over many dates:
// it is while "PC-aika" gave it (the picked date's summer-time switch included), not once
// it is typed, taken from the place list or "Muu aika" is chosen.
TEST_F(OrbistoWindow, TheSkyContextKnowsWhenTheDifferenceIsTheClocks)
{
    auto form = makeOrbisto();
    form->show();
    // The steps run in order on one form, each starting from the state the one before left. That
    // is why "PC-aika" returns between the others: it sets the flag to true again, so the next
    // false has to come from its own step.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool fromPc;
    } const steps[] = {
        {"start", [] {}, true},
        {"summer date", [&] { form->setDate(QDate(2024, 7, 10)); }, true},
        {"typed", [&] { QTest::keyClicks(form->Edit5, QStringLiteral("1")); }, false},
        {"PC-aika", [&] { QTest::mouseClick(form->rbPcTime, Qt::LeftButton); }, true},
        {"place", [&] { emit form->cbxPlace->textActivated(QStringLiteral("Helsinki")); }, false},
        {"PC-aika again", [&] { QTest::mouseClick(form->rbPcTime, Qt::LeftButton); }, true},
        {"Muu aika", [&] { QTest::mouseClick(form->rbOthTime, Qt::LeftButton); }, false},
    };
    for (const auto& step : steps) {
        step.act();
        // The context is asked, not the form, since that is where other windows look.
        EXPECT_EQ(context.differenceFromPc(), step.fromPc) << step.what;
    }
}

TEST_F(OrbistoWindow, OtherTimeTakesTheDifferenceOfThePlace)
{
    auto form = makeOrbisto();
    form->show();
    // This changes the text without emitting textActivated, so the difference is not taken over
    // here. The click on "Muu aika" then has to look it up by the name in the box.
    form->cbxPlace->setCurrentText(QStringLiteral("Santiago"));
    QTest::mouseClick(form->rbOthTime, Qt::LeftButton);
    EXPECT_EQ(form->Edit5->text(), QStringLiteral("4"));
    EXPECT_EQ(form->edLocTime->text(), QStringLiteral("06:00:00"));
}

TEST_F(OrbistoWindow, PickedDateSwitchesTheSummerDifference)
{
    // The clock stays in January throughout; the summer or winter difference follows from the
    // picked date alone. In July local time is three hours ahead of UT, hence -3.
    auto form = makeOrbisto();
    form->setDate(QDate(2024, 7, 10));
    EXPECT_EQ(form->Edit5->text(), QStringLiteral("-3"));
    EXPECT_EQ(form->lbWeekday->text(), QStringLiteral("keskiviikko"));
    form->setDate(QDate(2025, 1, 10));
    EXPECT_EQ(form->Edit5->text(), QStringLiteral("-2"));
    // Other differences are left alone.
    form->Edit5->setText(QStringLiteral("+1"));
    form->setDate(QDate(2024, 7, 10));
    EXPECT_EQ(form->Edit5->text(), QStringLiteral("+1"));

    // isVisibleTo tells whether the panel would show if the form did. The form is not shown in
    // this test, so isVisible would be false in each case.
    EXPECT_TRUE(form->Panel4->isVisibleTo(form.get()));
    form->setDate(QDate(2005, 6, 1));
    EXPECT_FALSE(form->Panel4->isVisibleTo(form.get()));
    form->setDate(QDate(2011, 6, 1));
    EXPECT_TRUE(form->Panel4->isVisibleTo(form.get()));
}

TEST_F(OrbistoWindow, TimeChangesTheJupiterWindowCloses)
{
    auto form = makeOrbisto();
    // A plain widget takes the part of the Jupiter window: what counts is that instantChanged is
    // sent, to which a window can tie its closing. It is shown after the form is built, so signals
    // sent during construction cannot close it.
    QWidget jupiter;
    QObject::connect(&context, &SkyContext::instantChanged, &jupiter, &QWidget::close);
    jupiter.show();
    form->Edit5->setText(QStringLiteral("-3"));
    form->edtTime->setText(QStringLiteral("23:30:00"));
    // 23:30 + 3 h = 26:30, so the local time wraps to 02:30.
    EXPECT_EQ(form->edLocTime->text(), QStringLiteral("02:30:00"));
    EXPECT_FALSE(jupiter.isVisible());
    // Shown again, so that the date change is tested apart from the changes of time and difference
    // above.
    jupiter.show();
    form->setDate(QDate(2024, 2, 1));
    EXPECT_FALSE(jupiter.isVisible());
}

TEST_F(OrbistoWindow, ClockButtonTicksOnlyWhileShown)
{
    auto form = makeOrbisto();
    EXPECT_FALSE(form->clockTicking());
    // The clock moves while the form is hidden and no tick runs. Showing must refresh the button
    // at once, or it would display the old 10:00:00 until the first tick.
    now = now.addSecs(7);
    form->show();
    EXPECT_TRUE(form->clockTicking());
    EXPECT_EQ(form->btClock1->text(), QStringLiteral("10:00:07")) << "shown with the time of its showing";
    form->hide();
    EXPECT_FALSE(form->clockTicking());
}

TEST_F(OrbistoWindow, ClockButtonAndTimeLabel)
{
    auto form = makeOrbisto();
    // 125 s is 2 min 5 s, so 10:00:00 becomes 13:02:05.
    now = now.addSecs(3 * 3600 + 125);
    // Called directly, since the timer does not run while the form is hidden. A tick moves the
    // button's text but must leave the time being computed with alone; the click below copies it
    // over.
    form->Timer1Timer();
    EXPECT_EQ(form->btClock1->text(), QStringLiteral("13:02:05"));
    EXPECT_EQ(form->edtTime->text(), QStringLiteral("10:00:00"));
    QTest::mouseClick(form->btClock1, Qt::LeftButton);
    EXPECT_EQ(form->edtTime->text(), QStringLiteral("13:02:05"));
    EXPECT_EQ(form->edLocTime->text(), QStringLiteral("15:02:05"));

    // "Ut aika": the PC's local time plus the difference.
    form->setDate(QDate(2020, 3, 4));
    // A fixed offset of two hours: 08:15:30 local plus the difference -2 gives 06:15:30 UT.
    now = QDateTime(QDate(2024, 1, 16), QTime(8, 15, 30), QTimeZone(2 * 3600));
    QTest::mouseClick(form->Label5, Qt::LeftButton);
    EXPECT_EQ(form->edtTime->text(), QStringLiteral("06:15:30"));
    EXPECT_EQ(form->lbWeekday->text(), QStringLiteral("tiistai"));
}

TEST_F(OrbistoWindow, BadLatitudeMinutesAreReportedAndSelected)
{
    // A null message marks input that must be accepted. The limits are tried from both sides: 59.9
    // passes and 60 fails, while at 90 degrees only zero minutes pass, since anything more would
    // lie beyond the pole.
    const struct {
        const char* degrees;
        const char* minutes;
        const char* message;
    } cases[] = {
        {"60", "60", "0 .. 59.9"}, {"60", "abc", "0 .. 59.9"},
        {"60", "-1", "0 .. 59.9"}, {"90", "0.5", "Not greater than 90 degrees"},
        {"90", "0", nullptr},      {"89", "59.9", nullptr},
    };
    auto form = makeOrbisto();
    for (const auto& c : cases) {
        messages.clear();
        form->Edit1->setText(QString::fromLatin1(c.degrees));
        form->Edit2->setText(QString::fromLatin1(c.minutes));
        // setText does not emit textEdited, so the signal of a typing user is sent by hand, with
        // the text already in place.
        emit form->Edit2->textEdited(form->Edit2->text());
        if (!c.message) {
            EXPECT_TRUE(messages.texts().isEmpty()) << c.degrees << " " << c.minutes;
            continue;
        }
        // Stops the test here if nothing was reported, because back() on an empty list is
        // undefined.
        ASSERT_FALSE(messages.texts().isEmpty()) << c.degrees << " " << c.minutes;
        EXPECT_EQ(messages.texts().back(), QString::fromLatin1(c.message));
        // The whole entry is selected, so that the next key typed replaces it.
        EXPECT_EQ(form->Edit2->selectedText(), form->Edit2->text());
    }
}

TEST_F(OrbistoWindow, MissingPlaceListIsReportedAndLeavesTheListEmpty)
{
    // Removed before the form is built, since the list is read during construction and the message
    // appears there.
    QFile::remove(dir.file(QStringLiteral("Positiot.txt")));
    auto form = makeOrbisto();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(" Tiedosto puuttuu tai sitä ei voi aukaistaPositiot.txt")});
    EXPECT_EQ(form->cbxPlace->count(), 0);
    // The default coordinates do not depend on the list and stay usable without it.
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("60"));
    messages.clear();
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(" Tiedosto puuttuu tai sitä ei voi aukaistaPositiot.txt")});
    // Saving reports the missing file and does not create it, so no new list holding a single
    // place comes into being.
    EXPECT_FALSE(dir.exists(QStringLiteral("Positiot.txt")));
}

TEST_F(OrbistoWindow, SaveButtonAppendsTheFieldsOfThisWindow)
{
    auto form = makeOrbisto();
    form->cbxPlace->setCurrentText(QStringLiteral("Mökki"));
    form->Edit1->setText(QStringLiteral("61"));
    form->Edit2->setText(QStringLiteral("5"));
    // Empty longitude minutes are allowed and leave nothing between the two underscores: "24__E".
    form->Edit4->setText(QString());
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Positio tallennettu tiedostoon Positiot.txt")});
    // The file is in a one-byte encoding, where 0xF6 is "ö". In the literal the escape ends before
    // "k", which is no hex digit. A line is the name, then latitude and longitude as
    // degrees_minutes_side, then the difference.
    EXPECT_EQ(dir.read(QStringLiteral("Positiot.txt")), skytest::kPlaces + "M\xF6kki=61_5_N,24__E,-2\r\n");

    messages.clear();
    // Already listed in other letter case, so nothing is added and nothing is reported. The last
    // file comparison of this test covers this click too.
    form->cbxPlace->setCurrentText(QStringLiteral("HELSINKI"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    EXPECT_TRUE(messages.texts().isEmpty());
    // Missing degrees, unlike missing minutes, stop the saving.
    form->Edit3->clear();
    form->cbxPlace->setCurrentText(QStringLiteral("Uusi"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Koordinaatit puuttuvat")});
    EXPECT_EQ(dir.read(QStringLiteral("Positiot.txt")), skytest::kPlaces + "M\xF6kki=61_5_N,24__E,-2\r\n");
}

TEST_F(OrbistoWindow, ClosingWritesTheFieldsAsTyped)
{
    auto form = makeOrbisto();
    form->show();
    // Entries that are no numbers are stored unchanged: closing neither corrects nor refuses them,
    // and the user finds the same text at the next start.
    form->Edit1->setText(QStringLiteral(""));
    form->Edit2->setText(QStringLiteral("x"));
    form->RadioButton2->setChecked(true);
    form->RadioButton3->setChecked(true);
    form->rbOthTime->setChecked(true);
    form->Edit5->setText(QStringLiteral("+5"));
    form->edDelta->setText(QStringLiteral("70.1"));
    form->edtTemperature->setText(QStringLiteral("kylmä"));
    form->findChild<QAction*>(QStringLiteral("Lopeta1"))->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(orbistoKey("LatDeg"), QString());
    EXPECT_EQ(orbistoKey("LatMin"), QStringLiteral("x"));
    EXPECT_EQ(orbistoKey("LatPos"), QStringLiteral("S"));
    EXPECT_EQ(orbistoKey("LonPos"), QStringLiteral("W"));
    EXPECT_EQ(orbistoKey("PcTime"), QStringLiteral("0"));
    EXPECT_EQ(orbistoKey("Dif"), QStringLiteral("+5"));
    EXPECT_EQ(orbistoKey("Delta"), QStringLiteral("70.1"));
    EXPECT_EQ(orbistoKey("Temp"), QStringLiteral("kylmä"));
}

TEST_F(OrbistoWindow, ButtonsNameTheBodyAndAskForTheirWindows)
{
    auto form = makeOrbisto();
    QSignalSpy body(form.get(), &TOrbistoForm::bodyRequested);
    // Each row holds the button's object name, its Finnish caption and the name it puts into
    // Label9. The caption can change without touching the lookup by object name.
    const struct {
        const char* button;
        const char* caption;
        const char* name;
    } cases[] = {
        {"Sun", "Aurinko", "AURINKO"},         {"Moon", "Kuu", "KUU"},
        {"Jupiter", "Jupiter", "JUPITER"},     {"Mars", "Mars", "MARS"},
        {"Mercury", "Merkurius", "MERKURIUS"}, {"Saturn", "Saturnus", "SATURNUS"},
        {"Venus", "Venus", "VENUS"},           {"Neptune", "Neptunus", "NEPTUNUS"},
        {"Uranus", "Uranus", "URANUS"},
    };
    int count = 0;
    for (const auto& c : cases) {
        auto* button = form->findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_TRUE(button) << c.button;
        EXPECT_EQ(button->text(), QString::fromLatin1(c.caption));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(form->Label9->text(), QString::fromLatin1(c.name));
        // The running count shows that each click sends exactly one request. gtest evaluates the
        // argument once, so the increment in it counts once per button.
        EXPECT_EQ(body.count(), ++count);
    }
    // The label carries the chosen name for the program and is not meant to be seen, so it is read
    // through its text.
    EXPECT_FALSE(form->Label9->isVisibleTo(form.get()));

    QSignalSpy stars(form.get(), &TOrbistoForm::starsRequested);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Stars")), Qt::LeftButton);
    EXPECT_EQ(form->Label9->text(), QStringLiteral("STAR"));
    EXPECT_EQ(stars.count(), 1);

    QSignalSpy almanac(form.get(), &TOrbistoForm::almanacRequested);
    // Year and check box are given values of their own, so that the two signal arguments can be
    // told from defaults.
    form->setDate(QDate(1999, 5, 5));
    form->chBChr->setChecked(true);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Almanac")), Qt::LeftButton);
    ASSERT_EQ(almanac.count(), 1);
    EXPECT_EQ(almanac.front().at(0).toInt(), 1999);
    EXPECT_TRUE(almanac.front().at(1).toBool());
    // Unchanged since the loop: the stars and the almanac have their own signals and must not ask
    // for a body window as well.
    EXPECT_EQ(body.count(), count);
}

TEST_F(OrbistoWindow, HelpOpensTheShippedPage)
{
    // Records what would be opened, so the test starts no browser and can look at the address
    // itself.
    testsupport::RecordingOpener opener;
    auto form = makeOrbisto();
    form->findChild<QAction*>(QStringLiteral("Neuvoja1"))->trigger();
    const QStringList opened = opener.opened();
    ASSERT_EQ(opened.size(), 1);
    const QString path = QUrl(opened.front()).toLocalFile();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Orbisto.html")));
    // The page is really opened and searched, as a well-formed path alone would not show that the
    // help is in place.
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("Taivaankappale")));
}

// An opener that fails (no browser, no application for the page) is told,
// not passed over in silence.
TEST_F(OrbistoWindow, HelpAndLinksThatCannotBeOpenedAreTold)
{
    testsupport::RecordingOpener opener(3);
    auto form = makeOrbisto();
    form->findChild<QAction*>(QStringLiteral("Neuvoja1"))->trigger();
    // The failure is not known when trigger() returns, so the test waits for the message.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !messages.texts().isEmpty(); }));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(" Tiedosto puuttuu tai sitä ei voi aukaistaOrbisto.html")});

    // The maker's links are there only when the build sets them.
    TMaboutBox box;
    QStringList wanted;
    for (const char* name : {"lbWeb", "lbMail"}) {
        auto* link = box.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_TRUE(link) << name;
        // A label without an address is hidden and has nothing to open, so it is left out of
        // "wanted" too.
        if (link->isHidden())
            continue;
        messages.clear();
        // Cutting at the quotation marks, part 1 is the text between the first two: <a
        // href="U">T</a> gives U.
        const QString href = link->text().section(QLatin1Char('"'), 1, 1);
        wanted << href;
        emit link->linkActivated(href);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !messages.texts().isEmpty(); })) << name;
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Ei voida nyt aukaista")}) << name;
    }
    // Each address that is set counts 1, so the sum is the number of links that should have been
    // visible.
    EXPECT_EQ(wanted.size(), int(!TMaboutBox::webAddress().isEmpty()) + int(!TMaboutBox::mailAddress().isEmpty()));
    const QStringList opened = opener.opened();
    // The help page was opened first and takes index 0; the links follow in the order they were
    // activated.
    ASSERT_EQ(opened.size(), 1 + wanted.size());
    EXPECT_EQ(opened.mid(1), wanted);
}

TEST_F(OrbistoWindow, AboutBoxTellsTheSourceOfTheFormulasAndIsDestroyedWhenClosed)
{
    auto form = makeOrbisto();
    // trigger() below blocks until the box is closed, so the checks are queued first and run
    // inside the box's own event loop. The click on OKButton ends that loop; without it the test
    // would hang.
    QTimer::singleShot(0, [&] {
        TMaboutBox* box = form->aboutBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Tietoja"));
        QStringList texts;
        for (const QLabel* l : box->findChildren<QLabel*>())
            texts << l->text();
        const QString all = texts.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QStringLiteral("Orbisto")));
        EXPECT_TRUE(all.contains(QStringLiteral("Käytetyt tähtitieteelliset kaavat ovat peräisin kirjasta\n")));
        EXPECT_TRUE(all.contains(QStringLiteral("Astronomical Algorithms")));
        EXPECT_TRUE(all.contains(QStringLiteral("1991")));
        EXPECT_TRUE(all.contains(QStringLiteral("mailto:") + TMaboutBox::mailAddress()));
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    });
    form->findChild<QAction*>(QStringLiteral("Ohjelma1"))->trigger();
    // deleteLater only posts an event, which waits for the event loop. Sending it here destroys
    // the box now, and aboutBox() can then be tested for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form->aboutBox());
}

TEST_F(OrbistoWindow, EscapeClosesTheAboutBox)
{
    auto form = makeOrbisto();
    // Shows that the queued part really ran up to the key press. Otherwise a box that did not open
    // would also leave aboutBox() null at the end and look like a success.
    bool pressed = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(form->aboutBox());
        testsupport::PressEscape(form->aboutBox());
        pressed = true;
    });
    form->findChild<QAction*>(QStringLiteral("Ohjelma1"))->trigger(); // returns once the box is closed
    EXPECT_TRUE(pressed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form->aboutBox());
}

TEST_F(OrbistoWindow, PrintsItsImageThroughThePrintDialog)
{
    auto form = makeOrbisto();
    form->show();
    const QString pdf = dir.file(QStringLiteral("orbisto.pdf"));
    // A refused dialog comes first, while no PDF exists, so a file written in spite of the refusal
    // would be noticed.
    Dialogs::setNextPrint(false);
    form->findChild<QAction*>(QStringLiteral("Tulosta1"))->trigger();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    Dialogs::setNextPrint(true, pdf);
    form->findChild<QAction*>(QStringLiteral("Tulosta1"))->trigger();
    // A size over 1000 bytes tells a printed page from an empty or barely started file without
    // tying the test to exact contents.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

} // namespace
