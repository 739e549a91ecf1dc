/*
 * Builds the main window and brings the program to its working state. OnInitDialog runs the whole
 * start-up, and its order matters: the folders are known before "Config.ini" is sought, the
 * decoder control exists before the list is set up, and the settings are loaded before the status
 * bar shows them. The list's columns and sort keys come from the profile section "FileList", with
 * the tables here as fallback, while the encoder options come from "Config.ini". Other code
 * reaches the window and the decoder through the globals filled here.
 */
#include "TALODlg.h"

#include <shellapi.h>
#include <shlwapi.h>

#include "AboutDlg.h"
#include "ConversionTask.h"
#include "ListState.h"
#include "PathsAndChoices.h"
#include "Processing.h"
#include "Settings.h"
#include "SettingsFile.h"
#include "WmaControl.h"

CTALODlg* g_pMainDlg = NULL;
// Keys are compared with case, so a lookup must pass the extension in capitals, as in "WMA". The
// 10 is the map's allocation step, not a limit on entries.
CMap<CString, LPCTSTR, int, int&> g_mapFormatByExtension(10);

namespace {


struct ColumnDef {
    const wchar_t* pszCaption;
    int nFormat;
};
// A column's position here is its index everywhere: in g_nDefColumnWidths, in the stored column
// records and in the editable column 0. Moving an entry means moving its width too, and it changes
// what records already stored refer to.
const ColumnDef kColumns[] = {
    {L"Name", LVCFMT_LEFT},        {L"Path", LVCFMT_LEFT},      {L"Type", LVCFMT_RIGHT},
    {L"Size(MB)", LVCFMT_RIGHT},   {L"Last Modified", LVCFMT_RIGHT}, {L"Duration", LVCFMT_RIGHT},
    {L"Frequency", LVCFMT_RIGHT},  {L"Channel", LVCFMT_RIGHT},
};
constexpr int kColumnCount = sizeof(kColumns) / sizeof(kColumns[0]);

}  // namespace

const int g_nDefColumnWidths[kColumnCount] = {150, 150, 65, 85, 120, 88, 96, 88};

// The handler for ID_OPTIONS is defined beside the options dialog, not with the others here.
BEGIN_MESSAGE_MAP(CTALODlg, CResizeDlg)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_MESSAGE(WM_REPORT_SORTED, &CTALODlg::OnListSorted)
    ON_MESSAGE(WM_APPEND_FILE_ROW, &CTALODlg::OnAppendFileRow)
    ON_MESSAGE(WM_FILE_LOAD_ENDED, &CTALODlg::OnFileLoadEnded)
    ON_WM_SIZE()
    ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, &CTALODlg::OnToolTipText)
    ON_COMMAND(ID_FILE_OPEN_SELECTED, &CTALODlg::OnFileOpen)
    ON_COMMAND(ID_LIST_REMOVE_SELECTED, &CTALODlg::OnRemoveSelected)
    ON_COMMAND(ID_LIST_REMOVE_ALL, &CTALODlg::OnRemoveAll)
    ON_NOTIFY(NM_RCLICK, IDC_FILE_LIST, &CTALODlg::OnRClickFileList)
    ON_NOTIFY(NM_DBLCLK, IDC_FILE_LIST, &CTALODlg::OnDblClkFileList)
    ON_MESSAGE_VOID(WM_KICKIDLE, &CTALODlg::OnKickIdle)
    ON_WM_CLOSE()
    ON_COMMAND(ID_LIST_SELECT_ALL, &CTALODlg::OnSelectAll)
    ON_MESSAGE(WM_REPORT_CELL_EDITED, &CTALODlg::OnListLabelEdited)
    ON_COMMAND(ID_FILE_RENAME, &CTALODlg::OnFileRename)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FILE_LIST, &CTALODlg::OnItemChangedFileList)
    ON_COMMAND(ID_FILE_PROPERTIES, &CTALODlg::OnFileProperties)
    ON_COMMAND(ID_FILE_ADD, &CTALODlg::OnAddFiles)
    ON_COMMAND(ID_CONVERT_ALL, &CTALODlg::OnConvertAll)
    ON_COMMAND(ID_PROGRAM_EXIT, &CTALODlg::OnExit)
    ON_COMMAND(ID_CONVERT_SELECTED, &CTALODlg::OnConvertSelected)
    ON_COMMAND(ID_OPTIONS, &CTALODlg::OnOptions)
    ON_WM_INITMENUPOPUP()
    ON_COMMAND(ID_DOWNLOAD_OSTRAWIND, &CTALODlg::OnDownloadOstrawind)
    ON_COMMAND(ID_ABOUT, &CTALODlg::OnAbout)
    ON_WM_TIMER()
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

