// CReportCtrl: multi-key sorting by header clicks, the row rewrite that
// carries states, records, images and texts to their new places, and the row
// colours after a sort.
#include "ReportCtrl.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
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

// One cell's text and image with a single message; a text that fills the
// buffer is read again whole.
void ReadCell(const CListCtrl& list, int row, int col, CString& text, int& image)
{
    wchar_t buf[512];
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = col;
    item.pszText = buf;
    item.cchTextMax = 512;
    buf[0] = L'\0';
    if (!::SendMessageW(list.GetSafeHwnd(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) {
        image = -1;
        text = list.GetItemText(row, col);
        return;
    }
    image = item.iImage;
    const wchar_t* got = item.pszText ? item.pszText : L"";  // the list may point at its own copy
    if (got == buf && wcsnlen(buf, 512) >= 511)
        text = list.GetItemText(row, col);
    else
        text = got;
}

// Redrawing off and the list busy for the time of a sort; both come back
// however the sort ends, an exception included.
class SortScope {
public:
    SortScope(CReportCtrl& list, std::atomic<bool>& running) : m_list(list), m_running(running)
    {
        g_bListBusy = true;
        m_list.SetRedraw(FALSE);
    }
    ~SortScope()
    {
        if (!m_redrawRestored) {
            m_list.SetRedraw(TRUE);
            m_list.Invalidate(TRUE);
        }
        g_bListBusy = false;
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
    // Every header click commits a running edit, also one that cannot sort.
    EndCellEdit(TRUE);
    // No reordering while rows are being filled by index or another sort runs.
    if (m_bHeaderSortLocked || g_bListBusy || m_bSortRunning) return;
    const int column = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    SetSortKeyList(ApplyHeaderClick(GetSortKeyList(), column));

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

// Each key value is read once, and a tie-breaking column only for the rows
// whose earlier keys tie, so the comparisons send almost no messages; rows are
// compared where they stand, since none moves before all are ordered.
BOOL CReportCtrl::SortRowsByKeys(int nFirst, int nLast, const SortKeyList& keys)
{
    const int rows = GetRowCount();
    if (!(0 <= nFirst && nFirst < nLast && nLast < rows)) return FALSE;
    const int n = nLast - nFirst + 1;

    std::vector<int> columns;  // the key columns, each once
    for (const ColumnSortInfo& k : keys)
        if (std::find(columns.begin(), columns.end(), k.nColumn) == columns.end()) columns.push_back(k.nColumn);
    std::vector<std::vector<CellKey>> cache(columns.size(), std::vector<CellKey>(n));
    std::vector<std::vector<char>> cached(columns.size(), std::vector<char>(n, 0));
    auto value = [&](size_t c, int row) -> const CellKey& {
        const int i = row - nFirst;
        if (!cached[c][i]) {
            ReadCellKey(row, columns[c], cache[c][i]);
            cached[c][i] = 1;
        }
        return cache[c][i];
    };
    for (int i = 0; i < n; ++i) value(0, nFirst + i);
    auto cell = [&](int r1, int r2, int column) {
        const size_t c = std::find(columns.begin(), columns.end(), column) - columns.begin();
        return CompareCellKeys(value(c, r1), value(c, r2));
    };
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = nFirst + i;
    // A row compared with itself (the pivot) ties on every key without reading them.
    QuickSortRows(order.data(), 0, n - 1, keys[0].bAscending != 0, [&](int a, int b) {
        return a == b ? 0 : CompareByKeys(a, b, keys[0].nColumn, 0, keys, cell);
    });

    bool moves = false;
    for (int k = 0; k < n && !moves; ++k) moves = order[k] != nFirst + k;
    if (!moves) return TRUE;  // a list in order already (a load of files named in order) costs no more

    // The list moves its rows itself, each whole with its states, record,
    // images and texts, in the order found: one message instead of one per cell.
    const std::vector<LPARAM> params = ReadRowParams();
    std::unordered_map<LPARAM, int> rank;
    for (int r = 0; r < rows; ++r) rank.emplace(params[r], r);
    if (static_cast<int>(rank.size()) == rows) {
        for (int k = 0; k < n; ++k) rank[params[order[k]]] = nFirst + k;
        if (::SendMessage(m_hWnd, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&rank),
                          reinterpret_cast<LPARAM>(&CompareByRank)))
            return TRUE;
    }
    // Rows whose parameters the list cannot tell apart (rows without a record
    // of their own) are rewritten cell by cell.
    RewriteRows(nFirst, order);
    return TRUE;
}

int CALLBACK CReportCtrl::CompareByRank(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    const auto& rank = *reinterpret_cast<const std::unordered_map<LPARAM, int>*>(lParamSort);
    const auto a = rank.find(lParam1), b = rank.find(lParam2);
    if (a == rank.end() || b == rank.end()) return 0;
    return a->second < b->second ? -1 : (a->second > b->second ? 1 : 0);
}

std::vector<LPARAM> CReportCtrl::ReadRowParams() const
{
    const int rows = GetRowCount();
    std::vector<LPARAM> params(rows, 0);
    for (int r = 0; r < rows; ++r) {
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = r;
        if (::SendMessage(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) params[r] = item.lParam;
    }
    return params;
}

// Writes row nFirst + k from the row order[k] stood in; only the rows that
// move are read back and rewritten, and of them only the cells that differ.
void CReportCtrl::RewriteRows(int nFirst, const std::vector<int>& order)
{
    const int n = static_cast<int>(order.size());
    const int cols = GetColumnCount();
    std::vector<ItemSnapshot> before(n);  // row nFirst + i as it stands
    std::vector<bool> read(n, false);
    auto snapshot = [&](int i) -> const ItemSnapshot& {
        ItemSnapshot& s = before[i];
        if (read[i]) return s;
        read[i] = true;
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = nFirst + i;
        ::SendMessage(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        s.param = item.lParam;
        s.dwStates = GetItemStateFlags(nFirst + i);
        s.images.resize(cols);
        s.texts.resize(cols);
        for (int c = 0; c < cols; ++c) ReadCell(*this, nFirst + i, c, s.texts[c], s.images[c]);
        return s;
    };
    // Every moving row is read before any is written.
    for (int k = 0; k < n; ++k)
        if (order[k] != nFirst + k) {
            snapshot(k);
            snapshot(order[k] - nFirst);
        }
    for (int k = 0; k < n; ++k) {
        const int row = nFirst + k;
        const ItemSnapshot& now = before[k];
        const ItemSnapshot& wanted = before[order[k] - nFirst];
        if (order[k] == row) continue;
        // Focus moves away from a row by itself when another row takes it.
        if (wanted.dwStates != now.dwStates || (wanted.dwStates & ITEMSTATE_FOCUSED)) {
            ApplyItemStateFlags(row, wanted.dwStates);
            if (wanted.dwStates & ITEMSTATE_CHECKED) EnforceSingleCheck(row);
        }
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        item.lParam = wanted.param;
        ::SendMessage(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 0; c < cols; ++c) {
            LVITEMW cell = {};
            cell.iItem = row;
            cell.iSubItem = c;
            if (wanted.images[c] != now.images[c]) {
                cell.mask |= LVIF_IMAGE;
                cell.iImage = wanted.images[c];
            }
            if (wanted.texts[c] != now.texts[c]) {
                cell.mask |= LVIF_TEXT;
                cell.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(wanted.texts[c]));
            }
            if (cell.mask) ::SendMessage(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&cell));
        }
    }
}

int CReportCtrl::CompareRows(int nRow1, int nRow2, int nColumn, int nKeyIndex) const
{
    return CompareByKeys(nRow1, nRow2, nColumn, nKeyIndex, GetSortKeyList(),
                         [this](int r1, int r2, int c) { return CompareCells(r1, r2, c); });
}

int CReportCtrl::CompareCells(int nRow1, int nRow2, int nColumn) const
{
    CellKey a, b;
    ReadCellKey(nRow1, nColumn, a);
    ReadCellKey(nRow2, nColumn, b);
    return CompareCellKeys(a, b);
}

void CReportCtrl::ReadCellKey(int nRow, int nColumn, CellKey& key) const
{
    if (nColumn == 3 || nColumn == 6 || nColumn == 7) {
        // A row without a record counts as all zero.
        const FileItemInfo* info = reinterpret_cast<const FileItemInfo*>(GetItemData(nRow));
        key.isNumber = true;
        if (!info)
            key.number = 0.0;
        else if (nColumn == 3)
            key.number = info->sizeMB;
        else  // frequency and channels compare as unsigned 32-bit numbers
            key.number = static_cast<uint32_t>(nColumn == 6 ? info->sampleRate : info->channels);
        return;
    }
    key.isNumber = false;
    key.text = ToAnsi(GetItemText(nRow, nColumn));
}

int CReportCtrl::CompareCellKeys(const CellKey& a, const CellKey& b)
{
    if (a.isNumber && b.isNumber) return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    const int r = std::strcmp(a.text.c_str(), b.text.c_str());  // bytes, as unsigned characters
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
