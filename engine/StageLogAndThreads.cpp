/*
 * Gives the conversion stages one way to report a line, fail the current file and start a thread,
 * all acting on the shared run state.
 */
#include "StageLogAndThreads.h"

#include "BatchRunState.h"

void PostConvertLog(LPARAM nKind, const CString& strLine)
{
    g_pConvProg->PostLog(nKind, strLine);
}

void FailFile(const CString& strLine)
{
    PostConvertLog(LOG_ERROR, strLine);
    // Set before the run is stopped, so that code reacting to the stop finds the failure already
    // marked. There may be no current task.
    if (g_pCurTask) g_pCurTask->m_bFailed = TRUE;
    g_pConvProg->m_bRunning = FALSE;
}

CString SystemErrorText(DWORD dwError)
{
    LPWSTR pszText = NULL;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             NULL, dwError, 0, reinterpret_cast<LPWSTR>(&pszText), 0, NULL);
    while (n > 0 && (pszText[n - 1] == L'\n' || pszText[n - 1] == L'\r' || pszText[n - 1] == L' ')) --n;
    CString strText;
    if (n > 0)
        strText = CString(pszText, int(n));
    else
        strText.Format(L"Error %lu.", (unsigned long)dwError);
    // FormatMessageW allocated this buffer, so it is freed here, after strText has taken its copy.
    if (pszText) LocalFree(pszText);
    return strText;
}

BOOL StartStageThread(UINT (*pfnThreadProc)(LPVOID), LPVOID pParam, std::atomic<CWinThread*>& slot)
{
    // Owned, so that the worker and Cancel can wait on it after it ends.
    return AfxBeginOwnedThread(pfnThreadProc, pParam, [&slot](CWinThread* pThread) { slot = pThread; }) != NULL;
}
