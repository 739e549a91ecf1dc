// CMenu: a thin wrapper of an HMENU.
#pragma once

#include <windows.h>

#include "CoreString.h"
#include "HandleOwner.h"

// Holds one HMENU and forwards menu calls to it. The handle comes from Attach, LoadMenu or one of
// the Create methods, after which items are added, changed and queried by command identifier or by
// position, as MF_BYCOMMAND or MF_BYPOSITION in the flags says. Submenus belong to the menu that
// contains them and are destroyed with it, which is why GetSubMenu hands out FromHandle wrappers.
class CWnd;

class CMenu {
public:
    HMENU m_hMenu = NULL;

    CMenu() = default;
    // A copy would destroy the same menu twice.
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    // Destroys an attached menu; wrappers from FromHandle never do.
    virtual ~CMenu();

    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // A process-wide wrapper of a menu handle (NULL for NULL).
    static CMenu* FromHandle(HMENU hMenu);

    BOOL Attach(HMENU hMenu);
    // Use this when something else takes the menu over, such as a window given it with SetMenu,
    // which destroys its menu itself.
    HMENU Detach();
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL DestroyMenu();

    // Gives NULL when the item at nPos opens no submenu.
    CMenu* GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    // An item that opens a submenu has no identifier and gives (UINT)-1.
    UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
    // Gives (UINT)-1 for an item that does not exist. For one with a submenu, the low byte holds
    // the flags and the high byte the number of its items.
    UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
    {
        return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
    }
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;

    // With MF_POPUP, nIDNewItem is a submenu's handle and this menu then owns it, so Detach it
    // from its own CMenu. The defaults suit MF_SEPARATOR.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL)
    {
        return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
    }
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL)
    {
        return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
    }
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL)
    {
        return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
    }
    // Leaves a submenu of the item alive for reuse, whereas DeleteMenu destroys it as well.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
    BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
    // Returns the item's previous state, or (UINT)-1 when there is no such item.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
    {
        return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
    }
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
    {
        return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
    }
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }

    // Shows the pop-up at (x, y) in screen coordinates; commands go to pWnd.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = NULL);

private:
    // Marks a FromHandle wrapper, so that its destructor can leave the menu alone.
    BOOL m_bTemporary = FALSE;
    using Owner = afx::HandleOwner<CMenu, HMENU, &CMenu::m_hMenu, &CMenu::m_bTemporary>;
};
