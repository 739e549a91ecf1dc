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

// Adds the log lines that waited for the end of a burst period.
constexpr UINT_PTR TIMER_LOG_BURST = 2;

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
    // Adds one numbered row stamped with tMade; its index, or -1.
    int InsertLogRow(const CString& strText, short nKind, std::time_t tMade);
    // Adds every log line made since the last burst and shows the newest.
    void AddLogBurst();
    // Widens the description column to the widest text of the rows added
    // since the last call (it never narrows while the dialog is open).
    void FitLogColumn();
    // Width in pixels of the widest description of rows nFirst to nEnd - 1.
    int WidestLogText(int nFirst, int nEnd);
    DWORD m_dwLastLogBurst = 0;
    bool m_bLogBurstTimer = false;
    int m_nLogRowsFitted = 0;
    int m_nWidestLogText = 0;
    int m_nLogTextMargin = 0;

    afx_msg void OnDestroy();
    afx_msg LRESULT OnConvertProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConvertFinished(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConvertStopped(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConvertLog(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConvertTexts(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPause();
    afx_msg void OnBnClickedCancel();
    afx_msg void OnCustomDrawLog(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClearLog();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
