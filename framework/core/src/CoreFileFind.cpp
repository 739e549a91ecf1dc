/*
 * Wraps a Win32 directory search that stays one entry ahead of its caller. FindFile opens the
 * search and stores the first match in m_next; FindNextFile moves that into m_found and reads the
 * following one, so its result tells whether another entry is waiting. The accessors read m_found
 * through Found, which throws until a FindNextFile has delivered an entry. Paths are joined from a
 * root folder fixed when the search starts.
 */
#include "CoreFileFind.h"

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD) {
    Close();
    const CString pattern(pstrName ? pstrName : _T("*.*"));
    HANDLE h = ::FindFirstFile(pattern, &m_next);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    m_hFind = h;
    m_bHasNext = TRUE;

    // The root is the folder part of the full pattern.
    TCHAR* namePart = NULL;
    CString full;
    // On success n is the length without the terminator, so it is below MAX_PATH. If the buffer is
    // too small, n is the size needed with the terminator, which is why it can serve as the second
    // buffer's size.
    DWORD n = GetFullPathName(pattern, MAX_PATH, full.GetBuffer(MAX_PATH), &namePart);
    if (n >= MAX_PATH) {
        full.ReleaseBuffer(0);
        n = GetFullPathName(pattern, n, full.GetBuffer(n), &namePart);
    }
    full.ReleaseBuffer(n == 0 ? 0 : -1);
    if (n == 0)
        full = pattern;
    // Keeps the trailing backslash so that a name can be appended directly: C:\logs\*.txt gives
    // C:\logs\. Without a backslash ReverseFind returns -1 and the root is empty.
    m_strRoot = full.Left(full.ReverseFind(_T('\\')) + 1);
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (!m_bHasNext)
        return FALSE;
    m_found = m_next;
    m_bHasFound = TRUE;
    m_bHasNext = ::FindNextFile(m_hFind, &m_next);
    // FALSE here still leaves a valid entry in m_found. With two matches the first call returns
    // TRUE and the second FALSE, and both deliver a file, so a loop must handle the entry before
    // it stops.
    return m_bHasNext;
}

void CFileFind::Close() {
    if (m_hFind != INVALID_HANDLE_VALUE)
        ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHasFound = m_bHasNext = FALSE;
    m_strRoot.Empty();
}

const WIN32_FIND_DATA& CFileFind::Found() const {
    // Asking before the first FindNextFile is a caller error.
    if (!m_bHasFound)
        AfxThrowInvalidArgException();
    return m_found;
}

CString CFileFind::GetFileName() const { return Found().cFileName; }

CString CFileFind::GetFilePath() const { return m_strRoot + Found().cFileName; }

CString CFileFind::GetFileTitle() const {
    CString name = GetFileName();
    const int dot = name.ReverseFind(_T('.'));
    return dot >= 0 ? name.Left(dot) : name;
}

CString CFileFind::GetRoot() const {
    // Called only for its check, so that the root obeys the same rule as the other accessors.
    Found();
    return m_strRoot;
}

ULONGLONG CFileFind::GetLength() const {
    const WIN32_FIND_DATA& f = Found();
    // The cast must come before the shift, because a 32-bit value cannot be shifted by 32. High 1
    // and low 5 give 4294967301.
    return (static_cast<ULONGLONG>(f.nFileSizeHigh) << 32) | f.nFileSizeLow;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const {
    if (!pTimeStamp)
        AfxThrowInvalidArgException();
    *pTimeStamp = Found().ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const {
    refTime = CTime(Found().ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const {
    if (!pTimeStamp)
        AfxThrowInvalidArgException();
    *pTimeStamp = Found().ftCreationTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const {
    refTime = CTime(Found().ftCreationTime);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const {
    if (!pTimeStamp)
        AfxThrowInvalidArgException();
    *pTimeStamp = Found().ftLastAccessTime;
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const {
    refTime = CTime(Found().ftLastAccessTime);
    return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
    return (Found().dwFileAttributes & dwMask) != 0;
}

BOOL CFileFind::IsDots() const {
    const TCHAR* name = Found().cFileName;
    // Accepts just "." and "..": a folder called ".git" fails because name[1] is neither the
    // terminator nor a dot.
    return IsDirectory() && name[0] == _T('.') && (name[1] == 0 || (name[1] == _T('.') && name[2] == 0));
}
