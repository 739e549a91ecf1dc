// CReportCtrl: in-place editing of cells, the key filter, and the mouse and
// scroll handling that ends or starts edits and routes check-box clicks.
#include "ReportCtrl.h"

#include <commctrl.h>

void CReportCtrl::EnableCellEditing(BOOL bEnable)
{
    // A running edit is committed before the flag changes, so turning editing off keeps the typed
    // text. BeginCellEdit does not test the flag; the click path in ProcessMouseButton does.
    if (!bEnable) EndCellEdit(TRUE);
    m_bEditingEnabled = bEnable;
}

BOOL CReportCtrl::AddEditableColumn(int nColumn)
{
    // The column must already exist, and a duplicate is refused: Tab finds its place by a column's
    // position in this list, so a column may stand in it once.
    if (nColumn < 0 || nColumn >= GetColumnCount() || IsEditableColumn(nColumn)) return FALSE;
    m_arrEditableColumns.Add(static_cast<UINT>(nColumn));
    return TRUE;
}

BOOL CReportCtrl::IsEditableColumn(int nColumn) const
{
    for (INT_PTR i = 0; i < m_arrEditableColumns.GetSize(); ++i)
        if (static_cast<int>(m_arrEditableColumns[i]) == nColumn) return TRUE;
    return FALSE;
}

// An edit counts as running while both indexes of m_editCell lie inside the list, so {-1, -1}
// means none. The test looks at the cell, not at whether the box is shown.
BOOL CReportCtrl::IsEditing() const
{
    return m_editCell.nRow >= 0 && m_editCell.nRow < GetRowCount() && m_editCell.nColumn >= 0 &&
           m_editCell.nColumn < GetColumnCount();
}

int CReportCtrl::GetEditAlignment(int nColumn)
{
    if (GetStyle() & LVS_NOCOLUMNHEADER) return ES_LEFT;
    HWND header = ListView_GetHeader(m_hWnd);
    HDITEMW hd = {};
    hd.mask = HDI_FORMAT;
    if (!header || !::SendMessage(header, HDM_GETITEMW, nColumn, reinterpret_cast<LPARAM>(&hd)))
        return ES_LEFT;
    // Left alignment is zero in the format flags and has no bit to test, so it is what remains
    // after centre and right.
    if (hd.fmt & HDF_CENTER) return ES_CENTER;
    if (hd.fmt & HDF_RIGHT) return ES_RIGHT;
    return ES_LEFT;
}

CRect CReportCtrl::GetEditRect(int nItem, int nSubItem) const
{
    // LVM_GETSUBITEMRECT takes its input in the rectangle itself: the wanted part in left, the
    // subitem index in top.
    CRect rc(LVIR_LABEL, nSubItem, 0, 0);
    if (!::SendMessage(m_hWnd, LVM_GETSUBITEMRECT, nItem, reinterpret_cast<LPARAM>(&rc)))
        return CRect(0, 0, 0, 0);
    if (nSubItem > 0 && ::SendMessage(m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0) &&
        GetItemImage(nItem, nSubItem) >= 0)
        rc.left += 16;
    return rc;
}

