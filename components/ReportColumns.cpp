// CReportCtrl: column states, hiding and showing columns, the header's menu,
// sort buttons and images, automatic widths and the header notifications.
#include "ReportCtrl.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "ColumnOrder.h"

// The base call sends LVM_INSERTCOLUMN, which OnInsertColumn handles, so the column's state
// already exists when UpdateItemColumns runs. Returns -1 on failure, with the rows left alone.
int CReportCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    EndCellEdit(TRUE);
    const int index = CListCtrl::InsertColumn(nCol, lpszColumnHeading, nFormat, nWidth, nSubItem);
    if (index < 0) return -1;
    UpdateItemColumns(index, TRUE);
    return index;
}

// Keeps m_arrColumnStates parallel to the list's columns: inserting in the middle moves the later
// states up by one, just as the column indexes move.
void CReportCtrl::InsertColumnState(int nIndex, BOOL bVisible, int nWidth)
{
    const ColumnState state = {bVisible != FALSE, nWidth, -1};
    if (nIndex == m_arrColumnStates.GetSize())
        m_arrColumnStates.Add(state);
    else
        m_arrColumnStates.InsertAt(nIndex, state);
}

LRESULT CReportCtrl::OnInsertColumn(WPARAM, LPARAM lParam)
{
    // The list inserts first, because its result is the index the column really got; a failed
    // insert must leave the states untouched.
    const LRESULT result = Default();
    if (result == -1) return result;
    // Adds a state only while there are fewer states than columns, so a column that already has
    // one does not get a second.
    if (m_arrColumnStates.GetSize() < GetColumnCount()) {
        const LVCOLUMNW* col = reinterpret_cast<const LVCOLUMNW*>(lParam);
        InsertColumnState(static_cast<int>(result), TRUE,
                          col && (col->mask & LVCF_WIDTH) ? col->cx : 0);
    }
    return result;
}

LRESULT CReportCtrl::OnDeleteColumn(WPARAM wParam, LPARAM)
{
    const LRESULT result = Default();
    if (result) {
        // Removed only after the list has deleted the column; otherwise every later state would
        // belong to the wrong column.
        m_arrColumnStates.RemoveAt(static_cast<int>(wParam));
        UpdateItemColumns(static_cast<int>(wParam), FALSE);
    }
    return result;
}

// Refuses a new width for a hidden column, which keeps it at 0 even when all columns are sized
// automatically. ShowColumn depends on this and orders its steps around it.
LRESULT CReportCtrl::OnSetColumnWidth(WPARAM wParam, LPARAM)
{
    // The index comes from any sender: one without a state is the list's to refuse.
    if (wParam < static_cast<WPARAM>(m_arrColumnStates.GetSize()) &&
        !m_arrColumnStates[static_cast<int>(wParam)].bVisible)
        return 0;
    return Default();
}

// The pointer is good only until a column is inserted or deleted, since either can move the
// array's elements. The index must be that of an existing column.
ColumnState* CReportCtrl::GetColumnState(int nColumn)
{
    return &m_arrColumnStates[nColumn];
}

BOOL CReportCtrl::IsColumnVisible(int nColumn)
{
    return m_arrColumnStates[nColumn].bVisible;
}

int CReportCtrl::GetColumnCount() const
{
    HWND header = ListView_GetHeader(m_hWnd);
    const int n = header ? Header_GetItemCount(header) : 0;
    // A missing header or a failed count gives 0, so callers can size arrays with the result.
    return n > 0 ? n : 0;
}

