// The display-order walks by which the report list hides a column (moving it
// to the left end) and shows it again, and the clamp that keeps a dragged
// header out of the hidden columns. order[p] is the column shown at position p.
#pragma once

#include <functional>
#include <vector>

using ColumnVisibleFn = std::function<bool(int column)>;

// Moves `column` step by step to display position 0; the other columns keep
// their relative order.
void MoveColumnToFront(std::vector<int>& order, int column);

// Moves `column` rightwards: past every column while the position is at most
// savedPosition, past hidden columns only beyond it.
void MoveShownColumn(std::vector<int>& order, int column, int savedPosition,
                     const ColumnVisibleFn& isVisible);

// The display position at which a dragged header may be dropped: not left of
// the first visible column. With no visible column, iOrder stays.
int ClampDropPosition(const std::vector<int>& order, int iOrder, const ColumnVisibleFn& isVisible);
