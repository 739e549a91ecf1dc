// Wrappers of the list-view control and of its header control.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "CommCtrls.h"
#include "Wnd.h"

// Turns method calls into messages to a list-view control and to the header above its columns. The
// control keeps the rows, columns and text; the classes add no data of their own, so a wrapper
// obtained with FromHandle sees the same list as the object that created it. Rows and columns
// count from 0, and column 0 is the item itself, the others being its subitems. A row therefore
// has to be inserted before its subitems can be given text. GetHeaderCtrl leads from the list to
// its header.
class CHeaderCtrl : public CWnd {
public:
    static CHeaderCtrl* FromHandle(HWND hWnd) { return AfxTypedFromHandle<CHeaderCtrl>(hWnd); }
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(WC_HEADER, NULL, dwStyle, rect, pParentWnd, nID);
    }
    int GetItemCount() const { return Header_GetItemCount(m_hWnd); }
    // The caller sets pHeaderItem->mask first, to say which fields are wanted.
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const { return Header_GetItem(m_hWnd, nPos, pHeaderItem); }
    BOOL SetItem(int nPos, HDITEM* pHeaderItem) { return Header_SetItem(m_hWnd, nPos, pHeaderItem); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const { return Header_GetItemRect(m_hWnd, nIndex, lpRect); }
    CImageList* GetImageList() const { return CImageList::FromHandle(Header_GetImageList(m_hWnd)); }
    // Returns the image list used before; a NULL pImageList takes the present one away.
    CImageList* SetImageList(CImageList* pImageList)
    {
        return CImageList::FromHandle(Header_SetImageList(m_hWnd, pImageList ? pImageList->m_hImageList : NULL));
    }
    // piArray needs room for iCount entries and receives column indexes from left to right: with
    // the last of three columns dragged to the front it holds 2, 0, 1.
    BOOL GetOrderArray(LPINT piArray, int iCount) const { return Header_GetOrderArray(m_hWnd, iCount, piArray); }
};

