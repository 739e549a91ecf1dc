// Control bars: a status bar and a toolbar along an edge of their parent,
// laid out by CWnd::RepositionBars.
//
// A bar keeps its placement bits (CBRS_*) in m_dwStyle, not in the window's
// style: they share values with the controls' own style bits. Bars are
// created with CCS_NOPARENTALIGN, so only the layout moves them.
#pragma once

#include <vector>

#include "BarCtrls.h"
#include "FrameworkRes.h"
#include "FrameworkTypes.h"
#include "Wnd.h"

// Placement and behaviour of a bar (CControlBar::m_dwStyle).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_NOALIGN 0x00000000L
// Every bit above: none of them reaches CreateWindow.
#define CBRS_ALL 0x0040FFFFL

// Status-bar pane styles (the border styles are the control's SBT_* values).
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_STRETCH 0x08000000 // the pane takes the width the others leave

// Toolbar button styles: the low byte is the control's TBSTYLE_*, the high word
// its TBSTATE_* except that the enabled bit is inverted, so 0 means enabled.
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)

public:
    DWORD m_dwStyle = 0; // CBRS_* bits

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle & CBRS_ALL; }
    // Space kept free around the bar's control inside its layout rectangle.
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    void SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // The bar's size in a layout; bHorz for a bar along the top or bottom edge,
    // whose width the layout stretches to the whole row. By default the window's size.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);

protected:
    // Creates the control window: the WS_* bits of dwStyle and the control
    // style; the CBRS_* bits of dwStyle go to m_dwStyle.
    BOOL CreateBar(LPCTSTR lpszClassName, DWORD dwCtrlStyle, DWORD dwStyle, CWnd* pParentWnd, UINT nID);

    int m_cxLeftBorder = 0;
    int m_cyTopBorder = 0;
    int m_cxRightBorder = 0;
    int m_cyBottomBorder = 0;
};

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)

public:
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = SBARS_SIZEGRIP,
                          DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                          UINT nID = AFX_IDW_STATUS_BAR);
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT nID = AFX_IDW_STATUS_BAR)
    {
        return CreateEx(pParentWnd, 0, dwStyle, nID);
    }

    // One pane per id; an id other than 0 names a string resource that becomes
    // the pane's text and sets its width. A NULL array gives nIDCount panes of id 0.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    // cxWidth: the pane's width in pixels; SBPS_STRETCH in nStyle adds the rest of the bar.
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    // The control repaints the pane itself, so bUpdate changes nothing.
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    CStatusBarCtrl& GetStatusBarCtrl() const { return *CStatusBarCtrl::FromHandle(m_hWnd); }

    // The height the control picked for its font.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    struct Pane {
        UINT nID;
        UINT nStyle;
        int cxWidth;
    };
    // Sets the control's parts from the panes. It runs when the panes change
    // and when the bar is sized (RepositionBars, the control's own WM_SIZE), so
    // parts that the program sets itself (SB_SETPARTS) last until the next of those.
    void LayoutPanes();
    BOOL IsPane(int nIndex) const { return nIndex >= 0 && nIndex < GetCount(); }

    std::vector<Pane> m_panes;
    int m_cyFont = 0;
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)

public:
    // CBRS_TOOLTIPS in dwStyle gives the control its tool tips (TBSTYLE_TOOLTIPS):
    // their TTN_NEEDTEXT notifications reach the parent with hwndFrom the tip
    // window and idFrom the button's command id.
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                          DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                          CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);

    // Replaces the buttons: id 0 gives a separator, other ids buttons with
    // consecutive images. A NULL array gives nIDCount blank buttons (id 0, no
    // image) for SetButtonInfo to fill in.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    int CommandToIndex(UINT nIDFind) const { return GetToolBarCtrl().CommandToIndex(nIDFind); }
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    // nStyle: TBBS_* (button style in the low byte, state in the high word,
    // 0 enabled). For a separator iImage is its width (the control keeps it
    // in the image slot).
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    CToolBarCtrl& GetToolBarCtrl() const { return *CToolBarCtrl::FromHandle(m_hWnd); }

    // The button height and the top and bottom borders.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
};
