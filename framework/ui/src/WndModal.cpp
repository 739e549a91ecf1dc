// The framework's modal message loop and the pre-translation walk.
#include "Wnd.h"

namespace {

// Messages after which the loop counts as idle again (mouse moves that moved
// nothing, paints and the caret's timer do not).
bool IsIdleMessage(const MSG& msg)
{
    thread_local POINT ptLastMouse{-1, -1};
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        if (msg.pt.x == ptLastMouse.x && msg.pt.y == ptLastMouse.y)
            return false;
        ptLastMouse = msg.pt;
        return true;
    }
    return msg.message != WM_PAINT && msg.message != 0x0118 /* WM_SYSTIMER */;
}

}  // namespace

BOOL CWnd::PreTranslateMessage(MSG* /*pMsg*/)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL;) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop || (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            break;
        hWnd = ::GetParent(hWnd);
    }
    return FALSE;
}

BOOL CWnd::ContinueModal()
{
    return m_bContinueModal && m_hWnd != NULL && ::IsWindow(m_hWnd);
}

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_bContinueModal) {
        m_bContinueModal = FALSE;
        PostMessage(WM_NULL); // wakes the loop if it waits in GetMessage
    }
}

int CWnd::RunModalLoop(DWORD dwFlags)
{
    m_bContinueModal = TRUE;
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    MSG msg;
    for (;;) {
        while (bIdle && !::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != NULL && lIdleCount == 0)
                ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            // Idle work goes on while the window asks for more (a non-zero answer).
            if ((dwFlags & MLF_NOKICKIDLE) ||
                !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, static_cast<LPARAM>(lIdleCount++)))
                bIdle = FALSE;
            if (!ContinueModal())
                goto ExitModal;
        }
        do {
            if (!::GetMessage(&msg, NULL, 0, 0)) {
                // WM_QUIT: leave it for the loop outside.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                m_bContinueModal = FALSE;
                return -1;
            }
            if (!WalkPreTranslateTree(m_hWnd, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
            if (!ContinueModal())
                goto ExitModal;
            if (IsIdleMessage(msg)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE));
    }
ExitModal:
    m_bContinueModal = FALSE;
    return m_nModalResult;
}
