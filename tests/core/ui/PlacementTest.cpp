// Window placement on a desktop of two screens side by side whose windows
// have frames: the left one 1600x1000, the right one 1024x768.
#include "core/IniFile.h"
#include "core/ui/WindowGeometry.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {
const QRect kLeftScreen(0, 0, 1600, 1000);
const QRect kRightScreen(1600, 0, 1024, 768);

const QString kSection = QStringLiteral("X");
const QString kKey = QStringLiteral("fX");

// A stand-in clock window: placement finds the clock window by its name.
struct ClockWindow {
    explicit ClockWindow(const QPoint& at)
    {
        w.setObjectName(QStringLiteral("MamForm"));
        w.resize(120, 200);
        w.move(at);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    QWidget w;
};

void showAndWait(QWidget& w)
{
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
}

bool inside(const QWidget& w, const QRect& area) { return area.contains(w.frameGeometry()); }

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}
} // namespace

TEST(Placement, FitInsideMovesAndShrinksOnlyWhatItMust)
{
    const QRect area(0, 30, 1600, 970); // a panel takes the top 30 px
    struct Case {
        QRect frame;
        QRect fitted;
    } cases[] = {
        {{100, 100, 400, 300}, {100, 100, 400, 300}},    // inside: untouched
        {{720, 597, 300, 492}, {720, 508, 300, 492}},    // bottom edge off: up, same size
        {{1500, 40, 300, 200}, {1300, 40, 300, 200}},    // right edge off: left
        {{-50, 0, 300, 200}, {0, 30, 300, 200}},         // left and under the panel
        {{2000, 2000, 300, 200}, {1300, 800, 300, 200}}, // wholly outside
        {{10, 10, 400, 1200}, {10, 30, 400, 970}},       // too tall: only the height shrinks
        {{-10, -10, 1700, 1100}, area},                  // too big both ways: the whole area
        {{0, 30, 1600, 970}, area},                      // exactly the area
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitInside(c.frame, area), c.fitted) << c.frame.x() << "," << c.frame.y();
}

TEST(Placement, BesidePlaceGoesRightThenLeftThenAsLittleOverAsItCan)
{
    const QRect large(0, 0, 1600, 1000);
    const QRect small(0, 0, 1024, 768);
    struct Case {
        QRect frame, anchor, area, placed;
    } cases[] = {
        // Room on the right: just right of the anchor, same height.
        {{349, 0, 766, 513}, {3, 0, 441, 411}, large, {444, 0, 766, 513}},
        // No room on the right, room on the left.
        {{900, 50, 500, 300}, {800, 100, 441, 411}, large, {300, 50, 500, 300}},
        // Room on neither side: at the edge with more room.
        {{349, 0, 766, 513}, {300, 0, 441, 411}, small, {0, 0, 766, 513}},
        {{349, 0, 766, 513}, {250, 0, 441, 411}, small, {258, 0, 766, 513}},
        // Clear of the anchor: only brought inside the area.
        {{500, 500, 300, 200}, {0, 0, 441, 411}, large, {500, 500, 300, 200}},
        {{1500, 900, 300, 200}, {0, 0, 441, 411}, large, {1300, 800, 300, 200}},
        // Taller than the area: fitted first, then moved aside.
        {{100, -20, 300, 900}, {0, 0, 441, 411}, small, {441, 0, 300, 768}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BesidePlace(c.frame, c.anchor, c.area), c.placed) << text(c.frame) << " by " << text(c.anchor);
}

TEST(Placement, TheDesktopIsWhatTheTestsAssume)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    EXPECT_EQ(screens[0]->availableGeometry(), kLeftScreen);
    EXPECT_EQ(screens[1]->availableGeometry(), kRightScreen);
}

