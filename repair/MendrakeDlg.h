// Mendrake's dialog: a coloured log and the Repair and Exit buttons.
#pragma once

#include "Framework.h"
#include "resource.h"

// Log colours (0x00BBGGRR).
const COLORREF MENDRAKE_BLUE = 0x00FF0000;
const COLORREF MENDRAKE_RED = 0x000000FF;

class CMendrakeDlg : public CDialog {
public:
    CMendrakeDlg();

    // Appends the text and a line break at the end of the log, in the colour given.
    void AppendLog(CString strText, COLORREF crColor);

protected:
    CRichEditCtrl m_ctrlLog;
    HICON m_hIcon;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnRepair();
    afx_msg void OnExit();
    DECLARE_MESSAGE_MAP()
};
