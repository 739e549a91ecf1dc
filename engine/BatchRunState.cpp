/*
 * Passes reports from the engine's threads to the window and keeps the batch's thread objects
 * alive while they may be waited on. A report is stored under the report lock and announced by a
 * message; the matching Take method empties the store and clears its pending flag, so that the
 * next report posts again. A batch goes through ResetRunState and then StartConvertThread, and its
 * thread objects are freed only after the threads have ended.
 */
#include "BatchRunState.h"

#include <utility>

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
      m_bProgressPending(false),
      m_fPendingCurrent(0.0f),
      m_fPendingOverall(0.0f),
      m_bLogPending(false),
      m_bTextsPending(false),
      m_bRunEnd(false),
      m_pRetiredThreads{}
{
}

CBatchRunState::~CBatchRunState()
{
    ReleaseThreads();
}

void CBatchRunState::PostProgress(float fCurrent, float fOverall)
{
    QueueReport(m_bProgressPending, WM_CONVERT_PROGRESS, [&] {
        m_fPendingCurrent = fCurrent;
        m_fPendingOverall = fOverall;
    });
}

void CBatchRunState::PostLog(LPARAM nKind, const CString& strLine)
{
    // Stamped before the lock is taken, so waiting for the lock does not shift the line's time.
    const PendingLogLine line{strLine, short(nKind), std::time(nullptr)};
    QueueReport(m_bLogPending, WM_CONVERT_LOG, [&] { m_pendingLog.push_back(line); });
}

BOOL CBatchRunState::TakeProgress(float& fCurrent, float& fOverall)
{
    return TakeReport([&] {
        // The arguments stay untouched when nothing is pending.
        if (!m_bProgressPending) return FALSE;
        m_bProgressPending = false;
        fCurrent = m_fPendingCurrent;
        fOverall = m_fPendingOverall;
        return TRUE;
    });
}

std::vector<PendingLogLine> CBatchRunState::TakeLogLines()
{
    return TakeReport([&] {
        std::vector<PendingLogLine> lines;
        lines.swap(m_pendingLog);
        m_bLogPending = false;
        return lines;
    });
}

void CBatchRunState::QueueTitle(const CString& strTitle)
{
    QueueReport(m_bTextsPending, WM_CONVERT_TEXTS, [&] {
        m_pendingTexts.strTitle = strTitle;
        m_pendingTexts.bTitle = true;
    });
}

void CBatchRunState::QueueTaskPaths(const CString& strSrcPath, const CString& strDstPath)
{
    QueueReport(m_bTextsPending, WM_CONVERT_TEXTS, [&] {
        m_pendingTexts.strSrc = strSrcPath;
        m_pendingTexts.strDst = strDstPath;
        m_pendingTexts.bPaths = true;
    });
}

PendingTexts CBatchRunState::TakeTexts()
{
    return TakeReport([&] {
        m_bTextsPending = false;
        // Leaves default texts behind, with bTitle and bPaths false, so a later take does not
        // deliver the same texts again.
        return std::exchange(m_pendingTexts, PendingTexts());
    });
}

void CBatchRunState::RecordRunEnd(const RunEndFigures& figures)
{
    std::lock_guard<std::mutex> guard(m_reportLock);
    m_runEnd = figures;
    m_bRunEnd = true;
}

BOOL CBatchRunState::GetRunEnd(RunEndFigures& figures)
{
    // Reading does not clear the record, so it can be asked for repeatedly until ResetRunState.
    return TakeReport([&] {
        if (!m_bRunEnd) return FALSE;
        figures = m_runEnd;
        return TRUE;
    });
}

void CBatchRunState::DiscardReports()
{
    float fCurrent = 0, fOverall = 0;
    TakeProgress(fCurrent, fOverall);
    TakeLogLines();
    TakeTexts();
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
    DiscardReports();
    {
        std::lock_guard<std::mutex> guard(m_reportLock);
        // DiscardReports leaves the run-end record alone, so it is cleared here; otherwise
        // GetRunEnd would return the previous batch's figures.
        m_bRunEnd = false;
    }
    m_dwStartTick = m_dwFileStartTick = GetTickCount();
}

BOOL CBatchRunState::StartConvertThread()
{
    // Set before the thread exists, because the worker's loop ends at once when it finds the flag
    // cleared.
    m_bRunning = TRUE;
    // Owned, so that StopThreads can wait on it after it ends.
    if (AfxBeginOwnedThread(ConvertThreadProc, this, [this](CWinThread* pThread) { m_pConvertThread = pThread; }))
        return TRUE;
    m_bRunning = FALSE;
    return FALSE;
}

void CBatchRunState::StopThreads()
{
    // All three pointers are read before the first wait. An encoder that starts later is still
    // covered, because the worker waits for its stages before it ends and is itself waited for
    // last.
    for (CWinThread* pThread : {m_pSoxThread.load(), m_pEncodeThread.load(), m_pConvertThread})
        // The handle stays open until ReleaseThreads, so this wait cannot fail.
        if (pThread) AfxWaitServingSentMessages(pThread->m_hThread, TRUE);
}

// Slots 0 and 1 hold the newest retired pair, 2 and 3 the one before. A pair enters on one call,
// moves up on the second and is deleted on the third.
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
    // Three passes take the current pair through both slot pairs to deletion; two would leave it
    // in slots 2 and 3. Every pointer ends up NULL, so a repeated call does no harm.
    for (int i = 0; i < 3; ++i) RetireStageThreads();
    delete m_pConvertThread;
    m_pConvertThread = NULL;
}
