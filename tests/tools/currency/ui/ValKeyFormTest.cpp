/*
 * Drives the currency converter window much as a user would, by typing, clicking, triggering menu
 * actions and closing, and checks what it shows, stores and reports. The fixture points the data
 * folder at a temporary directory, seeds rahix.ini there, and builds a RatesService before the
 * TValKeyForm that uses it. Downloads go to servers or unused ports on the local machine, and
 * their outcome is read from the rate boxes, the download row, the status bar and Valuta.txt. A
 * restart of the program is played by closing the window and opening a new one on the file it
 * left. The form holds a pointer to the service, so the window has to be destroyed before the
 * service is replaced or released.
 */
#include "tools/currency/ui/ValKeyForm.h"
#include "tools/currency/ui/AvboutBox.h"
#include "tools/currency/ui/LoadForm.h"

#include "RatesFixtures.h"
#include "RawHttpServer.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/TextFile.h"
#include "support/EscapeKey.h"
#include "support/TestSupport.h"
#include "tools/currency/RahixSettings.h"
#include "tools/currency/RatesService.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <QTreeWidget>
#include <algorithm>

using testsupport::TempDir;

namespace {

// Upper bound for a wait, not a delay: qWaitFor returns as soon as its condition holds. It stays
// above the 10000 ms deadline set in makeRates, so a stuck download ends by its own limit before
// the test gives up.
constexpr int kWaitMs = 20000;

// Several entries are odd on purpose for the tests below. CHF is absent, IDR holds a colon and
// must be refused as a rate, and Form is top before left, so 40,70 opens the window at x 70, y 40.
// Update=0 keeps a plain open() from starting a download.
const QByteArray kStoredIni = "[ValKeyForm]\r\n"
                              "Url=http://127.0.0.1:9/kurssit\r\n"
                              "Date=3.4.2024\r\n"
                              "EUR=1\r\n"
                              "USD=1.5\r\n"
                              "GBP=0.85\r\n"
                              "JPY=150\r\n"
                              "SEK=11.25\r\n"
                              "AED=3.9\r\n"
                              "IDR=12:00\r\n"
                              "Form=40,70\r\n"
                              "Update=0\r\n";

// Gives each test its own folder, message recorder, service and window. The window destroys itself
// when closed, which is why it is held by a QPointer that turns null, and why deleting it again in
// TearDown does no harm.
class ValKeyFormTest : public ::testing::Test {
protected:
    void SetUp() override { SetDataFolder(m_dir.path()); }
    void TearDown() override
    {
        // The window goes first because it was given a bare pointer to the service that the next
        // line destroys.
        delete m_form.data();
        m_rates.reset();
        // The data folder is set for the whole process, so it must not go on naming a directory
        // that is destroyed with this fixture.
        SetDataFolder(QString());
    }

    // The rates as the program holds them after a start, with downloads that end soon.
    void makeRates(const QString& folder)
    {
        // A window from an earlier open() still points at the old service, which the next line
        // destroys.
        delete m_form.data();
        m_rates = std::make_unique<RatesService>(RatesFilesIn(folder));
        // Copied, changed and set back, so the limits not named here, such as the one on size,
        // keep the service's own values.
        HttpLimits limits = m_rates->limits();
        limits.silenceMs = 3000;
        limits.deadlineMs = 10000;
        m_rates->setLimits(limits);
    }

