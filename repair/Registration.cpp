#include "Registration.h"

#include <shellapi.h>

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
