// CReportCtrl: creation and style, custom draw, the empty-list hint and
// destruction. Rows, records and cell colours are in ReportRows.cpp.
#include "ReportCtrl.h"

#include <commctrl.h>

std::atomic<bool> g_bListBusy{false};
bool g_bVistaOrLater = true;

namespace {

// Report view with both scroll bars, never a small-icon view, never the
// list's own label editing: the control edits cells itself.
const DWORD kDroppedStyle = LVS_NOSCROLL | LVS_EDITLABELS | LVS_SMALLICON;
const DWORD kForcedStyle = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | LVS_REPORT;
// Clearing LVS_SMALLICON also takes care of the list view: LVS_LIST is 3, without the bit of value
// 2 it is 1, which is LVS_REPORT. Applying the function twice changes nothing more, so each way of
// creating the control can call it.
DWORD ForceReportStyle(DWORD style)
{
    return (style & ~kDroppedStyle) | kForcedStyle;
}
// Added wherever this class sets the extended style, so a caller cannot switch these two off
// through SetExtendedStyle.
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

// The edit object lives as long as the control, while its window is destroyed earlier, in
// OnDestroy.
CReportCtrl::~CReportCtrl()
{
    delete m_pEdit;
}

// --- Creation and style ---

BOOL CReportCtrl::Create(CWnd* pParent, UINT nID, LPCRECT pRect, DWORD dwStyle)
{
    CRect rc;
    // An explicit rectangle wins; without one the list fills the parent's client area.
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

// Covers a control attached to an existing window, such as one from a dialog template, whose
// creation did not pass through PreCreateWindow.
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
    // The message replaces the whole extended style when its mask is 0, so the present bits are
    // read and kept.
    const DWORD ex = static_cast<DWORD>(::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    ::SendMessage(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ex | kForcedExStyle);
    return 0;
}

// Bits left out of dwExStyle are cleared, apart from the forced ones. Returns the previous style.
DWORD CReportCtrl::SetExtendedStyle(DWORD dwExStyle)
{
    return static_cast<DWORD>(
        ::SendMessage(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwExStyle | kForcedExStyle));
}

int CReportCtrl::SetExplorerTheme()
{
    return ApplyWindowTheme(m_hWnd, L"ListView", L"Explorer", NULL);
}

// --- Drawing ---

void CReportCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    // Each stage must ask for the next: the list reports items only after CDRF_NOTIFYITEMDRAW, and
    // cells only after CDRF_NOTIFYSUBITEMDRAW.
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
        // A row without a record, or a column beyond either colour array, keeps the list's default
        // colours.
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

void CReportCtrl::ShowEmptyHint(BOOL bShow)
{
    m_bShowHint = bShow;
}

void CReportCtrl::OnPaint()
{
    // The list paints first, since the hint goes on top of its empty area.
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
    // The bottom of the first header item is the header's height, so the hint is placed below the
    // header. A header without items leaves the area as it is.
    if (header && ::SendMessage(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)))
        rc.top += item.bottom;

    // Changes the text every six seconds of system uptime: 13000 ms gives index 2. The mask of 3
    // fits exactly four texts.
    const wchar_t* text = kHintTexts[(::GetTickCount() / 6000) & 3];
    LOGFONTW lf = {};
    // 15.6 points, written as 156 tenths over 720 per inch; at 96 dpi this gives -21. The negative
    // sign asks for character height, without internal leading.
    lf.lfHeight = -::MulDiv(156, ::GetDeviceCaps(dc, LOGPIXELSY), 720);
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, L"Trebuchet MS", LF_FACESIZE);
    HFONT font = ::CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : NULL;

    SIZE extent = {};
    ::GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
    // Starts the text one line height above the middle: an area 200 high and a line of 24 move the
    // top down by 76.
    rc.top += rc.Height() / 2 - extent.cy;
    ::SetTextColor(dc, RGB(106, 106, 255));
    ::SetBkColor(dc, RGB(255, 255, 255));
    ::DrawTextW(dc, text, -1, &rc, DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);

    ::RestoreDC(dc, saved);
    // A font must not be selected into a device context when it is deleted, so this comes before
    // DeleteObject.
    if (oldFont) ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);
    if (font) ::DeleteObject(font);
}

void CReportCtrl::RepaintIfEmptyBeforeVista()
{
    // The hint is drawn over the list's own painting, so an empty list is redrawn in full while
    // header dividers or columns are being dragged.
    if (!g_bVistaOrLater && GetRowCount() == 0) Invalidate(TRUE);
}

void CReportCtrl::OnSize(UINT nType, int cx, int cy)
{
    CListCtrl::OnSize(nType, cx, cy);
    if (!g_bVistaOrLater) Invalidate(TRUE);
}

void CReportCtrl::OnDestroy()
{
    // Done while the list window still exists, because removing rows needs it. The edit window
    // goes next, and the base class has its turn last.
    DeleteItemsWithStates(ITEMSTATE_ANY);
    if (m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
    CListCtrl::OnDestroy();
}
