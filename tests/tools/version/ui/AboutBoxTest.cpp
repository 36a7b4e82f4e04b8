/*
 * Opens the about boxes and checks their texts, their contact links and how they close. Widgets
 * are found by object name and worked by simulated clicks or direct handler calls. Two recorders
 * stand in for the outside world: one collects the messages the user would see, the other the
 * addresses handed to the mail program or browser. Tests that need a certain contact pass it to
 * the constructor; the others compare with what the build itself provides.
 */
#include "tools/version/ui/AboutBox.h"
#include "sky/ui/MaboutBox.h"

#include "core/MessagePort.h"
#include "support/RecordingOpener.h"
#include "tools/version/ui/LinkLabel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "support/RecordingOpener.h"

#include <gtest/gtest.h>

namespace {

// A missing label is reported as a failure and read as empty, so the checks after it still run.
// ASSERT_NE cannot be used here, as it works only in functions that return void.
QString labelText(const QWidget* box, const char* name)
{
    const auto* label = box->findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
}

} // namespace

TEST(AboutBox, ShowsProductVersionTrayNotesAndContactAndGoesWhenClosed)
{
    // Nothing here deletes the box: it has to delete itself when closed, and QPointer turns null
    // when that happens.
    QPointer<TAboutBox> box = new TAboutBox;
    box->show();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Tietoja"));
    EXPECT_TRUE(box->isModal());
    EXPECT_EQ(labelText(box, "ProductName"), QStringLiteral("Tiksuno III"));
    EXPECT_EQ(labelText(box, "Version"), QStringLiteral("Version: 3.3.0.1"));
    EXPECT_EQ(labelText(box, "Comments1"), QStringLiteral("Ohjelma tulee näkyviin hiiren vasemmalla napautuksella"));
    EXPECT_EQ(labelText(box, "Comments2"),
              QStringLiteral("ja katoaa oikealla painikkeella alapalkin pikku ikonia klikatessa."));
    // Compared with the build's own contact, which may be empty.
    EXPECT_EQ(labelText(box, "lbMail"), MakerMailAddress());
    EXPECT_EQ(labelText(box, "lbWeb"), MakerWebAddress());

    auto* ok = box->findChild<QPushButton*>(QStringLiteral("OKButton"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    ok->click();
    // A deleteLater() is carried out by a DeferredDelete event, which ordinary event processing
    // outside a running event loop can leave waiting. Sending it by hand makes the deletion due
    // before the pointer is looked at.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

TEST(AboutBox, ContactLinksOpenMailAndBrowserOrSayTheAddressIsNoGood)
{
    // Each row exercises one of the two links, chosen by clickMail. A refused mail address and a
    // refused web address have different messages, so the table also shows that the right handler
    // ran.
    const struct {
        const char* what;
        const char* mail;
        const char* web;
        const char* opened; // the address handed to the mail program or browser; empty: nothing opened
        const char* message;
        bool clickMail;
    } rows[] = {
        {"mail address", "tiksuno3@example.org", "", "tiksuno3@example.org", "", true},
        // The whole text stays the address: no copy to anyone else.
        {"address with fields of its own", "a@example.org?cc=b@example.org", "", "a@example.org?cc=b@example.org", "",
         true},
        {"empty mail address", "", "", "", "Osoite ei kelpaa", true},
        {"mail address without @", "tiksuno3.example.org", "", "", "Osoite ei kelpaa", true},
        {"web page", "", "https://tiksuno3.example.org/", "https://tiksuno3.example.org/", "", false},
        {"empty web page", "", "", "", "Osoite ei ole kelvollinen", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Both recorders are new for each row, so nothing carries over from the row before.
        RecordingMessagePort messages;
        testsupport::RecordingOpener opener;
        TAboutBox box(nullptr, QString::fromLatin1(row.mail), QString::fromLatin1(row.web));
        box.show();
        auto* link = box.findChild<LinkLabel*>(QString::fromLatin1(row.clickMail ? "lbMail" : "lbWeb"));
        ASSERT_NE(link, nullptr);
        // True when the text for the chosen link has no first character, that is, when it is "".
        const bool empty = !*(row.clickMail ? row.mail : row.web);
        // A contact the build does not set is not shown; its handler still refuses it.
        EXPECT_EQ(link->isVisible(), !empty);
        // A hidden link cannot be clicked by a user, so the handler is called directly to show
        // that it refuses an empty address by itself.
        if (empty) {
            if (row.clickMail)
                box.lbMailClick();
            else
                box.lbWebClick();
        } else {
            QTest::mouseClick(link, Qt::LeftButton);
        }

        // Only an address that is opened is waited for.
        QStringList opened;
        // A refused address is refused before any opener starts.
        for (const QString& target : opener.opened(*row.opened ? 10000 : 200)) {
            const QUrl url(target);
            if (url.scheme() == QStringLiteral("mailto")) {
                EXPECT_FALSE(url.hasQuery());
                opened << url.path(QUrl::FullyDecoded);
            } else {
                opened << target;
            }
        }
        // Whole lists are compared, so an address opened twice or a message too many fails as
        // well.
        EXPECT_EQ(opened, *row.opened ? QStringList{QString::fromLatin1(row.opened)} : QStringList());
        EXPECT_EQ(messages.texts(), *row.message ? QStringList{QString::fromUtf8(row.message)} : QStringList());
    }
}

// The maker's contact lines stand in the about boxes only when the build sets them.
TEST(AboutBox, ContactLinesShowOnlyWhenTheBuildSetsThem)
{
    // Neither contact, just the mail address and just the web address: each line has to appear or
    // hide without regard to the other.
    const struct {
        const char* mail;
        const char* web;
    } rows[] = {{"", ""}, {"tiksuno3@example.org", ""}, {"", "https://tiksuno3.example.org/"}};
    for (const auto& row : rows) {
        TAboutBox box(nullptr, QString::fromLatin1(row.mail), QString::fromLatin1(row.web));
        box.show();
        EXPECT_EQ(box.findChild<LinkLabel*>(QStringLiteral("lbMail"))->isVisible(), *row.mail != 0) << row.mail;
        EXPECT_EQ(box.findChild<LinkLabel*>(QStringLiteral("lbWeb"))->isVisible(), *row.web != 0) << row.web;
    }
    // The main program's box and the sky tools' box, with the build's own contact.
    TAboutBox main;
    TMaboutBox sky;
    main.show();
    sky.show();
    // Looked up as plain QWidget, so the check rests on the name and not on the label class of
    // either box.
    EXPECT_EQ(main.findChild<QWidget*>(QStringLiteral("lbMail"))->isVisible(), !MakerMailAddress().isEmpty());
    EXPECT_EQ(main.findChild<QWidget*>(QStringLiteral("lbWeb"))->isVisible(), !MakerWebAddress().isEmpty());
    EXPECT_EQ(sky.findChild<QWidget*>(QStringLiteral("lbMail"))->isVisible(), !MakerMailAddress().isEmpty());
    EXPECT_EQ(sky.findChild<QWidget*>(QStringLiteral("lbWeb"))->isVisible(), !MakerWebAddress().isEmpty());
    // The sample domain used in these tests must not turn up as the contact of a real build.
    EXPECT_FALSE(MakerMailAddress().contains(QStringLiteral("example.org")));
    EXPECT_FALSE(MakerWebAddress().contains(QStringLiteral("example.org")));
}

// The mail program or the browser that fails to open is told.
TEST(AboutBox, ContactThatCannotBeOpenedIsTold)
{
    // The same failure is tried through each link, with both addresses set, so the message shows
    // which of the two was clicked.
    for (const bool mail : {true, false}) {
        RecordingMessagePort messages;
        testsupport::RecordingOpener opener(3);
        TAboutBox box(nullptr, QStringLiteral("tiksuno3@example.org"), QStringLiteral("https://tiksuno3.example.org/"));
        box.show();
        QTest::mouseClick(box.findChild<LinkLabel*>(QString::fromLatin1(mail ? "lbMail" : "lbWeb")), Qt::LeftButton);
        // The failure becomes known some time after the click has returned, so the message is
        // waited for.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !messages.texts().isEmpty(); })) << mail;
        // The browser message repeats the address, so the user can still copy it; the mail message
        // does not.
        EXPECT_EQ(
            messages.texts(),
            QStringList{mail ? QStringLiteral("Sähköpostiohjelmaa ei voitu avata")
                             : QStringLiteral("Osoitetta ei voitu avata selaimeen: https://tiksuno3.example.org/")});
    }
}
