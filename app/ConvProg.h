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

class CConvProg : public CResizeDlg, public CBatchRunState {
    DECLARE_DYNAMIC(CConvProg)

public:
    explicit CConvProg(CWnd* pParent = NULL);
    ~CConvProg() override;

    CWnd& RunWindow() override { return *this; }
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

private:
    BOOL m_bAsking = FALSE;  // the Cancel question is open

    void SetUpLog();
    void AnchorControls();
    void StopBatch();
    void ShowPauseCaption();
    // Asks whether to cancel; on No the run goes on paused or not, as before.
    BOOL ConfirmCancel();
    void ShowTimesAndSpeeds(float fCurrent, float fOverall);

    afx_msg void OnDestroy();
    afx_msg LRESULT OnConvertProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConvertFinished(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConvertLog(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPause();
    afx_msg void OnBnClickedCancel();
    afx_msg void OnCustomDrawLog(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClearLog();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
