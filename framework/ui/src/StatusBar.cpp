// CStatusBar (panes over the status-bar control's parts) and CStatusBarCtrl.
#include "ControlBars.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Parts the control accepts in SB_SETPARTS.
constexpr int kMaxParts = 256;

// Width of lpszText in the window's font, 0 when it cannot be measured.
int TextWidth(HWND hWnd, const CString& text)
{
    HDC hDC = ::GetDC(hWnd);
    if (hDC == NULL)
        return 0;
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessage(hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ hOldFont = hFont != NULL ? ::SelectObject(hDC, hFont) : NULL;
    SIZE size{};
    if (!::GetTextExtentPoint32(hDC, text, text.GetLength(), &size))
        size.cx = 0;
    if (hOldFont != NULL)
        ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(hWnd, hDC);
    return size.cx;
}

}  // namespace

int CStatusBarCtrl::GetTextLength(int nPane, int* pType) const
{
    const DWORD dwResult = static_cast<DWORD>(SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(nPane)));
    if (pType != NULL)
        *pType = HIWORD(dwResult);
    return LOWORD(dwResult);
}

CString CStatusBarCtrl::GetText(int nPane, int* pType) const
{
    CString text;
    const int nLength = GetTextLength(nPane);
    // SB_GETTEXT takes no buffer size: the buffer holds the length just asked for.
    LPTSTR pBuffer = text.GetBuffer(nLength + 1);
    pBuffer[0] = 0;
    const DWORD dwResult = static_cast<DWORD>(
        SendMessage(SB_GETTEXT, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(pBuffer)));
    text.ReleaseBuffer(static_cast<int>(LOWORD(dwResult)) <= nLength ? LOWORD(dwResult) : nLength);
    if (pType != NULL)
        *pType = HIWORD(dwResult);
    return text;
}

BOOL CStatusBarCtrl::GetBorders(int& nHorz, int& nVert, int& nSpacing) const
{
    int borders[3] = {0, 0, 0};
    const BOOL bResult = static_cast<BOOL>(SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
    nHorz = borders[0];
    nVert = borders[1];
    nSpacing = borders[2];
    return bResult;
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    if (!CreateBar(STATUSCLASSNAME, dwCtrlStyle, dwStyle, pParentWnd, nID))
        return FALSE;
    // The control picks its height for its font when it is created; from then
    // on the layout sizes it, as every bar, and a height the program gives it stays.
    CRect rc;
    GetWindowRect(&rc);
    m_cyFont = rc.Height();
    ModifyStyle(0, CCS_NORESIZE);
    return TRUE;
}

CSize CStatusBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/)
{
    CRect rc;
    GetWindowRect(&rc);
    return CSize(rc.Width(), m_cyFont);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 1 || nIDCount > kMaxParts)
        return FALSE;
    std::vector<Pane> panes(static_cast<size_t>(nIDCount), Pane{0, SBPS_NORMAL, 0});
    std::vector<CString> texts(static_cast<size_t>(nIDCount));
    for (int i = 0; lpIDArray != NULL && i < nIDCount; ++i) {
        panes[i].nID = lpIDArray[i];
        if (panes[i].nID == 0)
            continue;
        if (!texts[i].LoadString(panes[i].nID))
            return FALSE; // an indicator without its string is a resource fault
        panes[i].cxWidth = TextWidth(m_hWnd, texts[i]);
    }
    m_panes = std::move(panes);
    LayoutPanes();
    for (int i = 0; i < nIDCount; ++i) {
        if (!SetPaneText(i, texts[i]))
            return FALSE;
    }
    return TRUE;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return IsPane(nIndex) ? m_panes[nIndex].nID : 0;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[i].nID == nIDFind)
            return i;
    }
    return -1;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (!IsPane(nIndex))
        return;
    const UINT nOldStyle = m_panes[nIndex].nStyle;
    m_panes[nIndex] = Pane{nID, nStyle, cxWidth};
    LayoutPanes();
    // A new border style shows only when the text is set again.
    if ((nOldStyle ^ nStyle) & (SBPS_NOBORDERS | SBPS_POPOUT))
        SetPaneText(nIndex, GetPaneText(nIndex));
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    const Pane pane = IsPane(nIndex) ? m_panes[nIndex] : Pane{0, SBPS_NORMAL, 0};
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxWidth;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL /*bUpdate*/)
{
    if (!IsPane(nIndex))
        return FALSE;
    const int nType = static_cast<int>(m_panes[nIndex].nStyle & (SBPS_NOBORDERS | SBPS_POPOUT));
    return GetStatusBarCtrl().SetText(lpszNewText, nIndex, nType);
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return IsPane(nIndex) ? GetStatusBarCtrl().GetText(nIndex) : CString();
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    LayoutPanes();
}

void CStatusBar::LayoutPanes()
{
    if (m_panes.empty() || m_hWnd == NULL)
        return;
    int nHorz = 0, nVert = 0, nSpacing = 0;
    GetStatusBarCtrl().GetBorders(nHorz, nVert, nSpacing); // zeros if it cannot tell
    CRect rc;
    GetClientRect(&rc);
    const int nCount = GetCount();
    int cxFixed = nSpacing * (nCount - 1);
    for (const Pane& pane : m_panes)
        cxFixed += pane.cxWidth;
    const int cxExtra = rc.Width() > cxFixed ? rc.Width() - cxFixed : 0;

    std::vector<int> edges(static_cast<size_t>(nCount));
    int x = 0;
    BOOL bStretched = FALSE; // the first stretching pane takes all the rest
    for (int i = 0; i < nCount; ++i) {
        x += m_panes[i].cxWidth;
        if ((m_panes[i].nStyle & SBPS_STRETCH) && !bStretched) {
            x += cxExtra;
            bStretched = TRUE;
        }
        edges[i] = x;
        x += nSpacing;
    }
    // Refused (too many parts is ruled out above), the parts stay as they were.
    GetStatusBarCtrl().SetParts(nCount, edges.data());
}
