/*
 * Ties menu handles to CMenu objects through Owner, loads menus from the resources and shows
 * pop-ups.
 */
#include "Menu.h"

#include "Internal.h"
#include "WinApp.h"
#include "Wnd.h"

CMenu::~CMenu() { Owner::DestroyOwned(*this, ::DestroyMenu); }
CMenu* CMenu::FromHandle(HMENU hMenu) { return Owner::FromHandle(hMenu); }
BOOL CMenu::Attach(HMENU hMenu) { return Owner::Attach(*this, hMenu); }
HMENU CMenu::Detach() { return Owner::Detach(*this); }
BOOL CMenu::DestroyMenu() { return Owner::Destroy(*this, ::DestroyMenu); }

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCE(nIDResource));
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    return Attach(::LoadMenu(AfxGetResourceHandle(), lpszResourceName));
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The first call only asks for the length, which leaves out the terminating zero: a text of 4
    // characters needs a buffer of 5. If the item is not found, the string ends up empty.
    const int nLength = ::GetMenuString(m_hMenu, nIDItem, NULL, 0, nFlags);
    LPTSTR pBuffer = rString.GetBuffer(nLength + 1);
    const int nRead = ::GetMenuString(m_hMenu, nIDItem, pBuffer, nLength + 1, nFlags);
    rString.ReleaseBuffer(nRead);
    return nRead;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // The mark must last until the menu closes, because UpdatePopupMenuCommands looks for the
    // tracked pop-up while it is open.
    const afx::TrackedPopupScope tracked(m_hMenu);
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : NULL, lpRect);
}
