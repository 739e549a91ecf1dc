// The main window's frame: status bar, toolbar in a rebar, their layout, the
// keyboard, tool tips, the system menu and the command-UI updates.
#include "TALODlg.h"

#include "AboutDlg.h"

namespace {

struct ToolButton {
    UINT nCommand;
    UINT nIcon;
};
// In image order; the tips are the string-table texts of the command ids.
const ToolButton kToolButtons[] = {
    {ID_FILE_ADD, IDI_TOOL_ADD},
    {ID_CONVERT_ALL, IDR_MAINFRAME},
    {ID_OPTIONS, IDI_TOOL_OPTIONS},
    {ID_DOWNLOAD_OSTRAWIND, IDI_TOOL_DOWNLOAD},
    {ID_ABOUT, IDI_TOOL_ABOUT},
};
constexpr int kToolButtonCount = sizeof(kToolButtons) / sizeof(kToolButtons[0]);
constexpr int kStatusHeight = 25;
// Added to the toolbar window's style: CCS_NOMOVEY, and TBSTYLE_AUTOSIZE, a
// button style that no toolbar window style uses.
constexpr DWORD kToolBarAddedStyle = CCS_NOMOVEY | TBSTYLE_AUTOSIZE;
// Each button: a group button, enabled. The TBSTATE_CHECKED bit one byte up
// lies where SetButtonInfo reads no state (that is the high word): no button
// is checked.
constexpr UINT kToolButtonStyle = TBBS_GROUP | (TBSTATE_CHECKED << 8);

// Once per process: the first paint lays the bars out, and the first
// position change starts the layout timer.
bool s_bFirstPaint = true;
bool s_bFirstPositionChange = true;

}  // namespace

BOOL CTALODlg::CreateFrame()
{
    static const UINT kIndicators[] = {0, 0, 0};
    if (!m_wndStatusBar.CreateEx(this, SBARS_SIZEGRIP | SBT_TOOLTIPS, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                                 AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, 3)) {
        AfxMessageBox(L"Failed to create status bar!", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_wndStatusBar.SetPaneInfo(0, 0, SBPS_NORMAL, 25);
    m_wndStatusBar.SetPaneInfo(1, 0, SBPS_NORMAL, 25);
    m_wndStatusBar.SetPaneInfo(2, 0, SBPS_STRETCH, 25);

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                               WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS, CRect(0, 0, 0, 0),
                               AFX_IDW_TOOLBAR)) {
        AfxMessageBox(L"Failed to create toolbar!", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    {
        // The toolbar keeps the image list for the life of the process.
        CImageList images;
        images.Create(48, 48, ILC_COLOR32 | ILC_MASK, 10, 2);
        for (const ToolButton& button : kToolButtons)
            images.Add(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(button.nIcon)));
        m_wndToolBar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.GetSafeHandle()));
        images.Detach();
    }
    m_wndToolBar.ModifyStyle(0, kToolBarAddedStyle);
    m_wndToolBar.SetButtons(NULL, kToolButtonCount);
    CRect rcButton;
    m_wndToolBar.GetItemRect(0, &rcButton);
    m_wndToolBar.SetSizes(CSize(rcButton.Width(), rcButton.Height()), CSize(48, 48));
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);

    m_wndReBar.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_AUTOSIZE |
                          RBS_BANDBORDERS | CCS_NODIVIDER,
                      CRect(0, 0, 0, 0), this, AFX_IDW_REBAR);
    SIZE size = {};
    m_wndToolBar.SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    REBARBANDINFOW band = {};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | RBBIM_IDEALSIZE;
    band.fStyle = RBBS_BREAK | RBBS_NOGRIPPER | RBBS_USECHEVRON;
    band.hwndChild = m_wndToolBar.GetSafeHwnd();
    band.cxMinChild = static_cast<UINT>(size.cy);
    band.cyMinChild = static_cast<UINT>(size.cy);
    band.cx = static_cast<UINT>(size.cx);
    band.cxIdeal = static_cast<UINT>(size.cx);
    band.wID = 0;
    m_wndReBar.SendMessage(RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));

    for (int i = 0; i < kToolButtonCount; ++i)
        m_wndToolBar.SetButtonInfo(i, kToolButtons[i].nCommand, kToolButtonStyle, i);
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    return TRUE;
}