CTALODlg::CTALODlg(CWnd* pParent) : CResizeDlg(IDD_MAIN_DIALOG, pParent)
{
    m_hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    m_hAccel = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAIN_ACCEL));
    m_nCurRow = -1;
}

CTALODlg::~CTALODlg()
{
    m_ilSystem.Detach();  // the system's list, shared by every program
}

void CTALODlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_FILE_LIST, m_wndList);
}

BOOL CTALODlg::OnInitDialog()
{
    CResizeDlg::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        CString strAbout;
        strAbout.LoadString(IDS_ABOUTBOX);
        if (!strAbout.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAbout);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The busy box is created once and kept hidden, so that a load only has to show it.
    g_dlgProcessing.Create(IDD_PROCESSING, this);
    g_dlgProcessing.ShowWindow(SW_HIDE);
    HideSizeGrip();  // the status bar has a grip of its own

    g_pMainDlg = this;
    ::CoInitialize(NULL);  // OLE is initialised already; paired with the close
    // The low byte of the version is the major number: Windows 7 reports 6.1, a low word of
    // 0x0106, and so gives 6. SetUpList chooses its styles by this flag, so it must be set before
    // that call.
    g_bVistaOrLater = LOBYTE(LOWORD(::GetVersion())) >= 6;
    m_bClosing = false;
    g_mapFormatByExtension.SetAt(L"WMA", AUDIO_FORMAT_WMA);

    // This default stays in force when no settings file exists yet, because nothing is read in
    // that case.
    g_strOutputFolder = GetDefaultOutputFolder();
    // GetSettingsFilePath builds on this variable, so it must be filled before the settings file
    // is looked for.
    g_strSettingsFolder = GetSettingsFolder();
    // A folder that cannot be made is reported, but the start goes on.
    if (!::PathFileExistsW(g_strSettingsFolder) && !CreateFolderPath(g_strSettingsFolder)) {
        CString strText;
        strText.Format(L"Fail to create folder %s !!", g_strSettingsFolder);
        AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
    }
    CreateOrLoadSettingsFile();

    if (!CreateDecoderControl()) {
        // The process ends here: without the decoder nothing can be listed or converted.
        EndDialog(1);
        ::TerminateProcess(::GetCurrentProcess(), 1);
    }

    if (!CreateFrame()) return -1;

    m_bLoading = false;
    AddControl(IDC_FILE_LIST, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_STRETCH, 0);
    AddControl(AFX_IDW_STATUS_BAR, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_MOVE, ANCHOR_MOVE, 0);
    SetUpList();

    m_dTotalSeconds = 0.0;
    m_dTotalMB = 0.0;
    m_pLoadThread = NULL;
    m_nFileCount = 0;

    LayOutStatusBar();

    m_strPlacementKey = kMainPlacementKey;
    try {
        // When Restore returns FALSE the window opens maximized. An exception is swallowed and the
        // values m_placement then holds are applied, so a placement that cannot be restored does
        // not stop the start.
        if (!m_placement.Restore(m_hWnd, m_strPlacementKey, L"Position")) {
            ShowWindow(SW_SHOWMAXIMIZED);
            UpdateWindow();
        }
    } catch (CException* e) {
        e->Delete();
        m_placement.Apply(m_hWnd);
    }

    g_pDecodeRing = new RingBuffer<int, 1>(RING_CAPACITY);
    g_pEncodeRing = new RingBuffer<int, 1>(RING_CAPACITY);
    if (g_bVistaOrLater) m_wndList.SetExplorerTheme();
    // Runs after both the settings file and LayOutStatusBar, since it writes text made from the
    // settings into a status bar pane.
    UpdateEncoderStatus();
    return TRUE;
}

void CTALODlg::CreateOrLoadSettingsFile()
{
    const CString strPath = GetSettingsFilePath();
    if (::PathFileExistsW(strPath)) {
        LoadSettings();
        return;
    }
    CFileException error;
    // A new file holds only the UTF-16 mark, so there is nothing to load and the settings keep
    // their present values. A failure is shown with its cause, and the session continues without
    // the file.
    if (!::CreateSettingsFile(strPath, &error)) error.ReportError(MB_ICONERROR);
}

