#include "StageLogAndThreads.h"

#include "BatchRunState.h"

#include <memory>

void PostConvertLog(LPARAM nKind, const CString& strLine)
{
    // Without a window PostMessage would queue the line to this thread, where
    // nobody reads or frees it.
    const HWND hWnd = g_pConvProg->RunWindow().GetSafeHwnd();
    if (!hWnd) return;
    std::unique_ptr<CString> pLine(new CString(strLine));
    if (::PostMessageW(hWnd, WM_CONVERT_LOG, WPARAM(pLine.get()), nKind)) pLine.release();  // the window frees it
}

BOOL StartStageThread(UINT (*pfnThreadProc)(LPVOID), LPVOID pParam, std::atomic<CWinThread*>& slot)
{
    // Owned, so that the worker and Cancel can wait on it after it ends.
    return AfxBeginOwnedThread(pfnThreadProc, pParam, [&slot](CWinThread* pThread) { slot = pThread; }) != NULL;
}
