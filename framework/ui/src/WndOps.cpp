// CWnd operations that take more than one Win32 call.
#include "CmdUI.h"
#include "DataExchange.h"
#include "Dc.h"
#include "Gdi.h"
#include "Internal.h"
#include "Menu.h"
#include "Wnd.h"

// Wraps Win32 work on an existing window: text, styles, placement, dialog data, control states and
// timers. Most methods act directly on m_hWnd and hand back wrappers from FromHandle. UpdateData
// and UpdateDialogControls drive code supplied elsewhere, through DoDataExchange and a command
// target. The timer calls go through RunOnWindowThread, because Win32 ties a window's timer to the
// thread that owns the window.
void CWnd::GetWindowText(CString& rString) const
{
    // The text may grow between asking its length and reading it: read until it fits.
    int nLength = ::GetWindowTextLength(m_hWnd);
    for (;;) {
        LPTSTR pBuffer = rString.GetBuffer(nLength + 1);
        const int nRead = ::GetWindowText(m_hWnd, pBuffer, nLength + 1);
        rString.ReleaseBuffer(nRead);
        // Only a read shorter than the buffer allows proves that nothing was cut off. With length
        // 5 a read of 5 is ambiguous, so the length is asked again: still 5 ends the loop, 8
        // repeats it with room for 9 characters.
        if (nRead < nLength)
            return;
        const int nNow = ::GetWindowTextLength(m_hWnd);
        if (nNow <= nLength)
            return;
        nLength = nNow;
    }
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    HWND hWndItem = ::GetDlgItem(m_hWnd, nID);
    // A missing control is not an error: the string stays empty and the length is 0.
    if (hWndItem != NULL)
        FromHandle(hWndItem)->GetWindowText(rString);
    return rString.GetLength();
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND hWnd = m_hWnd;
    // The style is tested before each step because ::GetParent on a pop-up gives its owner, which
    // would lead past the top-level window.
    while (hWnd != NULL && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD)) {
        HWND hWndParent = ::GetParent(hWnd);
        if (hWndParent == NULL)
            break;
        hWnd = hWndParent;
    }
    return FromHandle(hWnd);
}

namespace {

BOOL ModifyLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtr(hWnd, nIndex));
    // Removal comes first, so a bit named in both masks ends up set: 0x13 less 0x3 plus 0x4 is
    // 0x14.
    const DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongPtr(hWnd, nIndex, static_cast<LONG_PTR>(dwNewStyle));
    // Flags such as SWP_FRAMECHANGED make the window take up the new style; with 0 only the stored
    // bits change.
    if (nFlags != 0) {
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    }
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : NULL), bRedraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT rcArea;
    HWND hWndCenter = pAlternateOwner ? pAlternateOwner->m_hWnd : NULL;
    const DWORD dwStyle = GetStyle();
    // A child is placed in its parent's client coordinates and ignores pAlternateOwner; other
    // windows use screen coordinates.
    if (dwStyle & WS_CHILD) {
        hWndCenter = ::GetParent(m_hWnd);
        ::GetClientRect(hWndCenter, &rcArea);
    } else {
        if (hWndCenter == NULL)
            hWndCenter = ::GetWindow(m_hWnd, GW_OWNER);
        HMONITOR hMonitor = ::MonitorFromWindow(hWndCenter ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        ::GetMonitorInfo(hMonitor, &mi);
        rcArea = mi.rcWork;
        // An owner that is hidden or minimised gives no place to centre on.
        if (hWndCenter != NULL && (!::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter)))
            hWndCenter = NULL;
    }
    // Without a usable owner the window is centred on the work area itself.
    RECT rcCenter = rcArea;
    if (hWndCenter != NULL) {
        ::GetWindowRect(hWndCenter, &rcCenter);
        if (dwStyle & WS_CHILD)
            ::MapWindowPoints(NULL, hWndCenter, reinterpret_cast<LPPOINT>(&rcCenter), 2);
    }
    RECT rcDlg;
    ::GetWindowRect(m_hWnd, &rcDlg);
    const int cx = rcDlg.right - rcDlg.left;
    const int cy = rcDlg.bottom - rcDlg.top;
    // Between 100 and 500 the middle is 300, so a window 200 wide starts at 200.
    int x = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
    // Keep it inside the work area.
    if (x + cx > rcArea.right)
        x = rcArea.right - cx;
    // The left and top checks come last so that they win for a window too large to fit: 1000 wide
    // in 0 to 800 is first moved to -200, then back to 0, keeping its caption reachable.
    if (x < rcArea.left)
        x = rcArea.left;
    if (y + cy > rcArea.bottom)
        y = rcArea.bottom - cy;
    if (y < rcArea.top)
        y = rcArea.top;
    ::SetWindowPos(m_hWnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : NULL);
}

CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}

void CWnd::DoDataExchange(CDataExchange* /*pDX*/) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // DoDataExchange has no return value, so it reports failure by throwing CDataExchangeFailure.
    // Other exceptions pass through to the caller.
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CDataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != NULL;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
        state.m_pOther = FromHandle(hWndChild);
        // Only buttons are disabled for want of a handler; check boxes and
        // radio buttons that manage themselves are left alone.
        BOOL bDisable = FALSE;
        if (bDisableIfNoHndler) {
            const UINT nCode = static_cast<UINT>(::SendMessage(hWndChild, WM_GETDLGCODE, 0, 0));
            // These low style bits mean other things in other window classes, so the type counts
            // only together with DLGC_BUTTON.
            const DWORD dwType = static_cast<DWORD>(::GetWindowLongPtr(hWndChild, GWL_STYLE)) & BS_TYPEMASK;
            bDisable = (nCode & DLGC_BUTTON) && dwType != BS_AUTOCHECKBOX &&
                       dwType != BS_AUTO3STATE && dwType != BS_AUTORADIOBUTTON &&
                       dwType != BS_GROUPBOX;
        }
        state.DoUpdate(pTarget, bDisable);
    }
}

LRESULT CWnd::RunOnWindowThread(const std::function<LRESULT()>& fn) const
{
    // Runs fn directly when there is no window, when this is already its thread, or when the
    // window lacks our procedure and would not understand the private message.
    if (m_hWnd == NULL || ::GetWindowThreadProcessId(m_hWnd, NULL) == ::GetCurrentThreadId() ||
        afx::LookupSuperProc(m_hWnd) == NULL)
        return fn();
    // SendMessage waits for the answer, so the pointer to the caller's fn stays valid for as long
    // as the other thread uses it.
    return ::SendMessage(m_hWnd, afx::RunOnWindowThreadMessage(), 0x51A7, reinterpret_cast<LPARAM>(&fn));
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    // Copied so that the lambda uses this handle even if m_hWnd changes before the other thread
    // runs it.
    HWND hWnd = m_hWnd;
    return static_cast<UINT_PTR>(RunOnWindowThread([=] {
        return static_cast<LRESULT>(::SetTimer(hWnd, nIDEvent, nElapse, lpfnTimer));
    }));
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    HWND hWnd = m_hWnd;
    return static_cast<BOOL>(RunOnWindowThread([=] { return static_cast<LRESULT>(::KillTimer(hWnd, nIDEvent)); }));
}