    // A new start of the program: the rates read again, the window opened.
    TValKeyForm& open(const QByteArray& ini = kStoredIni)
    {
        // A null array, as in open(QByteArray()), leaves rahix.ini as the last window saved it;
        // that is how a test restarts the program on its own saved data. Without an argument the
        // file is overwritten with kStoredIni.
        if (!ini.isNull())
            m_dir.write(QStringLiteral("rahix.ini"), ini);
        makeRates(m_dir.path());
        m_form = new TValKeyForm(m_rates.get());
        // A fixed today makes saved dates predictable: a save on this day writes 7.6.2024. It is
        // set before show(), so nothing that happens on showing sees the real date.
        m_form->setToday([] { return QDate(2024, 6, 7); });
        m_form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_form));
        return *m_form;
    }
    // A wrong name is reported here and null is returned, since the ASSERT macros of the test
    // library cannot leave a function that returns a value. Callers that use the result at once
    // rely on the name being right.
    template <class T> T* child(const QString& name) const
    {
        T* w = m_form->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* rateBox(const char* code) const
    {
        // The code is turned into the currency's index and the index into the widget name, so the
        // tests speak of "USD" and do not depend on the order of the currency table.
        return child<QLineEdit>(RateBoxName(CurrencyIndex(QLatin1String(code))));
    }
    QString sum(const char* code) const
    {
        return child<QLineEdit>(SumBoxName(CurrencyIndex(QLatin1String(code))))->text();
    }
    QRadioButton* button(const char* code) const
    {
        return child<QRadioButton>(CurrencyButtonName(CurrencyIndex(QLatin1String(code))));
    }
    QString text(const char* name) const { return child<QLabel>(QString::fromLatin1(name))->text(); }
    QLineEdit* feed() const { return child<QLineEdit>(QStringLiteral("edFeed")); }
    // A whole amount at once, as when pasted: one change of the box.
    void pasteAmount(const QString& amount) { feed()->setText(amount); }
    // Types into the amount box as the user does, after clearing it quietly.
    void typeAmount(const QString& amount)
    {
        {
            // Emptying the box normally brings up the request for an amount. The blocker lives
            // only to the end of this inner block, so the clearing is silent while the typing
            // after it is not.
            const QSignalBlocker quiet(feed());
            feed()->clear();
        }
        // One change for each character: typing 100 makes the window calculate for 1, 10 and 100
        // in turn. Use pasteAmount where a single change matters.
        QTest::keyClicks(feed(), amount);
    }
    QString stored(const char* key) const
    {
        // The file is read afresh on each call, so it shows what has really been written. The
        // default -1 tells a key that is missing from one stored with an empty value.
        return IniFile(m_dir.file(QStringLiteral("rahix.ini")))
            .readString(QStringLiteral("ValKeyForm"), QString::fromLatin1(key), QStringLiteral("-1"));
    }
    // Runs "&Kurssit" against `url` and waits for the download window to read the page and close.
    void fetchRates(const QString& url)
    {
        // Meant for downloads that succeed, because the window closes by itself only then; after a
        // failure it stays open and the final wait would run out. An ASSERT here ends this helper
        // but not the test that called it.
        child<QLineEdit>(QStringLiteral("edUrl"))->setText(url);
        m_form->findChild<QAction*>(QStringLiteral("GetRates1"))->trigger();
        QPointer<TLoadForm> load = m_form->loadForm();
        ASSERT_NE(load, nullptr);
        EXPECT_TRUE(load->isVisible());
        // Opened at the currency window's left edge, just below it.
        const QRect owner = m_form->frameGeometry();
        EXPECT_EQ(load->frameGeometry().topLeft(), QPoint(owner.left(), owner.top() + owner.height()));
        // Hidden and destroyed both count as closed, and the QPointer makes the check valid in
        // either case.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !load || !load->isVisible(); }, kWaitMs));
    }

    // The download row's state once it has ended.
    QString rowState() const
    {
        // Empty while there is no download window, no list or no row yet, so callers can poll it
        // at any moment. Column 1 is the state column.
        TLoadForm* load = m_form->loadForm();
        QTreeWidget* list = load ? load->findChild<QTreeWidget*>(QStringLiteral("lvLataukset")) : nullptr;
        return list && list->topLevelItemCount() ? list->topLevelItem(0)->text(1) : QString();
    }
    bool waitForRowEnd() const
    {
        // "Lataus" is the state of a running download. An empty state counts as not ended,
        // otherwise the wait could finish before the row exists.
        return QTest::qWaitFor([&] { return !rowState().isEmpty() && rowState() != QStringLiteral("Lataus"); },
                               kWaitMs);
    }

    TempDir m_dir;
    RecordingMessagePort m_messages;
    std::unique_ptr<RatesService> m_rates;
    // Does not own the window; it turns null when the window is destroyed, which the tests use to
    // wait for a close to finish.
    QPointer<TValKeyForm> m_form;
};

TEST_F(ValKeyFormTest, OpensWithTheStoredRatesAndEveryControl)
{
    TValKeyForm& form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Rahix"));
    EXPECT_EQ(form.toolTip(), QStringLiteral("Click Size to open to a large window"));
    EXPECT_EQ(form.pos(), QPoint(70, 40));

    QStringList menu;
    // Name and caption are joined into one text, so a single comparison pins the names, the
    // captions and the order of the menu.
    for (QAction* a : form.menuBar()->actions())
        menu << a->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Close1=&Sulje"), QStringLiteral("Size1=&Avaa"),
                                 QStringLiteral("GetRates1=&Kurssit"), QStringLiteral("OwnSave1=&Tallenna"),
                                 QStringLiteral("Reset1=&Alkuasetukset"), QStringLiteral("Help1=&Neuvoja")}));
    EXPECT_EQ(form.findChild<QAction*>(QStringLiteral("Size1"))->toolTip(),
              QStringLiteral("Lomake isoksi ja taas pieneksi"));

    for (int i = 0; i < kCurrencyCount; ++i) {
        const CurrencyRow& row = CurrencyRows()[i];
        QRadioButton* b = child<QRadioButton>(CurrencyButtonName(i));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QLatin1String(row.code));
        EXPECT_EQ(b->toolTip(), QLatin1String(row.hint));
        EXPECT_NE(child<QLineEdit>(SumBoxName(i)), nullptr);
    }
    EXPECT_TRUE(button("EUR")->isChecked());
    // The loop above takes its names from CurrencyButtonName; this spells one out, so a change of
    // the naming scheme itself is noticed.
    EXPECT_NE(form.findChild<QRadioButton*>(QStringLiteral("btUSD")), nullptr);
    EXPECT_EQ(text("lblFeed"), QStringLiteral("EUR"));
    EXPECT_EQ(feed()->toolTip(), QStringLiteral("Give the amount of money"));
    EXPECT_EQ(text("lbFormer"), QStringLiteral("Entisiä eurooppalaisia valuuttoja"));

    // Stored rates, the date and the address; the former currencies' fixed rates.
    EXPECT_EQ(rateBox("USD")->text(), QStringLiteral("1.5"));
    EXPECT_EQ(rateBox("CHF")->text(), QString()); // not in the file
    EXPECT_EQ(rateBox("IDR")->text(), QString()); // a colon is no rate
    // The former currencies are not in the stored file, so their rates must come from the program
    // itself.
    EXPECT_EQ(rateBox("FIM")->text(), QStringLiteral("5.94573"));
    EXPECT_EQ(rateBox("GDR")->text(), QStringLiteral("340.750"));
    EXPECT_EQ(text("lbDate"), QStringLiteral("3.4.2024"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("edUrl"))->text(), QStringLiteral("http://127.0.0.1:9/kurssit"));

    auto* refresh = child<QLabel>(QStringLiteral("lbRefresh"));
    EXPECT_EQ(refresh->text(), QStringLiteral("Päivitetty:"));
    EXPECT_TRUE(refresh->font().underline());
    EXPECT_EQ(refresh->cursor().shape(), Qt::PointingHandCursor);
    auto* update = child<QCheckBox>(QStringLiteral("cbUpdate"));
    EXPECT_EQ(update->text(), QStringLiteral("&Päivitys käynnistettäessä"));
    EXPECT_FALSE(update->isChecked());   // as the file says
    EXPECT_EQ(form.loadForm(), nullptr); // so nothing is fetched
    EXPECT_EQ(text("lbUrl"), QStringLiteral("Url:"));
}

