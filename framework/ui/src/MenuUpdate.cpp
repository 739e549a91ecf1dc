// Command-UI update of a pop-up menu about to open, and the record of the
// pop-up that CMenu::TrackPopupMenu is showing.
#include "CmdUI.h"
#include "Internal.h"
#include "Menu.h"
#include "Wnd.h"

namespace {
thread_local HMENU t_hTrackedPopup = NULL;
}

HMENU afx::TrackedPopupMenu()
{
    return t_hTrackedPopup;
}

afx::TrackedPopupScope::TrackedPopupScope(HMENU hMenu) : m_hOuter(t_hTrackedPopup)
{
    t_hTrackedPopup = hMenu;
}

afx::TrackedPopupScope::~TrackedPopupScope()
{
    t_hTrackedPopup = m_hOuter;
}

namespace {

// The menu that holds pPopupMenu: itself when it is the tracked pop-up, else
// the window's menu bar when one of the bar's sub-menus is this pop-up.
CMenu* ParentMenuOf(HWND hWnd, CMenu* pPopupMenu)
{
    if (pPopupMenu->m_hMenu == afx::TrackedPopupMenu())
        return pPopupMenu;
    HMENU hMenuBar = ::GetMenu(hWnd);
    if (hMenuBar == NULL)
        return nullptr;
    const int nCount = ::GetMenuItemCount(hMenuBar);
    for (int i = 0; i < nCount; ++i) {
        if (::GetSubMenu(hMenuBar, i) == pPopupMenu->m_hMenu)
            return CMenu::FromHandle(hMenuBar);
    }
    return nullptr;
}

}  // namespace

void CWnd::UpdatePopupMenuCommands(CMenu* pPopupMenu)
{
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_pParentMenu = ParentMenuOf(m_hWnd, pPopupMenu);
    int nCount = pPopupMenu->GetMenuItemCount();
    for (int nIndex = 0; nIndex < nCount; ++nIndex) {
        state.m_nIndex = static_cast<UINT>(nIndex);
        state.m_nIndexMax = static_cast<UINT>(nCount);
        state.m_nID = pPopupMenu->GetMenuItemID(nIndex);
        if (state.m_nID == 0)
            continue; // separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A sub-menu: enabled when its first command has a handler.
            state.m_pSubMenu = pPopupMenu->GetSubMenu(nIndex);
            if (state.m_pSubMenu == nullptr)
                continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1))
                continue;
            state.DoUpdate(this, TRUE);
        } else {
            state.m_pSubMenu = nullptr;
            state.DoUpdate(this, FALSE);
        }

        // A handler may have removed items: step back by as many, then past
        // the items of the command just updated.
        const int nNewCount = pPopupMenu->GetMenuItemCount();
        if (nNewCount < nCount) {
            nIndex -= nCount - nNewCount;
            if (nIndex < -1)
                nIndex = -1; // more went than lay before: go on from the first item
            while (nIndex >= 0 && nIndex < nNewCount && pPopupMenu->GetMenuItemID(nIndex) == state.m_nID)
                ++nIndex;
        }
        nCount = nNewCount;
    }
}
