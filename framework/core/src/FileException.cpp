/*
 * Translates Windows error codes into file-error causes, and causes into readable messages.
 * ThrowOsError starts from a system error and looks up its cause with OsErrorToException, while
 * AfxThrowFileException serves callers that already know the cause. Both throw an exception that
 * carries cause, system error and file name, and the message is put together from cause and name
 * only when it is asked for. Two tables drive this: kCauses is searched by error code, kTexts is
 * indexed directly by cause.
 */
#include "CoreFile.h"

namespace {

// System error codes and the file-error causes they stand for.
struct ErrorCause {
    // The search key. The lookup stops at the first match, so a second entry for the same code
    // would have no effect.
    LONG error;
    // This number later selects the message in kTexts, so a new cause also needs a text at the
    // matching position there.
    int cause;
};
// Several codes share one cause: ERROR_NOT_READY and ERROR_CRC both become hardIO. The step cannot
// be reversed, which is why the exception stores the system error beside the cause. The order of
// entries does not matter while the codes are distinct.
const ErrorCause kCauses[] = {
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::invalidFile},
    {ERROR_BAD_FORMAT, CFileException::invalidFile},
    {ERROR_INVALID_ACCESS, CFileException::accessDenied},
    {ERROR_INVALID_DRIVE, CFileException::badPath},
    {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
    {ERROR_NOT_SAME_DEVICE, CFileException::badPath},
    {ERROR_NO_MORE_FILES, CFileException::fileNotFound},
    {ERROR_WRITE_PROTECT, CFileException::accessDenied},
    {ERROR_BAD_UNIT, CFileException::hardIO},
    {ERROR_NOT_READY, CFileException::hardIO},
    {ERROR_BAD_COMMAND, CFileException::hardIO},
    {ERROR_CRC, CFileException::hardIO},
    {ERROR_BAD_LENGTH, CFileException::badSeek},
    {ERROR_SEEK, CFileException::badSeek},
    {ERROR_NOT_DOS_DISK, CFileException::invalidFile},
    {ERROR_SECTOR_NOT_FOUND, CFileException::badSeek},
    {ERROR_WRITE_FAULT, CFileException::hardIO},
    {ERROR_READ_FAULT, CFileException::hardIO},
    {ERROR_GEN_FAILURE, CFileException::hardIO},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
    {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
    {ERROR_WRONG_DISK, CFileException::badPath},
    {ERROR_SHARING_BUFFER_EXCEEDED, CFileException::tooManyOpenFiles},
    {ERROR_HANDLE_EOF, CFileException::endOfFile},
    {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
    {ERROR_DUP_NAME, CFileException::badPath},
    {ERROR_BAD_NETPATH, CFileException::badPath},
    {ERROR_NETWORK_BUSY, CFileException::accessDenied},
    {ERROR_DEV_NOT_EXIST, CFileException::badPath},
    {ERROR_ADAP_HDW_ERR, CFileException::hardIO},
    {ERROR_BAD_NET_RESP, CFileException::accessDenied},
    {ERROR_UNEXP_NET_ERR, CFileException::hardIO},
    {ERROR_BAD_REM_ADAP, CFileException::invalidFile},
    {ERROR_NO_SPOOL_SPACE, CFileException::directoryFull},
    {ERROR_NETNAME_DELETED, CFileException::accessDenied},
    {ERROR_NETWORK_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_BAD_DEV_TYPE, CFileException::invalidFile},
    {ERROR_BAD_NET_NAME, CFileException::badPath},
    {ERROR_TOO_MANY_NAMES, CFileException::tooManyOpenFiles},
    {ERROR_SHARING_PAUSED, CFileException::badPath},
    {ERROR_REQ_NOT_ACCEP, CFileException::accessDenied},
    {ERROR_FILE_EXISTS, CFileException::accessDenied},
    {ERROR_CANNOT_MAKE, CFileException::accessDenied},
    {ERROR_ALREADY_ASSIGNED, CFileException::badPath},
    {ERROR_INVALID_PASSWORD, CFileException::accessDenied},
    {ERROR_NET_WRITE_FAULT, CFileException::hardIO},
    {ERROR_DISK_CHANGE, CFileException::fileNotFound},
    {ERROR_DRIVE_LOCKED, CFileException::lockViolation},
    {ERROR_BUFFER_OVERFLOW, CFileException::badPath},
    {ERROR_DISK_FULL, CFileException::diskFull},
    {ERROR_NO_MORE_SEARCH_HANDLES, CFileException::tooManyOpenFiles},
    {ERROR_INVALID_TARGET_HANDLE, CFileException::invalidFile},
    {ERROR_INVALID_CATEGORY, CFileException::hardIO},
    {ERROR_INVALID_NAME, CFileException::badPath},
    {ERROR_INVALID_LEVEL, CFileException::badPath},
    {ERROR_NO_VOLUME_LABEL, CFileException::badPath},
    {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
    {ERROR_SEEK_ON_DEVICE, CFileException::badSeek},
    {ERROR_DIR_NOT_ROOT, CFileException::badPath},
    {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
    {ERROR_LABEL_TOO_LONG, CFileException::badPath},
    {ERROR_BAD_PATHNAME, CFileException::badPath},
    {ERROR_LOCK_FAILED, CFileException::lockViolation},
    {ERROR_BUSY, CFileException::accessDenied},
    {ERROR_INVALID_ORDINAL, CFileException::invalidFile},
    {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
    {ERROR_INVALID_EXE_SIGNATURE, CFileException::invalidFile},
    {ERROR_BAD_EXE_FORMAT, CFileException::invalidFile},
    {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
    {ERROR_META_EXPANSION_TOO_LONG, CFileException::badPath},
    {ERROR_DIRECTORY, CFileException::badPath},
    {ERROR_OPERATION_ABORTED, CFileException::hardIO},
    {ERROR_IO_INCOMPLETE, CFileException::hardIO},
    {ERROR_IO_PENDING, CFileException::hardIO},
    {ERROR_SWAPERROR, CFileException::accessDenied},
};

// The standard texts, indexed by cause; %1 stands for the file's name.
const TCHAR* const kTexts[] = {
    _T("No error occurred."),
    _T("An unexpected error occurred while accessing %1."),
    _T("%1 was not found."),
    _T("%1 contains an incorrect path."),
    _T("Could not open %1 because there are too many open files."),
    _T("Access to %1 was denied."),
    _T("An incorrect file handle was associated with %1."),
    _T("Could not remove %1 because it is the current directory."),
    _T("Could not create %1 because the directory is full."),
    _T("Seek failed on %1"),
    _T("A hardware I/O error was reported while accessing %1."),
    _T("A sharing violation occurred while accessing %1."),
    _T("A locking violation occurred while accessing %1."),
    _T("Disk full while accessing %1."),
    _T("An attempt was made to access %1 past its end."),
};

}  // namespace

// The cause is stored unchecked; GetErrorMessage copes with values that have no text. The name is
// copied into the exception, so the caller's buffer may go away while the exception travels. A
// null name is stored as an empty one.
CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

CString CFileException::GetErrorMessage() const {
    // Computed from the table, so the range check below follows when texts are added.
    const int count = static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]));
    // The 15 texts cover causes 0 to 14. A cause such as -1 or 15 falls back to the generic text
    // instead of reading outside the table.
    CString text(kTexts[(m_cause >= 0 && m_cause < count) ? m_cause : genericException]);
    // With the name a.txt, the disk-full text becomes "Disk full while accessing a.txt." A text
    // without %1 passes unchanged. A file name that itself contains %1 is not expanded again,
    // because Replace continues behind the text it inserted.
    text.Replace(_T("%1"), m_strFileName.IsEmpty() ? _T("an unnamed file") : m_strFileName.GetString());
    return text;
}

// Takes its text from the other overload, so both give the same wording. The copy into the
// caller's buffer is left to FxCopyText, which receives the buffer size.
BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    // The help context is optional; a caller that asks for one gets 0.
    if (pnHelpContext)
        *pnHelpContext = 0;
    FxCopyText(lpszError, nMaxError, GetErrorMessage());
    return TRUE;
}

int PASCAL CFileException::OsErrorToException(LONG lOsError) {
    // A linear search is enough, since this runs only once an operation has failed.
    for (const ErrorCause& c : kCauses) {
        if (c.error == lOsError)
            return c.cause;
    }
    // Codes without an entry end up here, ERROR_SUCCESS among them, so the result is a usable
    // cause for any input.
    return genericException;
}

// The error is passed in and not read from GetLastError here, so callers must save it right after
// the failing call, before another API call replaces it.
void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
    // Throws a pointer to a heap object: handlers must catch CFileException* or a pointer to a
    // base class, and the object lives on until a handler disposes of it.
    throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    // Cause and system error are stored as given, with no lookup to make them agree.
    throw new CFileException(cause, lOsError, lpszFileName);
}