// Hiding means width 0 plus a place at the front of the order; the column stays in the list and
// keeps its index. nColumn must have a state, as it is not checked here.
BOOL CReportCtrl::ShowColumn(int nColumn, BOOL bShow)
{
    ColumnState& s = m_arrColumnStates[nColumn];
    // A column already in that state keeps its width: hiding it twice would
    // otherwise save the width 0 and lose the real one.
    if (s.bVisible == (bShow != FALSE)) return TRUE;

    // Drawing is held back so that the change of order and the change of width appear as one step.
    SetRedraw(FALSE);
    const int n = GetColumnCount();
    std::vector<int> order(n);
    if (n > 0)
        ::SendMessage(m_hWnd, LVM_GETCOLUMNORDERARRAY, n, reinterpret_cast<LPARAM>(order.data()));
    if (bShow) {
        // The column being shown still counts as hidden while this runs, because its flag is set
        // further down.
        MoveShownColumn(order, nColumn, s.nSavedPosition,
                        [this](int c) { return m_arrColumnStates[c].bVisible; });
    } else {
        MoveColumnToFront(order, nColumn);
        if (std::find(order.begin(), order.end(), nColumn) != order.end()) s.nSavedPosition = n;
    }
    if (n > 0)
        ::SendMessage(m_hWnd, LVM_SETCOLUMNORDERARRAY, n, reinterpret_cast<LPARAM>(order.data()));

    if (bShow) {
        // Set before the width is sent, or OnSetColumnWidth would refuse it and the column would
        // stay at 0.
        s.bVisible = true;
        ::SendMessage(m_hWnd, LVM_SETCOLUMNWIDTH, nColumn, MAKELPARAM(s.nSavedWidth, 0));
    } else {
        // The width is read before it is set to 0, and the flag is cleared last: with bVisible
        // already false, OnSetColumnWidth would block the change to 0.
        const int width = static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, nColumn, 0));
        ::SendMessage(m_hWnd, LVM_SETCOLUMNWIDTH, nColumn, 0);
        s.bVisible = false;
        s.nSavedWidth = width;
    }
    SetRedraw(TRUE);
    Invalidate(FALSE);
    return TRUE;
}

// With -1 it sizes each column in turn and returns TRUE whatever the single results were. Hidden
// columns are refused by OnSetColumnWidth and stay hidden.
BOOL CReportCtrl::AutoSizeColumn(int nColumn, BOOL bUseHeader)
{
    if (nColumn == -1) {
        const int n = GetColumnCount();
        for (int c = 0; c < n; ++c) AutoSizeColumn(c, bUseHeader);
        return TRUE;
    }
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETCOLUMNWIDTH, nColumn,
                                           bUseHeader ? LVSCW_AUTOSIZE_USEHEADER : LVSCW_AUTOSIZE));
}

BOOL CReportCtrl::EnableHeaderSort(BOOL bEnable)
{
    if (GetStyle() & LVS_NOCOLUMNHEADER) return FALSE;
    HWND header = ListView_GetHeader(m_hWnd);
    if (!header) return FALSE;
    LONG_PTR style = ::GetWindowLongPtr(header, GWL_STYLE);
    // HDS_BUTTONS makes the header items behave as push buttons, which is what lets them be
    // clicked.
    style = bEnable ? (style | HDS_BUTTONS) : (style & ~static_cast<LONG_PTR>(HDS_BUTTONS));
    ::SetWindowLongPtr(header, GWL_STYLE, style);
    ::RedrawWindow(header, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

// Returns the previous image list wrapped in a temporary MFC object, which should not be kept
// beyond the current message.
CImageList* CReportCtrl::SetHeaderImageList(CImageList* pImageList)
{
    HWND header = ListView_GetHeader(m_hWnd);
    HIMAGELIST h = pImageList ? pImageList->GetSafeHandle() : NULL;
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        ::SendMessage(header, HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(h))));
}

