#include "SkyUiSupport.h"

#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "sky/SkyFolders.h"
#include "sky/ui/AlmForm.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

namespace {

const QString kFullMoon = QStringLiteral("19h 54m") + QString(12, QLatin1Char(' ')) + QStringLiteral("Täysikuu");

class DailyWindow : public skytest::SkyWindows {
protected:
    DailyWindow()
    {
        SetSkySettingsFolder(dir.path());
        ObservingPlace p = DefaultPlace();
        p.difference = QStringLiteral("-2");
        context.setPlace(p);
    }
    void key(const char* section, const char* name, const QString& value) const
    {
        IniFile(settingsPath()).writeString(QString::fromLatin1(section), QString::fromLatin1(name), value);
    }
    QString key(const char* section, const char* name) const
    {
        return IniFile(settingsPath())
            .readString(QString::fromLatin1(section), QString::fromLatin1(name), QStringLiteral("-1"));
    }
    // The daily computation switched on; the place is the stored default, Helsinki.
    void storeDailyOn(const QDate& lastShown)
    {
        key("MamForm", "Every", QStringLiteral("1"));
        key("AlmForm", "Show", ShortDateText(lastShown));
    }
    // The PC clock at noon of `today` in Finnish winter time, UT + 2.
    std::unique_ptr<TAlmForm> open()
    {
        return std::make_unique<TAlmForm>(&context, nullptr,
                                          [this] { return QDateTime(today, QTime(12, 0), QTimeZone(2 * 3600)); });
    }
    static bool waitDone(TAlmForm& f)
    {
        const QDeadlineTimer limit(180000);
        while (f.computing() && !limit.hasExpired())
            QTest::qWait(5);
        return !f.computing();
    }
    static QStringList lines(const QPlainTextEdit* memo)
    {
        const QString text = memo->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    QDate today = QDate(2024, 1, 25);
};

} // namespace

TEST_F(DailyWindow, ReadsItsKeysAndItsOwnPlaceAtCreation)
{
    key("AlmForm", "Trans", QStringLiteral("21-3"));
    key("AlmForm", "Az", QStringLiteral("300-90"));
    key("AlmForm", "fAlm", QStringLiteral("0,80,160"));
    key("OrbistoForm", "LatDeg", QStringLiteral("33"));
    key("OrbistoForm", "LatPos", QStringLiteral("S"));
    key("OrbistoForm", "LonPos", QStringLiteral("W"));
    key("OrbistoForm", "Place", QStringLiteral("Santiago"));
    auto f = open();
    EXPECT_EQ(f->objectName(), QStringLiteral("AlmForm"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Alma"));
    EXPECT_EQ(f->edTrans->text(), QStringLiteral("21-3"));
    EXPECT_EQ(f->edAz->text(), QStringLiteral("300-90"));
    EXPECT_EQ(f->edHc->text(), QString()); // a missing key empties the field
    EXPECT_EQ(f->edTrans->toolTip(), QStringLiteral("Minimiaika t tai alue esim. 21-3 yöllä."));
    EXPECT_EQ(f->edAz->toolTip(), QStringLiteral("Minimiaste tai alue esim. 300-90 pohjoinen puolisko"));
    EXPECT_EQ(f->edHc->toolTip(),
              QStringLiteral("Minimikorkeus asteina.  Jos tässä kentässä on arvo niin planeettanäyttö toimii."));
    EXPECT_EQ(f->cbPlanet->text(), QStringLiteral("Asetusnäyttö"));
    EXPECT_EQ(f->cbPlanet->toolTip(), QStringLiteral("Planeetta-asetusten näyttö"));
    EXPECT_EQ(f->lbPlace->text(), QStringLiteral("Santiago"));

    const ObservingPlace p = f->ownPlace();
    EXPECT_EQ(p.latDeg, QStringLiteral("33"));
    // Missing keys: the defaults of the stored place.
    EXPECT_EQ(p.latMin, QStringLiteral("9.7"));
    EXPECT_EQ(p.lonDeg, QStringLiteral("24"));
    EXPECT_EQ(p.lonMin, QStringLiteral("57.3"));
    EXPECT_EQ(p.height, QStringLiteral("0"));
    EXPECT_EQ(p.temperature, QStringLiteral("10"));
    EXPECT_EQ(p.pressure, QStringLiteral("1010"));
    EXPECT_EQ(p.difference, QStringLiteral("-2")); // the PC's, as the sky window takes it
    EXPECT_TRUE(f->RadioButton2->isChecked());     // "E"
    EXPECT_TRUE(f->RadioButton3->isChecked());     // "L"
    EXPECT_FALSE(f->RadioButton1->isVisibleTo(f.get()));
    EXPECT_FALSE(f->Edit1->isVisibleTo(f.get()));

    // Nothing switched on: nothing computed, nothing shown.
    EXPECT_FALSE(f->dailyComputation());
    EXPECT_EQ(f->runsStarted(), 0);
    EXPECT_FALSE(f->isVisible());

    EXPECT_FALSE(f->Panel2->isVisibleTo(f.get()));
    f->cbPlanet->click();
    EXPECT_TRUE(f->Panel2->isVisibleTo(f.get()));
    f->setSettingsView(false);
    EXPECT_FALSE(f->Panel2->isVisibleTo(f.get()));
    f->show();
    EXPECT_EQ(f->pos(), QPoint(160, 80));
}

TEST_F(DailyWindow, ClosedTodayComputesNothingAtStart)
{
    storeDailyOn(today);
    key("OrbistoForm", "Dif", QStringLiteral("-3"));
    auto f = open();
    EXPECT_EQ(f->ownPlace().difference, QStringLiteral("-3"));
    EXPECT_TRUE(f->dailyComputation());
    EXPECT_FALSE(f->computing());
    EXPECT_EQ(f->runsStarted(), 0);
    EXPECT_FALSE(f->isVisible());
}

// The year is searched on a worker: the creator gets control back at once and its timers run,
// the memos are filled when the search ends, and the view shows itself.
TEST_F(DailyWindow, ComputesOnAWorkerAndShowsTodaysFullMoon)
{
    storeDailyOn(today.addDays(-1));
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();

    auto f = open();
    QSignalSpy computed(f.get(), &TAlmForm::computed);
    ASSERT_TRUE(f->computing());
    EXPECT_TRUE(f->Memo1->toPlainText().isEmpty());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->lbToday->text(), QStringLiteral("Tänään    25.1.2024  torstai"));
    EXPECT_EQ(f->lbTomorrow->text(), QStringLiteral("Huomenna    26.1.2024  perjantai"));
    EXPECT_EQ(f->lbPosition->text(), QStringLiteral("Latitudi: 60° 9.7' N          Longitudi: 24° 57.3' E"));
    EXPECT_EQ(f->lbDif->text(), QStringLiteral("Aikaero: -2"));

    ASSERT_TRUE(waitDone(*f));
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(computed.count(), 1);
    EXPECT_TRUE(lines(f->Memo1).contains(kFullMoon)) << f->Memo1->toPlainText().toStdString();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->runsStarted(), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Two days before the full Moon neither memo holds it, and with nothing to say the view
// stays hidden.
TEST_F(DailyWindow, TheDayAfterTomorrowIsNotListed)
{
    today = QDate(2024, 1, 23);
    storeDailyOn(today.addDays(-1));
    auto f = open();
    ASSERT_TRUE(waitDone(*f));
    EXPECT_TRUE(f->Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(f->Memo2->toPlainText().isEmpty());
    EXPECT_FALSE(f->isVisible());
}

// "A&lma" while a search runs: the running one stops and only the newest fills the memos.
TEST_F(DailyWindow, ARefreshDuringASearchReplacesIt)
{
    storeDailyOn(today.addDays(-1));
    auto f = open();
    QSignalSpy computed(f.get(), &TAlmForm::computed);
    ASSERT_TRUE(f->computing());
    f->RefreshDailyView(QStringLiteral("N"), QStringLiteral("E"));
    f->RefreshDailyView(QStringLiteral("N"), QStringLiteral("E"));
    ASSERT_TRUE(waitDone(*f));
    EXPECT_EQ(computed.count(), 1);
    EXPECT_EQ(f->runsStarted(), 2);
    EXPECT_EQ(lines(f->Memo1).count(kFullMoon), 1);
}

// Jupiter at opposition transits just after local midnight, high in the south.
TEST_F(DailyWindow, PlanetLinesJoinTheEventsAndSurviveTheSearch)
{
    today = QDate(2023, 11, 3);
    auto f = open();
    f->edTrans->setText(QStringLiteral("0-4"));
    f->edAz->setText(QStringLiteral("0"));
    f->edHc->setText(QStringLiteral("10"));
    f->setHemispheres(QStringLiteral("N"), QStringLiteral("E"));
    f->RefreshDailyView(QStringLiteral("N"), QStringLiteral("E"));
    f->CheckPlanets();
    ASSERT_TRUE(f->isVisible()); // the planet line alone is worth showing
    ASSERT_TRUE(waitDone(*f));
    const QStringList memo = lines(f->Memo1);
    ASSERT_EQ(memo.filter(QStringLiteral("JUPITER    ohitus: ")).size(), 1) << memo.join(u'\n').toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("06h") + QString(20, QLatin1Char(' ')) +
                              QStringLiteral("Jupiter oppositiossa auringon suhteen")))
        << memo.join(u'\n').toStdString();
    EXPECT_TRUE(memo.last().startsWith(QStringLiteral("JUPITER")));

    // The transit hour filter decides: at 7 to 9 in the morning nothing transits.
    f->edTrans->setText(QStringLiteral("7-9"));
    f->RefreshDailyView(QStringLiteral("N"), QStringLiteral("E"));
    f->CheckPlanets();
    ASSERT_TRUE(waitDone(*f));
    EXPECT_TRUE(lines(f->Memo1).filter(QStringLiteral("ohitus")).isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The settings window's "Näytä Alma -tiedot" while the view shows its planet lines: the
// events join them, the lines stay.
TEST_F(DailyWindow, PlanetLinesStayWhenTheSettingsSwitchTheEventsOn)
{
    today = QDate(2023, 11, 3);
    auto f = open();
    f->edTrans->setText(QStringLiteral("0-4"));
    f->edAz->setText(QStringLiteral("0"));
    f->edHc->setText(QStringLiteral("10"));
    f->setHemispheres(QStringLiteral("N"), QStringLiteral("E"));
    f->CheckPlanets();
    ASSERT_EQ(lines(f->Memo1).filter(QStringLiteral("JUPITER    ohitus: ")).size(), 1);

    f->setDailyComputation(true);
    ASSERT_TRUE(waitDone(*f));
    const QStringList memo = lines(f->Memo1);
    EXPECT_EQ(memo.filter(QStringLiteral("JUPITER    ohitus: ")).size(), 1) << memo.join(u'\n').toStdString();
    EXPECT_EQ(memo.filter(QStringLiteral("Jupiter oppositiossa auringon suhteen")).size(), 1)
        << memo.join(u'\n').toStdString();
    EXPECT_TRUE(f->isVisible());
}

// The difference the PC clock had when the settings were written ("PcTime" = "1") is the
// clock's: each listed day takes the one in force on it. The full Moon of January 25 at
// 17:54 UT is 19:54 in Finnish winter time, though "-3" was written in summer; a typed
// difference ("PcTime" = "0") holds.
TEST_F(DailyWindow, TheClocksOwnDifferenceOfTheListedDays)
{
    const QTimeZone helsinki("Europe/Helsinki");
    ASSERT_TRUE(helsinki.isValid());
    today = QDate(2024, 1, 24);
    struct Case {
        const char* pcTime;
        const char* line;
    } const cases[] = {{"1", "19h 54m"}, {"0", "20h 54m"}};
    for (const auto& c : cases) {
        key("OrbistoForm", "Dif", QStringLiteral("-3"));
        key("OrbistoForm", "PcTime", QString::fromLatin1(c.pcTime));
        TAlmForm f(&context, nullptr, [this, helsinki] { return QDateTime(today, QTime(12, 0), helsinki); });
        f.RefreshDailyView(QStringLiteral("N"), QStringLiteral("E"));
        ASSERT_TRUE(waitDone(f));
        EXPECT_TRUE(lines(f.Memo2).contains(QString::fromLatin1(c.line) + QString(12, QLatin1Char(' ')) +
                                            QStringLiteral("Täysikuu")))
            << c.pcTime << ": " << f.Memo2->toPlainText().toStdString();
    }
}

TEST_F(DailyWindow, ABadPlaceIsToldOnceAndCallsForTheSettings)
{
    ObservingPlace p = context.place();
    p.latDeg.clear();
    context.setPlace(p);
    auto f = open();
    f->edHc->setText(QStringLiteral("10"));
    QSignalSpy settings(f.get(), &TAlmForm::settingsWanted);
    f->CheckPlanets();
    EXPECT_EQ(messages.texts(), QStringList{kDailyPlaceMessage});
    EXPECT_EQ(settings.count(), 1);

    // An empty altitude field switches the planet lines off: nothing is checked or told.
    messages.clear();
    f->edHc->clear();
    f->CheckPlanets();
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(DailyWindow, ClosingWritesTheDateTheFiltersAndThePlanetFlag)
{
    auto f = open();
    struct Case {
        const char* hc;
        const char* planet;
    } const cases[] = {{"10", "1"}, {"", "0"}};
    for (const auto& c : cases) {
        f->show();
        f->edTrans->setText(QStringLiteral("21-3"));
        f->edAz->setText(QStringLiteral("300-90"));
        f->edHc->setText(QString::fromLatin1(c.hc));
        f->move(50, 60);
        f->close();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(key("MamForm", "Planet"), QString::fromLatin1(c.planet)) << c.hc;
        EXPECT_EQ(key("AlmForm", "Hc"), QString::fromLatin1(c.hc));
        EXPECT_EQ(key("AlmForm", "Trans"), QStringLiteral("21-3"));
        EXPECT_EQ(key("AlmForm", "Az"), QStringLiteral("300-90"));
        EXPECT_EQ(key("AlmForm", "Show"), QStringLiteral("25.1.2024"));
        EXPECT_EQ(key("AlmForm", "fAlm"), QStringLiteral("0,%1,%2").arg(f->y()).arg(f->x()));
    }
    // Closed today: the next start computes nothing, even with the planet flag on.
    key("MamForm", "Planet", QStringLiteral("1"));
    auto next = open();
    EXPECT_EQ(next->runsStarted(), 0);
}

// The settings window's "Näytä Alma -tiedot": switched on, the view searches now unless it
// already has today's result.
TEST_F(DailyWindow, SwitchedOnFromTheSettingsComputesOnce)
{
    auto f = open();
    ASSERT_FALSE(f->dailyComputation());
    f->setDailyComputation(true);
    EXPECT_TRUE(f->computing());
    ASSERT_TRUE(waitDone(*f));
    EXPECT_TRUE(lines(f->Memo1).contains(kFullMoon));
    f->setDailyComputation(true);
    EXPECT_FALSE(f->computing());
    EXPECT_EQ(f->runsStarted(), 1);
    f->setDailyComputation(false);
    EXPECT_FALSE(f->dailyComputation());
}
