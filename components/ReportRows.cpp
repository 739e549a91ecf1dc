// CReportCtrl: rows and the records behind them, their texts and images, and
// the per-cell colours that custom draw uses.
#include "ReportCtrl.h"

#include <commctrl.h>

#include "CellText.h"

int CReportCtrl::GetRowCount() const
{
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

// The way from a row to its record. NULL covers a negative index, a failed query and a parameter
// the set does not hold, so callers must test the result.
ReportItemData* CReportCtrl::GetRecord(int nItem) const
{
    if (nItem < 0) return NULL;
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    if (!::SendMessage(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return NULL;
    return m_records.Find(item.lParam);
}

int CReportCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask,
                            int nImage, LPARAM lParam)
{
    // The control first stores the caller's lParam as the item parameter; AttachItemData then
    // moves it into a record and puts the record in its place.
    const int index = CListCtrl::InsertItem(nMask, nItem, lpszItem, nState, nStateMask, nImage, lParam);
    if (index < 0) return -1;
    AttachItemData(index);
    // A row put above the edited one moves it down; the edit follows it
    // rather than being committed on the user's behalf.
    if (IsEditing() && index <= m_editCell.nRow) {
        // With row 4 under edit, an insertion at 4 makes it row 5. The index is raised before the
        // rectangle is read, so that the box lands on the moved row.
        ++m_editCell.nRow;
        m_pEdit->MoveWindow(GetEditRect(m_editCell.nRow, m_editCell.nColumn), TRUE);
    }
    return index;
}

void CReportCtrl::AttachItemData(int nItem)
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    if (!::SendMessage(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return;
    // The parameter the row holds now is the owner's data and goes into dwData. Calling this twice
    // for a row would wrap the first record as if it were that data.
    ReportItemData* rec = m_records.Create(static_cast<DWORD_PTR>(item.lParam), GetColumnCount(),
                                           ::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOW));
    item.lParam = reinterpret_cast<LPARAM>(rec);
    // If the row does not take the record, nothing would refer to it, so it is freed at once and
    // the row keeps its plain parameter.
    if (!::SendMessage(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        m_records.Free(item.lParam);
}

DWORD_PTR CReportCtrl::GetItemData(int nItem) const
{
    ReportItemData* rec = GetRecord(nItem);
    // 0 stands both for a row without a record and for stored data that is 0.
    return rec ? rec->dwData : 0;
}

BOOL CReportCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    ReportItemData* rec = GetRecord(nItem);
    if (!rec) return FALSE;
    rec->dwData = dwData;
    return TRUE;
}

// Other code setting a text never ends the user's edit (the file loader
// writes cells while the user may be renaming a file).
BOOL CReportCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    return CListCtrl::SetItemText(nItem, nSubItem, lpszText);
}

BOOL CReportCtrl::SetItemDouble(int nItem, int nSubItem, double value, int nPrecision)
{
    return SetItemText(nItem, nSubItem, FormatCellDouble(value, nPrecision).c_str());
}

BOOL CReportCtrl::SetItemImage(int nItem, int nSubItem, int nImage)
{
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.iImage = nImage;
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

// Returns -1 when the query fails; GetEditRect counts an index of 0 or more as a cell image.
int CReportCtrl::GetItemImage(int nItem, int nSubItem) const
{
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    if (!::SendMessage(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return -1;
    return item.iImage;
}

CImageList* CReportCtrl::SetImageList(CImageList* pImageList)
{
    HIMAGELIST h = pImageList ? pImageList->GetSafeHandle() : NULL;
    // LVM_SETIMAGELIST answers with the list attached before, which is what the caller gets.
    // FromHandle may return a temporary MFC object, so the pointer should not be kept.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        ::SendMessage(m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(h))));
}

CImageList* CReportCtrl::GetImageList() const
{
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
}

namespace {

// Detaches and frees the record of a row; a parameter that is not one of the
// list's records is left where it is.
void FreeRowRecord(HWND hList, ReportRecordSet& records, int nItem)
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    if (!::SendMessage(hList, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return;
    if (!records.Find(item.lParam)) return;
    const LPARAM rec = item.lParam;
    // The row lets go of the record before it is freed, so a notification or query in between
    // finds a parameter of 0 and not a dangling pointer.
    item.lParam = 0;
    ::SendMessage(hList, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    records.Free(rec);
}

// Locks window updates of a list while rows go, unless another window holds the lock.
class UpdateLock {
public:
    explicit UpdateLock(HWND h) : m_locked(::LockWindowUpdate(h) != FALSE) {}
    ~UpdateLock()
    {
        // NULL releases the lock whichever window holds it, so it is passed only when this object
        // took the lock.
        if (m_locked) ::LockWindowUpdate(NULL);
    }

private:
    bool m_locked;
};

}  // namespace

BOOL CReportCtrl::DeleteItem(int nItem, BOOL bSelectNext)
{
    // Deleting a row shifts the indexes below it, so the edit ends first. Text typed in another
    // row is committed; text in the row about to go is dropped.
    if (IsEditing()) EndCellEdit(m_editCell.nRow != nItem);
    const int count = GetRowCount();
    // The following row is selected while it still has its old index: when row 3 of 10 goes, row 4
    // is selected and then becomes row 3. After the last row there is none to select.
    if (bSelectNext && nItem >= -1 && nItem + 1 < count) {
        LVITEMW state = {};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        ::SendMessage(m_hWnd, LVM_SETITEMSTATE, nItem + 1, reinterpret_cast<LPARAM>(&state));
    }
    // Must precede the deletion, after which the row's parameter can no longer be read.
    if (nItem >= 0) FreeRowRecord(m_hWnd, m_records, nItem);
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETEITEM, nItem, 0));
}

int CReportCtrl::DeleteItemsWithStates(DWORD dwStates)
{
    EndCellEdit(FALSE);
    const int count = GetRowCount();
    UpdateLock lock(m_hWnd);
    // When every row goes, the records are freed one by one but the rows are removed with a single
    // message. The result is the row count taken beforehand.
    if (dwStates & ITEMSTATE_ANY) {
        for (int i = 0; i < count; ++i) FreeRowRecord(m_hWnd, m_records, i);
        ::SendMessage(m_hWnd, LVM_DELETEALLITEMS, 0, 0);
        return count;
    }
    // Without a flag to match, nothing is deleted.
    if (dwStates == 0) return 0;
    int deleted = 0;
    // The index advances only past rows that stay, and the count is read anew each time. If rows 1
    // and 2 match, deleting row 1 moves the old row 2 to index 1, where the next pass finds it.
    for (int i = 0; i < GetRowCount();) {
        if (ItemStatesMatch(GetItemStateFlags(i), dwStates)) {
            FreeRowRecord(m_hWnd, m_records, i);
            ::SendMessage(m_hWnd, LVM_DELETEITEM, i, 0);
            ++deleted;
        } else {
            ++i;
        }
    }
    return deleted;
}

// --- Cell colours ---

namespace {

// Sets one entry of a colour list; entries missing at the end (a column
// inserted around the control) are filled in first.
void SetColour(CArray<COLORREF, COLORREF>& colours, int column, COLORREF color, COLORREF fill)
{
    while (colours.GetSize() <= column) colours.Add(fill);
    // In a list of 3 entries, setting column 5 first adds three fill entries, giving 6, and then
    // overwrites the last. The column must not be negative.
    colours[column] = color;
}

}  // namespace

// Shared by the text and background setters; the member pointer selects which of the record's two
// lists is changed. An index outside the list widens the call: a row of -1 means all rows, a
// column of -1 all columns, and both together every cell.
void CReportCtrl::SetCellColor(int nItem, int nSubItem, COLORREF color, BOOL bRedraw,
                               CArray<COLORREF, COLORREF> ReportItemData::*list, int nSysColor)
{
    const COLORREF system = ::GetSysColor(nSysColor);
    // -1 asks for the system colour, so a caller can reset a cell without knowing that colour.
    if (color == static_cast<COLORREF>(-1)) color = system;
    const int rows = GetRowCount(), cols = GetColumnCount();
    const bool oneRow = nItem >= 0 && nItem < rows, oneCol = nSubItem >= 0 && nSubItem < cols;
    for (int r = oneRow ? nItem : 0; r < (oneRow ? nItem + 1 : rows); ++r) {
        ReportItemData* rec = GetRecord(r);
        if (!rec) continue;
        // The system colour is passed as the fill, so entries added on the way to column c do not
        // take on the new colour.
        for (int c = oneCol ? nSubItem : 0; c < (oneCol ? nSubItem + 1 : cols); ++c)
            SetColour(rec->*list, c, color, system);
    }
    if (bRedraw) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CReportCtrl::SetCellTextColor(int nItem, int nSubItem, COLORREF color, BOOL bRedraw)
{
    SetCellColor(nItem, nSubItem, color, bRedraw, &ReportItemData::aTextColors, COLOR_WINDOWTEXT);
}

void CReportCtrl::SetCellBackColor(int nItem, int nSubItem, COLORREF color, BOOL bRedraw)
{
    SetCellColor(nItem, nSubItem, color, bRedraw, &ReportItemData::aBackColors, COLOR_WINDOW);
}

COLORREF CReportCtrl::GetCellTextColor(int nItem, int nSubItem) const
{
    const ReportItemData* rec = GetRecord(nItem);
    // A column without an entry in the record gives -1 as well, just like a row without a record.
    if (!rec || nSubItem < 0 || nSubItem >= rec->aTextColors.GetSize()) return static_cast<COLORREF>(-1);
    return rec->aTextColors[nSubItem];
}

COLORREF CReportCtrl::GetCellBackColor(int nItem, int nSubItem) const
{
    const ReportItemData* rec = GetRecord(nItem);
    if (!rec || nSubItem < 0 || nSubItem >= rec->aBackColors.GetSize()) return static_cast<COLORREF>(-1);
    return rec->aBackColors[nSubItem];
}

// Keeps the colour lists in step with the columns, so that colours stay with their cells. With
// entries A, B, C, inserting at 1 gives A, system colour, B, C, and removing 1 gives A, C.
void CReportCtrl::UpdateItemColumns(int nColumn, BOOL bInsert)
{
    if (nColumn < 0) return;
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT), back = ::GetSysColor(COLOR_WINDOW);
    const int rows = GetRowCount();
    for (int r = 0; r < rows; ++r) {
        ReportItemData* rec = GetRecord(r);
        if (!rec) continue;
        if (bInsert) {
            while (rec->aTextColors.GetSize() < nColumn) rec->aTextColors.Add(text);
            while (rec->aBackColors.GetSize() < nColumn) rec->aBackColors.Add(back);
            // The lists were padded up to nColumn above, so a short list gets system colours in
            // the gap rather than whatever CArray puts there.
            rec->aTextColors.InsertAt(nColumn, text);
            rec->aBackColors.InsertAt(nColumn, back);
        } else {
            // A list may be shorter than the column index, in which case it holds nothing to
            // remove.
            if (nColumn < rec->aTextColors.GetSize()) rec->aTextColors.RemoveAt(nColumn);
            if (nColumn < rec->aBackColors.GetSize()) rec->aBackColors.RemoveAt(nColumn);
        }
    }
}

BOOL CReportCtrl::ReadRowSummary(int nItem, RowSummary& row) const
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM | LVIF_STATE;
    item.iItem = nItem;
    item.stateMask = LVIS_SELECTED;
    // Parameter and selection state come from one query. On failure the caller's row is left
    // unchanged.
    if (nItem < 0 || !::SendMessage(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return FALSE;
    const ReportItemData* rec = m_records.Find(item.lParam);
    // A row whose parameter is not a record still yields a summary, with its data given as 0.
    row.dwData = rec ? rec->dwData : 0;
    row.bSelected = (item.state & LVIS_SELECTED) != 0;
    row.strText0 = GetItemText(nItem, 0);
    row.strText1 = GetItemText(nItem, 1);
    return TRUE;
}
