// CProcessing: the busy box, a modeless window with a running marquee bar and
// a Cancel button, shown while a file load still runs half a second after it
// began. Its Cancel and close box ask the load to stop.
#pragma once

#include "Framework.h"

// The one timer of the busy box: set by the file loader, shows the box.
constexpr UINT_PTR TIMER_SHOW_BUSY = 1;

class CProcessing : public CDialog {
    DECLARE_DYNAMIC(CProcessing)

public:
    explicit CProcessing(CWnd* pParent = NULL);
    ~CProcessing() override;

    CProgressCtrl m_ctlMarquee;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnCancelLoading();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    static void StopLoading();
};

// The one busy box; its window is created by the main window's set-up.
extern CProcessing g_dlgProcessing;