// The stored date decides whether the file counts. The first round has no file, the second has an
// address and a USD rate but no date, and both must give the same empty boxes.
TEST_F(ValKeyFormTest, WithoutAStoredDateTheBoxesAndAddressStayEmptyUntilReset)
{
    for (const QByteArray& ini : {QByteArray(), QByteArray("[ValKeyForm]\r\nUrl=http://a/b\r\nUSD=1.1\r\n")}) {
        TempDir fresh;
        // A folder of its own for each round, so the first round really starts without a file.
        SetDataFolder(fresh.path());
        if (!ini.isNull())
            fresh.write(QStringLiteral("rahix.ini"), ini);
        makeRates(fresh.path());
        // The window is never shown here, so the boxes must already be right when the constructor
        // returns.
        m_form = new TValKeyForm(m_rates.get());
        EXPECT_EQ(rateBox("USD")->text(), QString());
        EXPECT_EQ(rateBox("BEF")->text(), QStringLiteral("40.3399"));
        auto* url = child<QLineEdit>(QStringLiteral("edUrl"));
        EXPECT_EQ(url->text(), QString());
        m_form->findChild<QAction*>(QStringLiteral("Reset1"))->trigger();
        // Reset fills in the default address whether or not the file held another one.
        EXPECT_EQ(url->text(), DefaultRatesUrl());
        delete m_form.data();
    }
}

