#include "ConvProg.h"

CConvProg* g_pConvProg = NULL;

CConvProg::CConvProg(CWnd* pParent)
    : CDialog(IDD_CONVERT_PROGRESS, pParent),
      m_bRunning(FALSE),
      m_bPaused(FALSE),
      m_nDoneSamples(0),
      m_nFileDoneSamples(0),
      m_nTotalSamples(0),
      m_fDoneSeconds(0.0f),
      m_fFileDoneSeconds(0.0f),
      m_nCurTask(0),
      m_pConvertThread(NULL),
      m_pEncodeThread(NULL),
      m_pSoxThread(NULL),
      m_dwFileStartTick(0),
      m_dwStartTick(0),
      m_pRetiredThreads{}
{
}

CConvProg::~CConvProg()
{
    ReleaseThreads();
}

void CConvProg::PostProgress(float fCurrent, float fOverall, BOOL bSend)
{
    float* pCurrent = new float(fCurrent);
    float* pOverall = new float(fOverall);
    HWND hWnd = GetSafeHwnd();
    if (!hWnd) {
        delete pCurrent;
        delete pOverall;
    } else if (bSend) {
        ::SendMessageW(hWnd, WM_CONVERT_PROGRESS, WPARAM(pCurrent), LPARAM(pOverall));
    } else if (!::PostMessageW(hWnd, WM_CONVERT_PROGRESS, WPARAM(pCurrent), LPARAM(pOverall))) {
        delete pCurrent;  // never handed over
        delete pOverall;
    }
}

void CConvProg::ResetRunState()
{
    m_bPaused = FALSE;
    m_bRunning = FALSE;
    m_fFileDoneSeconds = 0.0f;
    m_fDoneSeconds = 0.0f;
    m_nCurTask = 0;
    m_nFileDoneSamples = 0;
    m_nDoneSamples = 0;
    RetireStageThreads();  // clears m_pSoxThread and m_pEncodeThread
    m_dwStartTick = m_dwFileStartTick = GetTickCount();
}

BOOL CConvProg::StartConvertThread()
{
    m_bRunning = TRUE;
    CWinThread* pThread = AfxBeginThread(ConvertThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!pThread) {
        m_bRunning = FALSE;
        return FALSE;
    }
    // A self-deleting thread object stays waitable after its thread has ended.
    pThread->m_bAutoDelete = TRUE;
    m_pConvertThread = pThread;
    pThread->ResumeThread();
    return TRUE;
}

// A thread of the batch is never stopped from outside: each is waited for
// until it ends, however long that takes.
void CConvProg::StopThreads()
{
    for (CWinThread* pThread : {m_pSoxThread.load(), m_pEncodeThread.load()})
        if (pThread) AfxWaitServingSentMessages(pThread->m_hThread);
    if (m_pConvertThread) AfxWaitServingSentMessages(m_pConvertThread->m_hThread);
}

void CConvProg::RetireStageThreads()
{
    delete m_pRetiredThreads[2];
    delete m_pRetiredThreads[3];
    m_pRetiredThreads[2] = m_pRetiredThreads[0];
    m_pRetiredThreads[3] = m_pRetiredThreads[1];
    m_pRetiredThreads[0] = m_pSoxThread.exchange(NULL);
    m_pRetiredThreads[1] = m_pEncodeThread.exchange(NULL);
}

void CConvProg::ReleaseThreads()
{
    for (int i = 0; i < 3; ++i) RetireStageThreads();
}
