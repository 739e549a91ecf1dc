// CReportCtrl: creation and style, rows and their records, cell colours,
// custom draw, the empty-list hint and destruction.
#include "ReportCtrl.h"

#include <commctrl.h>

#include "CellText.h"

std::atomic<int> g_bListBusy{0};
int g_bVistaOrLater = 1;

namespace {

// Report view with both scroll bars, never a small-icon view, never the
// list's own label editing: the control edits cells itself.
DWORD ForceReportStyle(DWORD style)
{
    return (style & ~0x2202u) | 0x50300001u;
}
const DWORD kForcedExStyle = LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES;

const wchar_t* const kHintTexts[4] = {
    L"Load your files by clicking the \"Add Files\" toolbar button",
    L"Right click items in the file list, then click the floating popup menu to perform various "
    L"file operations",
    L"Click the column header to sort the file list",
    L"Right click the column header, then click the floating popup menu to show/hide columns",
};

}  // namespace

BEGIN_MESSAGE_MAP(CReportCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CReportCtrl::OnColumnClick)
    ON_WM_LBUTTONDOWN()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CReportCtrl::OnCustomDraw)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(LVM_DELETECOLUMN, &CReportCtrl::OnDeleteColumn)
    ON_MESSAGE(LVM_INSERTCOLUMNW, &CReportCtrl::OnInsertColumn)
    ON_MESSAGE(LVM_SETCOLUMNWIDTH, &CReportCtrl::OnSetColumnWidth)
    ON_NOTIFY_EX(HDN_BEGINTRACKA, 0, &CReportCtrl::OnBeginTrack)
    ON_NOTIFY_EX(HDN_BEGINTRACKW, 0, &CReportCtrl::OnBeginTrack)
    ON_NOTIFY_EX(HDN_ENDDRAG, 0, &CReportCtrl::OnEndDrag)
    ON_NOTIFY_EX(HDN_TRACKA, 0, &CReportCtrl::OnTrack)
    ON_NOTIFY_EX(HDN_TRACKW, 0, &CReportCtrl::OnTrack)
    ON_NOTIFY_EX(HDN_DIVIDERDBLCLICKA, 0, &CReportCtrl::OnDividerDblClick)
    ON_NOTIFY_EX(HDN_DIVIDERDBLCLICKW, 0, &CReportCtrl::OnDividerDblClick)
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CReportCtrl::CReportCtrl() : m_pEdit(new CEdit) {}

CReportCtrl::~CReportCtrl()
{
    delete m_pEdit;
}

// --- Creation and style ---

BOOL CReportCtrl::Create(CWnd* pParent, UINT nID, LPCRECT pRect, DWORD dwStyle)
{
    CRect rc;
    if (pRect)
        rc = *pRect;
    else if (pParent)
        pParent->GetClientRect(&rc);
    return CListCtrl::Create(ForceReportStyle(dwStyle), rc, pParent, nID);
}

BOOL CReportCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = ForceReportStyle(cs.style);
    return CListCtrl::PreCreateWindow(cs);
}

void CReportCtrl::PreSubclassWindow()
{
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, ForceReportStyle(GetStyle()));
    ::SendMessage(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kForcedExStyle);
    CListCtrl::PreSubclassWindow();
}

int CReportCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    lpCreateStruct->style = ForceReportStyle(lpCreateStruct->style);
    if (CListCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    const DWORD ex = static_cast<DWORD>(::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    ::SendMessage(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ex | kForcedExStyle);
    return 0;
}

DWORD CReportCtrl::SetExtendedStyle(DWORD dwExStyle)
{
    return static_cast<DWORD>(
        ::SendMessage(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwExStyle | kForcedExStyle));
}

int CReportCtrl::SetExplorerTheme()
{
    return ApplyWindowTheme(m_hWnd, L"ListView", L"Explorer", NULL);
}

// --- Rows ---

int CReportCtrl::GetRowCount() const
{
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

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
    const int index = CListCtrl::InsertItem(nMask, nItem, lpszItem, nState, nStateMask, nImage, lParam);
    if (index < 0) return -1;
    AttachItemData(index);
    // A row put above the edited one moves it down; the edit follows it
    // rather than being committed on the user's behalf.
    if (IsEditing() && index <= m_editCell.nRow) {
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
    ReportItemData* rec = m_records.Create(static_cast<DWORD_PTR>(item.lParam), GetColumnCount(),
                                           ::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOW));
    item.lParam = reinterpret_cast<LPARAM>(rec);
    if (!::SendMessage(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        m_records.Free(item.lParam);
}

DWORD_PTR CReportCtrl::GetItemData(int nItem) const
{
    ReportItemData* rec = GetRecord(nItem);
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
        if (m_locked) ::LockWindowUpdate(NULL);
    }

private:
    bool m_locked;
};

}  // namespace

BOOL CReportCtrl::DeleteItem(int nItem, BOOL bSelectNext)
{
    if (IsEditing()) EndCellEdit(m_editCell.nRow != nItem);
    const int count = GetRowCount();
    if (bSelectNext && nItem >= -1 && nItem + 1 < count) {
        LVITEMW state = {};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        ::SendMessage(m_hWnd, LVM_SETITEMSTATE, nItem + 1, reinterpret_cast<LPARAM>(&state));
    }
    if (nItem >= 0) FreeRowRecord(m_hWnd, m_records, nItem);
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETEITEM, nItem, 0));
}

