/*
 * Wraps device contexts and pairs each way of getting one with its own way of giving it back. A
 * memory context made by CreateCompatibleDC is marked with m_bCreated and deleted by the base
 * destructor; a paint, client or window context is handed back by its derived destructor, which
 * detaches the handle before the base one runs.
 */
#include "Dc.h"

#include "Wnd.h"

CDC::~CDC()
{
    if (m_bCreated)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC hDC) { return Owner::FromHandle(hDC); }
BOOL CDC::Attach(HDC hDC) { return Owner::Attach(*this, hDC); }

HDC CDC::Detach()
{
    // Whoever takes the handle now has to delete it, so the destructor must not.
    m_bCreated = FALSE;
    return Owner::Detach(*this);
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (!Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : NULL)))
        return FALSE;
    m_bCreated = TRUE;
    return TRUE;
}

BOOL CDC::DeleteDC() { return Owner::Destroy(*this, ::DeleteDC); }

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    // The result is the object selected before. Callers select it back before they delete their
    // own, since GDI objects must not be deleted while selected.
    return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->m_hObject));
}

CPen* CDC::SelectObject(CPen* pPen)
{
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pPen->m_hObject)));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, pBrush->m_hObject)));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, pFont->m_hObject)));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, pBitmap->m_hObject)));
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    // An opaque text output without text fills the rectangle with the background colour, so no
    // brush is needed; the old colour is then restored.
    const COLORREF clrOld = ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
    ::SetBkColor(m_hDC, clrOld);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size{};
    ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &size);
    return size;
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT pt{};
    ::MoveToEx(m_hDC, x, y, &pt);
    return pt;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd)
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : NULL)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : NULL)
{
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
