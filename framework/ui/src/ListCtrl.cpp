/*
 * Turns method calls into list-view messages, filling a zeroed structure for each one. The control
 * keeps the items, texts and states; nothing is cached here, so the window must exist before these
 * methods are used.
 */
#include "ListCtrl.h"

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask,
                          int nImage, LPARAM lParam)
{
    LVITEM item{};
    // The control reads only the fields that the mask names, so a value passed without its flag
    // has no effect.
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return ListView_InsertItem(m_hWnd, &item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPTSTR>(lpszText);
    // This message takes the item index in wParam, so iItem stays unset; the text getter and
    // SetItemState work the same way.
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // The list tells no text length: grow the buffer until the text fits.
    CString strText;
    // A result that fills the buffer may have been cut, so it is read again at twice the size. A
    // text of 300 characters returns 255 from the first round, which is not below 255, and then
    // 300 of 512. A text of exactly 255 also takes a second round.
    for (int nLen = 256;; nLen *= 2) {
        LPTSTR pBuffer = strText.GetBuffer(nLen);
        const int nRead = GetItemText(nItem, nSubItem, pBuffer, nLen);
        strText.ReleaseBuffer(nRead);
        if (nRead < nLen - 1)
            return strText;
    }
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return ListView_SetItem(m_hWnd, &item);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // A failed read gives 0, which callers cannot tell from an item whose data is 0.
    if (!ListView_GetItem(m_hWnd, &item))
        return 0;
    return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEM item{};
    item.state = nState;
    // Only the state bits in the mask change; the others keep their value.
    item.stateMask = nMask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    // A check box is a state image: 1 is unchecked, 2 is checked. The macro shifts the index to
    // bits 12 to 15, giving 0x1000 or 0x2000.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info{};
    info.pt = pt;
    const int nItem = ListView_HitTest(m_hWnd, &info);
    // The flags are filled in on a miss too, where the index is -1, and tell where the point lies.
    if (pFlags != NULL)
        *pFlags = info.flags;
    return nItem;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPTSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    // A width or sub-item of -1 means not given: its mask bit stays off and the control uses its
    // default.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return ListView_InsertColumn(m_hWnd, nCol, &column);
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    return CImageList::FromHandle(
        ListView_SetImageList(m_hWnd, pImageList ? pImageList->m_hImageList : NULL, nImageListType));
}