void CReportCtrl::SetColumnHeaderImage(int nColumn, int nImage, BOOL bLeftSide)
{
    HWND header = ListView_GetHeader(m_hWnd);
    if (!header) return;
    // A header without images of its own borrows the list's small ones, so nImage then indexes
    // that list.
    if (!::SendMessage(header, HDM_GETIMAGELIST, 0, 0))
        ::SendMessage(header, HDM_SETIMAGELIST, HDSIL_NORMAL,
                      ::SendMessage(m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    HDITEMW hd = {};
    // The present format is read first so that the image flags are added to it; writing them alone
    // would lose the text and alignment flags.
    hd.mask = HDI_FORMAT;
    if (!::SendMessage(header, HDM_GETITEMW, nColumn, reinterpret_cast<LPARAM>(&hd))) return;
    hd.mask = HDI_IMAGE | HDI_FORMAT;
    hd.iImage = nImage;
    hd.fmt |= HDF_IMAGE;
    if (!bLeftSide) hd.fmt |= HDF_BITMAP_ON_RIGHT;
    ::SendMessage(header, HDM_SETITEMW, nColumn, reinterpret_cast<LPARAM>(&hd));
}

BOOL CReportCtrl::OnCommand(WPARAM wParam, LPARAM)
{
    // Code 0: an item of the header menu, whose id is a column index; the edit
    // box's notifications end here too, so losing its focus ends no edit.
    if (HIWORD(wParam) == 0) {
        const int column = LOWORD(wParam);
        ShowColumn(column, !IsColumnVisible(column));
    }
    return TRUE;
}

void CReportCtrl::OnContextMenu(CWnd*, CPoint point)
{
    // The keyboard sends -1, -1 instead of a position, so there is no point to test against the
    // header.
    if (point.x == -1 && point.y == -1) return;  // from the keyboard
    CPoint client = point;
    ScreenToClient(&client);
    HWND header = ListView_GetHeader(m_hWnd);
    RECT rcHeader;
    if (!header || !::GetClientRect(header, &rcHeader) || !::PtInRect(&rcHeader, client)) return;
    HMENU menu = BuildHeaderMenu();
    if (!menu) return;
    TrackHeaderMenu(menu, point);
    ::DestroyMenu(menu);
}

HMENU CReportCtrl::BuildHeaderMenu()
{
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return NULL;
    const int n = GetColumnCount();
    // Each item goes in at position 0, so counting down leaves the columns in ascending order. The
    // item id is the column index, which OnCommand relies on.
    for (int c = n - 1; c >= 0; --c) {
        wchar_t caption[256] = L"";
        LVCOLUMNW col = {};
        col.mask = LVCF_TEXT;
        col.pszText = caption;
        col.cchTextMax = 256;
        ::SendMessage(m_hWnd, LVM_GETCOLUMNW, c, reinterpret_cast<LPARAM>(&col));
        caption[255] = L'\0';
        UINT flags = MF_BYPOSITION | MF_STRING;
        if (IsColumnVisible(c)) flags |= MF_CHECKED;
        if (c < 2) flags |= MF_GRAYED | MF_DISABLED;  // Name and Path always show
        ::InsertMenuW(menu, 0, flags, c, caption);
    }
    // By command, so 3 means the item of column 3 and the separator lands between columns 2 and 3.
    // With fewer than four columns that item does not exist.
    if (n >= 4) ::InsertMenuW(menu, 3, MF_BYCOMMAND | MF_SEPARATOR, 0, NULL);
    return menu;
}

// Without TPM_RETURNCMD the choice arrives as WM_COMMAND at this window, where OnCommand toggles
// the column.
void CReportCtrl::TrackHeaderMenu(HMENU hMenu, CPoint point)
{
    ::TrackPopupMenu(hMenu, 0, point.x, point.y, 0, m_hWnd, NULL);
}

void CReportCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Ctrl and the numeric plus key size all columns here and are not passed on to the list.
    if (nChar == VK_ADD && ::GetKeyState(VK_CONTROL) < 0)
        AutoSizeColumn(-1, FALSE);
    else
        CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CReportCtrl::OnBeginTrack(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    EndCellEdit(FALSE);
    RepaintIfEmptyBeforeVista();
    const NMHEADERW* hdr = reinterpret_cast<NMHEADERW*>(pNMHDR);
    if (!IsColumnVisible(hdr->iItem)) {
        *pResult = 1;  // a hidden column's divider does not move
        return TRUE;
    }
    // FALSE lets the notification travel on, so other handlers still see it.
    return FALSE;
}

BOOL CReportCtrl::OnEndDrag(UINT, NMHDR* pNMHDR, LRESULT*)
{
    EndCellEdit(FALSE);
    RepaintIfEmptyBeforeVista();
    NMHEADERW* hdr = reinterpret_cast<NMHEADERW*>(pNMHDR);
    if (hdr->pitem && (hdr->pitem->mask & HDI_ORDER)) {
        const int n = GetColumnCount();
        std::vector<int> order(n);
        if (n > 0)
            ::SendMessage(m_hWnd, LVM_GETCOLUMNORDERARRAY, n, reinterpret_cast<LPARAM>(order.data()));
        // The drop position is corrected in the notification's own item, using the present order
        // and the visibility of each column.
        hdr->pitem->iOrder = ClampDropPosition(order, hdr->pitem->iOrder,
                                               [this](int c) { return IsColumnVisible(c) != FALSE; });
    }
    return FALSE;
}

BOOL CReportCtrl::OnTrack(UINT, NMHDR*, LRESULT*)
{
    RepaintIfEmptyBeforeVista();
    return FALSE;
}

BOOL CReportCtrl::OnDividerDblClick(UINT, NMHDR* pNMHDR, LRESULT*)
{
    AutoSizeColumn(reinterpret_cast<NMHEADERW*>(pNMHDR)->iItem, FALSE);
    // TRUE ends the handling, so the list does not size the column a second time.
    return TRUE;
}
