// CProcessing: the busy box, a modeless window with a running marquee bar and
// a Cancel button, shown while a file load still runs half a second after it
// began. Its Cancel and close box ask the load to stop.
#pragma once

#include "Framework.h"

#include <mutex>

// The busy box's timers: set by the file loader, shows the box; while the box
// shows, its title follows the file being read.
constexpr UINT_PTR TIMER_SHOW_BUSY = 1;
constexpr UINT_PTR TIMER_READING = 2;

class CProcessing : public CDialog {
    DECLARE_DYNAMIC(CProcessing)

public:
    explicit CProcessing(CWnd* pParent = NULL);
    ~CProcessing() override;

    // What the busy box's Cancel does: the running file load stops after the
    // file it is reading.
    static void StopLoading();

    // The file that the loader reads now (empty: none yet); on any thread.
    // The title names it within a tick of TIMER_READING while the box shows,
    // so that a file that takes long is the one named.
    void SetReadingPath(const CString& strPath);

    CProgressCtrl m_ctlMarquee;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Esc stops the load as the close box does; an IDOK (the box has no such
    // button) neither stops it nor hides the box.
    void OnCancel() override;
    void OnOK() override {}

    afx_msg void OnCancelLoading();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void ShowReadingPath();

    std::mutex m_readingLock;  // guards the two members below
    CString m_strReading;
    bool m_bReadingShown = true;
};

// The one busy box; its window is created by the main window's set-up.
extern CProcessing g_dlgProcessing;
