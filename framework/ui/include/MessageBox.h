// AfxMessageBox: a message box with the application name as caption. A box
// given no icon gets the exclamation icon with MB_OK or MB_OKCANCEL and the
// question icon with MB_YESNO or MB_YESNOCANCEL. It may be called from any
// thread; its owner is the active pop-up of the application's main window.
//
// Tests answer boxes without a person through AfxSetMessageBoxHandler: while
// a handler is set, every box of AfxMessageBox and CWnd::MessageBox goes to
// it, with its final text, caption and style, and its answer is returned.
#pragma once

#include <windows.h>

#include <functional>

int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text is string nIDPrompt of the resource module.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

struct AfxMessageBoxRequest {
    HWND hWndOwner;
    LPCTSTR lpszText;
    LPCTSTR lpszCaption;
    UINT nType;        // buttons, icon and flags as given to MessageBox
    DWORD dwThreadId;  // the thread that asked
};
typedef std::function<int(const AfxMessageBoxRequest&)> AfxMessageBoxHandler;

// Sets the handler (an empty one restores real boxes); returns the previous one.
AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler handler);

namespace afx {
// Shows a box through the handler or MessageBox.
int ShowMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);
// The icon rule of AfxMessageBox.
UINT AddDefaultIcon(UINT nType);
}  // namespace afx
