/*
 * Runs a resizable dialog that shows a report list with sample files, a link and a folder field.
 * OnInitDialog attaches the controls, anchors them and prepares the columns and header images;
 * AddSampleRows needs that done before it fills the list. ClickHeader sends the notification of a
 * real header click, and OnListSorted moves the arrow when the sort is reported. Browsing opens a
 * folder dialog that can confirm itself, so no user is needed.
 */
#include "DemoDialog.h"

#include "ComponentsTestSupport.h"

namespace {

// Answers OK by itself once the initial folder is selected.
class CAutoFolderDialog : public CFolderDialog {
public:
    using CFolderDialog::CFolderDialog;
    // When false, the dialog stays open until something else answers it.
    bool m_bAnswer = true;

protected:
    void OnSelChanged(LPCITEMIDLIST pidl) override
    {
        CFolderDialog::OnSelChanged(pidl);
        WCHAR path[MAX_PATH] = L"";
        // An item without a file system path fails the conversion and is passed over. The OK is
        // posted, not sent, so this selection callback returns before the dialog begins to close.
        if (m_bAnswer && ::SHGetPathFromIDListW(pidl, path) && lstrcmpiW(path, GetInitialFolder()) == 0)
            ::PostMessageW(GetBrowserWindow(), WM_COMMAND, IDOK, 0);
    }
};

// A 16 x 16 arrow drawn into an icon: none, up or down.
HICON MakeArrowIcon(int kind)
{
    HDC screen = ::GetDC(NULL);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would yield
    // another one.
    HBITMAP color = ::CreateCompatibleBitmap(screen, 16, 16);
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, NULL);
    ::ReleaseDC(NULL, screen);
    // In an icon mask white is transparent and black is opaque, so the white fill hides everything
    // and the black arrow opens its own shape. Kind 0 stays fully transparent.
    HGDIOBJ old = ::SelectObject(dc, mask);
    ::PatBlt(dc, 0, 0, 16, 16, WHITENESS);
    if (kind != 0) {
        // Kind 1 has its tip at y 5 above a base at y 10; otherwise the tip is at y 11 below a
        // base at y 6.
        const POINT up[3] = {{4, 10}, {12, 10}, {8, 5}}, down[3] = {{4, 6}, {12, 6}, {8, 11}};
        ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
        ::Polygon(dc, kind == 1 ? up : down, 3);
    }
    ::SelectObject(dc, color);
    // The colour bitmap has to be black wherever the mask is white, since those pixels are
    // combined with the background by XOR and another colour would show through.
    RECT all = {0, 0, 16, 16};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    if (kind != 0) {
        HBRUSH grey = ::CreateSolidBrush(RGB(90, 90, 150));
        HGDIOBJ oldBrush = ::SelectObject(dc, grey);
        const POINT up[3] = {{4, 10}, {12, 10}, {8, 5}}, down[3] = {{4, 6}, {12, 6}, {8, 11}};
        ::SelectObject(dc, ::GetStockObject(NULL_PEN));
        ::Polygon(dc, kind == 1 ? up : down, 3);
        ::SelectObject(dc, oldBrush);
        ::DeleteObject(grey);
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ICONINFO ii = {TRUE, 0, 0, mask, color};
    // CreateIconIndirect copies both bitmaps, so they are deleted here, while the icon itself
    // belongs to the caller.
    HICON icon = ::CreateIconIndirect(&ii);
    ::DeleteObject(mask);
    ::DeleteObject(color);
    return icon;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDemoDlg, CResizeDlg)
    ON_BN_CLICKED(IDC_DEMO_BROWSE, &CDemoDlg::OnBrowse)
    ON_MESSAGE(WM_REPORT_SORTED, &CDemoDlg::OnListSorted)
END_MESSAGE_MAP()

void CDemoDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_REPORT, m_list);
    DDX_Control(pDX, IDC_DEMO_LINK, m_link);
}

BOOL CDemoDlg::OnInitDialog()
{
    // Comes first because the data exchange gives m_list and m_link their windows, which the calls
    // below need.
    CResizeDlg::OnInitDialog();
    // The list takes up the growth in both directions. The controls under it follow the bottom
    // edge; of these the folder field also widens and the browse button follows the right edge.
    AddControl(IDC_REPORT, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_STRETCH);
    AddControl(IDC_DEMO_LABEL, ANCHOR_KEEP, ANCHOR_KEEP, ANCHOR_MOVE, ANCHOR_MOVE);
    AddControl(IDC_DEMO_FOLDER, ANCHOR_KEEP, ANCHOR_STRETCH, ANCHOR_MOVE, ANCHOR_MOVE);
    AddControl(IDC_DEMO_BROWSE, ANCHOR_MOVE, ANCHOR_MOVE, ANCHOR_MOVE, ANCHOR_MOVE);
    AddControl(IDC_DEMO_LINK, ANCHOR_KEEP, ANCHOR_KEEP, ANCHOR_MOVE, ANCHOR_MOVE, LAYOUT_REPAINT);

    m_list.m_pNotifyWnd = this;
    m_list.SetExtendedStyle(LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    m_list.SetExplorerTheme();
    struct Column {
        const wchar_t* caption;
        int format;
        int width;
    } columns[] = {{L"Name", LVCFMT_LEFT, 150}, {L"Path", LVCFMT_LEFT, 110}, {L"Type", LVCFMT_RIGHT, 65},
                   {L"Size(MB)", LVCFMT_RIGHT, 80}, {L"Last Modified", LVCFMT_RIGHT, 120},
                   {L"Duration", LVCFMT_RIGHT, 80}, {L"Frequency", LVCFMT_RIGHT, 90},
                   {L"Channel", LVCFMT_RIGHT, 75}};
    // The bound repeats the number of entries in columns and has to change with it. AddSampleRows
    // relies on the same order for its column numbers.
    for (int i = 0; i < 8; ++i) m_list.InsertColumn(i, columns[i].caption, columns[i].format, columns[i].width, -1);
    m_list.ShowColumn(4, FALSE);
    m_headerImages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 2);
    // The order fixes the image indexes OnListSorted uses: 0 blank, 1 up, 2 down. The image list
    // keeps its own copy, so each icon can be destroyed at once.
    for (int kind = 0; kind < 3; ++kind) {
        HICON icon = MakeArrowIcon(kind);
        m_headerImages.Add(icon);
        ::DestroyIcon(icon);
    }
    m_list.SetHeaderImageList(&m_headerImages);
    m_list.EnableHeaderSort(TRUE);
    m_list.SetSortKeys(nullptr, 0);
    m_list.EnableCellEditing(TRUE);
    m_list.AddEditableColumn(0);
    m_list.ShowEmptyHint(TRUE);
    m_link.SetLink(L"https://quillary.example/");
    return TRUE;
}

