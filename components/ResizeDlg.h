// CResizeDlg: the base of the resizable dialogs. Anchored child controls
// follow the client size in one deferred batch, a size grip sits in the
// bottom-right corner, and the dialog's placement is saved under "Position"
// when it is destroyed, provided a placement key was set.
//
// A derived dialog calls CResizeDlg::OnInitDialog first, then AddControl for
// each control that is to follow the dialog's size.
#pragma once

#include "Framework.h"

#include <vector>

#include "AnchorLayout.h"
#include "SizeGripExt.h"
#include "WindowPlacementStore.h"

class CResizeDlg : public CDialog {
    DECLARE_DYNAMIC(CResizeDlg)

public:
    CResizeDlg(UINT nIDTemplate, CWnd* pParent = NULL);
    ~CResizeDlg() override;

    // Anchors one child control by an anchor mode per edge (ANCHOR_*) and
    // LAYOUT_* flags; anchoring an id again replaces its item in place.
    void AddControl(UINT nID, int leftMode, int rightMode, int topMode, int bottomMode,
                    UINT flags = 0, double xRatio = -1.0, double wRatio = -1.0,
                    double yRatio = -1.0, double hRatio = -1.0);
    // Hides the grip until the next WM_SIZE shows it again.
    void HideSizeGrip();

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CWindowPlacementStore m_placement;
    CString m_strPlacementKey;            // entry under "Position"; empty: nothing saved
    std::vector<LayoutItem> m_vecLayout;  // in the order added
    RECT m_rcLastClient = {};             // screen coordinates at the last layout pass
    RECT m_rcInitialClient = {};          // screen coordinates at OnInitDialog
    UINT m_nSizingEdge = 0;               // WMSZ_* of the last WM_SIZING, 0 none
    CSizeGripExt m_grip;

private:
    HDWP Reposition(LayoutItem& item, HDWP h, UINT edges, const RECT& newClient);
    RECT ClientRectOnScreen() const;
};
