// AfxMessageBox, CWnd::MessageBox and the handler through which tests answer them.
#include "MessageBox.h"

#include <mutex>

#include "Internal.h"
#include "WinApp.h"
#include "Wnd.h"

namespace {

// Guards g_handler, which one thread may replace while another shows a message box.
std::mutex g_handlerLock;
AfxMessageBoxHandler g_handler;

}  // namespace

AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerLock);
    AfxMessageBoxHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

namespace afx {

int ShowMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    AfxMessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerLock);
        // The handler is copied under the lock and called after it is released. Called under the
        // lock, a handler that shows another box or sets a new handler would block on a mutex its
        // own thread holds.
        handler = g_handler;
    }
    if (handler)
        return handler({hWndOwner, lpszText, lpszCaption, nType, ::GetCurrentThreadId()});
    return ::MessageBox(hWndOwner, lpszText, lpszCaption, nType);
}

UINT AddDefaultIcon(UINT nType)
{
    // An icon chosen by the caller is kept. Otherwise OK boxes get the exclamation mark and yes/no
    // boxes the question mark; other button sets stay without one.
    if ((nType & MB_ICONMASK) != 0)
        return nType;
    switch (nType & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
        return nType | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return nType | MB_ICONQUESTION;
    default:
        return nType;
    }
}

HWND GetSafeOwner(HWND hWndParent, const CWnd* pExclude)
{
    HWND hWnd = hWndParent;
    if (hWnd == NULL) {
        CWnd* pMain = AfxGetMainWnd();
        // A dialog that is itself the main window must not become its own owner.
        if (pMain == nullptr || pMain == pExclude)
            return NULL;
        hWnd = pMain->m_hWnd;
    }
    if (hWnd == NULL || !::IsWindow(hWnd))
        return NULL;
    // A child window cannot own a dialog, so the walk goes up to the first window without
    // WS_CHILD.
    while (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) {
        HWND hWndParentOf = ::GetParent(hWnd);
        if (hWndParentOf == NULL)
            break;
        hWnd = hWndParentOf;
    }
    // If a pop-up of that window is already open, the new box belongs on top of it; without one
    // the call returns the window itself.
    HWND hWndPopup = ::GetLastActivePopup(hWnd);
    return hWndPopup ? hWndPopup : hWnd;
}

}  // namespace afx

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT /*nIDPrompt*/)
{
    HWND hWndOwner = afx::GetSafeOwner(NULL, nullptr);
    return afx::ShowMessageBox(hWndOwner, lpszPrompt, m_pszAppName, afx::AddDefaultIcon(nType));
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    // No application object (a test program): same rules, the executable's name as caption.
    return afx::ShowMessageBox(afx::GetSafeOwner(NULL, nullptr), lpszText, AfxGetAppName(),
                               afx::AddDefaultIcon(nType));
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    TCHAR szText[1024];
    // A string that cannot be loaded shows an empty box rather than none, and a text over 1023
    // characters is cut.
    if (::LoadString(AfxGetResourceHandle(), nIDPrompt, szText, 1024) <= 0)
        szText[0] = 0;
    // Without a help id of its own, the prompt's id serves as one.
    return AfxMessageBox(szText, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    // Unlike AfxMessageBox, this uses its own window as owner and adds no default icon.
    return afx::ShowMessageBox(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}
