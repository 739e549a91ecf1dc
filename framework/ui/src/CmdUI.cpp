/*
 * Applies a command's enabled, check and text state to a menu item, addressed by its position, or
 * else to a control; when both are set, the menu wins. DoUpdate passes this object to the target,
 * whose update handler calls the setters. Enable also records that a decision was made, which
 * DoUpdate reads to choose whether its own default is needed.
 */
#include "CmdUI.h"

#include "CmdTarget.h"
#include "Menu.h"
#include "Wnd.h"

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu != nullptr) {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther != nullptr) {
        // Disabling the control that has the focus would leave the dialog without one.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            // Moves the focus to the next tab stop, which must happen while the control is still
            // enabled.
            HWND hWndParent = ::GetParent(m_pOther->m_hWnd);
            ::SendMessage(hWndParent, WM_NEXTDLGCTL, 0, 0);
        }
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr)
            return;
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther != nullptr &&
               (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
        // Only controls that report themselves as buttons get here. They receive nCheck unchanged,
        // so 2 means indeterminate, while a menu item shows any nonzero value as checked.
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr)
            return;
        // ModifyMenu replaces the item's flags as a whole, so a greyed, checked item would lose
        // both states unless they were passed back in.
        const UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) &
                            (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
    } else if (m_pOther != nullptr) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE; // separators and ids without a command
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, NULL);
    // No handler called Enable, so whether the target answers for the command itself decides:
    // FALSE greys the item.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        int probe = 0;
        const BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &probe);
        Enable(bHandler);
        bResult = TRUE;
    }
    return bResult;
}
