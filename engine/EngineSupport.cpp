#include "EngineSupport.h"

#include "BatchRunState.h"

void PostConvertLog(LPARAM nKind, const CString& strLine)
{
    g_pConvProg->PostLog(nKind, strLine);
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
