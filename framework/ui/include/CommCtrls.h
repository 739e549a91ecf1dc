// Wrappers of common controls: progress bar, tool tips, rebar, image list.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "HandleOwner.h"
#include "Wnd.h"

// Wraps three window controls, driven by messages, and the image list, which is no window and is
// driven by the ImageList_ functions. The window classes add no data members, so their state lives
// in the control and a window must exist before other calls have an effect. CImageList instead
// holds a handle, and a flag beside it takes part in deciding who destroys the list.
class CProgressCtrl : public CWnd {
public:
    static CProgressCtrl* FromHandle(HWND hWnd) { return AfxTypedFromHandle<CProgressCtrl>(hWnd); }
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(PROGRESS_CLASS, NULL, dwStyle, rect, pParentWnd, nID);
    }
    // Both limits are packed into 16-bit halves: 0 to 100 is sent as 0x00640000. Larger limits
    // need SetRange32.
    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
    // Returns the previous position; a value outside the range is moved to the nearest limit.
    int SetPos(int nPos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos))); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int SetStep(int nStep) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(nStep))); }
    // Advances by the amount from SetStep, and starts over from the low end after passing the top
    // of the range.
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
    BOOL SetMarquee(BOOL fMarqueeMode, int nInterval)
    {
        // Works only on a bar with the PBS_MARQUEE style. nInterval is the time in milliseconds
        // between animation steps.
        return static_cast<BOOL>(SendMessage(PBM_SETMARQUEE, fMarqueeMode, nInterval));
    }
};

// A tool is known by its window and id together, so DelTool and UpdateTipText need the same pWnd
// and nIDTool that AddTool was given.
class CToolTipCtrl : public CWnd {
public:
    static CToolTipCtrl* FromHandle(HWND hWnd) { return AfxTypedFromHandle<CToolTipCtrl>(hWnd); }
    // A tip window owned by pParentWnd's window.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // A tool for pWnd (nIDTool != 0: that area of pWnd, else the whole window
    // by handle); lpRectTool in pWnd's client coordinates.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool = NULL, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    // Shows the control mouse messages meant for the tool's window, which it needs for tools it
    // doesn't subclass.
    void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
    void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate); }
    // Sets all three delays in proportion: 500 gives 500 ms before the tip appears, 5000 ms on
    // screen and 100 ms when moving on to another tool.
    void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, nDelay); }
    // Setting a width also lets long tips break into lines; -1 removes the limit.
    int SetMaxTipWidth(int iWidth) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }
    int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }

private:
    void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};

class CReBarCtrl : public CWnd {
public:
    static CReBarCtrl* FromHandle(HWND hWnd) { return AfxTypedFromHandle<CReBarCtrl>(hWnd); }
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(REBARCLASSNAME, NULL, dwStyle, rect, pParentWnd, nID);
    }
    BOOL InsertBand(UINT uIndex, REBARBANDINFO* prbbi)
    {
        // The caller must set cbSize and fMask in prbbi; an index of -1 adds the band at the end.
        return static_cast<BOOL>(SendMessage(RB_INSERTBAND, uIndex, reinterpret_cast<LPARAM>(prbbi)));
    }
    UINT GetBandCount() const { return static_cast<UINT>(SendMessage(RB_GETBANDCOUNT)); }
    UINT GetBarHeight() const { return static_cast<UINT>(SendMessage(RB_GETBARHEIGHT)); }
};

class CBitmap;

// Copying is disabled because two objects holding one handle could both destroy it.
class CImageList {
public:
    HIMAGELIST m_hImageList = NULL;

    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    // Destroys an image list of its own; wrappers from FromHandle never do.
    virtual ~CImageList();

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    static CImageList* FromHandle(HIMAGELIST hImageList);

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
    {
        // If creation fails, Attach receives NULL.
        return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
    }
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();
    // Returns the new image's index, or -1 on failure. The icon is copied, so the caller still has
    // to destroy its own.
    int Add(HICON hIcon) { return ImageList_AddIcon(m_hImageList, hIcon); }
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    // Later images move down by one, so stored indexes go stale; -1 removes them all.
    BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
    BOOL Draw(HDC hDC, int nImage, POINT pt, UINT nStyle) const
    {
        return ImageList_Draw(m_hImageList, nImage, hDC, pt.x, pt.y, nStyle);
    }
    // Makes a new icon that the caller must free with DestroyIcon.
    HICON ExtractIcon(int nImage) const { return ImageList_ExtractIcon(NULL, m_hImageList, nImage); }

private:
    // Starts as FALSE and is handed to HandleOwner together with the handle.
    BOOL m_bTemporary = FALSE;
    using Owner = afx::HandleOwner<CImageList, HIMAGELIST, &CImageList::m_hImageList, &CImageList::m_bTemporary>;
};
