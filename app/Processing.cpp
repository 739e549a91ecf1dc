/*
 * Shows that a long file load is running and lets the user stop it. TIMER_SHOW_BUSY makes the box
 * visible once, then TIMER_READING refreshes the title until the box is hidden. The loader hands
 * over each path through SetReadingPath, and m_readingLock guards that exchange. Cancel, Esc and
 * the close box meet in StopLoading, which only clears a flag that the load has to notice.
 */
#include "Processing.h"

#include "ReportTypes.h"
#include "TALODlg.h"
#include "resource.h"

CProcessing g_dlgProcessing;

IMPLEMENT_DYNAMIC(CProcessing, CDialog)

BEGIN_MESSAGE_MAP(CProcessing, CDialog)
    ON_BN_CLICKED(IDC_CANCEL_LOADING, &CProcessing::OnCancelLoading)
    ON_WM_TIMER()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CProcessing::CProcessing(CWnd* pParent) : CDialog(IDD_PROCESSING, pParent) {}

CProcessing::~CProcessing() {}

void CProcessing::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_MARQUEE, m_ctlMarquee);
}

BOOL CProcessing::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ctlMarquee.ModifyStyle(0, PBS_MARQUEE);
    m_ctlMarquee.SetMarquee(TRUE, 0);
    return TRUE;
}

void CProcessing::StopLoading()
{
    // The loader ends after the file it is reading; the list stays busy
    // until the sort that ends the load.
    g_bListBusy = true;
    if (g_pMainDlg) g_pMainDlg->m_bLoading = false;
}

void CProcessing::OnCancelLoading()
{
    StopLoading();
}

void CProcessing::SetReadingPath(const CString& strPath)
{
    std::lock_guard<std::mutex> lock(m_readingLock);
    m_strReading = strPath;
    m_bReadingShown = false;
}

void CProcessing::ShowReadingPath()
{
    CString strTitle;
    {
        // The title is copied under the lock but set after it is released, so the loader never
        // waits for a window call.
        std::lock_guard<std::mutex> lock(m_readingLock);
        if (m_bReadingShown) return;
        m_bReadingShown = true;
        if (!m_strReading.IsEmpty()) strTitle = L"Reading  " + m_strReading;
    }
    SetWindowText(strTitle);
}

void CProcessing::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_SHOW_BUSY) {
        // A window timer repeats until killed, and this one must fire once.
        KillTimer(TIMER_SHOW_BUSY);
        if (!IsWindowVisible()) ShowWindow(SW_SHOWNORMAL);
        ShowReadingPath();
        SetTimer(TIMER_READING, 100, NULL);
    } else if (nIDEvent == TIMER_READING) {
        if (IsWindowVisible())
            ShowReadingPath();
        else
            KillTimer(TIMER_READING);  // the load has ended
    }
    CDialog::OnTimer(nIDEvent);
}

void CProcessing::OnCancel()
{
    StopLoading();
    CDialog::OnCancel();
}

void CProcessing::OnClose()
{
    StopLoading();
    CDialog::OnClose();
}
