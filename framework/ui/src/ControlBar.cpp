// The control-bar base and the layout of a window's bars (CWnd::RepositionBars).
#include "ControlBars.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    // The four widths are only stored: nothing is moved or redrawn here.
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

// The base answer is the bar's present window size, whatever the arguments say. RepositionBars
// takes only the height from it and gives the bar the full width that is left.
CSize CControlBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/)
{
    CRect rc;
    GetWindowRect(&rc);
    return CSize(rc.Width(), rc.Height());
}

BOOL CControlBar::CreateBar(LPCTSTR lpszClassName, DWORD dwCtrlStyle, DWORD dwStyle, CWnd* pParentWnd,
                            UINT nID)
{
    SetBarStyle(dwStyle);
    // The CBRS bits describe the bar, not the window, so they are masked out of the window style.
    // CCS_NOPARENTALIGN keeps a common control from placing itself in its parent, which is the
    // work of RepositionBars; until that runs the bar has an empty rectangle.
    const DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | WS_CHILD | CCS_NOPARENTALIGN;
    return CWnd::CreateEx(0, lpszClassName, NULL, dwWndStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch)
{
    CRect rcRest;
    if (lpRectClient != NULL)
        rcRest = *lpRectClient;
    else
        GetClientRect(&rcRest);
    const BOOL bMove = !(nFlag & reposQuery);

    // Bars are served in z-order from the top, so an earlier bar lies further out than a later one
    // on the same edge. SWP_NOZORDER in the move below keeps this walk in order.
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != NULL;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        const UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
        if (nID < nIDFirst || nID > nIDLast || nID == nIDLeftOver)
            continue;
        // Windows of other kinds in the id range are not ours to place.
        CControlBar* pBar = dynamic_cast<CControlBar*>(FromHandlePermanent(hWndChild));
        // The bar's own style bit is tested, so a bar counts even while its parent is still
        // hidden.
        if (pBar == nullptr || !(::GetWindowLongPtr(hWndChild, GWL_STYLE) & WS_VISIBLE))
            continue;
        const DWORD dwAlign = pBar->m_dwStyle & CBRS_ALIGN_ANY;
        if (dwAlign != CBRS_ALIGN_TOP && dwAlign != CBRS_ALIGN_BOTTOM)
            continue; // side bars: not needed by any window yet
        // Each bar is cut off the rectangle that is left. With a height of 300, a top bar of 30
        // gets 0 to 30 and a bottom bar of 20 gets 280 to 300, which leaves 30 to 280.
        const int cy = pBar->CalcFixedLayout(bStretch, TRUE).cy;
        CRect rcBar(rcRest.left, rcRest.top, rcRest.right, rcRest.top + cy);
        if (dwAlign == CBRS_ALIGN_TOP) {
            rcRest.top += cy;
        } else {
            rcBar.top = rcRest.bottom - cy;
            rcBar.bottom = rcRest.bottom;
            rcRest.bottom -= cy;
        }
        // A move that fails leaves that bar where it was; the others still get their places.
        if (bMove)
            pBar->SetWindowPos(NULL, rcBar.left, rcBar.top, rcBar.Width(), rcBar.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // With reposExtra the parameter holds four margins to take off, not a rectangle.
    if ((nFlag & reposExtra) && lpRectParam != NULL) {
        rcRest.left += lpRectParam->left;
        rcRest.top += lpRectParam->top;
        rcRest.right -= lpRectParam->right;
        rcRest.bottom -= lpRectParam->bottom;
    }
    // A query moves nothing and hands back the rest in the same parameter, overwriting any margins
    // passed in.
    if (!bMove) {
        if (lpRectParam != NULL)
            *lpRectParam = rcRest;
        return;
    }
    if (nIDLeftOver != 0) {
        HWND hWndLeftOver = ::GetDlgItem(m_hWnd, static_cast<int>(nIDLeftOver));
        // Bars taller than the client area turn the rest negative, so the size stops at zero.
        if (hWndLeftOver != NULL)
            ::SetWindowPos(hWndLeftOver, NULL, rcRest.left, rcRest.top, std::max(0, rcRest.Width()),
                           std::max(0, rcRest.Height()),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
