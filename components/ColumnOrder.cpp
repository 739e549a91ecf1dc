/*
 * Moves one column through a display-order array by swapping it with the columns it passes; a
 * column not in the array changes nothing.
 */
#include "ColumnOrder.h"

void MoveColumnToFront(std::vector<int>& order, int column)
{
    int last = -1;
    // Column 7 in {3, 5, 7} gives {3, 7, 5}, then {7, 3, 5}.
    for (int p = static_cast<int>(order.size()) - 1; p >= 0; --p) {
        if (order[p] == column) {
            last = p;
        } else if (last != -1) {
            order[last] = order[p];
            order[p] = column;
            last = p;
        }
    }
}

void MoveShownColumn(std::vector<int>& order, int column, int savedPosition,
                     const ColumnVisibleFn& isVisible)
{
    int last = -1;
    for (int p = 0; p < static_cast<int>(order.size()); ++p) {
        if (order[p] == column) {
            last = p;
        } else if (last != -1 && (p <= savedPosition || !isVisible(order[p]))) {
            order[last] = order[p];
            order[p] = column;
            last = p;
        }
    }
}

int ClampDropPosition(const std::vector<int>& order, int iOrder, const ColumnVisibleFn& isVisible)
{
    // With the first visible column at position 2, a drop at 0 becomes 2.
    for (int p = 0; p < static_cast<int>(order.size()); ++p)
        if (isVisible(order[p])) return iOrder > p ? iOrder : p;
    return iOrder;
}
