// CReportCtrl: multi-key sorting by header clicks, the row rewrite that
// carries states, records, images and texts to their new places, and the row
// colours after a sort.
#include "ReportCtrl.h"

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "FileItemInfo.h"

namespace {

// Everything of a row that moves with it when the sorted rows are rewritten.
struct ItemSnapshot {
    LPARAM param;  // the row's record
    DWORD dwStates;
    std::vector<int> images;
    std::vector<CString> texts;
};

std::string ToAnsi(const CString& text)
{
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), NULL, 0, NULL, NULL);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0) ::WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), &out[0], n, NULL, NULL);
    return out;
}

template <class T>
int Order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Redrawing off and the list busy for the time of a sort; both come back
// however the sort ends, an exception included.
class SortScope {
public:
    SortScope(CReportCtrl& list, std::atomic<bool>& running) : m_list(list), m_running(running)
    {
        g_bListBusy = 1;
        m_list.SetRedraw(FALSE);
    }
    ~SortScope()
    {
        if (!m_redrawRestored) {
            m_list.SetRedraw(TRUE);
            m_list.Invalidate(TRUE);
        }
        g_bListBusy = 0;
        m_running = false;
    }
    void RedrawRestored() { m_redrawRestored = true; }

private:
    CReportCtrl& m_list;
    std::atomic<bool>& m_running;
    bool m_redrawRestored = false;
};

}  // namespace

SortKeyList CReportCtrl::GetSortKeyList() const
{
    SortKeyList keys;
    for (INT_PTR i = 0; i < m_arrSortKeys.GetSize(); ++i) keys.push_back(m_arrSortKeys[i]);
    return keys;
}

void CReportCtrl::SetSortKeyList(const SortKeyList& keys)
{
    m_arrSortKeys.RemoveAll();
    for (const ColumnSortInfo& k : keys) m_arrSortKeys.Add(k);
}

void CReportCtrl::SetSortKeys(const ColumnSortInfo* pKeys, int nCount)
{
    SetSortKeyList(ValidateSortKeys(pKeys, nCount, GetColumnCount()));
}

void CReportCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    // No reordering while rows are being filled by index or another sort runs.
    if (m_bHeaderSortLocked || g_bListBusy || m_bSortRunning) return;
    const int column = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    SetSortKeyList(ApplyHeaderClick(GetSortKeyList(), column));
    EndCellEdit(TRUE);

    HWND header = ListView_GetHeader(m_hWnd);
    if (static_cast<unsigned>(column) < static_cast<unsigned>(GetColumnCount()) &&
        !(GetStyle() & LVS_NOCOLUMNHEADER) && header &&
        (::GetWindowLongPtr(header, GWL_STYLE) & HDS_BUTTONS)) {
        SortByKeys(0, GetRowCount() - 1, TRUE);
        *pResult = 0;
    }
}

void CReportCtrl::SortByKeys(int nFirst, int nLast, BOOL bTintSortColumn)
{
    if (m_arrSortKeys.IsEmpty()) return;
    // The edit box would otherwise stay over a row that moved away.
    EndCellEdit(TRUE);
    bool idle = false;
    if (!m_bSortRunning.compare_exchange_strong(idle, true)) return;

    SortScope scope(*this, m_bSortRunning);
    const SortKeyList keys = GetSortKeyList();
    if (keys.empty()) return;
    SortRowsByKeys(nFirst, nLast, keys);
    if (m_pNotifyWnd && m_pNotifyWnd->GetSafeHwnd())
        m_pNotifyWnd->PostMessage(WM_REPORT_SORTED, keys[0].nColumn, keys[0].bAscending);
    RefreshRowColors(bTintSortColumn);
    scope.RedrawRestored();
}

BOOL CReportCtrl::SortRows(int nFirst, int nLast, int nColumn, BOOL bAscending)
{
    SortKeyList keys = GetSortKeyList();
    if (keys.empty()) keys.push_back(ColumnSortInfo{nColumn, bAscending ? 1 : 0});
    keys[0] = ColumnSortInfo{nColumn, bAscending ? 1 : 0};
    return SortRowsByKeys(nFirst, nLast, keys);
}

