/*
 * Keeps the list of sort keys with the primary key first, checks a list read from storage, and
 * picks row backgrounds, all as functions of their arguments with no shared state.
 */
#include "SortKeys.h"

SortKeyList ApplyHeaderClick(const SortKeyList& keys, int column)
{
    SortKeyList result = keys;
    int32_t ascending = 1;
    for (size_t i = 0; i < result.size(); ++i) {
        if (result[i].nColumn != column) continue;
        // Only a click on the key at index 0 flips its direction. From {2 asc}, {0 desc} a click
        // on 0 gives {0 desc}, {2 asc}, and a second click gives {0 asc}, {2 asc}.
        ascending = (i == 0) ? !result[i].bAscending : result[i].bAscending;
        result.erase(result.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    result.insert(result.begin(), ColumnSortInfo{column, ascending ? 1 : 0});
    if (result.size() > kMaxSortKeys) result.resize(kMaxSortKeys);
    return result;
}

SortKeyList ValidateSortKeys(const ColumnSortInfo* keys, int count, int columnCount)
{
    const SortKeyList fallback{{0, 1}};
    if (!keys || count <= 0) return fallback;
    // Cut before the checks, so a bad seventh record cannot reject six good ones.
    if (count > kMaxSortKeys) count = kMaxSortKeys;
    SortKeyList result;
    for (int i = 0; i < count; ++i) {
        const ColumnSortInfo& k = keys[i];
        if (k.nColumn < 0 || k.nColumn >= columnCount) return fallback;
        if (k.bAscending != 0 && k.bAscending != 1) return fallback;
        for (const ColumnSortInfo& seen : result)
            if (seen.nColumn == k.nColumn) return fallback;
        result.push_back(k);
    }
    return result;
}

COLORREF SortedRowBackColor(int row, bool error, bool tintedCell)
{
    if (error) return RGB(255, 225, 241);
    if (row % 2 != 0) return tintedCell ? RGB(227, 230, 242) : RGB(244, 245, 252);
    return tintedCell ? RGB(241, 242, 247) : RGB(255, 255, 255);
}
