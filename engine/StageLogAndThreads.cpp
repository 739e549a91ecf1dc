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
    CWinThread* pThread = AfxBeginThread(pfnThreadProc, pParam, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!pThread) return FALSE;
    // Kept after the thread ends, so that the worker and Cancel can wait on it.
    pThread->m_bAutoDelete = FALSE;
    slot = pThread;
    pThread->ResumeThread();
    return TRUE;
}
