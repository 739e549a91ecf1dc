// CSizeGripExt: the size grip in the bottom-right corner of a resizable
// dialog, a size-grip scroll bar kept at the bottom of the z-order, shown or
// hidden on request, optionally triangular or painted transparently, and
// never reached by keyboard navigation.
#pragma once

#include "Framework.h"

class CSizeGripExt : public CScrollBar {
public:
    CSizeGripExt() = default;
    ~CSizeGripExt() override;

    // Creates the grip (not yet shown) and applies the three settings.
    BOOL CreateGrip(CWnd* pParent, BOOL bVisible, BOOL bTriangular, BOOL bTransparent);
    // Takes effect at the next UpdatePosition.
    void SetVisible(BOOL bShow) { m_bVisible = bShow != 0; }
    // Moves the grip into the parent's bottom-right corner and shows or hides it.
    void UpdatePosition(CWnd* pParent);
    void SetTriangular(BOOL bTriangular);
    void SetTransparent(BOOL bTransparent);

    BOOL IsVisibleWanted() const { return m_bVisible; }
    BOOL IsTriangular() const { return m_bTriangular; }
    BOOL IsTransparent() const { return m_bTransparent; }
    CSize GetGripSize() const { return CSize(m_cxGrip, m_cyGrip); }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PaintTransparent();
    void AdaptToMetrics();
    BOOL CreateGripBitmaps(HDC dc);
    void FreeTransparentResources();

    BOOL m_bVisible = FALSE;
    int m_cxGrip = 0;
    int m_cyGrip = 0;
    BOOL m_bTriangular = FALSE;
    BOOL m_bTransparent = FALSE;
    CDC m_dcImage;
    CDC m_dcMask;
    CBitmap m_bmpImage;
    CBitmap m_bmpMask;
};
