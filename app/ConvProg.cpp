#include "ConvProg.h"

#include "ReportTypes.h"
#include "Settings.h"

#include <shellapi.h>
#include <shlwapi.h>

namespace {

// The figures and texts are shown at most this often while a run goes.
constexpr DWORD DISPLAY_PERIOD_MS = 50;

}  // namespace

IMPLEMENT_DYNAMIC(CConvProg, CResizeDlg)

BEGIN_MESSAGE_MAP(CConvProg, CResizeDlg)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_CONVERT_PROGRESS, &CConvProg::OnConvertProgress)
    ON_MESSAGE(WM_CONVERT_FINISHED, &CConvProg::OnConvertFinished)
    ON_MESSAGE(WM_CONVERT_STOPPED, &CConvProg::OnConvertStopped)
    ON_MESSAGE(WM_CONVERT_LOG, &CConvProg::OnConvertLog)
    ON_MESSAGE(WM_CONVERT_TEXTS, &CConvProg::OnConvertTexts)
    ON_BN_CLICKED(IDC_PAUSE, &CConvProg::OnPause)
    ON_BN_CLICKED(IDCANCEL, &CConvProg::OnBnClickedCancel)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_LOG_LIST, &CConvProg::OnCustomDrawLog)
    ON_NOTIFY(LVN_GETDISPINFOW, IDC_LOG_LIST, &CConvProg::OnGetLogDispInfo)
    ON_BN_CLICKED(IDC_CLEAR_LOG, &CConvProg::OnClearLog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CConvProg::CConvProg(CWnd* pParent) : CResizeDlg(IDD_CONVERT_PROGRESS, pParent) {}

CConvProg::~CConvProg() {}

void CConvProg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_CURRENT_ETA, m_stcCurrentEta);
    DDX_Control(pDX, IDC_CURRENT_ELAPSED, m_stcCurrentElapsed);
    DDX_Control(pDX, IDC_OVERALL_PROGRESS, m_progOverall);
    DDX_Control(pDX, IDC_CURRENT_PROGRESS, m_progCurrent);
    DDX_Control(pDX, IDC_OVERALL_ETA, m_stcOverallEta);
    DDX_Control(pDX, IDC_OVERALL_ELAPSED, m_stcOverallElapsed);
    DDX_Control(pDX, IDC_LOG_LIST, m_listLog);
}

BOOL CConvProg::OnInitDialog()
{
    CResizeDlg::OnInitDialog();
    // Only the small icon: the dialog has no big one of its own.
    if (HICON hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME)))
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
    g_pConvProg = this;
    ResetRunState();
    for (CProgressCtrl* pBar : {&m_progOverall, &m_progCurrent}) {
        pBar->SetRange(0, 100);
        pBar->SetPos(0);
    }
    SetUpLog();
    AnchorControls();
    try {
        m_ownPlacement.Restore(m_hWnd, kProgressPlacementKey, L"Position");
    } catch (CException* e) {
        e->Delete();
        m_ownPlacement.Apply(m_hWnd);
    }
    PostProgress(0.0f, 0.0f);
    if (!StartConvertThread()) {
        AddLogLine(L"Cannot start the conversion.", short(LOG_ERROR));
        ShowStopped();
    }
    return TRUE;
}