// Creates the decoder object, puts it in the running state and asks it for the control interface,
// each step only if the one before succeeded. On success g_pWmaControl owns a reference that lasts
// beyond this method. On failure the pointer is NULL, the user has been told, and FALSE makes
// OnInitDialog end the process.
BOOL CTALODlg::CreateDecoderControl()
{
    try {
        IUnknown* pUnknown = NULL;
        HRESULT hr = ::CoCreateInstance(CLSID_WMAFile2, NULL, CLSCTX_ALL, IID_IUnknown,
                                        reinterpret_cast<void**>(&pUnknown));
        if (SUCCEEDED(hr)) {
            hr = ::OleRun(pUnknown);
            if (SUCCEEDED(hr))
                hr = pUnknown->QueryInterface(IID_IWmaFileControl, reinterpret_cast<void**>(&g_pWmaControl));
            // Drops only the reference from the creation, whether or not the later steps worked;
            // the interface obtained above holds its own.
            pUnknown->Release();
        }
        if (SUCCEEDED(hr) && g_pWmaControl) return TRUE;
        g_pWmaControl = NULL;
        MessageBox(L"Error on CreateInstance ActiveX WMAFile2!\nRun \"Mendrake.exe\" to fix it.", L"Error !",
                   MB_ICONERROR);
        AfxMessageBox(L"Error on Initializing ActiveX Controls!\nRun \"Mendrake.exe\" to fix it.", MB_ICONERROR);
    } catch (...) {
        g_pWmaControl = NULL;
        MessageBox(L"Error on CreateInstance ActiveX WMAFile2!\nRun \"Mendrake.exe\" to fix it.", L"Error !",
                   MB_ICONERROR);
    }
    return FALSE;
}

void CTALODlg::SetUpList()
{
    m_wndList.m_pNotifyWnd = this;
    if (g_bVistaOrLater) {
        m_wndList.SetExtendedStyle(LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT |
                                   LVS_EX_HEADERDRAGDROP);
        m_wndList.SetExplorerTheme();
    } else {
        m_wndList.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT |
                                   LVS_EX_HEADERDRAGDROP);
    }

    LPBYTE pColumnData = NULL;
    UINT nColumnBytes = 0;
    const BOOL bColumns = AfxGetApp()->GetProfileBinary(L"FileList", L"Column", &pColumnData, &nColumnBytes);
    // The result is indexed below for every column, so it must have kColumnCount entries even when
    // nothing was stored; bPresent tells which of them hold a record.
    const std::vector<StoredColumn> stored =
        ParseColumnEntry(bColumns ? pColumnData : NULL, nColumnBytes, kColumnCount);
    // GetProfileBinary allocates the buffer and leaves it to the caller. It is still NULL when
    // there was no entry, which delete[] accepts.
    delete[] pColumnData;

    m_wndList.EnableToolTips(TRUE);
    for (int i = 0; i < kColumnCount; ++i) {
        // Without a stored record column 3, "Size(MB)", gets 85; with one, the stored width wins.
        const int nWidth = stored[i].bPresent ? stored[i].record.nWidth : g_nDefColumnWidths[i];
        m_wndList.InsertColumn(i, kColumns[i].pszCaption, kColumns[i].nFormat, nWidth, -1);
    }
    // Hiding waits until all columns are inserted, so that the insertion indexes match the table.
    for (int i = 0; i < kColumnCount; ++i)
        if (stored[i].bPresent && !stored[i].record.bVisible) m_wndList.ShowColumn(i, FALSE);

    SHFILEINFOW sfi = {};
    // The path serves only to obtain the system's small-icon list; the icon index returned in sfi
    // is not used. The list is borrowed, which is why the destructor detaches it instead of
    // letting m_ilSystem destroy it.
    HIMAGELIST hSystem = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoW(L"C:\\", 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (hSystem) {
        m_ilSystem.Attach(hSystem);
        m_wndList.SetImageList(&m_ilSystem);
    }

    m_ilHeader.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 2);
    // The order fixes the image indexes: 0 for unsorted, 1 for ascending, 2 for descending.
    for (UINT nIcon : {IDI_SORT_NONE, IDI_SORT_ASCENDING, IDI_SORT_DESCENDING})
        m_ilHeader.Add(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIcon)));
    m_wndList.SetHeaderImageList(&m_ilHeader);
    m_wndList.EnableHeaderSort(TRUE);

    LPBYTE pSortData = NULL;
    UINT nSortBytes = 0;
    if (AfxGetApp()->GetProfileBinary(L"FileList", L"SortEx", &pSortData, &nSortBytes)) {
        const std::vector<ColumnSortInfo> keys = ParseSortEntry(pSortData, nSortBytes);
        m_wndList.SetSortKeys(keys.data(), static_cast<int>(keys.size()));
    } else {
        m_wndList.SetSortKeys(NULL, 0);  // {column 0, ascending}
    }
    delete[] pSortData;

    m_wndList.EnableCellEditing(TRUE);
    // Column 0 is "Name", the only column made editable here.
    m_wndList.AddEditableColumn(0);
    m_wndList.ShowEmptyHint(TRUE);
}

void CTALODlg::OnAbout()
{
    CAboutDlg dlg;
    dlg.DoModal();
}

void CTALODlg::OnDownloadOstrawind()
{
    ::ShellExecuteW(NULL, L"open", kOstrawindDownload, NULL, NULL, SW_SHOWNORMAL);
}
