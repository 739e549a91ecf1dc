// The file loader: the Add command runs the open-file dialog and adds the
// chosen files on a thread of its own, while the main window stays responsive.
#include "TALODlg.h"

#include "ListText.h"
#include "Processing.h"

namespace {

// Room for 2048 names of MAX_PATH + 1 characters and the final null, to
// begin with: the dialog grows it when the names chosen need more.
constexpr DWORD kNameBufferSize = 2048 * 261 + 1;

UINT LoadFilesThreadProc(LPVOID pParam)
{
    static_cast<CTALODlg*>(pParam)->LoadFiles();
    return 0;
}

// Files of these types may carry icons of their own; all others show their
// type's icon, which one look-up per type and load gives (a look-up costs
// milliseconds).
bool HasOwnIcon(const CString& strType)
{
    static const wchar_t* const kOwn[] = {L"EXE", L"ICO", L"LNK", L"CUR", L"ANI", L"URL", L"SCR", L"CPL"};
    for (const wchar_t* pszType : kOwn)
        if (strType == pszType) return true;
    return false;
}

// The window tests hold a load in a file without relying on its speed, as a
// slow file would: QUILLARY_LOAD_GATE, read at the first load, names a
// semaphore of which the loader takes one count for each file, once it has
// named the file it reads. Without the variable (every user's run) there is
// no gate.
HANDLE LoadGate()
{
    static const HANDLE hGate = [] {
        WCHAR szName[MAX_PATH];
        const DWORD nLength = ::GetEnvironmentVariableW(L"QUILLARY_LOAD_GATE", szName, MAX_PATH);
        return nLength > 0 && nLength < MAX_PATH ? ::OpenSemaphoreW(SYNCHRONIZE, FALSE, szName) : HANDLE(NULL);
    }();
    return hGate;
}

// Waits at the gate until it lets one file through or the load is told to stop.
void PassLoadGate(const std::atomic<bool>& bKeepLoading)
{
    const HANDLE hGate = LoadGate();
    if (!hGate) return;
    while (bKeepLoading && ::WaitForSingleObject(hGate, 10) == WAIT_TIMEOUT) {
    }
}

int GetSystemIconIndex(const CString& strPath)
{
    SHFILEINFOW sfi = {};
    if (!::SHGetFileInfoW(strPath, 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | SHGFI_SMALLICON)) return 0;
    return sfi.iIcon;
}

}  // namespace

void CTALODlg::OnAddFiles()
{
    // A batch's decoding stage uses the decoder control that a load would use.
    if (m_pBatch) return;
    m_bLoading = false;  // a running loader stops after the file it is adding
    if (m_pLoadThread) {
        // The loader reaches this thread's windows through sent messages, so
        // they are served while it finishes.
        AfxWaitServingSentMessages(m_pLoadThread->m_hThread);
        delete m_pLoadThread;
        m_pLoadThread = NULL;
    }
    // Set before the loader starts, so that a stop that comes while its
    // dialog is shown (an Add, the close) holds: the loader never sets it.
    m_bLoading = true;
    if (!AfxBeginOwnedThread(LoadFilesThreadProc, this, [this](CWinThread* pThread) { m_pLoadThread = pThread; }))
        m_bLoading = false;  // no loader: the list must not stay busy
}

BOOL CTALODlg::IsLoaderRunning() const
{
    // From the Add command until its thread has ended (the object and its
    // handle are kept until the next Add).
    return m_pLoadThread && ::WaitForSingleObject(m_pLoadThread->m_hThread, 0) == WAIT_TIMEOUT;
}

void CTALODlg::LoadFiles()
{
    bool bStarted = false;
    try {
        CFileDialog dlg(TRUE, L".wma", NULL, OFN_ALLOWMULTISELECT | OFN_NOCHANGEDIR, L"Wma File (*.wma)|*.wma||",
                        this);
        std::vector<WCHAR> names(kNameBufferSize);
        names[0] = 0;
        dlg.m_ofn.lpstrFile = names.data();
        dlg.m_ofn.nMaxFile = kNameBufferSize;
        if (m_bClosing || dlg.DoModal() != IDOK || m_bClosing) {
            m_bLoading = false;  // no load begins: the list is free
            return;
        }

        m_wndList.SetRedraw(FALSE);
        bStarted = true;
        BeginLoading();
        SetWindowText(L"Loading files, this may takes up to minutes, please wait...");
        // A close stops the load as the busy box's Cancel does, and for good.
        auto keepLoading = [this] { return m_bLoading && !m_bClosing; };
        CMap<CString, LPCTSTR, int, int&> iconByType;
        for (POSITION pos = dlg.GetStartPosition(); pos != NULL;) {
            const CString strPath = dlg.GetNextPathName(pos);
            const CString strType = FileTypeOfName(strPath.Mid(strPath.ReverseFind(L'\\') + 1));
            CFileFind finder;
            int nIcon = -1;
            if (!HasOwnIcon(strType)) iconByType.Lookup(strType, nIcon);
            BOOL bFound = finder.FindFile(strPath);
            while (bFound && keepLoading()) {
                bFound = finder.FindNextFile();
                AddFile(finder, nIcon);
            }
            if (nIcon != -1 && !HasOwnIcon(strType)) iconByType.SetAt(strType, nIcon);
        }
    } catch (CException* e) {
        e->Delete();
        ReportLoadFailure();
    } catch (...) {
        ReportLoadFailure();
    }
    if (bStarted)
        EndLoading();
    else
        m_bLoading = false;  // failed before a load began: the list is free
}

