// CToolBar (buttons described by MFC-style TBBS_* values) and CToolBarCtrl.
#include "ControlBars.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// TBBS_* keep the enabled bit inverted, so that a style without state bits is enabled.
BYTE ButtonState(UINT nStyle)
{
    return static_cast<BYTE>(HIWORD(nStyle) ^ TBSTATE_ENABLED);
}

UINT BarStyle(BYTE fsStyle, BYTE fsState)
{
    return MAKELONG(fsStyle, fsState ^ TBSTATE_ENABLED);
}

}  // namespace

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(TOOLBARCLASSNAME, NULL, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    SetButtonStructSize(sizeof(TBBUTTON));
    return TRUE;
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    // The layout gives the bar its size and place: the control must not pick
    // its own (CCS_NORESIZE), which also makes CCS_NOMOVEY meaningless.
    DWORD dwBarCtrlStyle = dwCtrlStyle | CCS_NORESIZE | CCS_NODIVIDER;
    if (dwStyle & CBRS_TOOLTIPS)
        dwBarCtrlStyle |= TBSTYLE_TOOLTIPS;
    if (!CreateBar(TOOLBARCLASSNAME, dwBarCtrlStyle, dwStyle, pParentWnd, nID))
        return FALSE;
    SetBorders(&rcBorders);
    GetToolBarCtrl().SetButtonStructSize(sizeof(TBBUTTON));
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    for (int n = ctrl.GetButtonCount(); n > 0; --n) {
        if (!ctrl.DeleteButton(n - 1))
            return FALSE;
    }
    if (nIDCount <= 0)
        return nIDCount == 0;
    std::vector<TBBUTTON> buttons(static_cast<size_t>(nIDCount));
    int iImage = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON& button = buttons[i];
        button = TBBUTTON{};
        const UINT nID = lpIDArray != NULL ? lpIDArray[i] : 0;
        if (lpIDArray != NULL && nID == 0) {
            button.fsStyle = TBSTYLE_SEP;
            continue;
        }
        button.idCommand = static_cast<int>(nID);
        button.iBitmap = lpIDArray != NULL ? iImage++ : I_IMAGENONE;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = TBSTYLE_BUTTON;
    }
    return ctrl.AddButtons(nIDCount, buttons.data());
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    // A refused size (the control takes the image size only before its first
    // bitmap) leaves the control's own, which still draws.
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    ctrl.SetBitmapSize(sizeImage);
    ctrl.SetButtonSize(sizeButton);
    Invalidate();
}

UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON button{};
    if (!GetToolBarCtrl().GetButton(nIndex, &button))
        return 0;
    return static_cast<UINT>(button.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!GetToolBarCtrl().GetItemRect(nIndex, lpRect))
        ::SetRectEmpty(lpRect);
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    TBBUTTON old{};
    if (!ctrl.GetButton(nIndex, &old))
        return; // no such button
    const BYTE fsStyle = LOBYTE(LOWORD(nStyle));
    if ((old.fsStyle ^ fsStyle) & TBSTYLE_SEP) {
        // The control cannot turn a separator into a button or back in place.
        TBBUTTON button{};
        button.idCommand = static_cast<int>(nID);
        button.iBitmap = iImage;
        button.fsState = ButtonState(nStyle);
        button.fsStyle = fsStyle;
        if (ctrl.DeleteButton(nIndex))
            ctrl.InsertButton(nIndex, &button);
        return;
    }
    TBBUTTONINFO info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE;
    info.idCommand = static_cast<int>(nID);
    info.fsStyle = fsStyle;
    info.fsState = ButtonState(nStyle);
    info.iImage = iImage;
    ctrl.SetButtonInfo(nIndex, &info);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    TBBUTTON button{};
    if (!GetToolBarCtrl().GetButton(nIndex, &button)) {
        nID = 0;
        nStyle = 0;
        iImage = 0;
        return;
    }
    nID = static_cast<UINT>(button.idCommand);
    nStyle = BarStyle(button.fsStyle, button.fsState);
    iImage = button.iBitmap;
}

CSize CToolBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/)
{
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    SIZE sizeMax{0, 0};
    ctrl.GetMaxSize(&sizeMax); // an empty bar answers FALSE and stays 0 wide
    return CSize(sizeMax.cx + m_cxLeftBorder + m_cxRightBorder,
                 ctrl.GetButtonSize().cy + m_cyTopBorder + m_cyBottomBorder);
}