TEST(Placement, StoredPlacePartlyOffScreenComesInsideKeepingItsSize)
{
    TempDir dir;
    const IniFile ini(dir.file(QStringLiteral("s.ini")));
    ini.writeString(kSection, kKey, QStringLiteral("0,597,1400,492,300"));
    QWidget w;
    ASSERT_TRUE(RestoreWindowGeometry(&w, ini, kSection, kKey, GeometryLayout::ConstTopLeftHeightWidth));
    showAndWait(w);
    EXPECT_TRUE(inside(w, kLeftScreen)) << text(w.frameGeometry());
    EXPECT_EQ(w.size(), QSize(300, 492));
    EXPECT_EQ(w.frameGeometry().bottom(), kLeftScreen.bottom());
    EXPECT_EQ(w.frameGeometry().right(), kLeftScreen.right());
}

TEST(Placement, AWindowTallerThanTheScreenShrinksToIt)
{
    TempDir dir;
    const IniFile ini(dir.file(QStringLiteral("s.ini")));
    ini.writeString(kSection, kKey, QStringLiteral("0,100,200,1400,400"));
    QWidget w;
    RestoreWindowGeometry(&w, ini, kSection, kKey, GeometryLayout::ConstTopLeftHeightWidth);
    showAndWait(w);
    EXPECT_TRUE(inside(w, kLeftScreen)) << text(w.frameGeometry());
    EXPECT_EQ(w.frameGeometry().height(), kLeftScreen.height());
    EXPECT_EQ(w.width(), 400);
}

TEST(Placement, WindowsGoToTheScreenOfTheClockWindow)
{
    ClockWindow clock(kRightScreen.topLeft() + QPoint(800, 10));
    TempDir dir;
    const IniFile ini(dir.file(QStringLiteral("s.ini")));
    // Its bottom-right corner is off the clock window's screen.
    ini.writeString(kSection, kKey, QStringLiteral("0,600,2400,300,400"));
    QWidget w;
    RestoreWindowGeometry(&w, ini, kSection, kKey, GeometryLayout::ConstTopLeftHeightWidth);
    showAndWait(w);
    EXPECT_TRUE(inside(w, kRightScreen)) << text(w.frameGeometry());
    EXPECT_EQ(w.size(), QSize(400, 300));
}

TEST(Placement, ADesignedPlaceIsKeptOnScreenToo)
{
    QWidget w;
    w.resize(300, 200);
    w.move(1500, 900);
    PlaceOnScreen(&w);
    showAndWait(w);
    EXPECT_TRUE(inside(w, kLeftScreen)) << text(w.frameGeometry());
    // Moved off screen later by the program, it comes back when shown again.
    w.hide();
    w.move(-400, 50);
    showAndWait(w);
    EXPECT_TRUE(inside(w, kLeftScreen)) << text(w.frameGeometry());
}

TEST(Placement, StoredPlaceComesBackExactlyFrameIncluded)
{
    TempDir dir;
    const IniFile ini(dir.file(QStringLiteral("s.ini")));
    ini.writeString(kSection, kKey, QStringLiteral("0,120,240,300,400"));
    QPoint saved;
    for (int start = 0; start < 3; ++start) {
        QWidget w;
        RestoreWindowGeometry(&w, ini, kSection, kKey, GeometryLayout::ConstTopLeftHeightWidth);
        showAndWait(w);
        EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(240, 120)) << "start " << start;
        w.close();
        ASSERT_TRUE(SaveWindowGeometry(&w, ini, kSection, kKey, GeometryLayout::ConstTopLeftHeightWidth, true));
        EXPECT_EQ(ini.readString(kSection, kKey, {}), QStringLiteral("0,120,240,300,400")) << "start " << start;
    }
}

TEST(Placement, AClosedWindowStoresAndReopensWhereItWasLeft)
{
    TempDir dir;
    const IniFile ini(dir.file(QStringLiteral("s.ini")));
    QWidget w;
    w.resize(200, 100);
    RestoreWindowGeometry(&w, ini, kSection, kKey, GeometryLayout::ConstTopLeft);
    showAndWait(w);
    w.move(333, 222);
    QTRY_COMPARE(w.pos(), QPoint(333, 222));
    w.close();
    ASSERT_TRUE(SaveWindowGeometry(&w, ini, kSection, kKey, GeometryLayout::ConstTopLeft, false));
    EXPECT_EQ(ini.readString(kSection, kKey, {}), QStringLiteral("0,222,333"));
    showAndWait(w);
    EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(333, 222));
}

