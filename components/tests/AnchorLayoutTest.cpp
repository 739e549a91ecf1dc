/*
 * Checks the anchor arithmetic on plain rectangles, without a window. A layout case builds an item
 * with MakeLayoutItem, runs Compute for a set of changed edges and compares the new rectangle as
 * text. Store is called between passes where the result has to become the next starting point. The
 * remaining cases cover the packing of modes, the edge sets of size messages and the limits of the
 * number conversion.
 */
#include "AnchorLayout.h"

#include <gtest/gtest.h>

namespace {

RECT Rc(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

std::string Str(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// One layout pass of an item from a 400 x 300 client area (initial and last) to newClient.
LayoutItem::Move Pass(const LayoutItem& item, UINT edges, const RECT& newClient,
                      const RECT* actual = nullptr)
{
    const RECT base = Rc(0, 0, 400, 300);
    // Without actual, the control is taken to stand where the item recorded it.
    return item.Compute(edges, newClient, base, base, actual ? *actual : item.rcPos);
}

TEST(AnchorLayout, StretchAndMoveFollowTheChange)
{
    const LayoutItem list = MakeLayoutItem(1003, Rc(10, 50, 390, 270), 1, 1, 1, 1, 0, -1, -1, -1, -1, 400, 300);
    // The client grows by 100 x 50, so the right edge goes from 390 to 490 and the bottom from 270
    // to 320.
    auto m = Pass(list, EDGE_RIGHT | EDGE_BOTTOM, Rc(0, 0, 500, 350));
    EXPECT_EQ(Str(m.newRect), "10,50,490,320");
    EXPECT_TRUE(m.moves);

    const LayoutItem status = MakeLayoutItem(1, Rc(0, 275, 400, 300), 1, 1, 2, 2, 0, -1, -1, -1, -1, 400, 300);
    // Vertical mode 2 shifts both edges by 50, which keeps the height of 25.
    m = Pass(status, EDGE_RIGHT | EDGE_BOTTOM, Rc(0, 0, 500, 350));
    EXPECT_EQ(Str(m.newRect), "0,325,500,350");
}

TEST(AnchorLayout, CentreKeepsWidthAtTheRatio)
{
    LayoutItem item = MakeLayoutItem(5, Rc(100, 10, 200, 30), 3, 3, 0, 0, 0, -1, -1, -1, -1, 400, 300);
    // The ratio is the control's centre over the client width: 150 / 400.
    EXPECT_DOUBLE_EQ(item.dXRatio, 0.375);
    auto m = Pass(item, EDGE_RIGHT | EDGE_BOTTOM, Rc(0, 0, 600, 300));
    // The new centre is 0.375 * 600 = 225, with half the width, 50, on either side.
    EXPECT_EQ(Str(m.newRect), "175,10,275,30");
    EXPECT_TRUE(m.storeH);
}

TEST(AnchorLayout, ScaleAndRatioStartFromTheRecordedRectangle)
{
    LayoutItem item = MakeLayoutItem(5, Rc(100, 20, 200, 40), 4, 4, 5, 5, 0, -1, -1, 0.5, 0.25, 400, 300);
    // Differs from the recorded rectangle in every edge, so using it by mistake would show: 120 *
    // 1.5 gives 180, not the expected 150.
    const RECT moved = Rc(120, 25, 230, 50);
    auto m = Pass(item, EDGE_RIGHT | EDGE_BOTTOM, Rc(0, 0, 600, 340), &moved);
    // x scaled by 600/400; y: growth 40, shift 20, height grows by 10.
    EXPECT_EQ(Str(m.newRect), "150,40,300,70");
    EXPECT_FALSE(m.storeH);
    EXPECT_FALSE(m.storeV);
    item.Store(m);
    EXPECT_EQ(Str(item.rcPos), "100,20,200,40");  // never written back
}

TEST(AnchorLayout, KeepModeBesideScalingUsesWhereTheControlIs)
{
    const LayoutItem item = MakeLayoutItem(5, Rc(100, 20, 200, 40), 0, 4, 0, 0, 0, -1, -1, -1, -1, 400, 300);
    const RECT actual = Rc(150, 20, 300, 40);
    // The changed edge selects the mode. The right edge brings in mode 4, which doubles the
    // recorded 100 and 200; the left edge below brings in mode 0, which keeps the actual 150 and
    // 300.
    auto m = Pass(item, EDGE_RIGHT | EDGE_BOTTOM, Rc(0, 0, 800, 300), &actual);
    EXPECT_EQ(Str(m.newRect), "200,20,400,40");
    m = Pass(item, EDGE_LEFT, Rc(0, 0, 800, 300), &actual);  // mode 0 chosen
    EXPECT_EQ(Str(m.newRect), "150,20,300,40");
    EXPECT_FALSE(m.moves);
}

TEST(AnchorLayout, StretchWritesBackSoTheNextPassIsRelative)
{
    LayoutItem item = MakeLayoutItem(1, Rc(10, 10, 110, 30), 0, 1, 0, 0, 0, -1, -1, -1, -1, 400, 300);
    const RECT initial = Rc(0, 0, 400, 300);
    // The width goes 400, 450, 430, so the right edge goes 110, 160, 140. Without Store the second
    // pass would take its 20 from 110 and end at 90.
    auto m = item.Compute(EDGE_RIGHT, Rc(0, 0, 450, 300), initial, initial, item.rcPos);
    item.Store(m);
    m = item.Compute(EDGE_RIGHT, Rc(0, 0, 430, 300), Rc(0, 0, 450, 300), initial, item.rcPos);
    item.Store(m);
    EXPECT_EQ(Str(item.rcPos), "10,10,140,30");
}

TEST(AnchorLayout, UnknownModesAndUnchangedSizesDoNotMove)
{
    const LayoutItem item = MakeLayoutItem(1, Rc(10, 10, 110, 30), 7, 9, 15, 6, 0, 0, 0, 0, 0, 400, 300);
    EXPECT_FALSE(Pass(item, EDGE_RIGHT | EDGE_BOTTOM | EDGE_LEFT | EDGE_TOP, Rc(0, 0, 900, 900)).moves);
    const LayoutItem list = MakeLayoutItem(1, Rc(10, 10, 110, 30), 1, 1, 1, 1, 0, 0, 0, 0, 0, 400, 300);
    EXPECT_FALSE(Pass(list, EDGE_RIGHT | EDGE_BOTTOM, Rc(0, 0, 400, 300)).moves);
}

TEST(AnchorLayout, FlagsAndModesArePacked)
{
    // Excess high bits are dropped: 0x11 becomes 1, 0x14 becomes 4 and 0xFF becomes 3. From the
    // lowest nibble up, dwFlags holds left, right, top, bottom, then the flags.
    const LayoutItem item = MakeLayoutItem(7, Rc(0, 0, 1, 1), 0x11, 2, 3, 0x14, 0xFF, 0, 0, 0, 0, 10, 10);
    EXPECT_EQ(item.LeftMode(), 1);
    EXPECT_EQ(item.RightMode(), 2);
    EXPECT_EQ(item.TopMode(), 3);
    EXPECT_EQ(item.BottomMode(), 4);
    EXPECT_EQ(item.LayoutFlags(), 3u);
    EXPECT_EQ(item.dwFlags, 0x34321u);
}

TEST(AnchorLayout, EdgeSetsOfSizeMessages)
{
    EXPECT_EQ(EdgeSetForSize(SIZE_RESTORED, 1), UINT(EDGE_RIGHT | EDGE_BOTTOM));
    EXPECT_EQ(EdgeSetForSize(SIZE_MAXIMIZED, 0), UINT(EDGE_RIGHT | EDGE_BOTTOM));
    // Indexed by the sizing edge code, 1 to 8; 0 and 9 lie just outside and give no edges.
    const UINT expected[] = {0, EDGE_LEFT, EDGE_RIGHT, EDGE_TOP, EDGE_LEFT | EDGE_TOP,
                             EDGE_TOP | EDGE_RIGHT, EDGE_BOTTOM, EDGE_LEFT | EDGE_BOTTOM,
                             EDGE_RIGHT | EDGE_BOTTOM, 0};
    for (UINT edge = 0; edge <= 9; ++edge)
        EXPECT_EQ(EdgeSetForSize(SIZE_MAXSHOW, edge), expected[edge]) << edge;
}

TEST(AnchorLayout, AZeroReferenceSizeGivesNoWildRectangles)
{
    LayoutItem item = MakeLayoutItem(1, Rc(10, 10, 110, 30), 4, 4, 3, 3, 0, 0, 0, 0, 0, 0, 0);
    const RECT empty = Rc(0, 0, 0, 0);
    // Horizontal scaling would divide 100 by a zero width here.
    auto m = item.Compute(EDGE_RIGHT | EDGE_BOTTOM, Rc(0, 0, 100, 100), empty, empty, item.rcPos);
    EXPECT_EQ(m.newRect.left, 0);
    EXPECT_EQ(TruncToInt(-2.9), -2);
    EXPECT_EQ(TruncToInt(1e12), INT_MAX);
}

}  // namespace
