// Shared between the window layer's source files; not part of its interface.
#pragma once

#include <windows.h>

class CWnd;

namespace afx {

// The process-wide table that ties a window to its permanent object and keeps
// the window procedure that ours replaced. Every thread sees the same table; it
// is looked up on every message, so it is a hash table under a reader/writer
// lock (window properties would cost a round trip to the Wine server each).
CWnd* LookupWindowObject(HWND hWnd);
void SetWindowObject(HWND hWnd, CWnd* pWnd);  // nullptr removes the link
WNDPROC LookupSuperProc(HWND hWnd);
void SetSuperProc(HWND hWnd, WNDPROC pfnSuper);  // NULL removes it

// The message this thread is handling in AfxWndProc (what CWnd::Default passes on).
struct CurrentMessage {
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
CurrentMessage& ThreadCurrentMessage();

// A C++ exception left a message handler: reports it through the application
// object and returns the window procedure's result for the message.
LRESULT OnWndProcException(CWnd* pWnd, UINT message);

// Carries a function to run on a window's thread (CWnd::RunOnWindowThread).
UINT RunOnWindowThreadMessage();

// The window procedure has seen the last message of pWnd's window.
void OnWindowDestroyed(CWnd* pWnd);

// The safe owner of a message box or modal dialog: hWndParent or, without
// one, the main window of the application; then its top-level window's last
// active pop-up.
HWND GetSafeOwner(HWND hWndParent, const CWnd* pExclude);

// The pop-up menu that CMenu::TrackPopupMenu shows on this thread, or NULL;
// a scope marks one for as long as it lasts (an inner one restores the outer).
HMENU TrackedPopupMenu();
class TrackedPopupScope {
public:
    explicit TrackedPopupScope(HMENU hMenu);
    ~TrackedPopupScope();
    TrackedPopupScope(const TrackedPopupScope&) = delete;
    TrackedPopupScope& operator=(const TrackedPopupScope&) = delete;

private:
    HMENU m_hOuter;
};

}  // namespace afx
