// GDI object wrappers. An object deletes the GDI object it holds when it is
// destroyed; wrappers from FromHandle never do.
#pragma once

#include <windows.h>

#include "FrameworkTypes.h"
#include "HandleOwner.h"

// Gives pens, brushes, fonts, bitmaps and regions one base class that holds a single handle. The
// inline Create methods pass the new handle straight to Attach, so their result says both that GDI
// made the object and that the wrapper took it. The wrapper must be empty at that point: call
// DeleteObject or Detach before creating again. An object should also be selected out of every DC
// before it is deleted, because GDI does not delete a pen, brush or bitmap that is still in use.
class CDC;

class CGdiObject {
public:
    HGDIOBJ m_hObject = NULL;

    CGdiObject() = default;
    // A copy would hold the same handle and delete it a second time.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    static CGdiObject* FromHandle(HGDIOBJ hObject);

    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    BOOL CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }
    // Returns the number of bytes stored, or 0 on failure.
    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObject(m_hObject, nCount, lpObject); }

private:
    // Set by HandleOwner::FromHandle and tested in DestroyOwned, which leaves the handle of a
    // marked wrapper alone.
    BOOL m_bTemporary = FALSE;

protected:
    // Owner::FromHandle<T> gives the wrapper of type T, one table per type.
    using Owner = afx::HandleOwner<CGdiObject, HGDIOBJ, &CGdiObject::m_hObject, &CGdiObject::m_bTemporary>;
};

class CPen : public CGdiObject {
public:
    // Hides the base version, so that callers get a CPen without a cast.
    static CPen* FromHandle(HPEN hPen) { return Owner::FromHandle<CPen>(hPen); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    // A width of 0 gives a line one pixel wide at any scale. Dashed and dotted styles need a width
    // of 1 or less.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
    {
        return Attach(::CreatePen(nPenStyle, nWidth, crColor));
    }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // A constructor has no result, so a failure shows only as a NULL m_hObject.
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    static CBrush* FromHandle(HBRUSH hBrush) { return Owner::FromHandle<CBrush>(hBrush); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
};

class CFont : public CGdiObject {
public:
    static CFont* FromHandle(HFONT hFont) { return Owner::FromHandle<CFont>(hFont); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirect(lpLogFont)); }
    // nPointSize in tenths of a point, for the screen (or pDC when given).
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = NULL);
    int GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }
};

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP hBitmap) { return Owner::FromHandle<CBitmap>(hBitmap); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    // Each row of lpBits is padded to a multiple of 16 bits: 17 pixels at 1 bit each take 4 bytes.
    // With a NULL lpBits the contents start undefined.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
    {
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    // A new memory DC holds a monochrome bitmap, and a bitmap made compatible with it is
    // monochrome too; pass the DC of the window or screen for colour.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL LoadBitmap(UINT nIDResource);
    int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
};

class CRgn : public CGdiObject {
public:
    static CRgn* FromHandle(HRGN hRgn) { return Owner::FromHandle<CRgn>(hRgn); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
    BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nPolyFillMode)
    {
        return Attach(::CreatePolygonRgn(lpPoints, nCount, nPolyFillMode));
    }
    // Replaces the region this object already holds, so create one first, even an empty one. pRgn1
    // and pRgn2 must not be NULL, but either may be this object. The result is the kind of region,
    // or ERROR.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
    {
        return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn1->m_hObject),
                            static_cast<HRGN>(pRgn2->m_hObject), nCombineMode);
    }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
};