// A tool window and the window whose controls it must not cover.
struct ToolAndAnchor {
    ToolAndAnchor()
    {
        anchor.resize(441, 386);
        anchor.move(3, 0);
        showAndWait(anchor);
        tool.resize(766, 480);
    }
    // Restores the tool window from `stored` (empty: nothing stored) and shows it.
    void open(const QString& stored)
    {
        if (!stored.isEmpty())
            ini.writeString(kSection, kKey, stored);
        RestoreWindowGeometry(&tool, ini, kSection, kKey, GeometryLayout::ConstTopLeft, kDesigned);
        KeepBeside(&tool, &anchor);
        showAndWait(tool);
    }
    const QStringList kDesigned{QStringLiteral("0,-1,349"), QStringLiteral("0,-1,424")};
    TempDir dir;
    const IniFile ini{dir.file(QStringLiteral("s.ini"))};
    QWidget anchor;
    QWidget tool;
};

TEST(Placement, AToolWindowOpensBesideItsAnchor)
{
    for (const QString& stored : {QString(), QStringLiteral("0,-1,349")}) {
        ToolAndAnchor w;
        w.open(stored);
        const QRect anchor = w.anchor.frameGeometry();
        const QRect tool = w.tool.frameGeometry();
        EXPECT_FALSE(tool.intersects(anchor)) << text(tool) << " stored " << stored.toStdString();
        EXPECT_EQ(tool.left(), anchor.right() + 1) << text(tool);
        EXPECT_TRUE(inside(w.tool, kLeftScreen)) << text(tool);
    }
}

TEST(Placement, AToolWindowKeepsAPlaceTheUserFixed)
{
    // Stored from an earlier run.
    ToolAndAnchor stored;
    stored.open(QStringLiteral("0,100,200"));
    EXPECT_EQ(stored.tool.frameGeometry().topLeft(), QPoint(200, 100));

    // Moved by the user in this run: it reopens there.
    ToolAndAnchor moved;
    moved.open({});
    moved.tool.move(150, 120);
    QTRY_COMPARE(moved.tool.frameGeometry().topLeft(), QPoint(150, 120));
    moved.tool.hide();
    showAndWait(moved.tool);
    QTest::qWait(200);
    EXPECT_EQ(moved.tool.frameGeometry().topLeft(), QPoint(150, 120));
}

TEST(Placement, ControlsLargerThanTheScreenScrollInAWindowThatFits)
{
    QMainWindow w;
    auto* controls = new QWidget;
    controls->setObjectName(QStringLiteral("controls"));
    controls->setMinimumSize(1500, 1200);
    w.setCentralWidget(controls);
    w.move(20, 20);
    PlaceOnScreen(&w);
    showAndWait(w);
    EXPECT_TRUE(inside(w, kLeftScreen)) << text(w.frameGeometry());
    // Every control is still there, in a scrolled view.
    auto* scroll = qobject_cast<QScrollArea*>(w.centralWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), controls);
    EXPECT_EQ(controls->minimumSize(), QSize(1500, 1200));
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
}

TEST(Placement, DateFieldPopUpAtTheScreenEdgeShowsWhole)
{
    ClockWindow clock(QPoint(kLeftScreen.right() - 130, 0));
    QDateEdit edit(&clock.w);
    edit.setCalendarPopup(true);
    edit.setGeometry(0, 0, 80, 21);
    edit.show();
    PlaceCalendarOnScreen(&edit);
    // The calendar is made at the first press in the field.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 4, edit.height() / 2));
    QWidget* popup = edit.calendarWidget()->window();
    ASSERT_NE(popup, &clock.w);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(kLeftScreen.contains(popup->frameGeometry())) << text(popup->frameGeometry());
    popup->hide();
    // Where a pop-up under the field's left edge would go.
    popup->move(kLeftScreen.right() - 100, 40);
    popup->show();
    EXPECT_TRUE(kLeftScreen.contains(popup->frameGeometry())) << text(popup->frameGeometry());
    popup->hide();
}

int main(int argc, char** argv)
{
    // Two screens with window frames, whatever the environment asks for.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({"windowFrameMargins": true, "screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "right", "x": 1600, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
