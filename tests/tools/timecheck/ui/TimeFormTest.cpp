/*
 * Drives the Qt time form against local test servers and checks what its labels, fields, buttons
 * and settings file hold afterwards. The fixture gives each test a temporary data folder, a
 * correction service bound to a chosen port, and a form that refers to that service, so a form
 * must be deleted before open() replaces the service. Requests finish later, through the event
 * loop, so the tests press buttons through click() or wait for a callback before they read a text.
 * Where a test corrects the clock, a recorder made beforehand receives the time that would be set.
 */
#include "tools/timecheck/ui/TimeForm.h"

#include "tools/timecheck/TimeCorrection.h"

#include "RecordingClockSetter.h"
#include "TestTimeServer.h"

#include "core/AppFolders.h"
#include "core/ClockText.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "support/EscapeKey.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using testsupport::TempDir;

namespace {

constexpr double kShownTolerance = 0.1; // seconds

class TimeFormTest : public ::testing::Test {
protected:
    void SetUp() override { SetDataFolder(m_dir.path()); }
    void TearDown() override
    {
        // The form refers to m_service, so it goes first, while the service still exists. After a
        // test that closed the form the QPointer is already null and the delete does nothing.
        delete m_form.data();
        SetDataFolder(QString());
    }

    // Builds a fresh service and form. Assigning m_service destroys the earlier service, so a test
    // that opens twice must be rid of its first form before the second call. Settings have to be
    // written before the call to reach the new form.
    TTimeForm& open(quint16 port = kTimePort)
    {
        m_service =
            std::make_unique<TimeCorrection>([this] { return m_dir.file(QStringLiteral("settings.ini")); }, port);
        m_form = new TTimeForm(*m_service);
        return *m_form;
    }
    // Presses a button and waits for what it started.
    void click(const char* name) const
    {
        child<QPushButton>(name)->click();
        ASSERT_TRUE(testsupport::WaitUntil([this] { return !m_form->busy(); }));
    }
    template <class T> T* child(const char* name) const
    {
        T* w = m_form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Looks for a label, then a line edit, then a button of that name, since values sit in all
    // three: btnPcTime shows the clock on a button. A combo box is not covered and is read through
    // child().
    QString text(const char* name) const
    {
        if (auto* l = m_form->findChild<QLabel*>(QString::fromLatin1(name)))
            return l->text();
        if (auto* e = m_form->findChild<QLineEdit*>(QString::fromLatin1(name)))
            return e->text();
        if (auto* b = m_form->findChild<QPushButton*>(QString::fromLatin1(name)))
            return b->text();
        ADD_FAILURE() << name;
        return {};
    }
    // "1.25 s" as a number.
    double shownDifference() const
    {
        const QString t = text("lblDiff");
        EXPECT_TRUE(t.endsWith(QStringLiteral(" s"))) << t.toStdString();
        return t.chopped(2).toDouble();
    }
    void writeSettings(const QByteArray& ini) const { m_dir.write(QStringLiteral("settings.ini"), ini); }
    IniFile settings() const { return IniFile(m_dir.file(QStringLiteral("settings.ini"))); }
    void setHost(const QString& host) const { child<QComboBox>("cbxHost")->setEditText(host); }

    TempDir m_dir;
    std::unique_ptr<TimeCorrection> m_service;
    QPointer<TTimeForm> m_form;
};

TEST_F(TimeFormTest, OpensWithItsControlsAndTheDefaultServer)
{
    TTimeForm& form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Aikakortti"));
    auto* host = child<QComboBox>("cbxHost");
    EXPECT_EQ(host->count(), 13);
    EXPECT_EQ(host->currentText(), DefaultTimeServerHost());
    EXPECT_EQ(host->toolTip(), QStringLiteral("Kulloinkin osa servereistä toimii, osa ei"));
    EXPECT_EQ(host->lineEdit()->maxLength(), 34);
    EXPECT_EQ(text("edPort"), QStringLiteral("37"));
    EXPECT_EQ(text("btnGetTime"), QStringLiteral("&Hae aika"));
    EXPECT_EQ(text("lblNote"), QStringLiteral("Korttia käytettäessä oltava yhteydessä Internetiin"));
    EXPECT_EQ(text("btnSetClock"), QStringLiteral("&Korjaa aika"));
    EXPECT_FALSE(child<QPushButton>("btnSetClock")->isEnabled());
    EXPECT_EQ(text("edConnected"), QStringLiteral("0"));
    // isVisibleTo asks whether the field would show if the form did. isVisible would be false for
    // any child of a form not yet on screen and so prove nothing.
    EXPECT_FALSE(child<QLineEdit>("edConnected")->isVisibleTo(&form));
    EXPECT_TRUE(text("StatusPanel1").isEmpty());
    for (const char* panel : {"StatusPanel1", "StatusPanel2"}) {
        QLabel* label = child<QLabel>(panel);
        EXPECT_GE(label->width(), 100) << panel;
        // Each status text fits its panel.
        for (const char* status : {"Yritetty yhteyttä", "Yhteyttä ei saatu", "Aikakatkaisu", "Korjataan"})
            EXPECT_LE(label->fontMetrics().horizontalAdvance(QString::fromUtf8(status)), label->contentsRect().width())
                << status;
    }
    EXPECT_EQ(form.menuBar()->actions().value(0)->text(), QStringLiteral("&Sulje"));
    for (const char* caption : {"Isäntä: ", "Portti: ", "Oikea paikallisaika : ", "Pc paikallisaika:", "Aikaero:"}) {
        bool found = false;
        for (QLabel* l : form.findChildren<QLabel*>())
            found = found || l->text() == QString::fromUtf8(caption);
        EXPECT_TRUE(found) << caption;
    }
    // The PC clock is on show from the start.
    bool ok = true;
    ClockRec rec;
    ParseClockTime(text("btnPcTime"), rec, ok);
    EXPECT_TRUE(ok) << text("btnPcTime").toStdString();
}

TEST_F(TimeFormTest, StoredServerAndGeometryAreAppliedAndWrittenBackOnClose)
{
    const struct {
        const char* stored;
        const char* shown;
    } hosts[] = {
        {"time-b-g.nist.gov", "time-b-g.nist.gov"},
        {"my.own.server", "my.own.server"},
        {"-1", "time.nist.gov"},
        {"", "time.nist.gov"},
    };
    for (const auto& row : hosts) {
        writeSettings(QByteArray("[TimeForm]\r\nTimeServer=") + row.stored + "\r\n");
        TTimeForm& form = open();
        EXPECT_EQ(child<QComboBox>("cbxHost")->currentText(), QString::fromLatin1(row.shown)) << row.stored;
        delete &form;
    }

    // After a leading 0, fTim holds top, left, height and width: 40,50,700,500 is a window at x
    // 50, y 40, 500 wide and 700 high. Both pairs run vertical first, the reverse of QPoint and
    // QSize, so move(60, 70) below is written back as 70,60.
    writeSettings("[MamForm]\r\nfTim=0,40,50,700,500\r\n[TimeForm]\r\nTimeServer=time-c-b.nist.gov\r\n");
    TTimeForm& form = open();
    EXPECT_EQ(form.pos(), QPoint(50, 40));
    EXPECT_EQ(form.size(), QSize(500, 700));
    setHost(QStringLiteral("time-a-wwv.nist.gov"));
    form.move(60, 70);
    QTest::qWait(10);
    form.menuBar()->actions().value(0)->trigger();
    // An object released with deleteLater lives on until its DeferredDelete event is delivered.
    // Sending those events here destroys the form now, so m_form can be checked on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_form.isNull()); // destroyed when closed
    EXPECT_EQ(settings().readString(QStringLiteral("MamForm"), QStringLiteral("fTim"), {}),
              QStringLiteral("0,70,60,700,500"));
    EXPECT_EQ(settings().readString(QStringLiteral("TimeForm"), QStringLiteral("TimeServer"), {}),
              QStringLiteral("time-a-wwv.nist.gov"));
}

TEST_F(TimeFormTest, EscapeClosesLikeSuljeWritingThePlace)
{
    writeSettings("[MamForm]\r\nfTim=0,40,50,300,400\r\n");
    TTimeForm& form = open();
    form.move(60, 70);
    QTest::qWait(10);
    testsupport::PressEscape(&form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_form.isNull());
    EXPECT_EQ(settings().readString(QStringLiteral("MamForm"), QStringLiteral("fTim"), {}),
              QStringLiteral("0,70,60,300,400"));
}

TEST_F(TimeFormTest, MalformedOrTinyGeometryKeepsTheWindowUsable)
{
    // The new data folder has no settings file yet, so this form shows the place and size it has
    // by design. Both cases below compare against them.
    open();
    const QPoint designedPos = m_form->pos();
    const QSize designed = m_form->size();
    delete m_form.data();

    writeSettings("[MamForm]\r\nfTim=0,x,y,z,w\r\n");
    open();
    EXPECT_EQ(m_form->pos(), designedPos);
    EXPECT_EQ(m_form->size(), designed);
    delete m_form.data();

    // Position and size are judged apart: 5 by 5 is refused as a size, while top 10 and left 20
    // beside it are still used. In the case above, letters make both fall back.
    writeSettings("[MamForm]\r\nfTim=0,10,20,5,5\r\n");
    open();
    EXPECT_EQ(m_form->pos(), QPoint(20, 10));
    EXPECT_EQ(m_form->size(), designed);
}

TEST_F(TimeFormTest, ServerAheadShowsTheDifferenceAndTheCorrectedClockRuns)
{
    auto server = TestTimeServer::offset(1.25);
    TTimeForm& form = open(server.port());
    setHost(QStringLiteral("127.0.0.1"));
    click("btnGetTime");

    EXPECT_EQ(text("StatusPanel1"), QStringLiteral("Yritetty yhteyttä"));
    EXPECT_EQ(text("StatusPanel2"), QStringLiteral("Yhteys saatu"));
    EXPECT_NEAR(shownDifference(), 1.25, kShownTolerance);
    EXPECT_EQ(text("edConnected"), QStringLiteral("1"));
    EXPECT_TRUE(child<QPushButton>("btnSetClock")->isEnabled());
    EXPECT_TRUE(text("edServerTime").startsWith(QStringLiteral("    ")));
    // The label shows the difference as 1.25 s, but the offset used by the running clock is in
    // whole seconds, so it is 1.
    EXPECT_EQ(form.clockOffset(), 1);

    // The once-a-second display runs one whole second ahead of the PC.
    const QTime before = QTime::currentTime();
    // The tick is called directly, without waiting for the timer. The second may change during the
    // call, so the PC time is taken before and after and either is accepted: around 12:00:00.999
    // the corrected display may read 12:00:01 or 12:00:02.
    form.Timer1Timer();
    const QTime after = QTime::currentTime();
    const QString shown = text("edServerTime");
    EXPECT_TRUE(shown == QStringLiteral("    ") + ClockText(before.addSecs(1)) ||
                shown == QStringLiteral("    ") + ClockText(after.addSecs(1)))
        << shown.toStdString();
    EXPECT_TRUE(text("btnPcTime") == ClockText(before) || text("btnPcTime") == ClockText(after));

    // Choosing another host clears the status panels.
    setHost(QStringLiteral("localhost"));
    EXPECT_TRUE(text("StatusPanel1").isEmpty());
    EXPECT_TRUE(text("StatusPanel2").isEmpty());
}

TEST_F(TimeFormTest, UnreachableOrSilentServerLeavesCorrectionDisabled)
{
    // Both servers must live through the whole loop, since rows keeps just their port numbers.
    auto silent = TestTimeServer::silent();
    UnansweredListener dead;
    const struct {
        const char* name;
        quint16 port;
    } rows[] = {{"refused", ClosedLocalPort()}, {"silent", silent.port()}, {"dead host", dead.port()}};
    for (const auto& row : rows) {
        open(row.port);
        setHost(QStringLiteral("127.0.0.1"));
        QElapsedTimer watch;
        watch.start();
        click("btnGetTime");
        // The window is held no longer than the time-out.
        EXPECT_LT(watch.elapsed(), 4000) << row.name;
        EXPECT_EQ(text("StatusPanel1"), QStringLiteral("Yritetty yhteyttä")) << row.name;
        EXPECT_EQ(text("StatusPanel2"), QStringLiteral("Yhteyttä ei saatu")) << row.name;
        EXPECT_FALSE(child<QPushButton>("btnSetClock")->isEnabled()) << row.name;
        EXPECT_EQ(text("edConnected"), QStringLiteral("0")) << row.name;
        EXPECT_TRUE(text("lblDiff").isEmpty()) << row.name;

        // ReadServerTime alone ends on "Ei yhteyttä".
        std::optional<bool> read;
        // The optional keeps "no answer yet" apart from "answered false". The callback writes to
        // this local variable by reference, so the test waits for it before the variable goes out
        // of scope.
        m_form->ReadServerTime([&](bool ok) { read = ok; });
        ASSERT_TRUE(testsupport::WaitUntil([&] { return read.has_value(); })) << row.name;
        EXPECT_FALSE(*read) << row.name;
        EXPECT_EQ(text("StatusPanel2"), QStringLiteral("Ei yhteyttä")) << row.name;
        delete m_form.data();
    }
}

TEST_F(TimeFormTest, CorrectionSetsTheClockAndTheNewDifferenceIsNearZero)
{
    auto server = TestTimeServer::offset(1.25);
    // The recorder is not passed to the form or the service: making it is enough for the
    // correction to reach it. It has to exist before btnSetClock is pressed.
    RecordingClockSetter setter;
    // After the clock is set, the PC agrees with the server.
    setter.onSet = [&server](const QDateTime&) { server.setOffset(0); };
    open(server.port());
    setHost(QStringLiteral("127.0.0.1"));
    click("btnGetTime");
    ASSERT_TRUE(child<QPushButton>("btnSetClock")->isEnabled());

    // The button corrects the clock and then shows a new difference. By then onSet has moved the
    // server to offset 0, so the label goes from about 1.25 to about 0.
    click("btnSetClock");
    EXPECT_EQ(text("StatusPanel1"), QStringLiteral("Korjataan"));
    EXPECT_EQ(text("StatusPanel2"), QStringLiteral("Korjattu"));
    ASSERT_EQ(setter.times.size(), 1);
    // The recorded time was about 1.25 s ahead of the PC when it was set. The PC clock has run on
    // since, which shrinks the gap, so a full second of slack is allowed.
    EXPECT_NEAR(QDateTime::currentDateTime().msecsTo(setter.times[0]) / 1000.0, 1.25, 1.0);
    EXPECT_NEAR(shownDifference(), 0.0, kShownTolerance);
}

TEST_F(TimeFormTest, CorrectionThatFailsShowsNoConnection)
{
    auto server = TestTimeServer::offset(1.25);
    open(server.port());
    setHost(QStringLiteral("127.0.0.1"));
    // A successful read has to come first: the correction button starts disabled, and click() on a
    // disabled QPushButton does nothing.
    click("btnGetTime");
    {
        // Each recorder has its own block, so the first is gone before the second is made. This
        // one notes the attempt and then reports failure, hence one entry in times.
        RecordingClockSetter refusing(false); // no right to set the time
        click("btnSetClock");
        EXPECT_EQ(text("StatusPanel2"), QStringLiteral("Ei yhteyttä"));
        EXPECT_EQ(refusing.times.size(), 1);
    }
    {
        RecordingClockSetter setter;
        server.setMode(TestTimeServer::Mode::Silent); // no whole answer: nothing to set
        click("btnSetClock");
        EXPECT_EQ(text("StatusPanel2"), QStringLiteral("Ei yhteyttä"));
        EXPECT_TRUE(setter.times.isEmpty());
    }
}

TEST_F(TimeFormTest, FarRepliesAreShownAndOnlyAPlausibleOneSetsTheClock)
{
    // 631152000 is the start of 1990 in Unix seconds. The time protocol sends a 32-bit count of
    // seconds since 1900, by which 0x7fffffff would fall in 1968; it is expected to be read one
    // round of 2^32 seconds later, in 2104. The first row must leave the clock alone, the second
    // must set it once.
    const struct {
        const char* name;
        QByteArray reply;
        QDateTime server;
        const char* afterCorrection;
    } rows[] = {
        {"1990", TimeProtocolBytes(631152000), QDateTime(QDate(1990, 1, 1), QTime(0, 0), Qt::UTC), "Ei yhteyttä"},
        {"2104", QByteArray("\x7f\xff\xff\xff", 4), QDateTime(QDate(2104, 2, 26), QTime(9, 42, 23), Qt::UTC),
         "Korjattu"},
    };
    for (const auto& row : rows) {
        auto server = TestTimeServer::bytes(row.reply);
        RecordingClockSetter setter;
        TTimeForm& form = open(server.port());
        setHost(QStringLiteral("127.0.0.1"));
        click("btnGetTime");
        EXPECT_EQ(text("StatusPanel2"), QStringLiteral("Yhteys saatu")) << row.name;
        const double expected = QDateTime::currentDateTime().msecsTo(row.server) / 1000.0;
        EXPECT_NEAR(shownDifference(), expected, 1.0) << row.name;
        // The running display keeps the server's time of day (whole seconds, so
        // within one second of the reply).
        form.Timer1Timer();
        // The display is in local time. QTime::addSecs wraps at midnight, so one second before
        // 00:00:00 is compared as 23:59:59.
        const QTime serverTime = row.server.toLocalTime().time();
        QStringList near;
        for (int s : {-1, 0, 1})
            near << QStringLiteral("    ") + ClockText(serverTime.addSecs(s));
        EXPECT_TRUE(near.contains(text("edServerTime"))) << row.name << " " << text("edServerTime").toStdString();

        click("btnSetClock");
        EXPECT_EQ(text("StatusPanel2"), QString::fromUtf8(row.afterCorrection)) << row.name;
        EXPECT_EQ(setter.times.size(), QString::fromUtf8(row.afterCorrection) == QStringLiteral("Korjattu") ? 1 : 0)
            << row.name;
        delete m_form.data();
    }
}

TEST_F(TimeFormTest, SyncClockIsSilentAndLeavesTheControlsAlone)
{
    // The reminder's correction goes through the service while the window is open.
    RecordingMessagePort messages;
    RecordingClockSetter setter;
    const auto syncClock = [this](const QString& host) {
        std::optional<bool> corrected;
        // Goes straight to the service, with the form as its second argument, and through no
        // button. If no answer comes in time, a failure is recorded and the result counts as
        // false.
        m_service->correct(host, m_form, [&](bool set) { corrected = set; });
        EXPECT_TRUE(testsupport::WaitUntil([&] { return corrected.has_value(); }));
        return corrected.value_or(false);
    };
    open(ClosedLocalPort());
    setHost(QStringLiteral("127.0.0.1"));
    // Taken from a form that has made no request of its own. The later texts come from a second
    // form, after a correction that succeeded, and must still equal this untouched state.
    const QStringList before{text("StatusPanel1"), text("StatusPanel2"), text("lblDiff"), text("edServerTime"),
                             text("edConnected")};
    EXPECT_FALSE(syncClock(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(setter.times.isEmpty());

    auto server = TestTimeServer::offset(0.5);
    delete m_form.data();
    open(server.port());
    setHost(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(syncClock(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(setter.times.size(), 1);
    const QStringList after{text("StatusPanel1"), text("StatusPanel2"), text("lblDiff"), text("edServerTime"),
                            text("edConnected")};
    EXPECT_EQ(after, before);
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace
