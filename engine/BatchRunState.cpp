#include "BatchRunState.h"

CBatchRunState* g_pConvProg = NULL;

CBatchRunState::CBatchRunState()
    : m_bRunning(FALSE),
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

CBatchRunState::~CBatchRunState()
{
    ReleaseThreads();
}

void CBatchRunState::PostProgress(float fCurrent, float fOverall, BOOL bSend)
{
    float* pCurrent = new float(fCurrent);
    float* pOverall = new float(fOverall);
    HWND hWnd = RunWindow().GetSafeHwnd();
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

void CBatchRunState::ResetRunState()
{
    m_bPaused = FALSE;
    m_bRunning = FALSE;
    m_fFileDoneSeconds = 0.0f;
    m_fDoneSeconds = 0.0f;
    m_nCurTask = 0;
    m_nFileDoneSamples = 0;
    m_nDoneSamples = 0;
    ReleaseThreads();  // a previous batch's, all ended
    m_dwStartTick = m_dwFileStartTick = GetTickCount();
}

BOOL CBatchRunState::StartConvertThread()
{
    m_bRunning = TRUE;
    // Owned, so that StopThreads can wait on it after it ends.
    if (AfxBeginOwnedThread(ConvertThreadProc, this, [this](CWinThread* pThread) { m_pConvertThread = pThread; }))
        return TRUE;
    m_bRunning = FALSE;
    return FALSE;
}

void CBatchRunState::StopThreads()
{
    for (CWinThread* pThread : {m_pSoxThread.load(), m_pEncodeThread.load(), m_pConvertThread})
        // The handle stays open until ReleaseThreads, so this wait cannot fail.
        if (pThread) AfxWaitServingSentMessages(pThread->m_hThread, TRUE);
}

void CBatchRunState::RetireStageThreads()
{
    delete m_pRetiredThreads[2];
    delete m_pRetiredThreads[3];
    m_pRetiredThreads[2] = m_pRetiredThreads[0];
    m_pRetiredThreads[3] = m_pRetiredThreads[1];
    m_pRetiredThreads[0] = m_pSoxThread.exchange(NULL);
    m_pRetiredThreads[1] = m_pEncodeThread.exchange(NULL);
}

void CBatchRunState::ReleaseThreads()
{
    for (int i = 0; i < 3; ++i) RetireStageThreads();
    delete m_pConvertThread;
    m_pConvertThread = NULL;
}