int CReportCtrl::DeleteItemsWithStates(DWORD dwStates)
{
    EndCellEdit(FALSE);
    const int count = GetRowCount();
    UpdateLock lock(m_hWnd);
    if (dwStates & ITEMSTATE_ANY) {
        for (int i = 0; i < count; ++i) FreeRowRecord(m_hWnd, m_records, i);
        ::SendMessage(m_hWnd, LVM_DELETEALLITEMS, 0, 0);
        return count;
    }
    if (dwStates == 0) return 0;
    int deleted = 0;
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

void CReportCtrl::ShowEmptyHint(BOOL bShow)
{
    m_bShowHint = bShow;
}

// --- Cell colours ---

namespace {

// Sets one entry of a colour list; entries missing at the end (a column
// inserted around the control) are filled in first.
void SetColour(CArray<COLORREF, COLORREF>& colours, int column, COLORREF color, COLORREF fill)
{
    while (colours.GetSize() <= column) colours.Add(fill);
    colours[column] = color;
}

}  // namespace

void CReportCtrl::SetCellTextColor(int nItem, int nSubItem, COLORREF color, BOOL bRedraw)
{
    const COLORREF system = ::GetSysColor(COLOR_WINDOWTEXT);
    if (color == static_cast<COLORREF>(-1)) color = system;
    const int rows = GetRowCount(), cols = GetColumnCount();
    const bool oneRow = nItem >= 0 && nItem < rows, oneCol = nSubItem >= 0 && nSubItem < cols;
    for (int r = oneRow ? nItem : 0; r < (oneRow ? nItem + 1 : rows); ++r) {
        ReportItemData* rec = GetRecord(r);
        if (!rec) continue;
        for (int c = oneCol ? nSubItem : 0; c < (oneCol ? nSubItem + 1 : cols); ++c)
            SetColour(rec->aTextColors, c, color, system);
    }
    if (bRedraw) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CReportCtrl::SetCellBackColor(int nItem, int nSubItem, COLORREF color, BOOL bRedraw)
{
    const COLORREF system = ::GetSysColor(COLOR_WINDOW);
    if (color == static_cast<COLORREF>(-1)) color = system;
    const int rows = GetRowCount(), cols = GetColumnCount();
    const bool oneRow = nItem >= 0 && nItem < rows, oneCol = nSubItem >= 0 && nSubItem < cols;
    for (int r = oneRow ? nItem : 0; r < (oneRow ? nItem + 1 : rows); ++r) {
        ReportItemData* rec = GetRecord(r);
        if (!rec) continue;
        for (int c = oneCol ? nSubItem : 0; c < (oneCol ? nSubItem + 1 : cols); ++c)
            SetColour(rec->aBackColors, c, color, system);
    }
    if (bRedraw) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

COLORREF CReportCtrl::GetCellTextColor(int nItem, int nSubItem) const
{
    const ReportItemData* rec = GetRecord(nItem);
    if (!rec || nSubItem < 0 || nSubItem >= rec->aTextColors.GetSize()) return static_cast<COLORREF>(-1);
    return rec->aTextColors[nSubItem];
}

COLORREF CReportCtrl::GetCellBackColor(int nItem, int nSubItem) const
{
    const ReportItemData* rec = GetRecord(nItem);
    if (!rec || nSubItem < 0 || nSubItem >= rec->aBackColors.GetSize()) return static_cast<COLORREF>(-1);
    return rec->aBackColors[nSubItem];
}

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
            rec->aTextColors.InsertAt(nColumn, text);
            rec->aBackColors.InsertAt(nColumn, back);
        } else {
            if (nColumn < rec->aTextColors.GetSize()) rec->aTextColors.RemoveAt(nColumn);
            if (nColumn < rec->aBackColors.GetSize()) rec->aBackColors.RemoveAt(nColumn);
        }
    }
}

// --- Drawing ---

void CReportCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    switch (cd->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYSUBITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const ReportItemData* rec = m_records.Find(cd->nmcd.lItemlParam);
        const int c = cd->iSubItem;
        if (rec && c >= 0 && c < rec->aTextColors.GetSize() && c < rec->aBackColors.GetSize()) {
            cd->clrText = rec->aTextColors[c];
            cd->clrTextBk = rec->aBackColors[c];
        }
        break;
    }
    default:
        break;
    }
}

void CReportCtrl::OnPaint()
{
    Default();
    DrawEmptyHint();
}

void CReportCtrl::DrawEmptyHint()
{
    if (!m_bShowHint || GetRowCount() > 0) return;
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    const int saved = ::SaveDC(dc);

    CRect rc;
    GetWindowRect(&rc);
    ScreenToClient(&rc);
    RECT item;
    HWND header = ListView_GetHeader(m_hWnd);
    if (header && ::SendMessage(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)))
        rc.top += item.bottom;

    const wchar_t* text = kHintTexts[(::GetTickCount() / 6000) & 3];
    LOGFONTW lf = {};
    lf.lfHeight = -::MulDiv(156, ::GetDeviceCaps(dc, LOGPIXELSY), 720);
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, L"Trebuchet MS", LF_FACESIZE);
    HFONT font = ::CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : NULL;

    SIZE extent = {};
    ::GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
    rc.top += rc.Height() / 2 - extent.cy;
    ::SetTextColor(dc, RGB(106, 106, 255));
    ::SetBkColor(dc, RGB(255, 255, 255));
    ::DrawTextW(dc, text, -1, &rc, DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);

    ::RestoreDC(dc, saved);
    if (oldFont) ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);
    if (font) ::DeleteObject(font);
}

void CReportCtrl::RepaintIfEmptyBeforeVista()
{
    if (!g_bVistaOrLater && GetRowCount() == 0) Invalidate(TRUE);
}

void CReportCtrl::OnSize(UINT nType, int cx, int cy)
{
    CListCtrl::OnSize(nType, cx, cy);
    if (!g_bVistaOrLater) Invalidate(TRUE);
}

void CReportCtrl::OnDestroy()
{
    DeleteItemsWithStates(ITEMSTATE_ANY);
    if (m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
    CListCtrl::OnDestroy();
}
