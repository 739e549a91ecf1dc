#include "Registration.h"

#include <shellapi.h>

namespace {

BOOL ReadSystemFolderW(CStringW& strFolder)
{
    const UINT nChars = ::GetSystemDirectoryW(NULL, 0);
    if (nChars == 0)
        return FALSE;
    const UINT nRead = ::GetSystemDirectoryW(strFolder.GetBuffer(static_cast<int>(nChars)), nChars);
    strFolder.ReleaseBuffer(nRead < nChars ? static_cast<int>(nRead) : 0);
    return nRead > 0 && nRead < nChars;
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
            if (ReadSystemFolderW(strWide) && AfxAnsiMatchesWide(strFolder, strWide))
                return TRUE;
            break;
        }
        nSize = nRead; // the size needed now, terminator included
    }
    strFolder.Empty();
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
    // The window stays painted and answers other threads and programs; input
    // waits, so no second walk can start inside this one. A failed wait leaves
    // the process running, which reads as a failure below.
    AfxWaitServingSentMessages(sei.hProcess, TRUE);
    DWORD dwExitCode = 1;
    const BOOL bGot = ::GetExitCodeProcess(sei.hProcess, &dwExitCode);
    ::CloseHandle(sei.hProcess);
    return bGot && dwExitCode == 0;
}
