// Creating and destroying windows of CWnd objects.
#include "WinApp.h"
#include "Wnd.h"

// Creates the window behind a CWnd and takes it down again. The shorter overloads end in the first
// CreateEx, which lets PreCreateWindow change the CREATESTRUCT and then keeps a hook armed around
// ::CreateWindowEx, so that the object can own the handle while creation is still running.
// DestroyWindow chooses its path by the permanent handle map and m_pfnSuper, which tell whether
// the handle has to be dropped here.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& /*cs*/)
{
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam)
{
    if (m_hWnd != NULL)
        return FALSE;
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // A refusal still calls PostNcDestroy, so an override that cleans up there runs although no
    // window ever existed.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
                                 cs.lpCreateParams);
    const BOOL bTaken = AfxUnhookWindowCreate();
    if (hWnd == NULL)
        return FALSE;
    if (!bTaken || m_hWnd != hWnd) {
        // No hook (it could not be installed): take the window now, without its first messages.
        if (m_hWnd == NULL && !SubclassWindow(hWnd)) {
            ::DestroyWindow(hWnd);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Turns corners into a size: (10,20)-(110,70) becomes 100 by 50 at 10,20. For a child window
    // Win32 reads the menu argument as the control id, hence the cast.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : NULL,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    lpParam);
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    if (FromHandlePermanent(m_hWnd) != this) {
        // Attached without our window procedure, or a wrapper: no WM_NCDESTROY
        // reaches us, so forget the handle here.
        HWND hWnd = m_bTemporary ? m_hWnd : Detach();
        return ::DestroyWindow(hWnd);
    }
    HWND hWnd = m_hWnd;
    // Noted before the call, so that no member is read after it when the window was subclassed.
    const BOOL bSubclassed = m_pfnSuper != NULL;
    const BOOL bResult = ::DestroyWindow(hWnd);
    if (!bSubclassed && m_hWnd == hWnd)
        Detach();
    return bResult;
}
