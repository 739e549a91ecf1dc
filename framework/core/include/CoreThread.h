// Worker threads: CWinThread and AfxBeginThread.
//
// Lifetime. Other threads wait for a worker through its m_hThread, with
// timeouts and repeatedly, and may do so after the worker has ended. So a
// thread object whose m_bAutoDelete is set is not freed when its thread
// ends: it is retired into a process-wide list with its handle still open,
// and both stay valid until the process ends (or until
// FxReleaseEndedThreads, which the owner may call once nobody can wait for
// them any more). A wait on such a handle therefore never meets a closed or
// reused handle nor freed memory; it simply returns WAIT_OBJECT_0 once the
// thread has ended. The cost is one small object and one handle per ended
// thread. An object whose m_bAutoDelete is cleared belongs to its owner,
// who deletes it (closing the handle) after the thread has ended.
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
    // Set by default; may be changed until the thread ends (best while it is suspended).
    BOOL m_bAutoDelete;
    LPVOID m_pThreadParams;
    AFX_THREADPROC m_pfnThreadProc;

private:
    static unsigned __stdcall Entry(void* pThread);
};

// Creates a worker thread running pfnThreadProc(pParam). With CREATE_SUSPENDED
// the caller may adjust the object (m_bAutoDelete) before ResumeThread.
// NULL when the thread cannot be created.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);

// Frees the objects (and closes the handles) of every auto-delete thread
// that has ended so far. Only for a moment when no code still holds a
// pointer to such an object; returns how many were freed.
int FxReleaseEndedThreads();
// How many ended auto-delete threads are being kept.
int FxEndedThreadCount();