void CDemoDlg::AddSampleRows()
{
    struct Sample {
        const wchar_t* name;
        double mb;
        int rate;
        int channels;
        double seconds;
        bool error;
    } samples[] = {
        {L"Morning Tone.wma", 3.42, 44100, 2, 214.0, false},
        {L"Zebra Crossing.wma", 9.75, 22050, 1, 610.5, false},
        {L"broken header.wma", 0.01, 0, 0, 0.0, true},
        {L"apple.wma", 10.5, 48000, 2, 655.0, false},
        {L"Voice Memo 12.wma", 0.88, 8000, 1, 117.2, false},
        {L"Quiet Room.wma", 1.5, 32000, 2, 61.0, false},
    };
    for (const Sample& s : samples) {
        const int row = m_list.InsertItem(LVIF_TEXT | LVIF_STATE, m_list.GetItemCount(), L"", 0, 0, 0, 0);
        // The row stores only a raw pointer, while m_infos owns the record and must outlive the
        // row's use of it. Allocating each record separately keeps its address valid when the
        // vector grows.
        m_infos.push_back(std::make_unique<FileItemInfo>());
        FileItemInfo* info = m_infos.back().get();
        info->error = s.error ? 1 : 0;
        info->sampleRate = s.rate;
        info->channels = s.channels;
        info->sizeMB = s.mb;
        info->duration = s.seconds;
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(info));
        m_list.SetItemText(row, 0, s.name);
        m_list.SetItemText(row, 1, L"C:\\Music\\");
        m_list.SetItemText(row, 2, s.error ? L"Unknown" : L"WMA");
        if (s.error) m_list.SetCellTextColor(row, 2, RGB(255, 0, 0), FALSE);
        m_list.SetItemDouble(row, 3, s.mb, 2);
        m_list.SetItemText(row, 4, L"2026-12-17 10:00");
        wchar_t text[32];
        // Fractions of a second are cut off: 610.5 becomes 610 and is shown as 00:10:10.
        const int secs = static_cast<int>(s.seconds);
        wsprintfW(text, L"%02d:%02d:%02d", secs / 3600, secs % 3600 / 60, secs % 60);
        // An error row leaves duration, frequency and channel blank but still shows its size.
        m_list.SetItemText(row, 5, s.error ? L"" : text);
        wsprintfW(text, L"%d Hz", s.rate);
        m_list.SetItemText(row, 6, s.error ? L"" : text);
        m_list.SetItemText(row, 7, s.error ? L"" : (s.channels == 1 ? L"Mono" : L"Stereo"));
    }
}

BOOL CDemoDlg::RestorePlacement()
{
    m_strPlacementKey = kPlacementKey;
    return m_placement.Restore(m_hWnd, m_strPlacementKey, L"Position");
}

void CDemoDlg::ClickHeader(int column)
{
    // Sent synchronously, so the dialog has handled the click when this returns.
    SendHeaderClick(m_hWnd, m_list.GetSafeHwnd(), IDC_REPORT, column);
}

LRESULT CDemoDlg::OnListSorted(WPARAM wParam, LPARAM lParam)
{
    // Goes through all columns so that the previous arrow is cleared too. With wParam 3 and lParam
    // 0, column 3 gets image 2 and the others get image 0.
    for (int c = 0; c < m_list.GetColumnCount(); ++c)
        m_list.SetColumnHeaderImage(c, c == static_cast<int>(wParam) ? (lParam ? 1 : 2) : 0, FALSE);
    return 0;
}

void CDemoDlg::OnBrowse()
{
    // The last chosen folder is the starting point, so browsing again with automatic answering
    // confirms the same folder.
    CAutoFolderDialog dlg(L"Specify the Output Folder", m_strFolder, this,
                          BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE);
    // Set before DoModal, because the selection callback that reads it runs inside that call.
    dlg.m_bAnswer = m_bAnswerFolderDialog;
    // On cancel both the stored folder and the displayed text stay as they were.
    if (dlg.DoModal() == IDOK) {
        m_strFolder = dlg.m_szFolderPath;
        SetDlgItemText(IDC_DEMO_FOLDER, m_strFolder);
    }
}
