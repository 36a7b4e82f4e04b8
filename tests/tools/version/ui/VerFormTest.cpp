/*
 * Drives a real TVerForm against a local web server and reads the outcome from its widgets, the
 * server's request list, the recorded messages and the files in the install folder. Opening the
 * form starts a check at once, so a test first puts its version files on the server, then opens
 * the form and waits for an exact status text. With no stored choice the form asks the second
 * server, which is why most paths here begin with /b/. The fixture tracks one form at a time, so a
 * test that opens several deletes each before the next.
 */
#include "tools/version/ui/VerForm.h"

#include "TestHttpServer.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "support/RecordingOpener.h"
#include "support/TestSupport.h"
#include "tools/version/ui/LinkLabel.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// Upper limit for one wait, in milliseconds. A wait ends as soon as its condition holds, so only a
// failing test takes this long.
constexpr int kWaitMs = 15000;

QByteArray versionFile(const char* version) { return QByteArray("[Tiksuno3]\r\nVersion=") + version + "\r\n"; }

// Three servers on one local web server, each in a folder of its own, and an
// installation that is its own data folder, as a portable one is.
class VersionWindow : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the form goes before the server and the
    // folder it uses. Deleting null does nothing, which covers tests whose form is already gone.
    void TearDown() override { delete form.data(); }

    QList<ReleaseServer> servers() const
    {
        // The order matters: a server's position here is its radio button and the value
        // chosenServer() returns, so Eka is 0, Toka 1 and Kolmas 2.
        return {{QStringLiteral("Eka"), server.url("/a/")},
                {QStringLiteral("Toka"), server.url("/b/")},
                {QStringLiteral("Kolmas"), server.url("/c/")}};
    }
    VersionCheckSetup setup(UpdateMode mode = UpdateMode::SelfUpdate) const
    {
        VersionCheckSetup s;
        // One folder for both roles puts the settings, the version file and a download where
        // installFiles() lists them.
        s.dataFolder = s.installFolder = install;
        s.runningVersion = QStringLiteral("3.3.0.1");
        s.mode = mode;
        // Filled in for every mode, so the NoReleaseKey case differs from the others by its mode
        // alone.
        s.releaseKey = MinisignPublicKey{};
        return s;
    }
    TVerForm* open(VersionCheckSetup s, QList<ReleaseServer> list = {})
    {
        // An empty list stands for the three usual servers. A test that wants no server set must
        // therefore pass three empty entries.
        form = new TVerForm(list.isEmpty() ? servers() : list, std::move(s));
        form->show();
        return form;
    }
    template <typename T = QLabel> T* child(const char* name) const
    {
        // The type must fit the widget, since findChild() matches on type as well as name. The
        // default suits the labels; radio buttons and the gauge are asked for by their own types.
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) const { return child(name)->text(); }
    // isVisible() is true only when the parents are shown too, so this needs the show() done in
    // open(). QWidget as the type fits whatever widget has the name.
    bool shown(const char* name) const { return child<QWidget>(name)->isVisible(); }
    // The check or download is over when the status says more than "Yhdistetään ...".
    bool waitForStatus(const QString& expected) const
    {
        // qWaitFor() runs the event loop, which lets the form handle its replies. The form is
        // tested first because it may be deleted while events run. The match is exact, down to the
        // space that ends "Uusi versio saatavissa ".
        return QTest::qWaitFor([&] { return form && form->statusText() == expected; }, kWaitMs);
    }
    QString settingsKey(const char* key) const
    {
        // The default "-" tells a missing key from one stored with an empty value.
        return IniFile(install + QStringLiteral("settings.ini"))
            .readString(QStringLiteral("VerForm"), QString::fromLatin1(key), QStringLiteral("-"));
    }
    QStringList installFiles() const
    {
        QStringList files;
        // Takes in subfolders and hidden files, so a leftover under a dotted or nested name shows
        // up as well.
        QDirIterator it(install, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(install).relativeFilePath(it.next());
        // The iterator promises no order. Sorting compares character codes, so capitals come
        // first: "Tiksuno3.ini" stands before "settings.ini" in the expected lists.
        files.sort();
        return files;
    }

    TestHttpServer server;
    TempDir dir;
    // Set from dir, so it must be declared after it.
    QString install = dir.path();
    RecordingMessagePort messages;
    // Does not own the form, but turns null when the form is deleted, also when closing the window
    // does that.
    QPointer<TVerForm> form;
};

} // namespace

