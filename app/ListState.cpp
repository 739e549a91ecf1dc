#include "ListState.h"

#include <cstring>

std::vector<StoredColumn> ParseColumnEntry(const BYTE* pData, UINT nBytes, int nColumns)
{
    std::vector<StoredColumn> columns(nColumns > 0 ? nColumns : 0, StoredColumn{false, {1, 0}});
    const UINT nRecords = pData ? nBytes / sizeof(ColumnRecord) : 0;
    for (UINT i = 0; i < nRecords && i < columns.size(); ++i) {
        ColumnRecord record;
        memcpy(&record, pData + i * sizeof(ColumnRecord), sizeof(record));
        if ((record.bVisible == 0 || record.bVisible == 1) && record.nWidth >= 0)
            columns[i] = StoredColumn{true, record};
    }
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
