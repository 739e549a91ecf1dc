// The report list's own record per row, and the set of records a list owns.
// A row's item parameter is taken for a record only when the set holds it, so
// a parameter that other code put there is never read or freed as one, and
// every record is freed exactly once.
#pragma once

#include "FrameworkCore.h"

#include <unordered_set>

struct ReportItemData {
    DWORD_PTR dwData = 0;                    // the owner's item data, never freed here
    CArray<COLORREF, COLORREF> aTextColors;  // per column
    CArray<COLORREF, COLORREF> aBackColors;  // per column
};

// Thread-safe: the file loader reads records from its own thread.
class ReportRecordSet {
public:
    ReportRecordSet() = default;
    ReportRecordSet(const ReportRecordSet&) = delete;
    ReportRecordSet& operator=(const ReportRecordSet&) = delete;
    ~ReportRecordSet();  // frees the records still held

    // A new record with nColumns entries of the two colours.
    ReportItemData* Create(DWORD_PTR dwData, int nColumns, COLORREF text, COLORREF back);
    // The record behind an item parameter, NULL when it is not one of ours.
    ReportItemData* Find(LPARAM lParam) const;
    // Frees a record of ours; FALSE, freeing nothing, for any other value.
    bool Free(LPARAM lParam);
    size_t Count() const;

private:
    mutable SRWLOCK m_lock = SRWLOCK_INIT;
    std::unordered_set<ReportItemData*> m_records;
};