TEST_F(ValKeyFormTest, TypedAmountsAndCurrencyClicksShowTheSums)
{
    open();
    // The sum is amount / base rate × target rate. With EUR at 1, 100 gives 150.00 for USD at 1.5
    // and 594.573, shown as 594.57, for FIM at 5.94573.
    typeAmount(QStringLiteral("100"));
    EXPECT_EQ(sum("EUR"), QStringLiteral("100.00"));
    EXPECT_EQ(sum("USD"), QStringLiteral("150.00"));
    EXPECT_EQ(sum("JPY"), QStringLiteral("15000.00"));
    EXPECT_EQ(sum("FIM"), QStringLiteral("594.57"));
    EXPECT_EQ(sum("CHF"), QStringLiteral("0.00")); // an empty rate box

    // Clicking a currency makes the amount that currency's.
    QTest::mouseClick(button("USD"), Qt::LeftButton);
    EXPECT_TRUE(button("USD")->isChecked());
    EXPECT_EQ(text("lblFeed"), QStringLiteral("USD"));
    // The same 100 now counts as dollars: 100 / 1.5 is 66.67 euros.
    EXPECT_EQ(sum("EUR"), QStringLiteral("66.67"));
    EXPECT_EQ(sum("USD"), QStringLiteral("100.00"));

    // Each row picks a base, types an amount and reads one sum. The million euros pass although
    // the yen sum is 150 million, because the limit of 100000000 is applied to the amount times
    // the base currency's rate, here 1. The full text 150000000.00 has twelve characters and loses
    // its last two.
    const struct {
        const char* base;
        const char* amount;
        const char* code;
        const char* sum;
    } rows[] = {
        {"EUR", "0.125", "EUR", "0.12"}, // ties to even at the cent
        {"EUR", "0.375", "EUR", "0.38"},    {"EUR", "-12.5", "USD", "-18.75"},
        {"EUR", "12,5", "USD", "18.75"}, // a decimal comma, as a Finnish user types it
        {"EUR", "12x5", "USD", "18.00"}, // an amount change reads the leading number
        {"JPY", "100000", "EUR", "666.67"}, {"EUR", "1000000", "JPY", "150000000."}, // cut to ten characters
        {"BEF", "100", "EUR", "2.48"},                                               // a former currency's own rate
    };
    for (const auto& row : rows) {
        // setChecked emits no clicked signal, so the amount typed next must be counted in the
        // checked currency without the help of a click.
        button(row.base)->setChecked(true);
        typeAmount(QString::fromLatin1(row.amount));
        EXPECT_EQ(text("lblFeed"), QLatin1String(row.base)) << row.amount;
        EXPECT_EQ(sum(row.code), QLatin1String(row.sum)) << row.base << " " << row.amount;
    }
    // Typing passes through texts that are not yet numbers, such as the lone minus sign of -12.5,
    // and none of these may raise a message.
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(ValKeyFormTest, RefusedAmountsKeepTheSumsAndSayWhy)
{
    open();
    // The rates are set before the amount, because only an amount change or a currency click
    // calculates: 20 × 60 gives 1200.00.
    rateBox("SEK")->setText(QStringLiteral("60"));
    rateBox("GBP")->setText(QStringLiteral("100"));
    pasteAmount(QStringLiteral("20"));
    EXPECT_EQ(sum("SEK"), QStringLiteral("1200.00"));

    // Editing a rate recalculates nothing.
    rateBox("SEK")->setText(QStringLiteral("61"));
    EXPECT_EQ(sum("SEK"), QStringLiteral("1200.00"));

    // 2000000 × 60 is above 100000000: refused on the click and on the change.
    rateBox("SEK")->setText(QStringLiteral("60"));
    pasteAmount(QStringLiteral("2000000"));
    // The paste above was still counted in euros, 2000000 × 1, and accepted. Only with SEK as the
    // base does the product reach 120000000 and get refused, yet the label has already moved to
    // SEK.
    QTest::mouseClick(button("SEK"), Qt::LeftButton);
    EXPECT_EQ(text("lblFeed"), QStringLiteral("SEK"));
    EXPECT_EQ(m_messages.texts(), QStringList{QStringLiteral("Liian iso luku")});
    m_messages.clear();
    const QString kept = sum("EUR");
    pasteAmount(QStringLiteral("2000001"));
    EXPECT_EQ(m_messages.texts().value(0), QStringLiteral("Liian iso luku"));
    EXPECT_EQ(sum("EUR"), kept);

    // 1000000 × 100 is not above it.
    m_messages.clear();
    // The box still holds 2000001, and times 100 that is over the limit. No message is expected
    // even so, because checking the button from code is neither a click nor an amount change.
    button("GBP")->setChecked(true);
    pasteAmount(QStringLiteral("1000000"));
    EXPECT_TRUE(m_messages.texts().isEmpty());
    EXPECT_EQ(sum("EUR"), QStringLiteral("10000.00"));

    // An amount that is no number: the click does nothing at all.
    pasteAmount(QStringLiteral("12x5"));
    // The paste read the leading 12, so with GBP at 100 the USD sum is 12 / 100 × 1.5 = 0.18. Had
    // the click calculated with USD as the base, it would show 12.00. Only the label follows the
    // click.
    const QString before = sum("USD");
    QTest::mouseClick(button("USD"), Qt::LeftButton);
    EXPECT_EQ(text("lblFeed"), QStringLiteral("USD"));
    EXPECT_EQ(sum("USD"), before);

    // Emptying the box asks for an amount and keeps the sums.
    m_messages.clear();
    // Selecting all first makes the emptying one single change, so exactly one message is
    // expected.
    QTest::keyClick(feed(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(feed(), Qt::Key_Backspace);
    EXPECT_EQ(m_messages.texts(), QStringList{QStringLiteral("Anna rahamäärä")});
    EXPECT_EQ(sum("USD"), before);
}

TEST_F(ValKeyFormTest, RatesFetchedFromAServerInEitherFormatFillTheBoxes)
{
    // Each row also lists currencies the page does not set. They keep their stored value, as AED
    // does at 3.9, or stay empty when the file had none, as MLT does in the second row.
    const struct {
        const char* name;
        QByteArray body;
        const char* date;
        std::vector<std::pair<const char*, const char*>> rates; // code, box text after the fetch
    } rows[] = {
        {"text rows",
         TextRatesBody(),
         "14.12.2006",
         {{"USD", "1.3246"},
          {"JPY", "155.2300"},
          {"MLT", "0.4293"},
          {"EUR", "1.0000"},
          {"GBP", "0.85"},
          {"AED", "3.9"},
          {"FIM", "5.94573"}}},
        {"reference xml",
         ReferenceRatesXml(),
         "5.6.2024",
         {{"USD", "1.0867"},
          {"JPY", "169.1900"},
          {"GBP", "0.8510"},
          {"IDR", "17709.1700"},
          {"EUR", "1"},
          {"AED", "3.9"},
          {"MLT", ""}}},
    };
    for (const auto& row : rows) {
        const QByteArray answer = HttpAnswer(row.body);
        RawHttpServer server(answer);
        // Writes kStoredIni again, so the second format starts from the stored rates and not from
        // those the first one fetched.
        open();
        fetchRates(server.url(QStringLiteral("/kurssit")));
        for (const auto& [code, rate] : row.rates)
            EXPECT_EQ(rateBox(code)->text(), QLatin1String(rate)) << row.name << " " << code;
        EXPECT_EQ(text("lbDate"), QLatin1String(row.date)) << row.name;
        EXPECT_EQ(m_form->statusText(), QStringLiteral("Kurssit päivitetty")) << row.name;
        auto* refresh = child<QLabel>(QStringLiteral("lbRefresh"));
        EXPECT_EQ(refresh->text(), QStringLiteral("Päivitetty:"));
        // The underline was there after opening with old rates and goes away once fresh ones have
        // arrived.
        EXPECT_FALSE(refresh->font().underline());
        // The file holds the complete answer as the server sent it, headers included, not just the
        // page.
        EXPECT_EQ(m_dir.read(QStringLiteral("Valuta.txt")), answer) << row.name;
        EXPECT_TRUE(server.lastRequest().startsWith("GET /kurssit HTTP/1.1\r\n")) << row.name;

        // The new rates count at the next amount change.
        typeAmount(QStringLiteral("10"));
        // Worked out from the box so that it fits both formats: 1.3246 gives 13.25 and 1.0867
        // gives 10.87.
        EXPECT_EQ(sum("USD"), QString::number(10 * rateBox("USD")->text().toDouble(), 'f', 2)) << row.name;
        delete m_form.data();
    }
}

TEST_F(ValKeyFormTest, AnErrorPageChangesNoRateAndTheStatusBarSaysSo)
{
    // The body is a valid rates page, so only the 404 status can be the reason for refusing it.
    const QByteArray answer = HttpAnswer(TextRatesBody(), "404 Not Found");
    RawHttpServer server(answer);
    open();
    // Old content that must survive: a failed download may not touch the saved page.
    m_dir.write(QStringLiteral("Valuta.txt"), "vanha");
    child<QLineEdit>(QStringLiteral("edUrl"))->setText(server.url(QStringLiteral("/poissa")));
    m_form->GetRates1Click();
    ASSERT_TRUE(waitForRowEnd());
    EXPECT_EQ(rowState(), QStringLiteral("Virhe: palvelin vastasi 404"));
    EXPECT_EQ(rateBox("USD")->text(), QStringLiteral("1.5"));
    EXPECT_EQ(text("lbDate"), QStringLiteral("3.4.2024"));
    EXPECT_EQ(m_form->statusText(), QStringLiteral("Kursseja ei päivitetty: palvelin vastasi 404"));
    EXPECT_EQ(text("lbRefresh"), QStringLiteral("Päivitetty:"));
    EXPECT_EQ(m_dir.read(QStringLiteral("Valuta.txt")), "vanha");
    EXPECT_TRUE(m_form->loadForm()->isVisible()); // the row shows what happened
}

// After a good download, each failure says what happened, in the row and in
// the status bar; "Peruutettu" is the user's own "Peruuta" only.
TEST_F(ValKeyFormTest, EveryFailureSaysWhatHappened)
{
    // Serves the successful download that begins every round, so each failure has newer rates, a
    // date and a page that it could spoil.
    RawHttpServer good(HttpAnswer(TextRatesBody()));
    RawHttpServer notFound(HttpAnswer(TextRatesBody(), "404 Not Found"));
    // Bytes keep coming, so the limit on silence does not end this download; the total deadline
    // has to.
    RawHttpServer trickle("HTTP/1.0 200 OK\r\n\r\n<html>", RawHttpServer::Mode::Trickle);
    // The header gives no length, so the size can only be found out by counting what arrives. The
    // limit on size has to be reached before the 2500 ms deadline, or the state would name a
    // timeout instead.
    RawHttpServer endless("HTTP/1.0 200 OK\r\n\r\n" + QByteArray(4000, 'k'), RawHttpServer::Mode::Endless);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/k").arg(UnusedLocalPort());
    const struct {
        QString url;
        const char* state;
    } rows[] = {
        {notFound.url(QStringLiteral("/k")), "Virhe: palvelin vastasi 404"},
        {trickle.url(QStringLiteral("/k")), "Virhe: aikakatkaisu"},
        {endless.url(QStringLiteral("/k")), "Virhe: liian suuri vastaus"},
        {refused, "Virhe: ei yhteyttä"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        // open() builds a new service with the fixture's limits, so the shorter deadline has to be
        // set after it in each round.
        open();
        // The deadline is short here; a server that trickles never falls silent.
        HttpLimits limits = m_rates->limits();
        limits.deadlineMs = 2500;
        m_rates->setLimits(limits);
        fetchRates(good.url(QStringLiteral("/k")));
        ASSERT_EQ(m_form->statusText(), QStringLiteral("Kurssit päivitetty"));
        const QByteArray page = m_dir.read(QStringLiteral("Valuta.txt"));
        const QString usd = rateBox("USD")->text();

        child<QLineEdit>(QStringLiteral("edUrl"))->setText(row.url);
        m_form->GetRates1Click();
        EXPECT_TRUE(m_form->statusText().isEmpty()) << "the earlier download's status no longer holds";
        ASSERT_TRUE(waitForRowEnd());
        EXPECT_EQ(rowState(), QString::fromUtf8(row.state));
        // "Virhe: " is seven characters long; what follows it in the row is the reason the status
        // bar repeats, so "Virhe: aikakatkaisu" ends the status with "aikakatkaisu".
        EXPECT_EQ(m_form->statusText(),
                  QStringLiteral("Kursseja ei päivitetty: ") + QString::fromUtf8(row.state).mid(7));
        EXPECT_EQ(text("lbRefresh"), QStringLiteral("Päivitetty:"));
        EXPECT_EQ(text("lbDate"), QStringLiteral("14.12.2006"));
        EXPECT_EQ(rateBox("USD")->text(), usd);
        EXPECT_EQ(m_dir.read(QStringLiteral("Valuta.txt")), page);
        // Nothing is left to cancel once the row has ended.
        EXPECT_FALSE(m_form->loadForm()->findChild<QPushButton*>(QStringLiteral("bKeskeyta"))->isEnabled());
        delete m_form.data();
    }
    // Failed downloads are told in the row and the status bar, not in a message box.
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// "Päivitys käynnistettäessä" is kept in rahix.ini and, when ticked, the
// rates are fetched as the window opens.
TEST_F(ValKeyFormTest, TheStartUpOptionIsStoredAndFetchesTheRatesWhenTheWindowOpens)
{
    RawHttpServer server(HttpAnswer(TextRatesBody()));
    QByteArray ini = kStoredIni;
    // Only the address is swapped; Update=0 stays, so the first window must not contact the
    // server.
    ini.replace("http://127.0.0.1:9/kurssit", server.url(QStringLiteral("/kurssit")).toLatin1());

    open(ini);
    auto* update = child<QCheckBox>(QStringLiteral("cbUpdate"));
    EXPECT_FALSE(update->isChecked());
    // Runs the event loop for a moment, so a download started by mistake would have had time to
    // connect.
    QTest::qWait(200);
    EXPECT_EQ(server.connections(), 0);
    update->click();
    m_form->close();
    // The window is destroyed some time after close() returns, so the stored file is read only
    // once the pointer is null.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_form.isNull(); }, kWaitMs));
    EXPECT_EQ(stored("Update"), QStringLiteral("1"));

    // The next start: the box is ticked and the rates come without a click.
    open(QByteArray());
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("cbUpdate"))->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->statusText() == QStringLiteral("Kurssit päivitetty"); }, kWaitMs));
    // Exactly one connection: opening fetched once, and neither the first window nor the restart
    // added another.
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(rateBox("USD")->text(), QStringLiteral("1.3246"));
    EXPECT_EQ(text("lbDate"), QStringLiteral("14.12.2006"));

    // Unticked, it stays so.
    child<QCheckBox>(QStringLiteral("cbUpdate"))->click();
    m_form->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_form.isNull(); }, kWaitMs));
    EXPECT_EQ(stored("Update"), QStringLiteral("0"));
    open(QByteArray());
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("cbUpdate"))->isChecked());
    QTest::qWait(200);
    EXPECT_EQ(server.connections(), 1);
}

