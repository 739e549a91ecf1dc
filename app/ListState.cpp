/*
 * Converts the list's column and sort state between profile bytes and vectors. The two Build
 * functions copy records out as they lie in memory, and the two Parse functions read them back,
 * dropping a partial record at the end. Only column records are checked for sane values here; sort
 * keys pass through as stored.
 */
#include "ListState.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsSaneRecord(const ColumnRecord& record)
{
    return (record.bVisible == 0 || record.bVisible == 1) && record.nWidth >= 0 &&
           record.nWidth <= kMaxColumnWidth;
}

// A column without a record is shown at its default width, which is never 0.
bool ShowsSomething(const StoredColumn& column)
{
    return !column.bPresent || (column.record.bVisible && column.record.nWidth > 0);
}

}  // namespace

std::vector<StoredColumn> ParseColumnEntry(const BYTE* pData, UINT nBytes, int nColumns)
{
    const StoredColumn missing{false, {1, 0}};
    std::vector<StoredColumn> columns(nColumns > 0 ? nColumns : 0, missing);
    // Rounds down to whole records: 20 bytes give two, and the last 4 are ignored.
    const UINT nRecords = pData ? nBytes / sizeof(ColumnRecord) : 0;
    for (UINT i = 0; i < nRecords && i < columns.size(); ++i) {
        ColumnRecord record;
        // Copied rather than cast, as the byte buffer promises no alignment for a ColumnRecord.
        memcpy(&record, pData + i * sizeof(ColumnRecord), sizeof(record));
        if (IsSaneRecord(record)) columns[i] = StoredColumn{true, record};
    }
    // Hidden columns alone do not trigger this; one column without a record is enough to keep the
    // rest as stored.
    if (std::none_of(columns.begin(), columns.end(), ShowsSomething))
        std::fill(columns.begin(), columns.end(), missing);
    return columns;
}

std::vector<BYTE> BuildColumnEntry(const std::vector<ColumnRecord>& records)
{
    std::vector<BYTE> bytes(records.size() * sizeof(ColumnRecord));
    if (!records.empty()) memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

std::vector<ColumnSortInfo> ParseSortEntry(const BYTE* pData, UINT nBytes)
{
    std::vector<ColumnSortInfo> keys(pData ? nBytes / sizeof(ColumnSortInfo) : 0);
    if (!keys.empty()) memcpy(keys.data(), pData, keys.size() * sizeof(ColumnSortInfo));
    return keys;
}

std::vector<BYTE> BuildSortEntry(const ColumnSortInfo* pKeys, int nCount)
{
    std::vector<BYTE> bytes(nCount > 0 ? nCount * sizeof(ColumnSortInfo) : 0);
    if (!bytes.empty()) memcpy(bytes.data(), pKeys, bytes.size());
    return bytes;
}
