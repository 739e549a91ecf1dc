// The batch worker: converts the batch run state's tasks one after the other
// on a thread of its own and reports to the run's window.
#include "BatchRunState.h"

#include "PathsAndChoices.h"
#include "StageLogAndThreads.h"

#include <shlwapi.h>

namespace {

constexpr DWORD START_DELAY_MS = 500;
constexpr DWORD STAGE_WAIT_MS = 10000;
constexpr DWORD PAUSE_POLL_MS = 100;

// Waits until the thread has ended. A stage is never stopped from outside; it
// ends by itself when its data is done or the run has stopped, so the wait
// goes on after each bound.
void WaitUntilEnded(CWinThread* pThread)
{
    if (!pThread) return;
    while (WaitForSingleObject(pThread->m_hThread, STAGE_WAIT_MS) == WAIT_TIMEOUT) ++g_nStageWaitTimeouts;
}

float SecondsSince(DWORD dwStart)
{
    return float(double(DWORD(GetTickCount() - dwStart)) / 1000);
}

float Speed(float fAudioSeconds, float fSeconds)
{
    return fSeconds > 0 ? fAudioSeconds / fSeconds : 0.0f;
}

}  // namespace

std::atomic<unsigned> g_nStageWaitTimeouts(0);

void CBatchRunState::SetPaused(BOOL bPaused)
{
    std::lock_guard<std::mutex> guard(m_pauseLock);
    m_bPaused = bPaused;
}

BOOL CBatchRunState::BeginFileWhenNotPaused(const CString& strTitle)
{
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(m_pauseLock);
            if (!m_bRunning) return FALSE;
            if (!m_bPaused) {
                ShowTitle(strTitle);  // posts only: the window may be waiting for the lock
                return TRUE;
            }
        }
        Sleep(PAUSE_POLL_MS);
    }
}

UINT ConvertThreadProc(LPVOID pParam)
{
    static_cast<CBatchRunState*>(pParam)->ConvertTasks();
    return 0;
}

void CBatchRunState::ConvertTasks()
{
    const CString strSeparator(L'-', 99);
    Sleep(START_DELAY_MS);
    CWnd& wnd = RunWindow();
    // Without the timer the log's description column is only left unsized.
    wnd.SetTimer(TIMER_LOG_AUTOSIZE, 1000, NULL);
    const DWORD dwBatchStart = GetTickCount();
    m_dwStartTick = dwBatchStart;
    m_nCurTask = 0;
    const int nTasks = int(m_arrTasks.GetSize());
    // Where the run stands once a file's stages have ended; the window shows
    // it when the run ends, with the times and speeds of the log's lines.
    RunEndFigures end;

    while (m_nCurTask < nTasks && m_bRunning) {
        CString strTitle;
        strTitle.Format(L"Converting %d/%d", m_nCurTask + 1, nTasks);
        if (!BeginFileWhenNotPaused(strTitle)) break;
        PostConvertLog(LOG_INFO, strSeparator);
        const DWORD dwFileStart = GetTickCount();

        CConversionTask task(m_arrTasks[m_nCurTask]);
        const CString strFolder = FolderOfDestination(task.m_strDstPath);
        if (!EnsureOutputFolder(strFolder)) {
            PostConvertLogF(LOG_ERROR, L"Fail to create folder %s !", (LPCWSTR)strFolder);
            m_bRunning = FALSE;
            end.fFilePercent = end.fFileAudioSeconds = 0.0f;  // the file never began
            end.fFileSeconds = SecondsSince(dwFileStart);
            break;
        }
        if (PathFileExistsW(task.m_strDstPath)) task.m_strDstPath = MakeUniquePath(task.m_strDstPath);

        ShowTaskPaths(task.m_strSrcPath, task.m_strDstPath);
        PostConvertLog(LOG_INFO, L"Start a new converting task.");
        PostConvertLogF(LOG_INFO, L"Source:  %s.", (LPCWSTR)task.m_strSrcPath);
        PostConvertLogF(LOG_INFO, L"Destination: %s.", (LPCWSTR)task.m_strDstPath);

        m_nFileDoneSamples = 0;
        m_fFileDoneSeconds = 0.0f;
        m_dwFileStartTick = GetTickCount();
        g_pDecodeRing->Clear();
        g_pEncodeRing->Clear();

        if (!task.Convert()) m_bRunning = FALSE;
        if (task.m_bUseSox) WaitUntilEnded(m_pSoxThread);
        WaitUntilEnded(m_pEncodeThread);  // started by the SoX thread, which has ended

        // The file's counters are final now that its stages have ended.
        end.fFilePercent = float(DonePercent(m_nFileDoneSamples, task.m_nOutSamples));
        end.fFileSeconds = SecondsSince(dwFileStart);
        end.fFileAudioSeconds = m_fFileDoneSeconds;
        if (m_bRunning) {
            PostConvertLogF(LOG_INFO, L"Time elapsed %.2f secs, speed %.2fx.", double(end.fFileSeconds),
                            double(Speed(end.fFileAudioSeconds, end.fFileSeconds)));
            PostConvertLog(LOG_INFO, L"Converting status: OK.");
        } else {
            PostConvertLog(LOG_ERROR, L"Converting status: ERROR.");
        }
        m_nCurTask += 1;
    }

    end.fOverallPercent = float(DonePercent(m_nDoneSamples, m_nTotalSamples));
    end.fBatchSeconds = SecondsSince(dwBatchStart);
    end.fBatchAudioSeconds = m_fDoneSeconds;
    RecordRunEnd(end);  // before the message that tells the window
    if (m_bRunning) {
        if (nTasks > 1) {
            PostConvertLog(LOG_INFO, strSeparator);
            PostConvertLogF(LOG_INFO, L"Total time elapsed %.2f secs, overall speed %.2fx.", double(end.fBatchSeconds),
                            double(Speed(end.fBatchAudioSeconds, end.fBatchSeconds)));
        }
        wnd.PostMessage(WM_CONVERT_FINISHED, 0, 0);
    } else {
        wnd.PostMessage(WM_CONVERT_STOPPED, 0, 0);  // after the lines of the stop
    }
}