// A Finnish user types a decimal comma, in the amount and in the rates.
TEST_F(ValKeyFormTest, ADecimalCommaIsReadInEveryNumberBox)
{
    open();
    typeAmount(QStringLiteral("12,5"));
    EXPECT_EQ(sum("EUR"), QStringLiteral("12.50"));
    EXPECT_EQ(sum("USD"), QStringLiteral("18.75"));

    rateBox("SEK")->clear();
    QTest::keyClicks(rateBox("SEK"), QStringLiteral("11,25"));
    // The service keeps the rate as typed, comma included; it is read as a number only when a sum
    // is calculated.
    EXPECT_EQ(m_rates->rate(CurrencyIndex(QStringLiteral("SEK"))), QStringLiteral("11,25"));
    // The click is needed to calculate, since editing a rate does not.
    QTest::mouseClick(button("SEK"), Qt::LeftButton);
    EXPECT_EQ(sum("EUR"), QStringLiteral("1.11")); // 12.5 / 11.25
    EXPECT_EQ(sum("SEK"), QStringLiteral("12.50"));
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// A sum no box can show is refused as the other overflows are.
TEST_F(ValKeyFormTest, ARateWhoseSumCannotBeShownSaysTheNumberIsTooLarge)
{
    open();
    typeAmount(QStringLiteral("10"));
    const QString usd = sum("USD");
    const QString gbp = sum("GBP");
    rateBox("GBP")->clear();
    // The base is EUR at 1, so the check on amount times base rate passes for 20. The refusal has
    // to come from the GBP sum itself, 20 × 1e300, which no box can hold.
    QTest::keyClicks(rateBox("GBP"), QStringLiteral("1e300"));
    typeAmount(QStringLiteral("20"));
    // Each typed digit is a change and may be refused, so only the first message is looked at.
    // value(0) gives an empty text for an empty list, which fails the comparison without reading
    // past the end.
    EXPECT_EQ(m_messages.texts().value(0), QStringLiteral("Liian iso luku"));
    // The sums stay as they were, none of them left empty.
    EXPECT_EQ(sum("USD"), usd);
    EXPECT_EQ(sum("GBP"), gbp);
}

TEST_F(ValKeyFormTest, CancelAndNoConnectionLeaveTheRatesAndTheDownloadWindow)
{
    open();
    m_dir.write(QStringLiteral("Valuta.txt"), "vanha");
    auto* url = child<QLineEdit>(QStringLiteral("edUrl"));

    // "Peruuta" while the server holds the connection open.
    const QByteArray held = "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(3000, 'k');
    RawHttpServer server(held, RawHttpServer::Mode::AnswerAndHold);
    url->setText(server.url(QStringLiteral("/k")));
    m_form->GetRates1Click();
    EXPECT_EQ(text("lbRefresh"), QStringLiteral("Ladataan ..."));
    TLoadForm* load = m_form->loadForm();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->windowTitle(), QStringLiteral("Lataus"));
    auto* list = load->findChild<QTreeWidget*>(QStringLiteral("lvLataukset"));
    auto* cancel = load->findChild<QPushButton*>(QStringLiteral("bKeskeyta"));
    ASSERT_TRUE(list && cancel);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Tila"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Vaihe"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // Kept for the rest of the test, also across the second download, which is valid only because
    // that download reuses the same row.
    QTreeWidgetItem* item = list->topLevelItem(0);
    EXPECT_EQ(item->text(0), QStringLiteral("Valuta.txt"));
    EXPECT_EQ(item->text(1), QStringLiteral("Lataus"));
    EXPECT_TRUE(cancel->isEnabled());
    // Column 2 counts the bytes of the body, not of the header. Waiting for it makes the cancel
    // hit a download that has data, and the click must follow before the 3000 ms limit on silence
    // ends it as a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->text(2) == QStringLiteral("3000"); }, kWaitMs));
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->text(1) == QStringLiteral("Peruutettu"); }, kWaitMs));
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(text("lbRefresh"), QStringLiteral("Peruutettu"));
    EXPECT_TRUE(load->isVisible()); // a cancelled download leaves the window open
    EXPECT_EQ(m_dir.read(QStringLiteral("Valuta.txt")), "vanha");
    EXPECT_EQ(rateBox("USD")->text(), QStringLiteral("1.5"));

    // A new "&Kurssit" reuses the row; nothing listens there now, which the
    // user did not cancel.
    const quint16 closed = UnusedLocalPort();
    url->setText(QStringLiteral("http://127.0.0.1:%1/k").arg(closed));
    m_form->GetRates1Click();
    // The same window object is used again, not a second one beside it.
    EXPECT_EQ(m_form->loadForm(), load);
    EXPECT_EQ(list->topLevelItemCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->text(1) == QStringLiteral("Virhe: ei yhteyttä"); }, kWaitMs));
    // The row gives the short reason, and its tooltip adds the address and port that were tried.
    EXPECT_EQ(item->toolTip(1), QStringLiteral("Ei yhteyttä 127.0.0.1:%1").arg(closed));
    EXPECT_EQ(text("lbRefresh"), QStringLiteral("Päivitetty:"));
    EXPECT_EQ(text("lbDate"), QStringLiteral("3.4.2024"));
    EXPECT_EQ(m_form->statusText(), QStringLiteral("Kursseja ei päivitetty: ei yhteyttä"));
}

