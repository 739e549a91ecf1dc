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

// One entry per column of nColumns; a column whose record is missing, or is
// not sane (a visible flag other than 0 or 1, a negative width), gets
// bPresent false and takes its defaults.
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
