// The file list's commands: open, properties, rename, remove, select all,
// the context menu, the status texts of the list and the selection, the sort
// arrows and the main window's timers.
#include "TALODlg.h"

#include <shellapi.h>
#include <shlwapi.h>

#include "ListText.h"

namespace {

// Characters that a file name cannot hold; a rename takes a name, not a path.
// The system drops trailing dots and blanks from a name (which also rules out
// "." and ".."): the file would not get the name the list shows.
bool IsPlainFileName(const CString& strName)
{
    if (strName.IsEmpty()) return false;
    // The empty test above has to come first: the last character of an empty name would be read at
    // index -1.
    const wchar_t chLast = strName[strName.GetLength() - 1];
    if (chLast == L'.' || chLast == L' ') return false;
    return strName.FindOneOf(L"\\/:*?\"<>|") < 0;
}

}  // namespace

// Column 1 holds the folder with its trailing backslash and column 0 the name, so the two are
// joined with nothing between them: "C:\Music\" and "a.wma" give "C:\Music\a.wma".
CString CTALODlg::RowPath(int nRow) const
{
    return m_wndList.GetItemText(nRow, 1) + m_wndList.GetItemText(nRow, 0);
}

int CTALODlg::FirstSelectedRow() const
{
    return m_wndList.FindNextItemWithStates(ITEMSTATE_SELECTED, -1);
}

void CTALODlg::SetStatusPane(int nPane, LPCWSTR pszText, LPCWSTR pszTip)
{
    m_wndStatusBar.SetPaneText(nPane, pszText, TRUE);
    m_wndStatusBar.SendMessage(SB_SETTIPTEXTW, nPane, reinterpret_cast<LPARAM>(pszTip));
}

void CTALODlg::OnRClickFileList(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // A right click below the rows reports item -1 and brings up no menu.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem == -1) return;
    CMenu menu;
    if (!menu.LoadMenu(IDR_FILE_MENU)) return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (!pPopup) return;
    pPopup->SetDefaultItem(0, TRUE);
    // Screen coordinates are signed: on a monitor left of the primary one the low word may be
    // 0xFFF6, which must become -10 and not 65526, hence the casts to short.
    const DWORD dwPos = ::GetMessagePos();
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos)),
                           this);
}