// Rows come first, then columns, then appearance. Many calls are thin macros over messages, so
// their failure values are the control's own: -1 for an index, FALSE for a BOOL.
class CListCtrl : public CWnd {
public:
    static CListCtrl* FromHandle(HWND hWnd) { return AfxTypedFromHandle<CListCtrl>(hWnd); }
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(WC_LISTVIEW, NULL, dwStyle, rect, pParentWnd, nID);
    }

    // Rows.
    int GetItemCount() const { return ListView_GetItemCount(m_hWnd); }
    // In an ordinary list this only reserves memory for rows to come; in an owner-data list it
    // sets how many rows there are.
    BOOL SetItemCount(int nItems) { return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems))); }
    // For an owner-data list: dwFlags LVSICF_NOINVALIDATEALL, LVSICF_NOSCROLL.
    BOOL SetItemCountEx(int iCount, DWORD dwFlags = LVSICF_NOINVALIDATEALL)
    {
        // The message is sent directly so that the flags travel in lParam. The default flag keeps
        // the control from repainting everything unless affected rows are in view.
        return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(iCount), static_cast<LPARAM>(dwFlags)));
    }
    // Returns the row's actual index, or -1. In a sorted list this can differ from pItem->iItem,
    // so use the result for later calls on the row.
    int InsertItem(const LVITEM* pItem) { return ListView_InsertItem(m_hWnd, pItem); }
    // The zeros for state, image and lParam have no effect, because the mask names only the text.
    int InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
    {
        return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
    }
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                   LPARAM lParam);
    BOOL DeleteItem(int nItem) { return ListView_DeleteItem(m_hWnd, nItem); }
    BOOL DeleteAllItems() { return ListView_DeleteAllItems(m_hWnd); }
    // Set mask, iItem and iSubItem first; to read text, also supply a buffer in pszText and its
    // size in cchTextMax.
    BOOL GetItem(LVITEM* pItem) const { return ListView_GetItem(m_hWnd, pItem); }
    // Changes an existing item or subitem; it cannot add a row.
    BOOL SetItem(const LVITEM* pItem) { return ListView_SetItem(m_hWnd, pItem); }
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    // Only the bits in nMask change: nState 0 with nMask LVIS_SELECTED deselects the row and
    // leaves its focus alone.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const { return ListView_GetItemState(m_hWnd, nItem, nMask); }
    // The search starts after nItem, so begin with -1 and pass each result back in until -1
    // returns. With LVNI_SELECTED this visits the selected rows.
    int GetNextItem(int nItem, int nFlags) const { return ListView_GetNextItem(m_hWnd, nItem, nFlags); }
    UINT GetSelectedCount() const { return ListView_GetSelectedCount(m_hWnd); }
    // Meant for lists with LVS_EX_CHECKBOXES. The check mark is kept as a state image, from whose
    // index the macro subtracts one: image 1 gives 0 (unchecked), image 2 gives 1 (checked).
    BOOL GetCheck(int nItem) const { return ListView_GetCheckState(m_hWnd, nItem); }
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    // The macro hands nCode to the control in lpRect->left, so whatever the rectangle held before
    // is lost.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const { return ListView_GetItemRect(m_hWnd, nItem, lpRect, nCode); }
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
    {
        return ListView_GetSubItemRect(m_hWnd, iItem, iSubItem, nArea, &ref);
    }
    // Fill in pt, in client coordinates, beforehand; the control adds the flags and the row, and
    // returns -1 when no row is there.
    int HitTest(LVHITTESTINFO* pHitTestInfo) const { return ListView_HitTest(m_hWnd, pHitTestInfo); }
    int HitTest(CPoint pt, UINT* pFlags = NULL) const;
    // Also reports the column hit, in iSubItem.
    int SubItemHitTest(LVHITTESTINFO* pInfo) { return ListView_SubItemHitTest(m_hWnd, pInfo); }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return ListView_EnsureVisible(m_hWnd, nItem, bPartialOK); }
    BOOL Scroll(CSize size) { return ListView_Scroll(m_hWnd, size.cx, size.cy); }
    // Only marks the rows for repainting; follow with UpdateWindow when they must be drawn at
    // once.
    BOOL RedrawItems(int nFirst, int nLast) { return ListView_RedrawItems(m_hWnd, nFirst, nLast); }
    int GetTopIndex() const { return ListView_GetTopIndex(m_hWnd); }
    // Counts only rows that fit completely. With top index 10 and 20 rows per page, rows 10 to 29
    // are fully visible and row 30 may show in part.
    int GetCountPerPage() const { return ListView_GetCountPerPage(m_hWnd); }

    // Columns.
    int InsertColumn(int nCol, const LVCOLUMN* pColumn) { return ListView_InsertColumn(m_hWnd, nCol, pColumn); }
    // nWidth and nSubItem -1: not given.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return ListView_DeleteColumn(m_hWnd, nCol); }
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const { return ListView_GetColumn(m_hWnd, nCol, pColumn); }
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn) { return ListView_SetColumn(m_hWnd, nCol, pColumn); }
    int GetColumnWidth(int nCol) const { return ListView_GetColumnWidth(m_hWnd, nCol); }
    // In report view cx may also be LVSCW_AUTOSIZE, to fit the items, or LVSCW_AUTOSIZE_USEHEADER,
    // to fit the heading too.
    BOOL SetColumnWidth(int nCol, int cx) { return ListView_SetColumnWidth(m_hWnd, nCol, cx); }
    BOOL GetColumnOrderArray(LPINT piArray, int iCount) const { return ListView_GetColumnOrderArray(m_hWnd, iCount, piArray); }
    // Takes the count first, unlike GetColumnOrderArray, which takes the array first.
    BOOL SetColumnOrderArray(int iCount, LPINT piArray) { return ListView_SetColumnOrderArray(m_hWnd, iCount, piArray); }
    // The header is a child window of the list and goes away with it, so do not keep the wrapper
    // longer than the list.
    CHeaderCtrl* GetHeaderCtrl() const { return CHeaderCtrl::FromHandle(ListView_GetHeader(m_hWnd)); }
    // Measures the text alone; a column needs some extra width for its margins, or the text is cut
    // short.
    int GetStringWidth(LPCTSTR lpsz) const { return ListView_GetStringWidth(m_hWnd, lpsz); }

    // Look.
    DWORD GetExtendedStyle() const { return ListView_GetExtendedListViewStyle(m_hWnd); }
    // Replaces all extended styles.
    DWORD SetExtendedStyle(DWORD dwNewStyle)
    {
        // A wParam of 0 means that no mask limits the change. To add one style, combine it with
        // the value of GetExtendedStyle. Returns the previous styles.
        return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
    }
    // Unless the list has the style LVS_SHAREIMAGELISTS, it destroys its image lists when it is
    // destroyed itself.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageList) const { return CImageList::FromHandle(ListView_GetImageList(m_hWnd, nImageList)); }
    BOOL SetBkColor(COLORREF cr) { return ListView_SetBkColor(m_hWnd, cr); }
    BOOL SetTextColor(COLORREF cr) { return ListView_SetTextColor(m_hWnd, cr); }
    // Colours only the area behind the text, while SetBkColor colours the list's background; set
    // both for an even look.
    BOOL SetTextBkColor(COLORREF cr) { return ListView_SetTextBkColor(m_hWnd, cr); }
};
