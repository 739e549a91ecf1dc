#include "ColumnOrder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The hide-and-show sequences run through the real list in
// ReportColumnsTest; here the cases a list does not easily reach.
TEST(ColumnOrder, AColumnNeverHiddenPassesOnlyHiddenColumns)
{
    std::vector<int> order{5, 6, 0, 1, 2};  // 5 and 6 hidden
    MoveShownColumn(order, 0, -1, [](int c) { return c != 5 && c != 6; });
    EXPECT_EQ(order, (std::vector<int>{5, 6, 0, 1, 2}));
    order = {0, 5, 6, 1};  // 0 left of hidden columns passes them
    MoveShownColumn(order, 0, -1, [](int c) { return c != 5 && c != 6; });
    EXPECT_EQ(order, (std::vector<int>{5, 6, 0, 1}));
}

TEST(ColumnOrder, AMissingColumnChangesNothing)
{
    std::vector<int> order{0, 1, 2};
    MoveColumnToFront(order, 9);
    MoveShownColumn(order, 9, 3, [](int) { return true; });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(ColumnOrder, DroppedHeadersStayRightOfTheHiddenColumns)
{
    const std::vector<int> order{6, 4, 0, 1, 2, 3, 5, 7};
    auto visible = [](int c) { return c != 4 && c != 6; };
    EXPECT_EQ(ClampDropPosition(order, 0, visible), 2);
    EXPECT_EQ(ClampDropPosition(order, 1, visible), 2);
    EXPECT_EQ(ClampDropPosition(order, 5, visible), 5);
    EXPECT_EQ(ClampDropPosition(order, 0, [](int) { return false; }), 0);  // none visible
}

}  // namespace