void CTALODlg::OnFileOpen()
{
    const int nRow = FirstSelectedRow();
    if (nRow < 0) return;
    const CString strPath = RowPath(nRow);
    if (::PathFileExistsW(strPath)) {
        // The returned handle is really an integer code; values above 32 mean success.
        const INT_PTR nResult = reinterpret_cast<INT_PTR>(
            ::ShellExecuteW(NULL, L"open", strPath, NULL, NULL, SW_SHOWNORMAL));
        if (nResult == SE_ERR_NOASSOC)
            AfxMessageBox(L"There is no application associated with the given file name extension.",
                          MB_ICONEXCLAMATION);
        return;
    }
    // Rows stay as they are while a load adds to them and counts them.
    if (IsLoaderRunning()) return;
    if (AfxMessageBox(L"File NOT Found!  Remove It from the List?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
    // Deleting a row can raise item-changed notifications; they are ignored here because
    // UpdateListStatus refreshes both panes once afterwards.
    m_bIgnoreListEvents = true;
    RemoveRow(nRow);
    UpdateListStatus();
    m_bIgnoreListEvents = false;
}

void CTALODlg::OnFileProperties()
{
    const int nRow = FirstSelectedRow();
    if (nRow < 0) return;
    const CString strPath = RowPath(nRow);
    SHELLEXECUTEINFOW sei = {};
    sei.cbSize = sizeof(sei);
    // The Properties verb comes from the shell's context menu handlers, which are consulted only
    // with this flag.
    sei.fMask = SEE_MASK_INVOKEIDLIST;
    sei.hwnd = m_hWnd;
    sei.lpVerb = L"Properties";
    sei.lpFile = strPath;
    sei.nShow = SW_SHOWNORMAL;
    ::ShellExecuteExW(&sei);  // the shell reports its own failures
}

void CTALODlg::OnFileRename()
{
    const int nRow = FirstSelectedRow();
    if (nRow < 0) return;
    // Saved before the edit starts, since OnListLabelEdited finds the new name already in the cell
    // and needs the old one both as the source of the move and to restore the cell.
    m_wndList.m_strEditOriginal = m_wndList.GetItemText(nRow, 0);
    m_wndList.BeginCellEdit(nRow, 0);
}

LRESULT CTALODlg::OnListLabelEdited(WPARAM wParam, LPARAM)
{
    const ReportCell* pCell = reinterpret_cast<const ReportCell*>(wParam);
    if (!pCell || pCell->nColumn != 0) return 0;
    const CString strFolder = m_wndList.GetItemText(pCell->nRow, 1);
    const CString strNewName = m_wndList.GetItemText(pCell->nRow, 0);
    // MoveFileW never replaces an existing file.
    if (!IsPlainFileName(strNewName) ||
        !::MoveFileW(strFolder + m_wndList.m_strEditOriginal, strFolder + strNewName)) {
        AfxMessageBox(L"Fail to Rename File!", MB_OK);
        m_wndList.SetItemText(pCell->nRow, 0, m_wndList.m_strEditOriginal);
    }
    return 0;
}

// Takes one row out of the list and its share out of the running totals. The row owns its
// FileItemInfo, so the pointer is fetched before the row goes and freed only after, when no list
// item refers to it. Callers hold m_bIgnoreListEvents meanwhile and call UpdateListStatus when
// done.
void CTALODlg::RemoveRow(int nRow)
{
    FileItemInfo* pInfo = reinterpret_cast<FileItemInfo*>(m_wndList.GetItemData(nRow));
    m_nFileCount -= 1;
    if (pInfo) {
        m_dTotalMB -= pInfo->sizeMB;
        m_dTotalSeconds -= pInfo->duration;
    }
    m_wndList.DeleteItem(nRow, FALSE);
    delete pInfo;
}

void CTALODlg::RemoveRowsWithStates(DWORD dwStates)
{
    if (IsLoaderRunning()) return;
    m_bIgnoreListEvents = true;
    m_wndList.SetRedraw(FALSE);
    // The search restarts from the top each time because a deletion moves later rows up: with rows
    // 2 and 3 selected, removing row 2 turns row 3 into row 2. The loop ends when no row matches.
    for (int nRow; (nRow = m_wndList.FindNextItemWithStates(dwStates, -1)) >= 0;) RemoveRow(nRow);
    UpdateListStatus();
    m_wndList.SetRedraw(TRUE);
    m_bIgnoreListEvents = false;
}

void CTALODlg::OnRemoveSelected()
{
    RemoveRowsWithStates(ITEMSTATE_SELECTED);
}

void CTALODlg::OnRemoveAll()
{
    RemoveRowsWithStates(ITEMSTATE_ANY);
}

void CTALODlg::OnSelectAll()
{
    // Otherwise each row that becomes selected could recount the whole selection; one update after
    // the loop of changes is enough.
    m_bIgnoreListEvents = true;
    m_wndList.ApplyStatesToItems(ITEMSTATE_ANY, ITEMSTATE_SELECTED);
    m_bIgnoreListEvents = false;
    UpdateSelectionStatus();
}

void CTALODlg::OnItemChangedFileList(NMHDR*, LRESULT* pResult)
{
    // A load adds rows, and the close leaves the list as it is.
    if (!g_bListBusy && !m_bLoading && !m_bIgnoreListEvents && !m_bClosing) UpdateSelectionStatus();
    *pResult = 0;
}

// wParam carries the sorted column and lParam the direction, nonzero for ascending.
LRESULT CTALODlg::OnListSorted(WPARAM wParam, LPARAM lParam)
{
    SetSortArrows(static_cast<int>(wParam), lParam != 0);
    return 0;
}

void CTALODlg::ShowSortArrows()
{
    // Only the first sort key gets an arrow; without keys the headers stay as they are.
    if (m_wndList.m_arrSortKeys.IsEmpty()) return;
    const ColumnSortInfo& key = m_wndList.m_arrSortKeys[0];
    SetSortArrows(key.nColumn, key.bAscending != 0);
}

void CTALODlg::SetSortArrows(int nColumn, bool bAscending)
{
    // Every header is written, so the arrow of the previously sorted column goes away. Image 1 is
    // ascending, 2 descending: sorting column 2 downwards gives 0, 0, 2, 0 and so on.
    for (int i = 0; i < m_wndList.GetColumnCount(); ++i)
        m_wndList.SetColumnHeaderImage(i, i == nColumn ? (bAscending ? 1 : 2) : 0, FALSE);
}

void CTALODlg::UpdateSelectionStatus()
{
    int nCount = 0;
    double dMB = 0.0, dSeconds = 0.0;
    // Starts at -1 so that row 0 is included. A row without a FileItemInfo is counted but adds no
    // size or time.
    for (int nRow = -1; (nRow = m_wndList.GetNextItem(nRow, LVNI_SELECTED)) >= 0;) {
        ++nCount;
        if (const FileItemInfo* pInfo = reinterpret_cast<const FileItemInfo*>(m_wndList.GetItemData(nRow))) {
            dMB += pInfo->sizeMB;
            dSeconds += pInfo->duration;
        }
    }
    m_wndStatusBar.SetPaneText(1, FormatSelectionStatus(nCount, dMB, dSeconds), TRUE);
}

// Uses the totals kept in the members rather than walking the rows, so whatever adds or removes a
// row must adjust all three.
void CTALODlg::ShowListTotals()
{
    const CString strText = FormatListStatus(m_nFileCount, m_dTotalMB, m_dTotalSeconds);
    SetStatusPane(0, strText, strText);
}

void CTALODlg::UpdateListStatus()
{
    m_wndList.RefreshRowColors(FALSE);
    ShowListTotals();
    UpdateSelectionStatus();
}

// Both timers serve as one-shots: a window timer repeats until killed, so each branch kills its
// own.
void CTALODlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_LAYOUT) {
        RecalcLayout();
        KillTimer(TIMER_LAYOUT);
    } else if (nIDEvent == TIMER_STATUS) {
        KillTimer(TIMER_STATUS);
        ShowListTotals();
        m_wndStatusBar.Invalidate(TRUE);
        m_wndStatusBar.UpdateWindow();
    }
    CResizeDlg::OnTimer(nIDEvent);
}