BOOL CReportCtrl::SortRowsByKeys(int nFirst, int nLast, const SortKeyList& keys)
{
    const int rows = GetRowCount();
    if (!(0 <= nFirst && nFirst < nLast && nLast < rows)) return FALSE;

    std::vector<int> order(nLast - nFirst + 1);
    for (size_t k = 0; k < order.size(); ++k) order[k] = nFirst + static_cast<int>(k);
    auto cmp = [&](int a, int b) { return CompareByKeys(a, b, keys[0].nColumn, 0, keys,
        [this](int r1, int r2, int c) { return CompareCells(r1, r2, c); }); };
    QuickSortRows(order.data(), 0, static_cast<int>(order.size()) - 1, keys[0].bAscending != 0, cmp);

    const int cols = GetColumnCount();
    std::vector<ItemSnapshot> snapshots(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        ItemSnapshot& s = snapshots[k];
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = order[k];
        ::SendMessage(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        s.param = item.lParam;
        s.dwStates = GetItemStateFlags(order[k]);
        for (int c = 0; c < cols; ++c) {
            s.images.push_back(GetItemImage(order[k], c));
            s.texts.push_back(GetItemText(order[k], c));
        }
    }
    for (size_t k = 0; k < snapshots.size(); ++k) {
        const ItemSnapshot& s = snapshots[k];
        const int row = nFirst + static_cast<int>(k);
        ApplyItemStateFlags(row, s.dwStates);
        if (s.dwStates & ITEMSTATE_CHECKED) EnforceSingleCheck(row);
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        item.lParam = s.param;
        ::SendMessage(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 0; c < cols; ++c) {
            SetItemImage(row, c, s.images[c]);
            CListCtrl::SetItemText(row, c, s.texts[c]);
        }
    }
    return TRUE;
}

int CReportCtrl::CompareRows(int nRow1, int nRow2, int nColumn, int nKeyIndex) const
{
    return CompareByKeys(nRow1, nRow2, nColumn, nKeyIndex, GetSortKeyList(),
                         [this](int r1, int r2, int c) { return CompareCells(r1, r2, c); });
}

int CReportCtrl::CompareCells(int nRow1, int nRow2, int nColumn) const
{
    if (nColumn == 3 || nColumn == 6 || nColumn == 7) {
        // Rows without a record compare as all zero.
        static const FileItemInfo none;
        const FileItemInfo* a = reinterpret_cast<const FileItemInfo*>(GetItemData(nRow1));
        const FileItemInfo* b = reinterpret_cast<const FileItemInfo*>(GetItemData(nRow2));
        if (!a) a = &none;
        if (!b) b = &none;
        if (nColumn == 3) return Order(a->sizeMB, b->sizeMB);
        if (nColumn == 6)
            return Order(static_cast<uint32_t>(a->sampleRate), static_cast<uint32_t>(b->sampleRate));
        return Order(static_cast<uint32_t>(a->channels), static_cast<uint32_t>(b->channels));
    }
    const std::string a = ToAnsi(GetItemText(nRow1, nColumn));
    const std::string b = ToAnsi(GetItemText(nRow2, nColumn));
    const int r = std::strcmp(a.c_str(), b.c_str());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void CReportCtrl::RefreshRowColors(BOOL bTintSortColumn)
{
    SetRedraw(FALSE);
    const int cols = GetColumnCount();
    const int primary = m_arrSortKeys.IsEmpty() ? -1 : m_arrSortKeys[0].nColumn;
    const COLORREF fill = ::GetSysColor(COLOR_WINDOW);
    for (int r = 0; r < GetRowCount(); ++r) {
        ReportItemData* rec = GetRecord(r);
        if (!rec) continue;
        const FileItemInfo* info = reinterpret_cast<const FileItemInfo*>(rec->dwData);
        const bool error = info && info->error != 0;
        while (rec->aBackColors.GetSize() < cols) rec->aBackColors.Add(fill);
        for (int c = 0; c < cols; ++c)
            rec->aBackColors[c] = SortedRowBackColor(r, error, bTintSortColumn && c == primary);
    }
    SetRedraw(TRUE);
    Invalidate(TRUE);
    UpdateWindow();
}
