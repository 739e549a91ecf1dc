// Shared between the window layer's source files; not part of its interface.
#pragma once

#include <windows.h>

class CWnd;

namespace afx {

// Window properties that tie a window to its permanent object and keep the
// window procedure that ours replaced.
extern const TCHAR kWndProp[];
extern const TCHAR kSuperProp[];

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

// The window procedure has seen the last message of pWnd's window.
void OnWindowDestroyed(CWnd* pWnd);

// The safe owner of a message box or modal dialog: hWndParent or, without
// one, the main window of the application; then its top-level window's last
// active pop-up.
HWND GetSafeOwner(HWND hWndParent, const CWnd* pExclude);

}  // namespace afx
