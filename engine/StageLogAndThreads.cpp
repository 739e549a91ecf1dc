#include "StageLogAndThreads.h"

#include "BatchRunState.h"

void PostConvertLog(LPARAM nKind, const CString& strLine)
{
    g_pConvProg->PostLog(nKind, strLine);
}

BOOL StartStageThread(UINT (*pfnThreadProc)(LPVOID), LPVOID pParam, std::atomic<CWinThread*>& slot)
{
    // Owned, so that the worker and Cancel can wait on it after it ends.
    return AfxBeginOwnedThread(pfnThreadProc, pParam, [&slot](CWinThread* pThread) { slot = pThread; }) != NULL;
}