// Esc has two meanings in the download window: while a download runs it cancels and leaves the
// window open, and once the download has ended it closes the window. The converter stays open
// throughout.
TEST_F(ValKeyFormTest, EscapeCancelsARunningDownloadThenClosesTheWindow)
{
    open();
    m_dir.write(QStringLiteral("Valuta.txt"), "vanha");
    const QByteArray held = "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(3000, 'k');
    RawHttpServer server(held, RawHttpServer::Mode::AnswerAndHold);
    child<QLineEdit>(QStringLiteral("edUrl"))->setText(server.url(QStringLiteral("/k")));
    m_form->GetRates1Click();
    TLoadForm* load = m_form->loadForm();
    ASSERT_NE(load, nullptr);
    QTreeWidgetItem* item = load->findChild<QTreeWidget*>(QStringLiteral("lvLataukset"))->topLevelItem(0);
    // The Esc must meet a running download, or the first press would already close the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->text(2) == QStringLiteral("3000"); }, kWaitMs));

    testsupport::PressEscape(load);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->text(1) == QStringLiteral("Peruutettu"); }, kWaitMs));
    EXPECT_TRUE(load->isVisible()) << "the first Esc is the window's own cancel";
    EXPECT_EQ(m_dir.read(QStringLiteral("Valuta.txt")), "vanha");
    testsupport::PressEscape(load);
    EXPECT_FALSE(load->isVisible());
    EXPECT_TRUE(m_form->isVisible());
}

