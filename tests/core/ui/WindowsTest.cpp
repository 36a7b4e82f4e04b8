/*
 * Exercises the message window, the output window, stored window places and the handover between
 * two program starts. Settings go to temporary folders; the output window's fixture points the
 * program's folders at one, so what the form writes on closing can be read back through a separate
 * IniFile. The windows are driven directly, with prepared answers in place of the print dialog.
 */
#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/ui/Dialogs.h"
#include "core/ui/Form3.h"
#include "core/ui/MsgForm.h"
#include "core/ui/WindowGeometry.h"
#include "platform/session/SingleInstance.h"

#include "support/EscapeKey.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using testsupport::TempDir;

namespace {

TEST(MsgForm, LinesSplitAtCarriageReturnsSizeTheWindow)
{
    TMsgForm form;
    form.setHidePause(0);
    form.ShowMsg(QStringLiteral("Yksi\rToinen rivi on pisin\rKolme"));
    const QLabel* label = form.findChild<QLabel*>(QStringLiteral("lbMes"));
    ASSERT_TRUE(label);
    const QFontMetrics fm(label->font());
    // Three lines need three font heights plus 30, but at least 100: a font height of 15 gives 75
    // and so 100, while 30 gives 120. The width follows the longest line in the same way, with a
    // floor of 120.
    EXPECT_EQ(form.height(), std::max(100, fm.height() * 3 + 30));
    EXPECT_EQ(form.width(), std::max(120, fm.horizontalAdvance(QStringLiteral("Toinen rivi on pisin")) + 30));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Viesti"));
    EXPECT_FALSE(form.timerRunning());
    EXPECT_TRUE(form.isVisible());
}

TEST(MsgForm, ClosesItselfAfterThePause)
{
    TMsgForm form;
    form.setHidePause(50);
    form.ShowMsg(QStringLiteral("Tallennettu"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.timerRunning());
    // Waiting runs the event loop, which the timer needs to fire; 3000 ms is only the ceiling for
    // the 50 ms pause.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 3000));
    EXPECT_EQ(form.text(), QStringLiteral("Tallennettu"));
}

class OutputWindow : public ::testing::Test {
protected:
    // The folders must be set before a form is made or closed. The directory is a fixture member,
    // so it outlives the forms local to the tests.
    void SetUp() override
    {
        FolderSet f;
        f.dataFolder = f.kansixFolder = dir.path();
        SetFolders(f);
    }
    TempDir dir;
};

TEST_F(OutputWindow, ShowingEmptiesItAndLaterLinesStay)
{
    TForm3 form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kansix"));
    form.addLine(QStringLiteral("vanha"));
    form.showOutput();
    EXPECT_TRUE(form.lines().isEmpty());
    form.addLine(QStringLiteral("Virhe: sDT=abcde abcde"));
    form.addLine(QStringLiteral("toinen"));
    EXPECT_EQ(form.lines(), (QStringList{QStringLiteral("Virhe: sDT=abcde abcde"), QStringLiteral("toinen")}));
}

TEST_F(OutputWindow, EscapeClosesItKeepingItsLines)
{
    TForm3 form;
    form.showOutput();
    form.addLine(QStringLiteral("rivi"));
    testsupport::PressEscape(&form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.lines(), QStringList{QStringLiteral("rivi")});
    // A missing key would read as the empty default, which has no comma, so the comma shows that a
    // place was stored.
    EXPECT_TRUE(IniFile(dir.file(QStringLiteral("settings.ini")))
                    .readString(QStringLiteral("Form3"), QStringLiteral("fMemo"), {})
                    .contains(QLatin1Char(',')))
        << "closed as by its menu: the place is written";
}

TEST_F(OutputWindow, PrintsThroughTheDialogAndKeepsItsPlace)
{
    TForm3 form;
    form.showOutput();
    form.addLine(QStringLiteral("a.txt"));
    form.setPrintFolder(QStringLiteral("/home/x"));
    const QString pdf = dir.file(QStringLiteral("out.pdf"));
    Dialogs::setNextPrint(true, pdf);
    form.PrintOutput();
    // QFileInfo gives size 0 for a missing file, so this also fails when nothing was printed.
    EXPECT_GT(QFileInfo(pdf).size(), 500);

    // The earlier PDF is removed before the refused print; otherwise its presence would say
    // nothing about the second call.
    Dialogs::setNextPrint(false);
    QFile::remove(pdf);
    form.PrintOutput();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    form.move(40, 30);
    form.resize(300, 200);
    form.close();
    // The stored order is top, left, height, width, so y comes before x and the 300x200 size ends
    // as "200,300".
    EXPECT_EQ(IniFile(dir.file(QStringLiteral("settings.ini")))
                  .readString(QStringLiteral("Form3"), QStringLiteral("fMemo"), {}),
              QStringLiteral("%1,%2,200,300").arg(form.y()).arg(form.x()));
}

TEST(WindowGeometry, MalformedValueKeepsTheDesignedPlace)
{
    TempDir dir;
    const IniFile ini(dir.file(QStringLiteral("s.ini")));
    QWidget w;
    w.setGeometry(10, 20, 150, 100);
    const QPoint designed = w.pos();
    // The top field is not a number, so the restore must return false and leave the window where
    // it was.
    ini.writeString(QStringLiteral("X"), QStringLiteral("fX"), QStringLiteral("0,abc,12"));
    EXPECT_FALSE(
        RestoreWindowGeometry(&w, ini, QStringLiteral("X"), QStringLiteral("fX"), GeometryLayout::ConstTopLeft));
    EXPECT_EQ(w.pos(), designed);
    // After the leading 0 come top 70, left 80, height 90 and width 160, hence the position (80,
    // 70) and size 160x90.
    ini.writeString(QStringLiteral("X"), QStringLiteral("fX"), QStringLiteral("0,70,80,90,160"));
    EXPECT_TRUE(RestoreWindowGeometry(&w, ini, QStringLiteral("X"), QStringLiteral("fX"),
                                      GeometryLayout::ConstTopLeftHeightWidth));
    EXPECT_EQ(w.pos(), QPoint(80, 70));
    EXPECT_EQ(w.size(), QSize(160, 90));
}

TEST(SingleInstance, SecondStartHandsOverToTheFirst)
{
    TempDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.claim());
    // The spy has to be connected before the second claim, or a signal emitted during that claim
    // would be missed.
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    SingleInstance second(dir.path());
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(shown.wait(3000));

    TempDir other;
    SingleInstance elsewhere(other.path());
    EXPECT_TRUE(elsewhere.claim()); // another data folder runs its own
}

} // namespace
