/*
 * Wraps the tool-tip control and the image list. A tip identifies a tool by its window and id
 * together, so adding, deleting and changing text all build that pair in FillInToolInfo and must
 * be given the same arguments. Image list ownership is left to the shared Owner helper.
 */
#include "CommCtrls.h"

#include "Gdi.h"

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    return CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, NULL, WS_POPUP | TTS_ALWAYSTIP | dwStyle,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          pParentWnd ? pParentWnd->m_hWnd : NULL, NULL);
}

void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const
{
    ti = TOOLINFO{};
    ti.cbSize = sizeof(TOOLINFO);
    HWND hWnd = pWnd ? pWnd->m_hWnd : NULL;
    // Id 0 makes the whole window the tool, identified by its handle and reporting to its parent;
    // any other id names an area inside pWnd.
    if (nIDTool == 0) {
        ti.hwnd = ::GetParent(hWnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(hWnd);
    } else {
        ti.hwnd = hWnd;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRectTool != NULL)
        ti.rect = *lpRectTool;
    else if (nIDTool != 0)
        ::GetClientRect(pWnd->m_hWnd, &ti.rect);
    // The tip then watches the window's mouse messages itself; for tools with an id, they have to
    // be relayed to it.
    if (nIDTool == 0)
        ti.uFlags |= TTF_SUBCLASS;
    // Without a text, the tip asks ti.hwnd for one through TTN_NEEDTEXT whenever it is needed.
    ti.lpszText = const_cast<LPTSTR>(lpszText ? lpszText : LPSTR_TEXTCALLBACK);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPTSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

CImageList::~CImageList() { Owner::DestroyOwned(*this, ImageList_Destroy); }
CImageList* CImageList::FromHandle(HIMAGELIST hImageList) { return Owner::FromHandle(hImageList); }
BOOL CImageList::Attach(HIMAGELIST hImageList) { return Owner::Attach(*this, hImageList); }
HIMAGELIST CImageList::Detach() { return Owner::Detach(*this); }
BOOL CImageList::DeleteImageList() { return Owner::Destroy(*this, ImageList_Destroy); }

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    // Pixels of colour crMask become transparent. The bitmap is copied, so the caller keeps
    // pbmImage; the result is the first new image's index, or -1 on failure.
    return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(pbmImage->m_hObject), crMask);
}
