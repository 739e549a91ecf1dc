#include "SizeGripExt.h"

CSizeGripExt::~CSizeGripExt()
{
    FreeTransparentResources();
}

BOOL CSizeGripExt::PreCreateWindow(CREATESTRUCT& cs)
{
    m_cxGrip = ::GetSystemMetrics(SM_CXVSCROLL);
    m_cyGrip = ::GetSystemMetrics(SM_CYHSCROLL);
    cs.cx = m_cxGrip;
    cs.cy = m_cyGrip;
    return CScrollBar::PreCreateWindow(cs);
}

BOOL CSizeGripExt::CreateGrip(CWnd* pParent, BOOL bVisible, BOOL bTriangular, BOOL bTransparent)
{
    if (!Create(WS_CHILD | WS_CLIPSIBLINGS | SBS_SIZEGRIP, CRect(0, 0, 0, 0), pParent, 0))
        return FALSE;
    SetTriangular(bTriangular);
    SetTransparent(bTransparent);
    m_bVisible = bVisible != 0;
    UpdatePosition(pParent);
    return TRUE;
}

void CSizeGripExt::UpdatePosition(CWnd* pParent)
{
    if (!m_hWnd || !pParent) return;
    CRect rc;
    pParent->GetClientRect(&rc);
    const UINT flags = SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
                       (m_bVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, rc.right - m_cxGrip, rc.bottom - m_cyGrip, 0, 0, flags);
}

void CSizeGripExt::SetTriangular(BOOL bTriangular)
{
    m_bTriangular = bTriangular;
    if (!m_hWnd) return;
    if (bTriangular) {
        CRect rc;
        GetWindowRect(&rc);
        const POINT corners[3] = {{0, rc.Height()}, {rc.Width(), rc.Height()}, {rc.Width(), 0}};
        // Without a region the grip stays rectangular. The window owns a region
        // it took; one it refused is ours to delete.
        HRGN region = ::CreatePolygonRgn(corners, 3, WINDING);
        if (region && !::SetWindowRgn(m_hWnd, region, IsWindowVisible()))
            ::DeleteObject(region);
    } else {
        ::SetWindowRgn(m_hWnd, NULL, IsWindowVisible());  // fails only for a window already gone
    }
}

void CSizeGripExt::SetTransparent(BOOL bTransparent)
{
    if (bTransparent && !m_bTransparent) {
        // Without its memory DCs and bitmaps the grip is painted opaque, as before.
        HDC dc = ::GetDC(m_hWnd);
        m_bTransparent = dc && m_dcImage.Attach(::CreateCompatibleDC(dc)) &&
                         m_dcMask.Attach(::CreateCompatibleDC(dc)) && CreateGripBitmaps(dc);
        if (dc) ::ReleaseDC(m_hWnd, dc);
        if (!m_bTransparent) FreeTransparentResources();
    } else if (!bTransparent && m_bTransparent) {
        m_bTransparent = FALSE;
        FreeTransparentResources();
    }
}

// The bitmaps in the grip's current size, replacing any older ones.
BOOL CSizeGripExt::CreateGripBitmaps(HDC dc)
{
    m_bmpImage.DeleteObject();
    m_bmpMask.DeleteObject();
    return m_bmpImage.Attach(::CreateCompatibleBitmap(dc, m_cxGrip, m_cyGrip)) &&
           m_bmpMask.Attach(::CreateBitmap(m_cxGrip, m_cyGrip, 1, 1, NULL));
}

// Freeing cannot fail in a way that matters: none of these is selected anywhere.
void CSizeGripExt::FreeTransparentResources()
{
    m_dcImage.DeleteDC();
    m_bmpImage.DeleteObject();
    m_dcMask.DeleteDC();
    m_bmpMask.DeleteObject();
}

LRESULT CSizeGripExt::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        if (m_bTransparent) SetTransparent(FALSE);
        break;
    case WM_PAINT:
        if (m_bTransparent) {
            PaintTransparent();
            return 0;
        }
        break;
    case WM_SETTINGCHANGE:
        AdaptToMetrics();
        break;
    case WM_NCHITTEST:
        return (GetExStyle() & WS_EX_LAYOUTRTL) ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        break;
    }
    return CScrollBar::WindowProc(message, wParam, lParam);
}

// The grip draws itself into a memory DC; the pixels of its background
// colour (that of its top-left pixel) are masked out, so the dialog shows
// through around the grip's dots.
void CSizeGripExt::PaintTransparent()
{
    PAINTSTRUCT ps;
    HDC paint = ::BeginPaint(m_hWnd, &ps);
    HDC image = m_dcImage.GetSafeHdc(), mask = m_dcMask.GetSafeHdc();
    HGDIOBJ oldImage = ::SelectObject(image, m_bmpImage.GetSafeHandle());
    HGDIOBJ oldMask = ::SelectObject(mask, m_bmpMask.GetSafeHandle());
    CScrollBar::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(image), 0);
    ::SetBkColor(image, ::GetPixel(image, 0, 0));
    ::BitBlt(mask, 0, 0, m_cxGrip, m_cyGrip, image, 0, 0, SRCCOPY);
    ::BitBlt(image, 0, 0, m_cxGrip, m_cyGrip, mask, 0, 0, 0x00220326);
    ::BitBlt(paint, 0, 0, m_cxGrip, m_cyGrip, mask, 0, 0, SRCAND);
    ::BitBlt(paint, 0, 0, m_cxGrip, m_cyGrip, image, 0, 0, SRCPAINT);
    ::SelectObject(image, oldImage);
    ::SelectObject(mask, oldMask);
    ::EndPaint(m_hWnd, &ps);
}

void CSizeGripExt::AdaptToMetrics()
{
    const int oldCx = m_cxGrip, oldCy = m_cyGrip;
    m_cxGrip = ::GetSystemMetrics(SM_CXVSCROLL);
    m_cyGrip = ::GetSystemMetrics(SM_CYHSCROLL);
    if (m_bTransparent) {
        HDC dc = ::GetDC(m_hWnd);
        const BOOL bMade = dc && CreateGripBitmaps(dc);
        if (dc) ::ReleaseDC(m_hWnd, dc);
        if (!bMade) SetTransparent(FALSE);  // opaque rather than painted from missing bitmaps
    }
    if (m_bTriangular) SetTriangular(TRUE);
    CRect rc;
    GetWindowRect(&rc);
    rc.left += oldCx - m_cxGrip;
    rc.top += oldCy - m_cyGrip;
    ::MapWindowPoints(NULL, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&rc), 2);
    MoveWindow(&rc, TRUE);
}
