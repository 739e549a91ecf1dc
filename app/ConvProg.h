// CConvProg: the modal progress dialog under which one batch of conversions
// runs. It holds the batch's run state (the engine reaches it through
// g_pConvProg), starts the batch worker and offers Pause/Resume, Cancel,
// Open Dir and Finish. ConvProg.cpp: set-up and run control; ConvProgLog.cpp:
// progress texts and the log.
#pragma once

#include "Framework.h"

#include "BatchRunState.h"
#include "PlacementKeys.h"
#include "ResizeDlg.h"
#include "WindowPlacementStore.h"
#include "resource.h"

#include <ctime>
#include <vector>

// Adds the log lines that waited for the end of a burst period.
constexpr UINT_PTR TIMER_LOG_BURST = 2;
// Shows the figures and texts that waited for the end of a display period.
constexpr UINT_PTR TIMER_DISPLAY = 3;

class CConvProg : public CResizeDlg, public CBatchRunState {
    DECLARE_DYNAMIC(CConvProg)

public:
    explicit CConvProg(CWnd* pParent = NULL);
    ~CConvProg() override;

    CWnd& RunWindow() override { return *this; }
    void ShowTitle(const CString& strTitle) override;
    void ShowTaskPaths(const CString& strSrcPath, const CString& strDstPath) override;

    // Ends the run as Cancel answered Yes does; returns once every thread of
    // the batch has ended. The dialog stays open.
    void EndRun();

    // Adds one numbered, timed line of the given kind (LOG_INFO, LOG_ERROR).
    void AddLogLine(CString strText, short nKind);

    CWindowPlacementStore m_ownPlacement;
    CStatic m_stcCurrentEta;
    CStatic m_stcCurrentElapsed;
    CProgressCtrl m_progOverall;
    CProgressCtrl m_progCurrent;
    CStatic m_stcOverallEta;
    CStatic m_stcOverallElapsed;
    CListCtrl m_listLog;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    // No button of the dialog is IDOK, yet a WM_COMMAND may name it: during
    // the run it does nothing, after it it is Finish.
    void OnOK() override;

private:
    BOOL m_bAsking = FALSE;  // the Cancel question is open
    BOOL m_bEnding = FALSE;  // EndRun has begun: the dialog ends, or the program

    void SetUpLog();
    void AnchorControls();
    void StopBatch();
    void ShowPauseCaption();
    // After a run that a failure stopped: Pause disabled, "Finish".
    void ShowStopped();
    // Enter on a push button of the dialog presses it, as Space does.
    void PressPushButton(HWND hWnd);
    // Asks whether to cancel; on No the run goes on paused or not, as before.
    BOOL ConfirmCancel();
    void ShowTimesAndSpeeds(float fCurrent, float fOverall);
    // The Done texts and the bars.
    void ShowDone(float fCurrent, float fOverall);
    void ShowElapsedAndSpeeds(float fFileSeconds, float fBatchSeconds, float fFileAudioSeconds,
                              float fBatchAudioSeconds);
    // Once the worker has told of the end: where the run stood, from the
    // worker's own figures, since the last report may never have been shown;
    // 100 % when it finished.
    void ShowRunEnd(bool bFinished);
    // Keeps one numbered row stamped with tMade; the list shows it once told
    // the new count (ShowLogRows).
    void AppendLogRow(const CString& strText, short nKind, std::time_t tMade);
    // Gives the list the number of rows kept and scrolls to the newest.
    void ShowLogRows();
    // Adds every log line made since the last burst and shows the newest.
    void AddLogBurst();
    // Sizes the description column to the widest text of the rows present,
    // measuring only the rows added since the last call; narrower texts after
    // Clear narrow it.
    void FitLogColumn();
    // Width in pixels of the widest description of rows nFirst to nEnd - 1.
    int WidestLogText(size_t nFirst, size_t nEnd);
    DWORD m_dwLastLogBurst = 0;
    bool m_bLogBurstTimer = false;
    DWORD m_dwLastDisplay = 0;
    bool m_bDisplayTimer = false;

    // FALSE when a report may be shown now; else it waits for TIMER_DISPLAY.
    bool DisplayLater();
    void ShowWaitingDisplay();
    void ShowProgressReport();
    void ShowTexts();

    // The log's rows: the list holds none itself (owner data) and asks for
    // the cells it draws, so that adding a line costs the same however long
    // the log has grown.
    struct LogRow {
        CString strText;
        int nNumber;
        short nKind;                  // LOG_INFO or LOG_ERROR
        short nHour, nMinute, nSecond;  // -1 where the time was unknown
    };
    std::vector<LogRow> m_logRows;
    size_t m_nLogRowsFitted = 0;   // rows measured for the column's width
    int m_nWidestLogText = 0;      // widest of them, 0 after Clear
    int m_nLogTextMargin = -1;     // what the list adds to a text's width; -1 until the first fit

    afx_msg void OnDestroy();
    afx_msg LRESULT OnConvertProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConvertFinished(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConvertStopped(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConvertLog(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConvertTexts(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPause();
    afx_msg void OnBnClickedCancel();
    afx_msg void OnCustomDrawLog(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGetLogDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClearLog();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
