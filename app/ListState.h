// The file list's state as the profile keeps it under "FileList": "Column",
// one 8-byte record per column (visible flag, width), and "SortEx", one
// 8-byte ColumnSortInfo per sort key. Only whole records are read.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "SortKeys.h"

struct ColumnRecord {
    int32_t bVisible;  // 1 shown, 0 hidden
    int32_t nWidth;    // pixels; a hidden column's saved width
};
static_assert(sizeof(ColumnRecord) == 8, "ColumnRecord is stored as 8 bytes");

// The widest column a record may give. The widest screens are under 8,000
// pixels and a column wider than its screen cannot be read whole, so this
// leaves room for any width a user drags; it stays well below 32,767, since a
// hidden column's width goes back to the list in 16 bits when it is shown,
// and far below the widths whose sums overflow the list's arithmetic.
constexpr int32_t kMaxColumnWidth = 10000;

// One entry per column of nColumns; a column whose record is missing, or is
// not sane (a visible flag other than 0 or 1, a width below 0 or above
// kMaxColumnWidth), gets bPresent false and takes its defaults. A state that
// would show no column with a width (every column hidden or 0 pixels wide)
// counts as missing: every column takes its defaults.
struct StoredColumn {
    bool bPresent;
    ColumnRecord record;
};
std::vector<StoredColumn> ParseColumnEntry(const BYTE* pData, UINT nBytes, int nColumns);
std::vector<BYTE> BuildColumnEntry(const std::vector<ColumnRecord>& records);

// The whole records of a stored "SortEx" value, in stored order, unchecked
// (the list checks them against its columns).
std::vector<ColumnSortInfo> ParseSortEntry(const BYTE* pData, UINT nBytes);
std::vector<BYTE> BuildSortEntry(const ColumnSortInfo* pKeys, int nCount);
