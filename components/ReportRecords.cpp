/*
 * Keeps the set of row records a list has created and uses membership in it to decide whether an
 * item parameter is a record. Create adds, Find looks up and Free removes under one lock, taken
 * shared for reading and exclusively for changes. The lock guards the set, not the fields of a
 * record.
 */
#include "ReportRecords.h"

namespace {

class SharedLock {
public:
    explicit SharedLock(SRWLOCK& l) : m_l(l) { AcquireSRWLockShared(&m_l); }
    ~SharedLock() { ReleaseSRWLockShared(&m_l); }

private:
    SRWLOCK& m_l;
};

class ExclusiveLock {
public:
    explicit ExclusiveLock(SRWLOCK& l) : m_l(l) { AcquireSRWLockExclusive(&m_l); }
    ~ExclusiveLock() { ReleaseSRWLockExclusive(&m_l); }

private:
    SRWLOCK& m_l;
};

}  // namespace

ReportRecordSet::~ReportRecordSet()
{
    for (ReportItemData* p : m_records) delete p;
}

ReportItemData* ReportRecordSet::Create(DWORD_PTR dwData, int nColumns, COLORREF text, COLORREF back)
{
    ReportItemData* p = new ReportItemData;
    p->dwData = dwData;
    for (int i = 0; i < nColumns; ++i) {
        p->aTextColors.Add(text);
        p->aBackColors.Add(back);
    }
    ExclusiveLock lock(m_lock);
    m_records.insert(p);
    return p;
}

ReportItemData* ReportRecordSet::Find(LPARAM lParam) const
{
    ReportItemData* p = reinterpret_cast<ReportItemData*>(lParam);
    if (!p) return nullptr;
    SharedLock lock(m_lock);
    // Only the address is compared, so a foreign value is not dereferenced.
    return m_records.count(p) ? p : nullptr;
}

bool ReportRecordSet::Free(LPARAM lParam)
{
    ReportItemData* p = reinterpret_cast<ReportItemData*>(lParam);
    {
        ExclusiveLock lock(m_lock);
        // The erase decides who deletes: of two calls for one record, just one finds it in the
        // set.
        if (!p || !m_records.erase(p)) return false;
    }
    delete p;
    return true;
}

size_t ReportRecordSet::Count() const
{
    SharedLock lock(m_lock);
    return m_records.size();
}
