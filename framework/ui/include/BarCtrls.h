// Wrappers of the status-bar and toolbar common controls (the windows that
// CStatusBar and CToolBar lay out).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "CoreString.h"
#include "Wnd.h"

// Turns typed calls into the messages that the Windows status bar and toolbar controls understand,
// and casts their replies back. The two classes add no data members: parts, buttons and texts live
// in the control, so a call means something only while the window exists. Objects come either from
// Create, which makes the window, or from FromHandle, which gives a typed wrapper for an existing
// one. Arrays and structures passed by pointer stay the caller's.
class CStatusBarCtrl : public CWnd {
public:
    static CStatusBarCtrl* FromHandle(HWND hWnd) { return AfxTypedFromHandle<CStatusBarCtrl>(hWnd); }
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(STATUSCLASSNAME, NULL, dwStyle, rect, pParentWnd, nID);
    }
    // Right edges of the parts in client coordinates; -1 reaches the right edge.
    BOOL SetParts(int nParts, int* pWidths)
    {
        // The values are edges, not widths: {100, 200, -1} makes two parts of 100 pixels and a
        // third that takes the rest.
        return static_cast<BOOL>(SendMessage(SB_SETPARTS, static_cast<WPARAM>(nParts), reinterpret_cast<LPARAM>(pWidths)));
    }
    int GetParts(int nParts, int* pParts) const
    {
        // Returns how many parts the control has, which may exceed nParts; at most nParts edges
        // are written to pParts.
        return static_cast<int>(SendMessage(SB_GETPARTS, static_cast<WPARAM>(nParts), reinterpret_cast<LPARAM>(pParts)));
    }
    // nType: 0, SBT_NOBORDERS, SBT_POPOUT, SBT_RTLREADING, SBT_OWNERDRAW.
    BOOL SetText(LPCTSTR lpszText, int nPane, int nType)
    {
        // The part index sits in the low byte and the drawing type in the bits above, so they can
        // be combined: part 2 with SBT_POPOUT (0x0200) sends 0x0202. With SBT_OWNERDRAW the
        // control doesn't read lpszText as text but passes the value on to the parent when
        // drawing.
        return static_cast<BOOL>(SendMessage(SB_SETTEXT, static_cast<WPARAM>(nPane | nType), reinterpret_cast<LPARAM>(lpszText)));
    }
    CString GetText(int nPane, int* pType = NULL) const;
    int GetTextLength(int nPane, int* pType = NULL) const;
    void SetTipText(int nPane, LPCTSTR pszTipText)
    {
        SendMessage(SB_SETTIPTEXT, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(pszTipText));
    }
    // The new minimum shows only once the control next handles WM_SIZE.
    void SetMinHeight(int nMin) { SendMessage(SB_SETMINHEIGHT, static_cast<WPARAM>(nMin)); }
    // Widths of the horizontal and vertical borders and of the gap between parts.
    BOOL GetBorders(int& nHorz, int& nVert, int& nSpacing) const;
    BOOL GetRect(int nPane, LPRECT lpRect) const
    {
        return static_cast<BOOL>(SendMessage(SB_GETRECT, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(lpRect)));
    }
    BOOL IsSimple() const { return static_cast<BOOL>(SendMessage(SB_ISSIMPLE)); }
};

// Buttons are addressed in two ways: by position (nIndex) or by command id (nID). Positions shift
// when buttons are inserted or deleted while ids stay, so CommandToIndex should be asked again
// after such a change.
class CToolBarCtrl : public CWnd {
public:
    static CToolBarCtrl* FromHandle(HWND hWnd) { return AfxTypedFromHandle<CToolBarCtrl>(hWnd); }
    // Creates the control and tells it the size of TBBUTTON, as it must know before any button.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetButtonStructSize(int nSize) { SendMessage(TB_BUTTONSTRUCTSIZE, static_cast<WPARAM>(nSize)); }
    BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons)
    {
        return static_cast<BOOL>(SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(lpButtons)));
    }
    BOOL InsertButton(int nIndex, LPTBBUTTON lpButton)
    {
        return static_cast<BOOL>(SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
    }
    BOOL DeleteButton(int nIndex) { return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex))); }
    // Separators count as buttons.
    int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const
    {
        return static_cast<BOOL>(SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
    }
    // By command id unless ptbbi->dwMask has TBIF_BYINDEX.
    BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi)
    {
        // The caller must fill in cbSize and dwMask first; only the fields named by the mask are
        // applied.
        return static_cast<BOOL>(SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)));
    }
    int GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const
    {
        // Returns the button's position, or -1 on failure, so 0 means success for the first button
        // and the result can't be tested as a BOOL.
        return static_cast<int>(SendMessage(TB_GETBUTTONINFO, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)));
    }
    // Gives -1 when no button has the id.
    int CommandToIndex(UINT nID) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nID)); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    {
        // Fails for a hidden button, which has no rectangle.
        return static_cast<BOOL>(SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
    }
    BOOL SetButtonSize(CSize size)
    {
        // Width and height travel as 16-bit halves of one value: 24 by 22 becomes 0x00160018.
        return static_cast<BOOL>(SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)));
    }
    BOOL SetBitmapSize(CSize size)
    {
        // The control accepts a new image size only before bitmaps are added to it.
        return static_cast<BOOL>(SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)));
    }
    CSize GetButtonSize() const
    {
        const DWORD dwSize = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
        // Undoes the packing used by SetButtonSize: 0x00160018 gives 24 by 22.
        return CSize(LOWORD(dwSize), HIWORD(dwSize));
    }
    BOOL GetMaxSize(LPSIZE pSize) const
    {
        return static_cast<BOOL>(SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(pSize)));
    }
    HIMAGELIST SetImageList(HIMAGELIST hImageList)
    {
        // Returns the list used before, or NULL. The toolbar doesn't destroy the list it is given,
        // so the caller must keep it alive while it is in use and free it afterwards.
        return reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hImageList)));
    }
    BOOL EnableButton(int nID, BOOL bEnable = TRUE)
    {
        return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(bEnable, 0)));
    }
    BOOL IsButtonEnabled(int nID) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(nID))); }
    // NULL when the toolbar has no tool tips.
    HWND GetToolTips() const { return reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS)); }
};
