// The state of one running batch, shared by the window that shows it, the
// batch worker and the stage threads of the current file, and the messages
// through which the engine reports to that window.
#pragma once

#include "Framework.h"

#include "ConversionTask.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <vector>

// Messages from the engine to the batch's window. They carry nothing: the
// reports wait in the run state, which the window empties when a message
// arrives, so that a slow window neither falls behind on reports that a later
// one replaces nor handles its log one line per message, and a message that
// never arrives leaves nothing to free.
#define WM_CONVERT_PROGRESS (WM_USER + 100)  // take the latest progress report (TakeProgress)
#define WM_CONVERT_LOG (WM_USER + 101)       // take the log lines made since (TakeLogLines)
#define WM_CONVERT_FINISHED (WM_USER + 105)  // every task of the batch ran
#define WM_CONVERT_TEXTS (WM_USER + 106)     // take the worker's title and paths (TakeTexts)
#define WM_CONVERT_STOPPED (WM_USER + 107)   // the worker ended a run that did not run through

// Kinds of log lines.
constexpr LPARAM LOG_INFO = 0;
constexpr LPARAM LOG_ERROR = 2;

// One line for the log, as the engine made it.
struct PendingLogLine {
    CString strText;
    short nKind;
    std::time_t tMade;  // when the line was made, for the log's time column
};

// The worker's title and paths that the window has not shown yet; a part
// that the worker did not set since the last take is left out.
struct PendingTexts {
    bool bTitle = false, bPaths = false;
    CString strTitle, strSrc, strDst;
};

// Where a run stood when its worker ended, after the stage threads of its
// last file had ended: the file it ended on and the whole batch, with the
// times and audio seconds from which the worker's log lines take their speeds.
struct RunEndFigures {
    float fFilePercent = 0, fOverallPercent = 0;  // samples encoded of the expected ones
    float fFileSeconds = 0, fBatchSeconds = 0;    // wall time
    float fFileAudioSeconds = 0, fBatchAudioSeconds = 0;
};

// The share of the expected samples that was encoded, in percent; 0 when none
// are expected.
inline double DonePercent(uint64_t nDone, uint64_t nTotal)
{
    return nTotal == 0 ? 0.0 : double(nDone) * 100 / double(nTotal);
}

// Sizes the log's description column while the batch runs.
constexpr UINT_PTR TIMER_LOG_AUTOSIZE = 1;

class CBatchRunState {
public:
    CBatchRunState();
    virtual ~CBatchRunState();  // the batch's threads have ended by then
    CBatchRunState(const CBatchRunState&) = delete;
    CBatchRunState& operator=(const CBatchRunState&) = delete;

    // The window that receives the engine's messages, title and timer.
    virtual CWnd& RunWindow() = 0;
    // Shows the title naming the file that starts, then its source and
    // destination; called on the worker's thread, so the window must be reached
    // through messages.
    virtual void ShowTitle(const CString& strTitle) = 0;
    virtual void ShowTaskPaths(const CString& strSrcPath, const CString& strDstPath) = 0;

    // Hands the two percentages to the window. A report that the window has
    // not taken yet is replaced, and one message stays pending for both. The
    // caller never waits for the window, not even with a file's last report:
    // the window shows the latest report when it gets to it, and a message
    // that the engine waits for would hold the batch to the window's pace.
    void PostProgress(float fCurrent, float fOverall);
    // Queues one log line, stamped now, for the window; one message stays
    // pending for all lines queued until the window takes them.
    void PostLog(LPARAM nKind, const CString& strLine);
    // On the window's thread, when its message arrives: the latest report,
    // FALSE when another message took it already.
    BOOL TakeProgress(float& fCurrent, float& fOverall);
    // On the window's thread, when its message arrives: every line queued
    // since the last call, oldest first.
    std::vector<PendingLogLine> TakeLogLines();
    // Queue the worker's title, or a file's source and destination paths, for
    // the window, as the log lines are; the latest of each replaces an earlier
    // one that the window has not taken.
    void QueueTitle(const CString& strTitle);
    void QueueTaskPaths(const CString& strSrcPath, const CString& strDstPath);
    // On the window's thread, when its message arrives: the texts queued since
    // the last call.
    PendingTexts TakeTexts();
    // On the window's thread, once the worker has posted the end of the run or
    // has ended: where the run stood; FALSE when no worker has recorded it.
    BOOL GetRunEnd(RunEndFigures& figures);
    // Frees what the window has not taken; once no thread of the batch runs.
    void DiscardReports();

