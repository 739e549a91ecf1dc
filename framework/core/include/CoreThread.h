// Worker threads: CWinThread and AfxBeginThread.
//
// Lifetime. An object whose m_bAutoDelete is set deletes itself (closing its
// handle) when its thread ends, so nobody may wait on its m_hThread. An object
// whose m_bAutoDelete is cleared belongs to its owner, who may wait on the
// handle as often as needed and deletes the object after the thread has ended;
// AfxBeginOwnedThread starts such a thread.
#pragma once

#include "CoreTypes.h"

typedef UINT(__cdecl* AFX_THREADPROC)(LPVOID);

class CWinThread {
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    virtual ~CWinThread();  // closes m_hThread
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // Starts the thread (CREATE_SUSPENDED leaves it suspended). FALSE on failure.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    operator HANDLE() const { return m_hThread; }

    // For threads without a thread function: InitInstance, then Run when it succeeded.
    virtual BOOL InitInstance() { return FALSE; }
    virtual int Run() { return ExitInstance(); }
    virtual int ExitInstance() { return 0; }

    HANDLE m_hThread;
    DWORD m_nThreadID;
    // Set by default; change it only while the thread is suspended (an
    // auto-delete object may be gone as soon as its thread has run).
    BOOL m_bAutoDelete;
    LPVOID m_pThreadParams;
    AFX_THREADPROC m_pfnThreadProc;

private:
    static unsigned __stdcall Entry(void* pThread);
};

// Creates a worker thread running pfnThreadProc(pParam). With CREATE_SUSPENDED
// the caller may adjust the object (m_bAutoDelete) before ResumeThread;
// without it an auto-delete object may be gone by the time this returns.
// NULL when the thread cannot be created.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);

// Starts pfnThreadProc(pParam) at normal priority on a thread whose object
// the caller owns (auto-delete off). publish(pThread) is called before the
// thread runs, so the thread may already find itself wherever it is put.
// NULL, without calling publish, when the thread cannot be created.
template <class Publish>
CWinThread* AfxBeginOwnedThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, Publish publish) {
    CWinThread* pThread = AfxBeginThread(pfnThreadProc, pParam, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!pThread)
        return NULL;
    pThread->m_bAutoDelete = FALSE;
    publish(pThread);
    pThread->ResumeThread();
    return pThread;
}
