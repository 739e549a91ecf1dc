#include "Registration.h"

#include <shellapi.h>

namespace {

// Paths are read into a buffer that grows until they fit; the system limit
// for a path is 32767 characters, which takes at most twice as many bytes in
// a double-byte code page.
const DWORD kMaxPathBytes = 2 * 32768;

// A path read through an ANSI function is whole when it turns back into
// exactly the path the wide function gives: nothing was cut, and every
// character has an ANSI form.
BOOL MatchesWidePath(const CStringA& strAnsi, const CStringW& strWide)
{
    const int nChars = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, strAnsi, strAnsi.GetLength(), NULL, 0);
    if (nChars != strWide.GetLength())
        return FALSE;
    CStringW strBack;
    ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, strAnsi, strAnsi.GetLength(), strBack.GetBuffer(nChars + 1),
                          nChars + 1);
    strBack.ReleaseBuffer(nChars);
    return strBack == strWide;
}

BOOL ReadModulePathW(CStringW& strPath)
{
    for (DWORD nChars = MAX_PATH; nChars <= kMaxPathBytes; nChars *= 2) {
        const DWORD nRead = ::GetModuleFileNameW(NULL, strPath.GetBuffer(static_cast<int>(nChars)), nChars);
        strPath.ReleaseBuffer(nRead < nChars ? static_cast<int>(nRead) : 0);
        if (nRead == 0)
            return FALSE;
        if (nRead < nChars)
            return TRUE;
    }
    return FALSE;
}

BOOL ReadModulePathA(CStringA& strPath)
{
    for (DWORD nSize = MAX_PATH; nSize <= kMaxPathBytes; nSize *= 2) {
        const DWORD nRead = ::GetModuleFileNameA(NULL, strPath.GetBuffer(static_cast<int>(nSize)), nSize);
        strPath.ReleaseBuffer(nRead < nSize ? static_cast<int>(nRead) : 0);
        if (nRead == 0)
            return FALSE;
        // A cut path may come back one byte short when a double-byte
        // character did not fit: only a result with room to spare is whole.
        if (nRead + 1 < nSize)
            return TRUE;
    }
    return FALSE;
}

BOOL ReadSystemFolderW(CStringW& strFolder)
{
    const UINT nChars = ::GetSystemDirectoryW(NULL, 0);
    if (nChars == 0)
        return FALSE;
    const UINT nRead = ::GetSystemDirectoryW(strFolder.GetBuffer(static_cast<int>(nChars)), nChars);
    strFolder.ReleaseBuffer(nRead < nChars ? static_cast<int>(nRead) : 0);
    return nRead > 0 && nRead < nChars;
}

// Handles paint and sent messages until hProcess has ended: the window stays
// painted and answers other threads and programs. Input and posted messages
// wait until the registration is over, so no second walk can start inside
// this one.
void WaitPumping(HANDLE hProcess)
{
    for (;;) {
        const DWORD dwWait = ::MsgWaitForMultipleObjects(1, &hProcess, FALSE, INFINITE, QS_SENDMESSAGE | QS_PAINT);
        if (dwWait != WAIT_OBJECT_0 + 1)
            break; // ended (or the wait itself failed)
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

}  // namespace

BOOL ReadSystemFolder(CStringA& strFolder)
{
    strFolder.Empty();
    CStringW strWide;
    UINT nSize = ::GetSystemDirectoryA(NULL, 0);
    for (int nAttempt = 0; nAttempt < 3 && nSize > 0; ++nAttempt) {
        const UINT nRead = ::GetSystemDirectoryA(strFolder.GetBuffer(static_cast<int>(nSize)), nSize);
        strFolder.ReleaseBuffer(nRead > 0 && nRead < nSize ? static_cast<int>(nRead) : 0);
        if (nRead == 0)
            break;
        if (nRead < nSize) {
            if (ReadSystemFolderW(strWide) && MatchesWidePath(strFolder, strWide))
                return TRUE;
            break;
        }
        nSize = nRead; // the size needed now, terminator included
    }
    strFolder.Empty();
    return FALSE;
}

BOOL ReadProgramFolder(CStringA& strFolder)
{
    strFolder.Empty();
    CStringA strPath;
    CStringW strWide;
    if (!ReadModulePathA(strPath) || !ReadModulePathW(strWide) || !MatchesWidePath(strPath, strWide))
        return FALSE;
    // Double-byte aware: a trail byte that equals '\' is no separator.
    const int nSlash = strPath.ReverseFind('\\');
    if (nSlash >= 0)
        strFolder = strPath.Left(nSlash + 1);
    return TRUE;
}

BOOL RunToCompletion(LPCSTR lpszFile, LPCSTR lpszParameters)
{
    SHELLEXECUTEINFOA sei{};
    sei.cbSize = sizeof(sei);
    sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    sei.lpVerb = "open";
    sei.lpFile = lpszFile;
    sei.lpParameters = lpszParameters;
    sei.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExA(&sei) || sei.hProcess == NULL)
        return FALSE;
    WaitPumping(sei.hProcess);
    DWORD dwExitCode = 1;
    const BOOL bGot = ::GetExitCodeProcess(sei.hProcess, &dwExitCode);
    ::CloseHandle(sei.hProcess);
    return bGot && dwExitCode == 0;
}
