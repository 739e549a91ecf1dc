#include "CoreThread.h"

#include <process.h>

CWinThread::CWinThread() : CWinThread(NULL, NULL) {}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_hThread(NULL), m_nThreadID(0), m_bAutoDelete(TRUE), m_pThreadParams(pParam), m_pfnThreadProc(pfnThreadProc) {}

CWinThread::~CWinThread() {
    if (m_hThread)
        CloseHandle(m_hThread);
}

unsigned __stdcall CWinThread::Entry(void* p) {
    CWinThread* self = static_cast<CWinThread*>(p);
    UINT code;
    if (self->m_pfnThreadProc)
        code = self->m_pfnThreadProc(self->m_pThreadParams);
    else
        code = self->InitInstance() ? static_cast<UINT>(self->Run()) : static_cast<UINT>(self->ExitInstance());
    // The object is not touched after this: an owner of a non-auto-delete
    // object may delete it as soon as the handle is signalled.
    if (self->m_bAutoDelete)
        delete self;
    return code;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (m_hThread)
        return FALSE;
    // Always start suspended, so that m_hThread and m_nThreadID are set before the thread runs.
    unsigned id = 0;
    uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, &CWinThread::Entry, this,
                                 (dwCreateFlags & STACK_SIZE_PARAM_IS_A_RESERVATION) | CREATE_SUSPENDED, &id);
    if (h == 0)
        return FALSE;
    m_hThread = reinterpret_cast<HANDLE>(h);
    m_nThreadID = id;
    if (!(dwCreateFlags & CREATE_SUSPENDED) && ::ResumeThread(m_hThread) == static_cast<DWORD>(-1)) {
        // The thread never ran: nobody can be waiting for it yet.
        TerminateThread(m_hThread, 1);
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = NULL;
        m_nThreadID = 0;
        return FALSE;
    }
    return TRUE;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (!pfnThreadProc)
        return NULL;
    CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete pThread;
        return NULL;
    }
    pThread->SetThreadPriority(nPriority);  // a failure leaves the normal priority
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread;
}
