// From the window procedure to the message map: commands, notifications and
// their reflection to the child control that sent them.
#include "Wnd.h"

#include "Internal.h"

// Carries a message from WindowProc to a message map entry, or to the default processing if nobody
// takes it. OnWndMsg splits off WM_COMMAND and WM_NOTIFY, and those two and the colour messages
// are first offered to the child control that sent them, through SendChildNotify and
// ReflectChildNotify. What the child declines is looked up in this window's own map. A FALSE from
// any of these steps means "not handled", which is what finally makes WindowProc call
// DefWindowProc.
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window continues with the procedure it had before, so a system control keeps
    // its own behaviour.
    if (m_pfnSuper != NULL)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Replays the message recorded for this thread with its recorded parameters, so arguments that
    // a handler changed for itself have no effect here.
    const afx::CurrentMessage& current = afx::ThreadCurrentMessage();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        if (lParam == 0)
            return FALSE;
        LRESULT lResult = 0;
        if (!OnNotify(wParam, lParam, &lResult))
            return FALSE;
        *pResult = lResult;
        return TRUE;
    }
    UINT nKey = message;
    UINT nCode = 0;
    // The colour messages share one map key and differ by code: WM_CTLCOLORBTN (0x0135) less
    // WM_CTLCOLORMSGBOX (0x0132) gives 3, which is CTLCOLOR_BTN.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        HWND hWndChild = reinterpret_cast<HWND>(lParam);
        // A dialog gets WM_CTLCOLORDLG with its own handle; the comparison keeps it from
        // reflecting to itself.
        if (hWndChild != m_hWnd && SendChildNotify(hWndChild, message, wParam, lParam, pResult))
            return TRUE;
        nKey = AFX_MSG_CTLCOLOR;
        nCode = message - WM_CTLCOLORMSGBOX;
    }
    AFX_MSGCALL call{message, wParam, lParam, 0, nCode, nullptr, 0};
    if (!DispatchMsgMap(nKey, nCode, 0, call))
        return FALSE;
    *pResult = call.lResult;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // With a control in lParam, wParam 0x00010064 is id 100 with notification code 1.
    const UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (hWndCtrl == NULL) {
        nCode = CN_COMMAND; // menu (0) and accelerator (1) alike
    } else if (hWndCtrl != m_hWnd &&
               SendChildNotify(hWndCtrl, WM_COMMAND, wParam, lParam, nullptr)) {
        return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

namespace {

// Entries match a notification by the control id of the window that sent it,
// which need not be idFrom: a tool tip (a pop-up, so id 0) sends the tool's id
// there. Without a sending window, idFrom is all there is.
UINT NotifySenderId(const NMHDR* pNMHDR)
{
    if (pNMHDR->hwndFrom == NULL || !::IsWindow(pNMHDR->hwndFrom))
        return static_cast<UINT>(pNMHDR->idFrom);
    if (!(::GetWindowLongPtr(pNMHDR->hwndFrom, GWL_STYLE) & WS_CHILD))
        return 0; // the id slot of a pop-up holds its menu
    return static_cast<UINT>(::GetDlgCtrlID(pNMHDR->hwndFrom));
}

}  // namespace

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (pNMHDR->hwndFrom != NULL && pNMHDR->hwndFrom != m_hWnd &&
        SendChildNotify(pNMHDR->hwndFrom, WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    const UINT nID = NotifySenderId(pNMHDR);
    const UINT nCode = static_cast<UINT>(pNMHDR->code);
    // Starts from *pResult because a reflected handler may have set a result and still passed the
    // notification on; a handler here can keep or replace it.
    AFX_MSGCALL call{WM_NOTIFY, wParam, lParam, nID, nCode, nullptr, *pResult};
    if (!DispatchMsgMap(WM_NOTIFY, nCode, nID, call))
        return FALSE;
    *pResult = call.lResult;
    return TRUE;
}

BOOL CWnd::SendChildNotify(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam,
                           LRESULT* pResult)
{
    CWnd* pChild = FromHandlePermanent(hWndChild);
    // Without m_pfnSuper the child is attached but not subclassed, so it takes no part in
    // reflection and the parent handles the message.
    if (pChild == nullptr || pChild->m_pfnSuper == NULL)
        return FALSE;
    return pChild->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    UINT nKey;
    UINT nCode;
    if (message == WM_COMMAND) {
        nKey = AFX_MSG_REFLECT_COMMAND;
        nCode = HIWORD(wParam);
    } else if (message == WM_NOTIFY) {
        nKey = AFX_MSG_REFLECT_NOTIFY;
        nCode = static_cast<UINT>(reinterpret_cast<NMHDR*>(lParam)->code);
    } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        nKey = AFX_MSG_REFLECT_CTLCOLOR;
        nCode = message - WM_CTLCOLORMSGBOX;
    } else {
        return FALSE;
    }
    // OnCommand passes no result pointer, so a null pResult starts the call at 0 and is not
    // written back.
    AFX_MSGCALL call{message, wParam, lParam, 0, nCode, nullptr, pResult ? *pResult : 0};
    const BOOL bHandled = DispatchMsgMap(nKey, nCode, 0, call);
    // A notification handler that passes it on to the parent still sets its result.
    if (pResult != nullptr && (bHandled || message == WM_NOTIFY))
        *pResult = call.lResult;
    return bHandled;
}