BOOL CReportCtrl::BeginCellEdit(int nItem, int nSubItem)
{
    if (nItem < 0 || nItem >= GetRowCount() || nSubItem < 0 || nSubItem >= GetColumnCount())
        return FALSE;
    // Asking again for the cell under edit changes nothing, so the typed text survives. For
    // another cell the running edit is committed first.
    if (IsEditing() && m_editCell.nRow == nItem && m_editCell.nColumn == nSubItem) return TRUE;
    if (IsEditing()) EndCellEdit(TRUE);
    m_editCell = {nItem, nSubItem};

    ApplyStatesToItems(ITEMSTATE_SELECTED, ITEMSTATE_UNSELECTED);
    ApplyItemStateFlags(nItem, ITEMSTATE_SELECTED | ITEMSTATE_FOCUSED);

    const int align = GetEditAlignment(nSubItem);
    // An edit control's alignment is fixed when it is created, so a column aligned differently
    // needs a new window. Destroying the old one makes the next step create it.
    if (align != m_nEditAlign) {
        m_nEditAlign = align;
        if (m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
    }
    if (!m_pEdit->GetSafeHwnd() &&
        !m_pEdit->Create(align | WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_NOHIDESEL,
                         CRect(0, 0, 1, 1), this, 0)) {
        // Without a box there is no edit; resetting the cell keeps IsEditing from reporting one.
        m_editCell = {-1, -1};
        return FALSE;
    }
    m_pEdit->SendMessage(WM_SETFONT, ::SendMessage(m_hWnd, WM_GETFONT, 0, 0), TRUE);

    m_pEdit->MoveWindow(GetEditRect(nItem, nSubItem), TRUE);
    const CString text = GetItemText(nItem, nSubItem);
    m_pEdit->SetWindowText(text);
    m_pEdit->ShowWindow(SW_SHOW);
    // A file name is edited without its extension selected.
    const int dot = text.ReverseFind(L'.');
    // For "notes.txt" dot is 5 and "notes" is selected. Without a dot the end is -1, which selects
    // the whole text.
    m_pEdit->SendMessage(EM_SETSEL, 0, dot >= 0 ? dot : -1);
    m_pEdit->SendMessage(EM_SCROLLCARET, 0, 0);
    m_pEdit->SetFocus();
    m_pEdit->MoveWindow(GetEditRect(nItem, nSubItem), TRUE);

    if (nSubItem == 0) m_strEditOriginal = GetItemText(nItem, 0);
    return TRUE;
}

// TRUE means that a changed text was written to the cell. A discarded edit, an unchanged text and
// no running edit all give FALSE, so the result is no sign of failure.
BOOL CReportCtrl::EndCellEdit(BOOL bCommit)
{
    if (!IsEditing()) return FALSE;
    CString text;
    m_pEdit->GetWindowText(text);
    BOOL written = FALSE;
    if (bCommit && text != GetItemText(m_editCell.nRow, m_editCell.nColumn)) {
        CListCtrl::SetItemText(m_editCell.nRow, m_editCell.nColumn, text);
        written = TRUE;
        // The cell stays set while the owner looks at it.
        if (m_pNotifyWnd && m_pNotifyWnd->GetSafeHwnd())
            m_pNotifyWnd->SendMessage(WM_REPORT_CELL_EDITED, reinterpret_cast<WPARAM>(&m_editCell),
                                      reinterpret_cast<LPARAM>(m_hWnd));
    }
    // The box is hidden, not destroyed, so the next edit with the same alignment reuses it.
    m_pEdit->ShowWindow(SW_HIDE);
    m_editCell = {-1, -1};
    return written;
}

BOOL CReportCtrl::EnsureColumnVisible(int nColumn, BOOL bPartialOK)
{
    HWND header = ListView_GetHeader(m_hWnd);
    RECT item;
    if (!header || !::SendMessage(header, HDM_GETITEMRECT, nColumn, reinterpret_cast<LPARAM>(&item)))
        return TRUE;
    CRect client;
    GetClientRect(&client);
    const int w = client.right, s = GetScrollPos(SB_HORZ);
    const int l = item.left, r = item.right;
    if (bPartialOK && l - s < w && r - s > 0) return TRUE;
    int dx;
    // Header rectangles ignore scrolling, so l - s and r - s are positions in the client area.
    // With w 500 and s 100, a column at 550..700 ends at 600 and scrolls by 100, while one at
    // 50..150 starts at -50 and scrolls by -50. A column wider than the client area is aligned at
    // its left edge.
    if (r - l > w || l - s < 0)
        dx = l - s;
    else if (r - s <= w)
        return TRUE;
    else
        dx = r - s - w;
    if (dx != 0) ::SendMessage(m_hWnd, LVM_SCROLL, dx, 0);
    return TRUE;
}

BOOL CReportCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN) return CListCtrl::PreTranslateMessage(pMsg);
    if (!IsEditing()) {
        // Returning TRUE stops the key before it is translated or dispatched, so the list never
        // acts on Space. During an edit Space takes the default case below and can reach the box.
        if (pMsg->wParam == VK_SPACE) return TRUE;
        return CListCtrl::PreTranslateMessage(pMsg);
    }
    // Copied now because EndCellEdit resets m_editCell before the new cell is opened.
    const int row = m_editCell.nRow, col = m_editCell.nColumn;
    switch (pMsg->wParam) {
    case VK_ESCAPE:
        EndCellEdit(FALSE);
        return TRUE;
    case VK_RETURN:
        EndCellEdit(TRUE);
        return TRUE;
    case VK_TAB: {
        const int n = static_cast<int>(m_arrEditableColumns.GetSize());
        if (n == 0) {  // nowhere to go: the edit only ends
            EndCellEdit(TRUE);
            return TRUE;
        }
        int i = -1;
        for (int k = 0; k < n; ++k)
            if (static_cast<int>(m_arrEditableColumns[k]) == col) i = k;
        // Adding n keeps the left operand from going negative: with three columns, Shift+Tab from
        // position 0 gives (3 + 0 - 1) % 3 = 2, and Tab from position 2 gives 0.
        const int next = ::GetKeyState(VK_SHIFT) < 0 ? (n + i - 1) % n : (i + 1) % n;
        const int newCol = static_cast<int>(m_arrEditableColumns[next]);
        EndCellEdit(TRUE);
        EnsureColumnVisible(newCol, FALSE);
        BeginCellEdit(row, newCol);
        return TRUE;
    }
    case VK_UP:
    case VK_DOWN: {
        // At least 1 here, since IsEditing found the row in range, so the modulo is defined. With
        // 10 rows, Up from row 0 goes to 9 and Down from row 9 goes to 0.
        const int k = GetRowCount();
        const int newRow = pMsg->wParam == VK_UP ? (k + row - 1) % k : (row + 1) % k;
        EndCellEdit(TRUE);
        ::SendMessage(m_hWnd, LVM_ENSUREVISIBLE, newRow, FALSE);
        BeginCellEdit(newRow, col);
        return TRUE;
    }
    default:
        return CListCtrl::PreTranslateMessage(pMsg);
    }
}

