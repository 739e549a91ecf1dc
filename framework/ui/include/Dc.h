// Device-context wrappers: CDC (owns a DC it created), CPaintDC (BeginPaint
// to EndPaint), CClientDC and CWindowDC (GetDC / GetWindowDC to ReleaseDC).
#pragma once

#include <windows.h>

#include "CoreString.h"
#include "FrameworkTypes.h"
#include "Gdi.h"

// Wraps a GDI device context so that drawing calls become methods working on m_hDC. A plain CDC
// starts empty and gets its DC from Attach or CreateCompatibleDC, while the three derived classes
// take a window when constructed and remember its handle, because giving the DC back needs both.
// Colours, modes, clipping and selected objects live in the DC itself, so code that changes them
// on a DC it did not create should put them back, either by reselecting the returned object or
// with SaveDC and RestoreDC.
class CWnd;

class CDC {
public:
    HDC m_hDC = NULL;

    CDC() = default;
    // Two copies would hold the same HDC and each would try to delete or release it, so copying is
    // ruled out.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    // Deletes a DC made by CreateCompatibleDC/CreateDC; attached DCs are only detached.
    virtual ~CDC();

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC hDC);

    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // Selecting returns the object that was selected before, as a wrapper.
    CGdiObject* SelectObject(CGdiObject* pObject);
    // The typed overloads return the same kind as they are given, since a DC holds one object of
    // each kind: selecting a pen displaces a pen.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    // GDI accepts a bitmap only in a memory DC, and in one DC at a time.
    CBitmap* SelectObject(CBitmap* pBitmap);
    // Works on raw handles and makes no wrapper; the caller keeps the returned handle to select it
    // again later.
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    CGdiObject* SelectStockObject(int nIndex);

    // Like SetBkColor, returns the previous colour, or CLR_INVALID on failure.
    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes the level that SaveDC returned, or a negative count back from the present: -1 undoes
    // the latest SaveDC.
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }

    // pSrcDC may be NULL for raster operations that read no source, such as PATCOPY or BLACKNESS.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : NULL, xSrc, ySrc, dwRop);
    }
    // pBrush is dereferenced, so it must not be NULL. The right and bottom edges of the rectangle
    // are not painted.
    void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject)); }
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    // An nCount of -1 means that the text ends at its terminating zero. With DT_CALCRECT nothing
    // is drawn and lpRect receives the size needed.
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
    {
        return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount) { return ::TextOut(m_hDC, x, y, lpszString, nCount); }
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
    {
        return DrawText(str, str.GetLength(), lpRect, nFormat);
    }
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }
    CPoint MoveTo(int x, int y);
    // Draws from the current position up to, but not including, (x, y), which then becomes the
    // current position.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL Rectangle(LPCRECT lpRect) { return ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
    int ExcludeClipRect(LPCRECT lpRect) { return ::ExcludeClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // Can only narrow the clip region; to widen it again, call SaveDC before and RestoreDC after.
    int IntersectClipRect(LPCRECT lpRect) { return ::IntersectClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

private:
    BOOL m_bTemporary = FALSE; // a FromHandle wrapper
    BOOL m_bCreated = FALSE;   // made by CreateCompatibleDC: deleted with the object
    // The window DCs are friends because the flags and Owner are private to CDC, out of reach of
    // derived classes.
    friend class CPaintDC;
    friend class CClientDC;
    friend class CWindowDC;
    using Owner = afx::HandleOwner<CDC, HDC, &CDC::m_hDC, &CDC::m_bTemporary>;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    // Has to live as long as the object, since EndPaint takes the structure that BeginPaint
    // filled; rcPaint is the area to repaint.
    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    // ReleaseDC takes the window as well as the DC.
    HWND m_hWnd;
};

// Covers the whole window, title bar and borders included, with (0, 0) at the window's corner
// rather than the client area's.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
