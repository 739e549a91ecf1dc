/*
 * Ties GDI handles to their wrapper objects through Owner and creates fonts and bitmaps, each new
 * handle going through Attach or CreateFontIndirect.
 */
#include "Dc.h"
#include "Gdi.h"
#include "WinApp.h"

CGdiObject::~CGdiObject() { Owner::DestroyOwned(*this, ::DeleteObject); }
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) { return Owner::FromHandle(hObject); }
BOOL CGdiObject::Attach(HGDIOBJ hObject) { return Owner::Attach(*this, hObject); }
HGDIOBJ CGdiObject::Detach() { return Owner::Detach(*this); }
// Deleting a stock object is harmless: the system ignores it.
BOOL CGdiObject::DeleteObject() { return Owner::Destroy(*this, ::DeleteObject); }

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyn(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
    HDC hDC = pDC ? pDC->m_hDC : ::GetDC(NULL);
    // The size is in tenths of a point, and an inch has 72 points, hence 720. A size of 90 at 96
    // dots per inch gives 90 * 96 / 720 = 12; the minus sign asks for character height without
    // internal leading.
    lf.lfHeight = -MulDiv(nPointSize, ::GetDeviceCaps(hDC, LOGPIXELSY), 720);
    if (pDC == nullptr)
        ::ReleaseDC(NULL, hDC);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource)));
}