BOOL CReportCtrl::IsRowChecked(int nItem) const
{
    if (nItem < 0) return FALSE;
    const UINT state =
        static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETITEMSTATE, nItem, LVIS_STATEIMAGEMASK));
    // The state image index sits in bits 12 to 15: 1 is an unchecked box, 2 a checked one, so
    // 0x2000 gives 2. A row without a state image gives 0 and counts as unchecked.
    return ((state & LVIS_STATEIMAGEMASK) >> 12) >= 2;
}

void CReportCtrl::ProcessMouseButton(UINT nMsg, UINT, int x, int y, BOOL bAllowEdit)
{
    LVHITTESTINFO hit = {};
    hit.pt.x = x;
    hit.pt.y = y;
    ::SendMessage(m_hWnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    const int row = hit.iItem, col = hit.iSubItem;
    // Read before Default, which may toggle the box; ProcessCheckClick gets the state before and
    // after and can tell whether the click changed it.
    const BOOL wasChecked = IsRowChecked(row);
    // Read before EndCellEdit clears the cell, so that the click that closes an edit does not open
    // another.
    const BOOL editWasRunning = IsEditing();
    EndCellEdit(TRUE);
    const DWORD both = ITEMSTATE_SELECTED | ITEMSTATE_FOCUSED;
    // Also read before Default, which may select the clicked row. Read afterwards, the first click
    // on a row would already begin an edit instead of only selecting it.
    const bool selectedAndFocused = bAllowEdit && row >= 0 && (GetItemStateFlags(row) & both) == both;
    const bool buttonUp = nMsg == WM_LBUTTONUP || nMsg == WM_RBUTTONUP || nMsg == WM_MBUTTONUP;
    // The default processing tells the owner of the click, which may act on it.
    m_bClickEditCancelled = false;
    if (!buttonUp && nMsg >= WM_LBUTTONDOWN && nMsg <= WM_MBUTTONDBLCLK) Default();
    const bool ownerActed = m_bClickEditCancelled;
    m_bClickEditCancelled = false;
    const BOOL handled = ProcessCheckClick(row, wasChecked, IsRowChecked(row), nMsg);
    if (bAllowEdit && m_bEditingEnabled && !handled && !ownerActed && !editWasRunning && selectedAndFocused &&
        IsEditableColumn(col))
        BeginCellEdit(row, col);
}

void CReportCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    ProcessMouseButton(WM_LBUTTONDOWN, nFlags, point.x, point.y, TRUE);
}

void CReportCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    ProcessMouseButton(WM_LBUTTONDBLCLK, nFlags, point.x, point.y, TRUE);
}

// Middle and right buttons pass FALSE for bAllowEdit: they end a running edit and still go through
// the check-box handling, but begin no edit.
void CReportCtrl::OnMButtonDown(UINT nFlags, CPoint point)
{
    ProcessMouseButton(WM_MBUTTONDOWN, nFlags, point.x, point.y, FALSE);
}

void CReportCtrl::OnMButtonDblClk(UINT nFlags, CPoint point)
{
    ProcessMouseButton(WM_MBUTTONDBLCLK, nFlags, point.x, point.y, FALSE);
}

void CReportCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    ProcessMouseButton(WM_RBUTTONDOWN, nFlags, point.x, point.y, FALSE);
}

void CReportCtrl::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    ProcessMouseButton(WM_RBUTTONDBLCLK, nFlags, point.x, point.y, FALSE);
}

void CReportCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Scrolling discards the typed text, whereas a click elsewhere commits it. The box was placed
    // for the cell's old position and is not moved along here.
    EndCellEdit(FALSE);
    RepaintIfEmptyBeforeVista();
    CListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CReportCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    EndCellEdit(FALSE);
    CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CReportCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    EndCellEdit(FALSE);
    RepaintIfEmptyBeforeVista();
    return CListCtrl::OnMouseWheel(nFlags, zDelta, pt);
}