void CTALODlg::ReportLoadFailure()
{
    AfxMessageBox(L"An Error Occurred While Loading Files!", MB_ICONERROR);
}

void CTALODlg::BeginLoading()
{
    ::CoInitializeEx(NULL, COINIT_MULTITHREADED);
    g_dlgProcessing.CenterWindow(this);
    g_dlgProcessing.SetReadingPath(L"");
    g_dlgProcessing.SetWindowText(L"");
    g_dlgProcessing.SetTimer(TIMER_SHOW_BUSY, 500);
    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) pSysMenu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // No header click may reorder the rows while a load adds them.
    m_wndList.LockHeaderSort(TRUE);
}

// The end of a load, complete or not: every step runs whatever happened
// before, so the list, the title and the system menu always come back.
void CTALODlg::EndLoading()
{
    auto step = [](auto&& fn) { RunCatchingAll(fn); };
    step([&] { g_dlgProcessing.ShowWindow(SW_HIDE); });
    // The status texts, the sort and its arrows, in one go on the list's own thread.
    step([&] { SendMessage(WM_FILE_LOAD_ENDED); });
    m_bLoading = false;
    step([&] {
        g_dlgProcessing.KillTimer(TIMER_SHOW_BUSY);
        g_dlgProcessing.ShowWindow(SW_HIDE);
    });
    step([&] {
        if (CMenu* pSysMenu = GetSystemMenu(FALSE)) pSysMenu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    });
    step([&] { SetTimer(TIMER_STATUS, 100); });
    ::CoUninitialize();
    step([&] { SetWindowText(L"Quillary"); });
}

LRESULT CTALODlg::OnFileLoadEnded(WPARAM, LPARAM)
{
    ShowListTotals();
    SetStatusPane(1, L" No file selected", L"No file selected");
    m_wndList.LockHeaderSort(FALSE);
    m_wndList.SortByKeys(0, m_wndList.CountItemsWithStates(ITEMSTATE_ANY) - 1, TRUE);
    ShowSortArrows();
    return 0;
}

void CTALODlg::AddFile(CFileFind& finder, int& nIcon)
{
    // Everything about the file is gathered here, on the loader's thread; the
    // row is then added whole by the list's own thread, in one message.
    FileRow row;
    row.strName = finder.GetFileName();
    row.strPath = finder.GetFilePath();
    row.strFolder = row.strPath.Left(row.strPath.ReverseFind(L'\\') + 1);
    g_dlgProcessing.SetReadingPath(row.strPath);
    PassLoadGate(m_bLoading);
    if (!m_bLoading || m_bClosing) return;  // stopped while held: no row
    if (nIcon == -1) nIcon = GetSystemIconIndex(row.strPath);
    row.nIcon = nIcon;
    row.info.sizeMB = static_cast<double>(finder.GetLength()) / 1048576.0;
    row.strType = FileTypeOfName(row.strName);
    int nFormat = 0;
    row.info.format = g_mapFormatByExtension.Lookup(row.strType, nFormat) ? static_cast<uint8_t>(nFormat) : 0;
    FILETIME ftWrite = {};
    if (finder.GetLastWriteTime(&ftWrite)) row.strModified = FormatFileTime(ftWrite);
    FillFileProperties(row.strPath, row.info);
    if (SendMessage(WM_APPEND_FILE_ROW, 0, reinterpret_cast<LPARAM>(&row)) != 0) AfxThrowMemoryException();
}

// Appends the loader's row with its cells, its record and the totals. A
// failure leaves no row, or a row marked unreadable, and returns -1.
LRESULT CTALODlg::OnAppendFileRow(WPARAM, LPARAM lParam)
{
    const FileRow& row = *reinterpret_cast<const FileRow*>(lParam);
    int nRow = -1;
    bool bAdded = false;
    RunCatchingAll([&] {
        nRow = m_wndList.InsertItem(LVIF_TEXT | LVIF_STATE, m_wndList.CountItemsWithStates(ITEMSTATE_ANY), L"", 0, 0,
                                    0, 0);
        if (nRow < 0) return;
        FileItemInfo* pInfo = new FileItemInfo(row.info);
        m_wndList.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pInfo));
        m_nFileCount += 1;
        m_nCurRow = nRow;
        m_dTotalMB += pInfo->sizeMB;
        m_dTotalSeconds += pInfo->duration;

        m_wndList.SetItemText(nRow, 0, row.strName);
        m_wndList.SetItemText(nRow, 1, row.strFolder);
        m_wndList.SetItemImage(nRow, 0, row.nIcon);
        m_wndList.SetItemDouble(nRow, 3, pInfo->sizeMB, 2);
        m_wndList.SetItemText(nRow, 2, row.strType);
        m_wndList.SetItemText(nRow, 4, row.strModified);
        ShowFileProperties(nRow, *pInfo);
        bAdded = true;
    });
    if (bAdded) return 0;
    // A row whose cells were not all written is never taken for conversion.
    if (nRow >= 0)
        if (FileItemInfo* pInfo = reinterpret_cast<FileItemInfo*>(m_wndList.GetItemData(nRow))) pInfo->error = 1;
    return -1;
}