TEST_F(VersionWindow, OpensWithItsTextsAndChecksTheStoredServerAtOnce)
{
    // A stored name must match exactly: "eka" differs from "Eka" only in case and falls back to
    // index 1, as do a name no longer listed and a missing key.
    const struct {
        const char* stored; // nullptr: no key
        int chosen;
    } rows[] = {{nullptr, 1}, {"Eka", 0}, {"Kolmas", 2}, {"Toka", 1}, {"eka", 1}, {"Poistunut", 1}};
    // All three give the same answer, so the status looks alike in every row and only the request
    // path shows which server was asked.
    for (const char* folder : {"/a/", "/b/", "/c/"})
        server.serve(QByteArray(folder) + "Tiksuno3.ini", versionFile("3.3.0.1"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored ? row.stored : "no key");
        // The rows share one install folder, so each must start without the key of the row before.
        QFile::remove(install + QStringLiteral("settings.ini"));
        if (row.stored)
            dir.write(QStringLiteral("settings.ini"), QByteArray("[VerForm]\r\nServer=") + row.stored + "\r\n");
        // The request list grows through all rows. This count marks where the present row's
        // requests begin.
        const int asked = server.requests().size();
        open(setup());
        const ReleaseServer chosen = servers()[row.chosen];

        EXPECT_EQ(form->windowTitle(), QStringLiteral("Tiksuno päivitys"));
        EXPECT_EQ(form->objectName(), QStringLiteral("VerForm"));
        EXPECT_EQ(text("lbServer"), QStringLiteral("Serveri"));
        const char* radios[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(child<QRadioButton>(radios[i])->text(), servers()[i].name);
            EXPECT_EQ(child<QRadioButton>(radios[i])->isChecked(), i == row.chosen);
        }
        EXPECT_EQ(form->chosenServer(), row.chosen);
        EXPECT_EQ(text("Label1"), QStringLiteral("Lue selostus uusista piirteistä sekä raportit viime versioista"));
        EXPECT_EQ(text("lbPage"), chosen.folder + QStringLiteral("vdown.htm"));
        EXPECT_EQ(child<LinkLabel>("lbPage")->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(text("lbVersion"), QStringLiteral("Nykyinen versio 3.3.0.1"));
        EXPECT_EQ(text("Label2"), QStringLiteral("Lataa uusi versio"));
        EXPECT_EQ(text("lbArchive"), chosen.folder + QStringLiteral("ftp/Tiksuno3.zip"));
        // The offer's labels have their texts from the start but stay hidden until a check finds
        // something to offer.
        for (const char* hidden : {"lbResult", "lbNewVersion", "Label2", "lbArchive"})
            EXPECT_FALSE(shown(hidden)) << hidden;
        EXPECT_EQ(child<QProgressBar>("Gauge1")->value(), 0);
        // The window is up while the server has yet to answer.
        EXPECT_EQ(form->statusText(), QStringLiteral("Yhdistetään ") + chosen.folder);

        ASSERT_TRUE(waitForStatus(QStringLiteral("Ei uutta ohjelmaversiota")));
        EXPECT_TRUE(shown("lbResult"));
        EXPECT_EQ(text("lbResult"), QStringLiteral("Ei uutta ohjelmaversiota"));
        // Exactly one request, to the chosen server: for the row "Kolmas" it is "/c/Tiksuno3.ini".
        EXPECT_EQ(server.requests().mid(asked),
                  QList<QByteArray>{QUrl(chosen.folder).path().toLatin1() + "Tiksuno3.ini"});
        delete form.data();
    }
}

TEST_F(VersionWindow, NewerVersionIsOfferedForDownloadOnlyWhereTheInstallationMayUpdateItself)
{
    const struct {
        const char* what;
        UpdateMode mode;
        const char* offered; // nullptr: the server has no version file
        const char* status;
        const char* newVersionLine;
        const char* resultLine;
        bool archive;
    } rows[] = {
        {"portable, with the release key", UpdateMode::SelfUpdate, "3.4.0.0", "Uusi versio saatavissa ",
         "Uusi versio saatavissa 3.4.0.0", "", true},
        {"installed by the package tools", UpdateMode::PackageManaged, "3.4.0.0", "Uusi versio saatavissa ",
         "Uusi versio saatavissa 3.4.0.0", "Tämä asennus päivitetään järjestelmän pakettityökaluilla.", false},
        {"built without a release key", UpdateMode::NoReleaseKey, "3.4.0.0", "Uusi versio saatavissa ",
         "Uusi versio saatavissa 3.4.0.0",
         "Tähän ohjelmaan ei ole asennettu julkaisujen tarkistusavainta; hae uusi versio verkkosivulta.", false},
        {"no answer", UpdateMode::SelfUpdate, nullptr, "Yhteyttä ei saatu", "", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.offered) {
            server.serve("/b/Tiksuno3.ini", versionFile(row.offered));
        } else {
            // The file served for the earlier rows would otherwise still answer.
            server.remove("/b/Tiksuno3.ini");
        }
        open(setup(row.mode));
        ASSERT_TRUE(waitForStatus(QString::fromUtf8(row.status)));
        // Looks at the first byte: zero means an empty string, so the label is expected to be
        // hidden.
        EXPECT_EQ(shown("lbNewVersion"), *row.newVersionLine != 0);
        EXPECT_EQ(text("lbNewVersion"), QString::fromUtf8(row.newVersionLine));
        EXPECT_EQ(shown("lbResult"), *row.resultLine != 0);
        if (*row.resultLine) {
            EXPECT_EQ(text("lbResult"), QString::fromUtf8(row.resultLine));
        }
        EXPECT_EQ(shown("Label2"), row.archive);
        EXPECT_EQ(shown("lbArchive"), row.archive);
        delete form.data();
    }
    // Even a server that does not answer is reported in the status only, without a message.
    EXPECT_TRUE(messages.texts().isEmpty());
    // The version file is what the checks leave in the folder. There is no settings.ini, because
    // the forms were deleted and not closed.
    EXPECT_EQ(installFiles(), QStringList{QStringLiteral("Tiksuno3.ini")});
}

TEST_F(VersionWindow, AnotherServerShowsItsAddressesWithoutCheckingAgainAndIsRemembered)
{
    server.serve("/b/Tiksuno3.ini", versionFile("3.4.0.0"));
    // PackageManaged makes the check fill lbResult too, so the test can see that changing the
    // server hides it.
    open(setup(UpdateMode::PackageManaged));
    ASSERT_TRUE(waitForStatus(QStringLiteral("Uusi versio saatavissa ")));
    ASSERT_TRUE(shown("lbResult"));

    QTest::mouseClick(child<QRadioButton>("RadioButton3"), Qt::LeftButton);
    EXPECT_EQ(form->chosenServer(), 2);
    EXPECT_EQ(text("lbPage"), server.url("/c/vdown.htm"));
    EXPECT_EQ(text("lbArchive"), server.url("/c/ftp/Tiksuno3.zip"));
    EXPECT_FALSE(shown("lbResult"));
    // The other server's "Uusi versio saatavissa" is no answer of this one.
    EXPECT_FALSE(shown("lbNewVersion"));
    EXPECT_EQ(form->statusText(), QString());
    EXPECT_EQ(child<QProgressBar>("Gauge1")->value(), 0);
    // Gives a request started by the click time to reach the server before the list is compared.
    QTest::qWait(200);
    EXPECT_EQ(server.requests(), QList<QByteArray>{"/b/Tiksuno3.ini"});

    form->close();
    // The choice is stored on closing, by name and not by index.
    EXPECT_EQ(settingsKey("Server"), QStringLiteral("Kolmas"));
}

// A new version found on one server, and its archive offered: another server
// says nothing of either until it is asked.
TEST_F(VersionWindow, AnotherServerClearsTheOfferOfTheFirst)
{
    server.serve("/b/Tiksuno3.ini", versionFile("3.4.0.0"));
    // SelfUpdate is the mode that shows the archive link, so here the whole offer is up before the
    // click.
    open(setup(UpdateMode::SelfUpdate));
    ASSERT_TRUE(waitForStatus(QStringLiteral("Uusi versio saatavissa ")));
    for (const char* offered : {"lbNewVersion", "Label2", "lbArchive"})
        ASSERT_TRUE(shown(offered)) << offered;
    QTest::mouseClick(child<QRadioButton>("RadioButton1"), Qt::LeftButton);
    for (const char* gone : {"lbNewVersion", "Label2", "lbArchive", "lbResult"})
        EXPECT_FALSE(shown(gone)) << gone;
    EXPECT_EQ(form->statusText(), QString());
}

// A build with no update server set asks nobody and says where its updates come from.
TEST_F(VersionWindow, WithNoServerSetNothingIsAskedAndTheWindowSaysSo)
{
    const struct {
        const char* what;
        UpdateMode mode;
        const char* resultLine;
    } rows[] = {
        {"installed", UpdateMode::PackageManaged, "Tämä asennus päivitetään järjestelmän pakettityökaluilla."},
        {"portable", UpdateMode::SelfUpdate, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Three entries with neither name nor folder. An empty list would make open() put in the
        // usual servers.
        open(setup(row.mode), {{}, {}, {}});
        EXPECT_EQ(form->statusText(), QStringLiteral("Päivityspalvelinta ei ole asetettu"));
        EXPECT_EQ(shown("lbResult"), *row.resultLine != 0);
        EXPECT_EQ(text("lbResult"), QString::fromUtf8(row.resultLine));
        for (const char* hidden : {"lbServer", "RadioButton1", "RadioButton2", "RadioButton3", "Label1", "lbPage",
                                   "lbNewVersion", "Label2", "lbArchive"})
            EXPECT_FALSE(shown(hidden)) << hidden;
        // With no server to ask, the download refuses to start; the wait after it shows that
        // nothing later changes the status.
        EXPECT_FALSE(form->DownloadRelease());
        QTest::qWait(100);
        EXPECT_EQ(form->statusText(), QStringLiteral("Päivityspalvelinta ei ole asetettu"));
        delete form.data();
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());

    // One server set among three: it is the one asked, the others cannot be chosen.
    server.serve("/c/Tiksuno3.ini", versionFile("3.3.0.1"));
    // The folder decides whether a server counts as set: the first entry has a name but no folder
    // and is disabled like the empty second one. The choice moves to index 2 though the usual
    // default is 1.
    open(setup(), {{QStringLiteral("Eka"), {}}, {}, {QStringLiteral("Kolmas"), server.url("/c/")}});
    EXPECT_EQ(form->chosenServer(), 2);
    EXPECT_FALSE(child<QRadioButton>("RadioButton1")->isEnabled());
    EXPECT_FALSE(child<QRadioButton>("RadioButton2")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>("RadioButton3")->isChecked());
    ASSERT_TRUE(waitForStatus(QStringLiteral("Ei uutta ohjelmaversiota")));
    EXPECT_EQ(server.requests(), QList<QByteArray>{"/c/Tiksuno3.ini"});
}

TEST_F(VersionWindow, PageAddressOpensInTheBrowserUnlessThereIsNone)
{
    testsupport::RecordingOpener opener;
    open(setup());
    QTest::mouseClick(child<LinkLabel>("lbPage"), Qt::LeftButton);
    // With nothing stored, the second server's page is the one opened.
    EXPECT_EQ(opener.opened(), QStringList{server.url("/b/vdown.htm")});
    EXPECT_TRUE(messages.texts().isEmpty());
    delete form.data();

    // A server whose folder was no web address has nothing to open.
    open(setup(), {{QStringLiteral("Eka"), QString()}, {QStringLiteral("Toka"), QString()}, {}});
    EXPECT_EQ(text("lbPage"), QString());
    // The second half uses the keyboard, so it also covers opening the link with Return. The label
    // needs the focus for that.
    child<LinkLabel>("lbPage")->setFocus();
    QTest::keyClick(child<LinkLabel>("lbPage"), Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Osoite ei ole kelvollinen")});
    // Still the one address from the first half, so the empty one never reached the opener.
    EXPECT_EQ(opener.opened().size(), 1);
}

TEST_F(VersionWindow, FailedDownloadSaysWhyAndLeavesNothingBehind)
{
    server.serve("/b/Tiksuno3.ini", versionFile("3.4.0.0"));
    // The signature file has to be there for the download to get as far as the missing archive.
    // Its content is not a real signature, but the 404 ends the download first.
    server.serve("/b/ftp/Tiksuno3.zip.minisig", "untrusted comment: x\r\nnot a signature\r\n");
    open(setup());
    ASSERT_TRUE(waitForStatus(QStringLiteral("Uusi versio saatavissa ")));
    QList<int> gauge;
    // Connected after the check is over, so the list holds the download's changes only: up to 25,
    // then back to 0 on failure.
    QObject::connect(child<QProgressBar>("Gauge1"), &QProgressBar::valueChanged, [&gauge](int v) { gauge << v; });

    // Two clicks, one download: the archive is missing on the server.
    QTest::mouseClick(child<LinkLabel>("lbArchive"), Qt::LeftButton);
    QTest::mouseClick(child<LinkLabel>("lbArchive"), Qt::LeftButton);
    ASSERT_TRUE(waitForStatus(QStringLiteral("Ei onnistu")));
    EXPECT_EQ(gauge, QList<int>({25, 0}));
    // The message is a general one; the actual reason, the 404, goes into lbResult.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Osoite ei ole kelvollinen")});
    EXPECT_TRUE(shown("lbResult"));
    EXPECT_EQ(text("lbResult"), QStringLiteral("Palvelin vastasi 404"));
    // Signature first, then archive, each asked for once: the second click started nothing.
    EXPECT_EQ(server.requests(),
              QList<QByteArray>({"/b/Tiksuno3.ini", "/b/ftp/Tiksuno3.zip.minisig", "/b/ftp/Tiksuno3.zip"}));
    EXPECT_EQ(installFiles(), QStringList{QStringLiteral("Tiksuno3.ini")});
    EXPECT_TRUE(form->isVisible()); // the program goes on
}

TEST_F(VersionWindow, ClosingDuringTheDownloadLeavesNoPartOfIt)
{
    server.serve("/b/Tiksuno3.ini", versionFile("3.4.0.0"));
    server.serve("/b/ftp/Tiksuno3.zip.minisig", "untrusted comment: x\r\nsignature\r\n");
    TestHttpServer::Response stalled;
    stalled.body = QByteArray(1 << 20, 'z');
    // The server stops after 300000 of 1048576 bytes, about 29 percent, so the download cannot
    // finish and close() is sure to fall in the middle of it.
    stalled.stallAfterBytes = 300000;
    server.serve("/b/ftp/Tiksuno3.zip", stalled);
    open(setup());
    ASSERT_TRUE(waitForStatus(QStringLiteral("Uusi versio saatavissa ")));

    ASSERT_TRUE(form->DownloadRelease());
    // The gauge moves while the archive arrives: the window is not held up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QProgressBar>("Gauge1")->value() > 25; }, kWaitMs))
        << form->statusText().toStdString() << " " << child<QProgressBar>("Gauge1")->value() << " "
        << server.requests().size();
    form->close();
    // Lets the event loop carry out the deletion that closing asks for; the pointer is null after
    // it.
    QTest::qWait(100);
    EXPECT_TRUE(form.isNull());
    // Closing adds settings.ini, while neither the partial archive nor its signature stays.
    EXPECT_EQ(installFiles(), QStringList({QStringLiteral("Tiksuno3.ini"), QStringLiteral("settings.ini")}));
}