// The status bar along the bottom, its parts a quarter of its width each
// and the last part the rest.
void CTALODlg::LayOutStatusBar()
{
    if (!m_wndStatusBar.GetSafeHwnd()) return;
    CRect rcClient;
    GetClientRect(&rcClient);
    m_wndStatusBar.MoveWindow(0, rcClient.bottom - kStatusHeight, rcClient.right, kStatusHeight, TRUE);
    CRect rcStatus;
    m_wndStatusBar.GetClientRect(&rcStatus);
    const int nWidth = rcStatus.Width();
    int parts[3] = {static_cast<int>(nWidth * 0.25), static_cast<int>(nWidth * 0.5), -1};
    m_wndStatusBar.SendMessage(SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
}

void CTALODlg::RecalcLayout()
{
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    CRect rcClient;
    GetClientRect(&rcClient);
    LayOutStatusBar();
    if (m_wndReBar.GetSafeHwnd()) {
        CRect rcBar;
        m_wndReBar.GetWindowRect(&rcBar);
        ScreenToClient(&rcBar);
        m_wndReBar.MoveWindow(rcBar.left, rcBar.top, rcClient.right - rcBar.left, rcBar.Height(), TRUE);
    }
    for (CWnd* pWnd : {static_cast<CWnd*>(&m_wndReBar), static_cast<CWnd*>(&m_wndToolBar),
                       static_cast<CWnd*>(&m_wndList)}) {
        if (!pWnd->GetSafeHwnd()) continue;
        pWnd->Invalidate(TRUE);
        pWnd->UpdateWindow();
    }
}

void CTALODlg::OnSize(UINT nType, int cx, int cy)
{
    CResizeDlg::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CTALODlg::OnPaint()
{
    if (s_bFirstPaint) {
        s_bFirstPaint = false;
        RecalcLayout();
    }
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        CRect rc;
        GetClientRect(&rc);
        const int x = (rc.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (rc.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CResizeDlg::OnPaint();
    }
}

void CTALODlg::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CResizeDlg::OnWindowPosChanged(lpwndpos);
    if (s_bFirstPositionChange) {
        s_bFirstPositionChange = false;
        SetTimer(TIMER_LAYOUT, 1000);
    }
}

HCURSOR CTALODlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void CTALODlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX)
        OnAbout();
    else
        CResizeDlg::OnSysCommand(nID, lParam);
}

BOOL CTALODlg::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    TOOLTIPTEXTW* pTip = reinterpret_cast<TOOLTIPTEXTW*>(pNMHDR);
    UINT_PTR nID = pNMHDR->idFrom;
    if (pTip->uFlags & TTF_IDISHWND) nID = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nID)));
    if (nID == 0) return FALSE;

    WCHAR szText[256];
    if (::LoadStringW(AfxGetResourceHandle(), static_cast<UINT>(nID), szText, 256) <= 0) return FALSE;
    const size_t nMax = sizeof(pTip->szText) / sizeof(pTip->szText[0]);
    lstrcpynW(pTip->szText, szText, static_cast<int>(nMax));
    pTip->lpszText = pTip->szText;
    *pResult = 0;
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return TRUE;
}

void CTALODlg::OnKickIdle()
{
    UpdateDialogControls(this, FALSE);
}

void CTALODlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT /*nIndex*/, BOOL /*bSysMenu*/)
{
    UpdatePopupMenuCommands(pPopupMenu);
}

BOOL CTALODlg::PreTranslateMessage(MSG* pMsg)
{
    // Keys typed into the list's edit box are the edit's: Del, Ctrl+A, F2...
    // are text editing there, not the list's commands.
    const bool bToEditBox = m_wndList.IsEditing() && pMsg->hwnd == m_wndList.GetEditBox()->GetSafeHwnd();
    if (!bToEditBox && m_hAccel && ::TranslateAcceleratorW(m_hWnd, m_hAccel, pMsg)) return TRUE;
    // Neither key may end the window or press a default button.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
    return CResizeDlg::PreTranslateMessage(pMsg);
}
