// The screen walk's reading of `xwininfo -root -tree`: a client's frame is
// its ancestor on the root window, as the window manager made it.
#include "XTree.h"

#include <gtest/gtest.h>

namespace {
// As xwininfo lists a window framed by openbox (title bar 20 px, borders),
// a pop-up menu on the root window and a framed window with a child.
const char* const kListing = R"(
xwininfo: Window id: 0x50d (the root window) (has no name)

  Root window id: 0x50d (the root window) (has no name)
  Parent window id: 0x0 (none)
     5 children:
     0x20020b "Openbox": ("" (none))  1x1+-100+-100  +-100+-100
     0x200261 (has no name): ()  441x411+585+357  +585+357
        1 child:
        0x400007 "Orbisto — Tiksuno3": ("Tiksuno3" "Tiksuno3")  439x386+1+20  +586+377
           1 child:
           0x400031 (has no name): ()  439x386+0+0  +586+377
     0x400050 (has no name): ("Tiksuno3" "Tiksuno3")  180x240+900+700  +900+700
     0x200270 (has no name): ()  562x445+-20+-5  +-20+-5
        1 child:
        0x600007 "Conversion Tester — Mittano": ("Mittano" "Mittano")  560x420+1+20  +-19+15

)";
} // namespace

TEST(XTree, AClientsFrameIsItsAncestorOnTheRootWindow)
{
    const XTree tree = XTree::parse(QString::fromUtf8(kListing));
    struct Case {
        quint64 id;
        std::optional<QRect> frame;
    } cases[] = {
        {0x400007, QRect(585, 357, 441, 411)}, // framed, title bar included
        {0x400031, QRect(585, 357, 441, 411)}, // a child of the client: the same frame
        {0x600007, QRect(-20, -5, 562, 445)},  // off the screen's left and top edges
        {0x400050, std::nullopt},              // on the root window: not framed
        {0x20020b, std::nullopt},
        {0x123456, std::nullopt}, // not listed
    };
    for (const Case& c : cases)
        EXPECT_EQ(tree.frameOf(c.id), c.frame) << std::hex << c.id;
}

TEST(XTree, ClientsAreFoundByTheStartOfTheirTitle)
{
    const XTree tree = XTree::parse(QString::fromUtf8(kListing));
    const QList<XTreeWindow> found = tree.named(QStringLiteral("Conversion Tester"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, 0x600007u);
    EXPECT_EQ(found[0].rect, QRect(-19, 15, 560, 420));
    EXPECT_TRUE(tree.named(QStringLiteral("Tähdet")).isEmpty());
}