// Goes through the ways of saving in turn: the menu's close, "&Tallenna", a click on the label and
// a plain close(). The steps build on each other, as each later check reads the file the earlier
// ones left.
TEST_F(ValKeyFormTest, EveryCloseSavesAndAMaximizedWindowKeepsItsStoredPlace)
{
    open();
    rateBox("USD")->setText(QStringLiteral("1.0867"));
    child<QCheckBox>(QStringLiteral("cbUpdate"))->setChecked(true);
    m_form->move(120, 90);
    QTest::qWait(50);
    // The position is read back after the window system has had time to act, because it may not
    // place the window exactly at 120, 90.
    const QPoint place = m_form->pos();
    m_form->findChild<QAction*>(QStringLiteral("Close1"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_form.isNull(); }, kWaitMs)); // destroyed on close
    EXPECT_EQ(stored("USD"), QStringLiteral("1.0867"));
    EXPECT_EQ(stored("Date"), QStringLiteral("3.4.2024"));
    EXPECT_EQ(stored("Url"), QStringLiteral("http://127.0.0.1:9/kurssit"));
    // The refused 12:00 left an empty box, and it is saved as an empty value; the key exists,
    // otherwise this would read -1.
    EXPECT_EQ(stored("IDR"), QString());
    EXPECT_EQ(stored("FIM"), QStringLiteral("-1")); // former currencies are never stored
    // Closing writes today's date under Show, while Date above keeps the day of the rates.
    EXPECT_EQ(stored("Show"), QStringLiteral("7.6.2024"));
    EXPECT_EQ(stored("Update"), QStringLiteral("1"));
    // Top comes before left, the same order as in kStoredIni.
    EXPECT_EQ(stored("Form"), QStringLiteral("%1,%2").arg(place.y()).arg(place.x()));

    // Opened again: what was saved, the box ticked as it was left. The
    // download it starts has nowhere to go here; the user unticks the box.
    open(QByteArray());
    EXPECT_EQ(rateBox("USD")->text(), QStringLiteral("1.0867"));
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("cbUpdate"))->isChecked());
    // The ticked option starts a download towards the stored address. It has to be over before the
    // next steps, so that its end does not mix with what they check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_rates->fetching() && !m_form->statusText().isEmpty(); }, kWaitMs));
    child<QCheckBox>(QStringLiteral("cbUpdate"))->click();

    // "&Tallenna" dates the rates today; maximized, the place is not written.
    m_form->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->isMaximized(); }, kWaitMs));
    m_form->findChild<QAction*>(QStringLiteral("OwnSave1"))->trigger();
    EXPECT_EQ(text("lbDate"), QStringLiteral("7.6.2024"));
    EXPECT_EQ(stored("Date"), QStringLiteral("7.6.2024"));
    EXPECT_EQ(stored("Update"), QStringLiteral("0"));
    // Still the place from before maximizing, so the next start opens the window where the user
    // last had it.
    EXPECT_EQ(stored("Form"), QStringLiteral("%1,%2").arg(place.y()).arg(place.x()));

    // Clicking "Päivitetty:" saves with the date as it stands.
    rateBox("SEK")->setText(QStringLiteral("11.5"));
    QTest::mouseClick(child<QLabel>(QStringLiteral("lbRefresh")), Qt::LeftButton);
    EXPECT_EQ(stored("SEK"), QStringLiteral("11.5"));
    EXPECT_EQ(stored("Date"), QStringLiteral("7.6.2024"));

    // A visible download window, here of a failed download, is closed with the converter.
    const QString nowhere = QStringLiteral("http://127.0.0.1:%1/k").arg(UnusedLocalPort());
    child<QLineEdit>(QStringLiteral("edUrl"))->setText(nowhere);
    m_form->GetRates1Click();
    QPointer<TLoadForm> load = m_form->loadForm();
    ASSERT_TRUE(load && load->isVisible());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_form->statusText() == QStringLiteral("Kursseja ei päivitetty: ei yhteyttä"); }, kWaitMs));
    m_form->close();
    // Closing the converter must destroy both windows; a download window left behind would outlive
    // its owner.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_form.isNull() && load.isNull(); }, kWaitMs));
    // The address is saved as typed, although the download from it failed.
    EXPECT_EQ(stored("Url"), nowhere);
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(ValKeyFormTest, AFileThatCannotBeWrittenIsTold)
{
    open();
    QDir(m_dir.path()).remove(QStringLiteral("rahix.ini"));
    // A folder with the file's name makes the write fail while the data folder itself stays
    // usable.
    QDir(m_dir.path()).mkdir(QStringLiteral("rahix.ini")); // a folder in the way
    // The failure is told twice: by the return value for the caller and by one message for the
    // user.
    EXPECT_FALSE(m_form->SaveRates());
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(m_messages.texts().first().startsWith(QStringLiteral("Kursseja ei voitu tallentaa")));
}

