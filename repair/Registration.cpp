#include "Registration.h"

#include <shellapi.h>

namespace {

// Paths are read into a buffer that grows until they fit; the system limit
// for a path is 32767 characters, which takes at most twice as many bytes in
// a double-byte code page.
const DWORD kMaxPathBytes = 2 * 32768;

// Whether a wide path survives the ANSI code page unchanged; a path that
// does not cannot be used through the ANSI functions.
BOOL IsWholeInAnsi(LPCWSTR pszPath)
{
    BOOL bUsedDefault = FALSE;
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, pszPath, -1, NULL, 0, NULL, &bUsedDefault);
    return !bUsedDefault;
}

BOOL IsSystemFolderWholeInAnsi()
{
    const UINT nChars = ::GetSystemDirectoryW(NULL, 0);
    if (nChars == 0)
        return FALSE;
    CStringW strPath;
    const UINT nRead = ::GetSystemDirectoryW(strPath.GetBuffer(static_cast<int>(nChars)), nChars);
    strPath.ReleaseBuffer(nRead < nChars ? static_cast<int>(nRead) : 0);
    return nRead > 0 && nRead < nChars && IsWholeInAnsi(strPath);
}

BOOL IsModulePathWholeInAnsi()
{
    CStringW strPath;
    for (DWORD nChars = MAX_PATH; nChars <= kMaxPathBytes; nChars *= 2) {
        const DWORD nRead = ::GetModuleFileNameW(NULL, strPath.GetBuffer(static_cast<int>(nChars)), nChars);
        strPath.ReleaseBuffer(nRead < nChars ? static_cast<int>(nRead) : 0);
        if (nRead == 0)
            return FALSE;
        if (nRead < nChars)
            return IsWholeInAnsi(strPath);
    }
    return FALSE;
}

// Handles paint, sent and posted messages until hProcess has ended.
void WaitPumping(HANDLE hProcess)
{
    const DWORD dwWake = QS_PAINT | QS_SENDMESSAGE | QS_POSTMESSAGE | QS_TIMER;
    const UINT nRemove = PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE;
    BOOL bQuit = FALSE;
    int nQuitCode = 0;
    for (;;) {
        const DWORD dwWait = ::MsgWaitForMultipleObjects(1, &hProcess, FALSE, INFINITE, bQuit ? QS_SENDMESSAGE | QS_PAINT : dwWake);
        if (dwWait != WAIT_OBJECT_0 + 1)
            break; // ended (or the wait itself failed)
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, bQuit ? PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE : nRemove)) {
            if (msg.message == WM_QUIT) {
                // Leave it for the loop outside once the registration is over.
                bQuit = TRUE;
                nQuitCode = static_cast<int>(msg.wParam);
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    if (bQuit)
        ::PostQuitMessage(nQuitCode);
}

}  // namespace

BOOL ReadSystemFolder(CStringA& strFolder)
{
    strFolder.Empty();
    UINT nSize = ::GetSystemDirectoryA(NULL, 0);
    for (int nAttempt = 0; nAttempt < 3 && nSize > 0; ++nAttempt) {
        const UINT nRead = ::GetSystemDirectoryA(strFolder.GetBuffer(static_cast<int>(nSize)), nSize);
        strFolder.ReleaseBuffer(nRead > 0 && nRead < nSize ? static_cast<int>(nRead) : 0);
        if (nRead == 0)
            break;
        if (nRead < nSize)
            return IsSystemFolderWholeInAnsi();
        nSize = nRead; // the size needed now, terminator included
    }
    strFolder.Empty();
    return FALSE;
}

BOOL ReadProgramFolder(CStringA& strFolder)
{
    strFolder.Empty();
    CStringA strPath;
    for (DWORD nSize = MAX_PATH; nSize <= kMaxPathBytes; nSize *= 2) {
        const DWORD nRead = ::GetModuleFileNameA(NULL, strPath.GetBuffer(static_cast<int>(nSize)), nSize);
        strPath.ReleaseBuffer(nRead < nSize ? static_cast<int>(nRead) : 0);
        if (nRead == 0)
            return FALSE;
        if (nRead < nSize) {
            if (!IsModulePathWholeInAnsi())
                return FALSE;
            // Double-byte aware: a trail byte that equals '\' is no separator.
            const int nSlash = strPath.ReverseFind('\\');
            strFolder = nSlash >= 0 ? strPath.Left(nSlash + 1) : CStringA();
            return TRUE;
        }
    }
    return FALSE;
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
