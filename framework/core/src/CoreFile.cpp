/*
 * Wraps a Win32 file handle and raises failed system calls as CFileException with the OS error and
 * the file name. Open translates the framework's flag bits into CreateFile arguments and reports a
 * failed open by its return value. A successful Open sets the handle, the close-on-delete flag and
 * the full path together; Close and Abort reset them. Reading, writing and seeking share the
 * handle's file pointer, so each starts where the previous one left it.
 */
#include "CoreFile.h"

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

CString FullPath(LPCTSTR name) {
    CString full;
    DWORD n = GetFullPathName(name, MAX_PATH, full.GetBuffer(MAX_PATH), NULL);
    // A result that fits is the length without the terminator; otherwise it is the size needed
    // including it. A path of 300 characters gives 301 here, and the second call then returns 300.
    if (n >= MAX_PATH) {
        full.ReleaseBuffer(0);
        n = GetFullPathName(name, n, full.GetBuffer(n), NULL);
    }
    // On failure the buffer is dropped and the name is returned as it was given.
    full.ReleaseBuffer(n == 0 ? 0 : -1);
    return n == 0 ? CString(name) : full;
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// The destructor leaves a handle passed in this way open; an explicit Close or Abort still closes
// it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile() {
    CFileException error;
    // The local error object is copied to the heap because the framework throws exceptions by
    // pointer.
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw new CFileException(error);
}

CFile::~CFile() {
    // Abort rather than Close, since Close can throw and a destructor must not.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

// Failures come back as FALSE with the cause in pError, but access or share bits that match no
// case throw CInvalidArgException even when pError is given.
BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (pError) {
        pError->m_cause = CFileException::none;
        pError->m_lOsError = 0;
        pError->m_strFileName = lpszFileName;
    }
    if (m_hFile != hFileNull || !lpszFileName) {
        if (pError)
            pError->m_cause = CFileException::genericException;
        return FALSE;
    }

    DWORD access = 0;
    switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: AfxThrowInvalidArgException();
    }
    DWORD share = 0;
    switch (nOpenFlags & 0x70) {
    // Compatibility mode is treated as exclusive: nobody else can open the file meanwhile.
    case shareCompat:
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: AfxThrowInvalidArgException();
    }
    // The handle is inheritable by child processes unless modeNoInherit is set.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), NULL, (nOpenFlags & modeNoInherit) == 0};
    // modeNoTruncate counts only together with modeCreate: an existing file then keeps its
    // content, where CREATE_ALWAYS would empty it.
    DWORD creation = OPEN_EXISTING;
    if (nOpenFlags & modeCreate)
        creation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osNoBuffer) attributes |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough) attributes |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess) attributes |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan) attributes |= FILE_FLAG_SEQUENTIAL_SCAN;

    HANDLE h = CreateFile(lpszFileName, access, share, &sa, creation, attributes, NULL);
    if (h == INVALID_HANDLE_VALUE) {
        if (pError) {
            // The error code is read before any other call can overwrite it.
            pError->m_lOsError = static_cast<LONG>(GetLastError());
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
        }
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    // The full path keeps later error reports correct after a change of the current directory.
    m_strFileName = FullPath(lpszFileName);
    return TRUE;
}

void CFile::Close() {
    BOOL ok = TRUE;
    if (m_hFile != hFileNull)
        ok = CloseHandle(m_hFile);
    // Saved before anything else can change it, and used only when CloseHandle failed. The members
    // are reset before the throw, so the destructor does not close the handle again; the name
    // stays for the exception.
    const LONG error = static_cast<LONG>(GetLastError());
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (!ok)
        CFileException::ThrowOsError(error, m_strFileName);
    m_strFileName.Empty();
}

void CFile::Abort() {
    if (m_hFile != hFileNull)
        CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

// Returns fewer bytes than asked for when the file ends first, and 0 at its end.
UINT CFile::Read(void* lpBuf, UINT nCount) {
    DWORD read = 0;
    if (nCount == 0)
        return 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &read, NULL))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    DWORD written = 0;
    if (nCount == 0)
        return;
    if (!WriteFile(m_hFile, lpBuf, nCount, &written, NULL))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    if (written < nCount)  // a short write only happens when the disk is full
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    if (nFrom > end)
        AfxThrowInvalidArgException();
    LARGE_INTEGER distance, position;
    distance.QuadPart = lOff;
    // nFrom goes to the system unchanged, so begin, current and end must keep the values of
    // FILE_BEGIN, FILE_CURRENT and FILE_END.
    if (!SetFilePointerEx(m_hFile, distance, &position, nFrom))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
    LARGE_INTEGER zero, position;
    zero.QuadPart = 0;
    // Moving by zero from the current position reports it without changing it.
    if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(size.QuadPart);
}

// The file is cut or extended at the file pointer, which stays at the new end afterwards.
void CFile::SetLength(ULONGLONG dwNewLen) {
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::Flush() {
    if (m_hFile != hFileNull && !FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

CString CFile::GetFileName() const {
    // For "C:\a\b.txt" the last backslash is at 4, so the name starts at 5. Without a backslash,
    // -1 + 1 = 0 gives the whole string.
    return m_strFileName.Mid(m_strFileName.ReverseFind(_T('\\')) + 1);
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    const int dot = name.ReverseFind(_T('.'));
    // Only the last extension goes: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty title.
    return dot >= 0 ? name.Left(dot) : name;
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    // The exception names the old file, even when the new name caused the failure.
    if (!MoveFile(lpszOldName, lpszNewName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName) {
    if (!DeleteFile(lpszFileName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
}