TEST_F(ValKeyFormTest, SizeToggleShowsTheFirstRowsOrEveryControl)
{
    TValKeyForm& form = open();
    // The sizes depend on the screen's resolution, and the small size on opening is not the one
    // the toggle returns to. At 96 dpi the window goes 321×171, 805×550, 345×184; at 110 dpi
    // 321×171, 995×680, 412×232; from 120 dpi up it is 412×232 both times.
    const bool dense = form.logicalDpiY() >= 100;
    // True only when the whole widget lies within the central area, so one cut by the edge does
    // not count. Positions are mapped because a widget may sit inside another container.
    const auto shows = [&](QWidget* w) {
        const QRect area = form.centralWidget()->rect();
        return area.contains(QRect(w->mapTo(form.centralWidget(), QPoint(0, 0)), w->size()));
    };
    // Small: the designed height; as wide as the first column needs when its fonts are wider.
    const auto expectSmall = [&](QSize designed) {
        EXPECT_EQ(form.height(), designed.height());
        EXPECT_GE(form.width(), designed.width());
        EXPECT_TRUE(shows(feed()));
        EXPECT_TRUE(shows(button("EUR")));
        EXPECT_TRUE(shows(child<QLineEdit>(SumBoxName(CurrencyIndex(QStringLiteral("EUR"))))));
        EXPECT_TRUE(shows(child<QLabel>(QStringLiteral("lbDate"))));
        EXPECT_FALSE(shows(button("AUD")));
        EXPECT_FALSE(shows(button("SKK")));
    };
    expectSmall(form.logicalDpiY() >= 120 ? QSize(412, 232) : QSize(321, 171));

    form.findChild<QAction*>(QStringLiteral("Size1"))->trigger();
    const QSize large = dense ? QSize(995, 680) : QSize(805, 550);
    const QRect screen = form.screen()->availableGeometry();
    // The frame must reach the designed size or, where the screen is smaller, fill the screen.
    EXPECT_GE(form.frameGeometry().width(), std::min(large.width(), screen.width()));
    EXPECT_GE(form.frameGeometry().height(), std::min(large.height(), screen.height()));
    EXPECT_TRUE(screen.contains(form.frameGeometry()));
    // Every control shows where the screen has room for the design; on a
    // smaller screen the window keeps within it, cutting its right edge.
    const bool room = large.width() <= screen.width() && large.height() <= screen.height();
    for (QWidget* w : {static_cast<QWidget*>(button("SKK")), static_cast<QWidget*>(button("THB")),
                       static_cast<QWidget*>(child<QLineEdit>(SumBoxName(CurrencyIndex(QStringLiteral("GDR"))))),
                       static_cast<QWidget*>(child<QLineEdit>(QStringLiteral("edUrl"))),
                       static_cast<QWidget*>(child<QCheckBox>(QStringLiteral("cbUpdate")))})
        EXPECT_TRUE(shows(w) || !room) << w->objectName().toStdString();
    // The loop above excuses a control on a small screen, but this one has to show even there.
    EXPECT_TRUE(shows(button("SKK")));

    form.findChild<QAction*>(QStringLiteral("Size1"))->trigger();
    expectSmall(dense ? QSize(412, 232) : QSize(345, 184));
}

// The box is opened without blocking: the trigger returns while it is still on screen, so the test
// can go on to inspect it.
TEST_F(ValKeyFormTest, HelpBoxIsOneModalBoxInTwoLanguages)
{
    open();
    m_form->findChild<QAction*>(QStringLiteral("Help1"))->trigger();
    QPointer<TAvboutBox> help = m_form->helpBox();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isModal());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Info"));
    // Called directly, because the open modal box keeps the user from reaching the menu. The
    // second call must find the existing box and not create another.
    m_form->Help1Click();
    EXPECT_EQ(m_form->helpBox(), help.data()); // one box

    const auto panelText = [&](const char* name) {
        return help->findChild<QLabel*>(QString::fromLatin1(name))->text().split(QLatin1Char('\n'));
    };
    const QStringList finnish = panelText("FinnishPanelText");
    EXPECT_EQ(finnish.first(), QStringLiteral("Avaa ohjelma kokonaisuudessaan valitsemalla 'Avaa'."));
    // Whole lines are compared, including the space at the end, so a change in where the text
    // breaks is noticed as well.
    EXPECT_EQ(finnish[8], QStringLiteral("asettaa 'Url'-osoitteeksi alkuperäisen nettisivun. 'Päivitys' - "));
    const QStringList english = panelText("EnglishPanelText");
    EXPECT_EQ(english[4], QStringLiteral("called by choosing the option 'Get Rates'.  When"));
    EXPECT_EQ(english[11], QStringLiteral("program is started. Then in the 'Rahix.ini' file Update=1."));
    QStringList versions;
    // Both languages are caught by one prefix, as "Version" also starts with "Versio". Sorting
    // afterwards removes any dependence on the order in which the labels were created.
    for (const QLabel* l : help->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Versio")) || l->text() == QStringLiteral("Rahix"))
            versions << l->text();
    versions.sort();
    EXPECT_EQ(versions, (QStringList{QStringLiteral("Rahix"), QStringLiteral("Rahix"), QStringLiteral("Versio 1.55"),
                                     QStringLiteral("Version 1.55")}));

    QTest::mouseClick(help->findChild<QPushButton*>(QStringLiteral("EnglishPanelOK")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return help.isNull(); }, kWaitMs)); // destroyed on close
    // The form must forget the destroyed box, so that the next call for help can create a new one.
    EXPECT_EQ(m_form->helpBox(), nullptr);
}

} // namespace
