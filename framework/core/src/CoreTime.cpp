/*
 * Converts between a 64-bit count of seconds since 1970 UTC, held in m_time, and calendar fields.
 * The constructors from SYSTEMTIME and FILETIME end in the one taking separate fields, which
 * checks ranges and reads them as local time. Format and GetAsSystemTime convert back to local
 * time, FormatGmt to UTC. Values that cannot be converted throw, except in GetAsSystemTime, which
 * returns FALSE.
 */
#include "CoreTime.h"

#include <cwchar>

namespace {

inline size_t FormatTm(wchar_t* buf, size_t n, const wchar_t* f, const struct tm* t) { return wcsftime(buf, n, f, t); }
inline size_t FormatTm(char* buf, size_t n, const char* f, const struct tm* t) { return strftime(buf, n, f, t); }

CString FormatTime(LPCTSTR pszFormat, const struct tm& t) {
    if (!pszFormat)
        AfxThrowInvalidArgException();
    TCHAR buf[256];
    // An empty result is also what a too long text gives; the caller gets "".
    size_t n = FormatTm(buf, 256, pszFormat, &t);
    return CString(buf, static_cast<int>(n));
}

}  // namespace

CTime WINAPI CTime::GetCurrentTime() {
    return CTime(_time64(NULL));
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 ||
        nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
        AfxThrowInvalidArgException();
    struct tm t = {};
    // struct tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    m_time = _mktime64(&t);
    // _mktime64 reports -1 for a time it cannot represent, such as a date before 1970.
    if (m_time == -1)
        AfxThrowInvalidArgException();
}

// The milliseconds are dropped, because m_time holds whole seconds.
CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST) {}

namespace {
// Shifts the UTC file time to local time, since the SYSTEMTIME constructor expects local fields.
SYSTEMTIME LocalSystemTime(const FILETIME& ft) {
    FILETIME local;
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st))
        AfxThrowInvalidArgException();
    return st;
}
}  // namespace

CTime::CTime(const FILETIME& ft, int nDST) : CTime(LocalSystemTime(ft), nDST) {}

struct tm CTime::Local() const {
    struct tm t = {};
    if (_localtime64_s(&t, &m_time) != 0)
        AfxThrowInvalidArgException();
    return t;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    struct tm t = {};
    if (_localtime64_s(&t, &m_time) != 0)
        return FALSE;
    // Clears wMilliseconds, which has no source in m_time. It follows the check, so st is
    // untouched on failure.
    st = SYSTEMTIME{};
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    return TRUE;
}

CString CTime::Format(LPCTSTR pszFormat) const {
    return FormatTime(pszFormat, Local());
}

CString CTime::FormatGmt(LPCTSTR pszFormat) const {
    struct tm t = {};
    if (_gmtime64_s(&t, &m_time) != 0)
        AfxThrowInvalidArgException();
    return FormatTime(pszFormat, t);
}
