// Sort keys of the report list and the parts of its multi-key sort that need
// no window: the key-list update on a header click, the check of stored keys,
// the key-by-key row comparison and the quicksort over row indexes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// One sort key; also the record of the stored "SortEx" entry.
struct ColumnSortInfo {
    int32_t nColumn;
    int32_t bAscending;  // 1 ascending, 0 descending
};
static_assert(sizeof(ColumnSortInfo) == 8, "ColumnSortInfo is stored as 8 bytes");

constexpr int kMaxSortKeys = 6;

using SortKeyList = std::vector<ColumnSortInfo>;

// The key list after a click on a column header: the clicked column becomes the
// primary key; clicking the primary key again reverses it, a secondary key
// keeps its direction; at most kMaxSortKeys keys stay, the oldest dropped.
SortKeyList ApplyHeaderClick(const SortKeyList& keys, int column);

// Stored keys as the list may use them: the first kMaxSortKeys, each on a
// column below columnCount, none twice, with direction 0 or 1. An empty or
// damaged list gives the one key {column 0, ascending}.
SortKeyList ValidateSortKeys(const ColumnSortInfo* keys, int count, int columnCount);

// Compares two rows by `column`, and on a tie by the columns of the keys after
// keyIndex, in turn. cellCompare(row1, row2, column) gives <0, 0 or >0.
template <class CellCompare>
int CompareByKeys(int row1, int row2, int column, int keyIndex, const SortKeyList& keys,
                  CellCompare cellCompare)
{
    for (;;) {
        int r = cellCompare(row1, row2, column);
        if (r != 0) return r < 0 ? -1 : 1;
        if (keyIndex >= static_cast<int>(keys.size()) - 1) return 0;
        ++keyIndex;
        column = keys[keyIndex].nColumn;
    }
}

// Orders the row indexes rows[low..high] with cmp(a, b) (<0, 0, >0), ascending
// or descending. Recurses into the left part only and loops over the right.
// The scans are bounded by the range, so a comparator that is not a strict
// order (NaN sizes, say) can misplace rows but never leave the array.
template <class Compare>
void QuickSortRows(int* rows, int low, int high, bool ascending, Compare cmp)
{
    for (;;) {
        const int pivot = rows[low + (high - low) / 2];
        int i = low;
        int j = high;
        do {
            if (ascending) {
                while (i < high && cmp(rows[i], pivot) < 0) ++i;
                while (j > low && cmp(rows[j], pivot) > 0) --j;
            } else {
                while (i < high && cmp(rows[i], pivot) > 0) ++i;
                while (j > low && cmp(rows[j], pivot) < 0) --j;
            }
            if (j < i) break;
            if (i != j) {
                int t = rows[i];
                rows[i] = rows[j];
                rows[j] = t;
            }
            ++i;
            --j;
        } while (i <= j);
        if (low < j) QuickSortRows(rows, low, j, ascending, cmp);
        if (i >= high) return;
        low = i;
    }
}

// Background of a cell after a sort: error rows pink, odd rows light blue,
// even rows white, and the primary sort column a shade darker when tinted.
COLORREF SortedRowBackColor(int row, bool error, bool tintedCell);
