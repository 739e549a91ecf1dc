// CCmdUI: one user-interface item (menu item or dialog control) whose state a
// command-UI handler (ON_UPDATE_COMMAND_UI) may change.
#pragma once

#include <windows.h>

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;              // menu item position
    CMenu* m_pMenu = nullptr;       // the menu holding the item, or NULL
    CMenu* m_pSubMenu = nullptr;    // the item's sub-menu when it opens one
    CMenu* m_pParentMenu = nullptr; // the menu bar or tracked pop-up owning m_pMenu
    CWnd* m_pOther = nullptr;       // the control, when the item is not a menu item
    UINT m_nIndexMax = 0;           // item count of m_pMenu
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's command-UI handler for the item; with bDisableIfNoHndler
    // an item whose command has no handler at all is disabled.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};
