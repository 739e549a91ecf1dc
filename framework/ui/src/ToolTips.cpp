// CWnd::EnableToolTips: a tip window of the window's own, with the window as its tool.
#include <windows.h>
#include <commctrl.h>

#include "WinApp.h"
#include "Wnd.h"

namespace {

// The tool is the whole window, named by its handle; its text is asked of the
// top-level window (TTN_NEEDTEXT) each time the tip shows. A window whose
// procedure is ours has its mouse messages relayed by AfxWndProc; only
// another's is subclassed by the tip, a layer that every message of the
// window then passes (under Wine a property look-up in the server each).
TOOLINFO WindowTool(HWND hWnd, HWND hWndNotify, bool bRelayedByUs)
{
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_IDISHWND | (bRelayedByUs ? 0 : TTF_SUBCLASS);
    ti.hwnd = hWndNotify;
    ti.uId = reinterpret_cast<UINT_PTR>(hWnd);
    ti.lpszText = LPSTR_TEXTCALLBACK;
    return ti;
}

}  // namespace

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
    if (m_hWnd == NULL)
        return FALSE;
    if (m_hWndToolTip != NULL && !::IsWindow(m_hWndToolTip))
        m_hWndToolTip = NULL; // went with its owner
    if (m_hWndToolTip == NULL) {
        if (!bEnable)
            return TRUE;
        HWND hWndTop = GetTopLevelParent()->m_hWnd;
        // A pop-up without a menu: its control id is 0.
        HWND hWndTip = ::CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, NULL, WS_POPUP | TTS_ALWAYSTIP,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                        hWndTop, NULL, AfxGetInstanceHandle(), NULL);
        if (hWndTip == NULL)
            return FALSE;
        TOOLINFO ti = WindowTool(m_hWnd, hWndTop, m_pfnSuper != NULL);
        if (!::SendMessage(hWndTip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti))) {
            ::DestroyWindow(hWndTip);
            return FALSE;
        }
        m_hWndToolTip = hWndTip;
    }
    ::SendMessage(m_hWndToolTip, TTM_ACTIVATE, bEnable, 0);
    return TRUE;
}

void CWnd::DestroyToolTip()
{
    // Owned by the top-level window, the tip outlives a child that made it.
    if (m_hWndToolTip != NULL && ::IsWindow(m_hWndToolTip))
        ::DestroyWindow(m_hWndToolTip);
    m_hWndToolTip = NULL;
}

void CWnd::RelayToolTipEvent(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_hWndToolTip == NULL || message < WM_MOUSEFIRST || message > WM_MOUSELAST)
        return;
    MSG msg{m_hWnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}};
    const DWORD dwPos = ::GetMessagePos();
    msg.pt = {static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos))};
    ::SendMessage(m_hWndToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}