void CConvProg::SetUpLog()
{
    if (g_bVistaOrLater) {
        m_listLog.SetExtendedStyle(LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
        ApplyWindowTheme(m_listLog.GetSafeHwnd(), L"ListView", L"Explorer", NULL);  // unthemed where it fails
    } else {
        m_listLog.SetExtendedStyle(LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    }
    m_listLog.EnableToolTips(TRUE);
    // Column 0 never shows: the row's kind stands in its place.
    m_listLog.InsertColumn(0, L"", LVCFMT_LEFT, 0);
    m_listLog.InsertColumn(1, L"#", LVCFMT_CENTER, 55);
    m_listLog.InsertColumn(2, L"Time", LVCFMT_CENTER, 63);
    m_listLog.InsertColumn(3, L"Description", LVCFMT_LEFT, 500);
}

void CConvProg::AnchorControls()
{
    for (UINT nId : {IDC_CURRENT_GROUP, IDC_OVERALL_GROUP, IDC_CURRENT_PROGRESS, IDC_OVERALL_PROGRESS})
        AddControl(nId, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_KEEP, ANCHOR_KEEP);
    for (UINT nId : {UINT(IDC_CLEAR_LOG), UINT(IDC_PAUSE), UINT(IDCANCEL)})
        AddControl(nId, ANCHOR_CENTER, ANCHOR_CENTER, ANCHOR_MOVE, ANCHOR_MOVE, 0, 1.0);
    for (UINT nId : {IDC_CURRENT_DONE_LABEL, IDC_OVERALL_DONE_LABEL, IDC_CURRENT_SPEED_LABEL, IDC_OVERALL_SPEED_LABEL,
                     IDC_CURRENT_ELAPSED_LABEL, IDC_OVERALL_ELAPSED_LABEL, IDC_CURRENT_ETA_LABEL, IDC_OVERALL_ETA_LABEL})
        AddControl(nId, ANCHOR_CENTER, ANCHOR_CENTER, ANCHOR_KEEP, ANCHOR_KEEP, 0, 1.0);
    // The widest value, drawn over its old text: erased with its clip.
    AddControl(IDC_CURRENT_DONE, ANCHOR_CENTER, ANCHOR_CENTER, ANCHOR_KEEP, ANCHOR_KEEP, LAYOUT_CLIP_ERASE, 1.0);
    for (UINT nId : {IDC_OVERALL_DONE, IDC_CURRENT_SPEED, IDC_OVERALL_SPEED, IDC_CURRENT_ELAPSED, IDC_OVERALL_ELAPSED,
                     IDC_CURRENT_ETA, IDC_OVERALL_ETA})
        AddControl(nId, ANCHOR_CENTER, ANCHOR_CENTER, ANCHOR_KEEP, ANCHOR_KEEP, 0, 1.0);
    for (UINT nId : {IDC_SOURCE_PATH, IDC_DEST_PATH})
        AddControl(nId, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_KEEP, ANCHOR_KEEP, 0, 1.0);
    AddControl(IDC_LOG_LIST, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_STRETCH, 0, 1.0);
}

// The worker's title and path texts wait in the run state and are shown when
// WM_CONVERT_TEXTS arrives: the worker goes on without waiting for the window.
void CConvProg::ShowTitle(const CString& strTitle)
{
    QueueTitle(strTitle);
}

void CConvProg::ShowTaskPaths(const CString& strSrcPath, const CString& strDstPath)
{
    QueueTaskPaths(strSrcPath, strDstPath);
}

LRESULT CConvProg::OnConvertTexts(WPARAM, LPARAM)
{
    if (!DisplayLater()) ShowTexts();
    return 0;
}

// A batch of short files reports some hundred times a second, and each report
// shown repaints its controls: while the run goes, the figures and texts are
// shown at most every DISPLAY_PERIOD_MS, the latest of each when the period
// ends. The engine posts nothing more meanwhile: the reports wait untaken.
bool CConvProg::DisplayLater()
{
    if (!m_bRunning || m_bPaused) return false;
    if (m_bDisplayTimer) return true;
    const DWORD dwSince = GetTickCount() - m_dwLastDisplay;
    if (dwSince >= DISPLAY_PERIOD_MS) {
        m_dwLastDisplay = GetTickCount();
        return false;
    }
    m_bDisplayTimer = SetTimer(TIMER_DISPLAY, DISPLAY_PERIOD_MS - dwSince, NULL) != 0;
    return m_bDisplayTimer;
}

// Shows at once what waits for the display period (a pause, the end of the run).
void CConvProg::ShowWaitingDisplay()
{
    if (m_bDisplayTimer) KillTimer(TIMER_DISPLAY);
    m_bDisplayTimer = false;
    m_dwLastDisplay = GetTickCount();
    ShowProgressReport();
    ShowTexts();
}

void CConvProg::ShowTexts()
{
    const PendingTexts texts = TakeTexts();
    if (texts.bTitle) SetWindowText(texts.strTitle);
    if (texts.bPaths) {
        SetDlgItemText(IDC_SOURCE_PATH, texts.strSrc);
        SetDlgItemText(IDC_DEST_PATH, texts.strDst);
    }
}

void CConvProg::OnDestroy()
{
    // Every way out has ended the run by now; should the modal loop end
    // otherwise (a WM_QUIT), no thread of the batch outlives the dialog.
    EndRun();
    // What the batch made that the window never took goes with the window.
    DiscardReports();
    CResizeDlg::OnDestroy();
    m_ownPlacement.Save(m_hWnd, kProgressPlacementKey, L"Position");  // a failed save is not worth a word
}

BOOL CConvProg::PreTranslateMessage(MSG* pMsg)
{
    // Esc and Enter neither cancel nor close the dialog; Enter presses the
    // focused push button, once per stroke (bit 30: the key was down already).
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
        if (pMsg->wParam == VK_RETURN && !(pMsg->lParam & (1 << 30))) PressPushButton(pMsg->hwnd);
        return TRUE;
    }
    return CResizeDlg::PreTranslateMessage(pMsg);
}

void CConvProg::PressPushButton(HWND hWnd)
{
    if (::GetParent(hWnd) != m_hWnd || !::IsWindowEnabled(hWnd)) return;
    if (!(::SendMessageW(hWnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) return;
    SendMessage(WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hWnd), BN_CLICKED), reinterpret_cast<LPARAM>(hWnd));
}

void CConvProg::OnOK()
{
    if (!m_bRunning) OnBnClickedCancel();
}

LRESULT CConvProg::OnConvertFinished(WPARAM, LPARAM)
{
    ShowWaitingDisplay();
    m_bRunning = FALSE;
    AddLogBurst();  // the batch's last lines come before the closing one
    ShowRunEnd(true);
    if (CWnd* pPause = GetDlgItem(IDC_PAUSE)) {
        pPause->EnableWindow(TRUE);
        pPause->SetWindowText(L"Open Dir");
    }
    SetDlgItemText(IDCANCEL, L"Finish");
    SetWindowText(L"Finished Converting");
    AddLogLine(L"Finished converting, all done", short(LOG_INFO));
    return 0;
}

LRESULT CConvProg::OnConvertStopped(WPARAM, LPARAM)
{
    // The worker ended a run that did not run through. One that Cancel or a
    // close ended goes with the dialog; one that a failure stopped stays to be read.
    if (!m_bEnding) {
        ShowWaitingDisplay();
        ShowRunEnd(false);
        ShowStopped();
    }
    return 0;
}

void CConvProg::ShowStopped()
{
    if (CWnd* pPause = GetDlgItem(IDC_PAUSE)) {
        // A disabled button keeps the focus but takes no key: the focus goes to Finish.
        if (::GetFocus() == pPause->GetSafeHwnd()) GotoDlgCtrl(GetDlgItem(IDCANCEL));
        pPause->EnableWindow(FALSE);
    }
    SetDlgItemText(IDCANCEL, L"Finish");
}

void CConvProg::OnPause()
{
    if (m_bRunning) {
        if (!m_bPaused) ShowWaitingDisplay();  // what was made before the pause
        SetPaused(!m_bPaused);
        ShowPauseCaption();
        return;
    }
    // Only a folder is opened: a setting naming a file must not start it.
    if (PathIsDirectoryW(g_strOutputFolder))
        ::ShellExecuteW(NULL, L"open", g_strOutputFolder, NULL, NULL, SW_SHOWNORMAL);  // a failure stays silent
}

void CConvProg::ShowPauseCaption()
{
    SetDlgItemText(IDC_PAUSE, m_bPaused ? L"Resume" : L"Pause");
}

void CConvProg::OnBnClickedCancel()
{
    // The close box and Cancel again while the question is open: it is
    // answered once, and no second question outlives the dialog. A click
    // sent while EndRun waits for the threads finds the dialog on its way out.
    if (m_bAsking || m_bEnding) return;
    if (m_bRunning && !ConfirmCancel()) return;
    EndRun();
    EndDialog(0);
}

BOOL CConvProg::ConfirmCancel()
{
    const BOOL bWasPaused = m_bPaused;
    if (!bWasPaused) ShowWaitingDisplay();
    SetPaused(TRUE);  // the run idles while the question is open
    m_bAsking = TRUE;
    const int nAnswer = AfxMessageBox(L"Do You Want to Cancel?", MB_YESNO);
    m_bAsking = FALSE;
    if (nAnswer == IDYES) return TRUE;
    // No: the run goes on as it was before the question, paused or not.
    SetPaused(bWasPaused);
    if (m_bRunning) ShowPauseCaption();
    return FALSE;
}

void CConvProg::EndRun()
{
    m_bEnding = TRUE;
    if (m_bRunning) StopBatch();
    // The dialog and its task list go with Convert's stack frame: no thread
    // of the batch may outlive it.
    StopThreads();
}

void CConvProg::StopBatch()
{
    m_bRunning = FALSE;
    for (int nId : {IDC_PAUSE, IDCANCEL})
        if (CWnd* pButton = GetDlgItem(nId)) pButton->EnableWindow(FALSE);
    SetWindowText(L"Aborting, Please Wait...");
}

void CConvProg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_LOG_BURST) {
        KillTimer(TIMER_LOG_BURST);
        m_bLogBurstTimer = false;
        AddLogBurst();
    } else if (nIDEvent == TIMER_DISPLAY) {
        ShowWaitingDisplay();
    } else if (nIDEvent == TIMER_LOG_AUTOSIZE) {
        if (m_bRunning)
            FitLogColumn();
        else
            KillTimer(TIMER_LOG_AUTOSIZE);
    }
    Default();
}
