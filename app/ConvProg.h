// CConvProg: the modal progress dialog under which one batch of conversions
// runs. It holds the batch's run state (the engine reaches it through
// g_pConvProg), starts the batch worker and offers Pause/Resume, Cancel,
// Open Dir and Finish. ConvProg.cpp: set-up and run control; ConvProgLog.cpp:
// progress texts and the log.
#pragma once

#include "Framework.h"

#include "BatchRunState.h"
#include "ResizeDlg.h"
#include "WindowPlacementStore.h"
#include "resource.h"

// The progress dialog's entry under "Position".
inline constexpr wchar_t kProgressPlacementKey[] = L"{104A7F6F-FFA3-4293-B808-9578D46FEC55}";

class CConvProg : public CResizeDlg, public CBatchRunState {
    DECLARE_DYNAMIC(CConvProg)

public:
    explicit CConvProg(CWnd* pParent = NULL);
    ~CConvProg() override;

    CWnd& RunWindow() override { return *this; }
    void ShowTaskPaths(const CString& strSrcPath, const CString& strDstPath) override;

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
    void SetUpLog();
    void AnchorControls();
    void StopBatch();
    void ShowTimesAndSpeeds(float fCurrent, float fOverall);
    // Adds one numbered row stamped with tMade; its index, or -1.
    int InsertLogRow(const CString& strText, short nKind, std::time_t tMade);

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