    // Runs the batch; on the worker thread.
    void ConvertTasks();
    // Pauses or resumes the run; on the window's thread.
    void SetPaused(BOOL bPaused);

    // Resets the run state for a new batch (m_nTotalSamples and m_arrTasks
    // keep what the batch builder put there).
    void ResetRunState();
    // Sets m_bRunning and starts the batch worker; FALSE when it cannot start.
    BOOL StartConvertThread();
    // Waits until the current file's SoX and encoder threads and the worker
    // have ended, serving the messages that they send to the window and
    // painting meanwhile. A thread is never stopped from outside: each is
    // waited for until it ends, however long that takes.
    void StopThreads();
    // At the start of each file: clears m_pSoxThread and m_pEncodeThread. The
    // thread objects are kept until nobody can still be waiting for them: a
    // file's are deleted when the file after next starts, which the worker
    // does only while m_bRunning is set, and StopThreads reads the pointers
    // only after m_bRunning has been cleared.
    void RetireStageThreads();
    // Frees every thread object of the batch; only once all have ended.
    void ReleaseThreads();
    // On the worker's thread, before it tells the window that the run ended.
    void RecordRunEnd(const RunEndFigures& figures);

    // Shared with the engine. Every member that one thread writes while
    // another reads it is atomic, used with the default sequentially
    // consistent order: it includes release on storing and acquire on loading,
    // and RetireStageThreads relies on its single total order.
    std::atomic<BOOL> m_bRunning;
    std::atomic<BOOL> m_bPaused;
    std::atomic<uint64_t> m_nDoneSamples;
    std::atomic<uint64_t> m_nFileDoneSamples;
    uint64_t m_nTotalSamples;  // set before the worker starts
    std::atomic<float> m_fDoneSeconds;
    std::atomic<float> m_fFileDoneSeconds;
    std::atomic<int> m_nCurTask;
    CWinThread* m_pConvertThread;  // owned: freed once it has ended
    std::atomic<CWinThread*> m_pEncodeThread;
    std::atomic<CWinThread*> m_pSoxThread;
    CArray<CConversionTask, CConversionTask> m_arrTasks;
    std::atomic<DWORD> m_dwFileStartTick;
    std::atomic<DWORD> m_dwStartTick;

protected:
    // Posts nMessage to the run's window; FALSE when it could not be posted.
    // Called under the report lock.
    virtual BOOL PostReportMessage(HWND hWnd, UINT nMessage) { return ::PostMessageW(hWnd, nMessage, 0, 0); }

    // Guards the reports below and their pending flags.
    std::mutex m_reportLock;

private:
    // Waits while the run is paused, then shows the title of the file that
    // begins; FALSE, with nothing shown, when the run has stopped.
    BOOL BeginFileWhenNotPaused(const CString& strTitle);

    // Held while the pause changes and while the worker shows the title of a
    // file that begins: once a pause is set, no file begins, and the title of
    // one that began before is already on its way to the window.
    std::mutex m_pauseLock;

    // Stores a report and posts nMessage to the run's window unless one is
    // already on its way (bPending): the message's handler takes every report
    // stored until then. The report, the post and the flag change under one
    // lock, so that the flag says whether a message is on its way also when a
    // post fails: the next report then posts again. A post never waits for the
    // window's thread.
    template <typename Store>
    void QueueReport(bool& bPending, UINT nMessage, Store&& store)
    {
        const HWND hWnd = RunWindow().GetSafeHwnd();
        if (!hWnd) return;  // nobody would ever take the report
        std::lock_guard<std::mutex> guard(m_reportLock);
        store();
        if (!bPending) bPending = PostReportMessage(hWnd, nMessage) != FALSE;
    }
    template <typename Take>
    auto TakeReport(Take&& take)
    {
        std::lock_guard<std::mutex> guard(m_reportLock);
        return take();
    }

    // Reports made on the engine's threads and not yet taken by the window.
    bool m_bProgressPending;
    float m_fPendingCurrent;
    float m_fPendingOverall;
    bool m_bLogPending;
    std::vector<PendingLogLine> m_pendingLog;
    bool m_bTextsPending;
    PendingTexts m_pendingTexts;
    bool m_bRunEnd;
    RunEndFigures m_runEnd;

    // Stage threads of the previous two files (SoX, encoder each); deleting a
    // file's threads only two files later means that no wait can still use them.
    CWinThread* m_pRetiredThreads[4];
};

// The batch that runs; set before the worker starts, used by the engine's threads.
extern CBatchRunState* g_pConvProg;

// The batch worker's thread function; the parameter is the run state.
UINT ConvertThreadProc(LPVOID pParam);
