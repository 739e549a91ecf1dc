// The file loader: the Add command runs the open-file dialog and adds the
// chosen files on a thread of its own, while the main window stays responsive.
#include "TALODlg.h"

#include "ListText.h"
#include "Processing.h"

namespace {

// Room for 2048 names of MAX_PATH + 1 characters and the final null.
constexpr DWORD kNameBufferSize = 2048 * 261 + 1;

UINT LoadFilesThreadProc(LPVOID pParam)
{
    static_cast<CTALODlg*>(pParam)->LoadFiles();
    return 0;
}

}  // namespace

int GetSystemIconIndex(const CString& strPath)
{
    SHFILEINFOW sfi = {};
    if (!::SHGetFileInfoW(strPath, 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | SHGFI_SMALLICON)) return 0;
    return sfi.iIcon;
}

void CTALODlg::OnAddFiles()
{
    m_bLoading = 0;  // a running loader stops after the file it is adding
    if (m_pLoadThread) {
        // The loader reaches this thread's windows through sent messages, so
        // they are served while it finishes.
        AfxWaitServingSentMessages(m_pLoadThread->m_hThread);
        delete m_pLoadThread;
        m_pLoadThread = NULL;
    }
    CWinThread* pThread = AfxBeginThread(LoadFilesThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!pThread) return;
    pThread->m_bAutoDelete = FALSE;
    m_pLoadThread = pThread;
    m_bLoaderRunning = 1;
    pThread->ResumeThread();
}

BOOL CTALODlg::IsLoaderRunning() const
{
    return m_bLoaderRunning != 0;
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
        if (dlg.DoModal() != IDOK) {
            m_bLoaderRunning = 0;
            return;
        }

        m_wndList.SetRedraw(FALSE);
        bStarted = true;
        BeginLoading();
        SetWindowText(L"Loading files, this may takes up to minutes, please wait...");
        for (POSITION pos = dlg.GetStartPosition(); pos != NULL;) {
            const CString strPath = dlg.GetNextPathName(pos);
            CFileFind finder;
            int nIcon = -1;
            BOOL bFound = finder.FindFile(strPath);
            while (bFound && m_bLoading) {
                bFound = finder.FindNextFile();
                AddFile(finder, nIcon);
            }
        }
    } catch (CException* e) {
        e->Delete();
        ReportLoadFailure();
    } catch (...) {
        ReportLoadFailure();
    }
    if (bStarted) EndLoading();
    m_bLoaderRunning = 0;
}

void CTALODlg::ReportLoadFailure()
{
    // A row whose properties were not read is never taken for conversion.
    if (m_nCurRow >= 0) {
        if (FileItemInfo* pInfo = reinterpret_cast<FileItemInfo*>(m_wndList.GetItemData(m_nCurRow)))
            pInfo->error = 1;
    }
    AfxMessageBox(L"An Error Occurred While Loading Files!", MB_ICONERROR);
}

void CTALODlg::BeginLoading()
{
    ::CoInitializeEx(NULL, COINIT_MULTITHREADED);
    g_dlgProcessing.CenterWindow(this);
    g_dlgProcessing.SetWindowText(L"");
    g_dlgProcessing.SetTimer(TIMER_SHOW_BUSY, 500);
    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) pSysMenu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // Rows are filled by index: no header click may reorder them meanwhile.
    m_wndList.LockHeaderSort(TRUE);
    m_bLoading = 1;
}

// The end of a load, complete or not: every step runs whatever happened
// before, so the list, the title and the system menu always come back.
void CTALODlg::EndLoading()
{
    auto step = [](auto&& fn) {
        try {
            fn();
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    };
    step([&] { g_dlgProcessing.ShowWindow(SW_HIDE); });
    step([&] {
        const CString strList = FormatListStatus(m_nFileCount, m_dTotalMB, m_dTotalSeconds);
        SetStatusPane(0, strList, strList);
        SetStatusPane(1, L" No file selected", L"No file selected");
    });
    m_wndList.LockHeaderSort(FALSE);
    step([&] { m_wndList.SortByKeys(0, m_wndList.CountItemsWithStates(ITEMSTATE_ANY) - 1, TRUE); });
    step([&] { ShowSortArrows(); });
    m_bLoading = 0;
    m_nCurRow = -1;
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

void CTALODlg::AddFile(CFileFind& finder, int& nIcon)
{
    SendMessage(WM_APPEND_FILE_ROW);
    m_nFileCount += 1;
    m_nCurRow = m_wndList.CountItemsWithStates(ITEMSTATE_ANY) - 1;
    FileItemInfo* pInfo = reinterpret_cast<FileItemInfo*>(m_wndList.GetItemData(m_nCurRow));
    if (!pInfo) AfxThrowMemoryException();

    const CString strName = finder.GetFileName();
    const CString strPath = finder.GetFilePath();
    m_wndList.SetItemText(m_nCurRow, 0, strName);
    g_dlgProcessing.SetWindowText(L"Reading  " + strPath);
    m_wndList.SetItemText(m_nCurRow, 1, strPath.Left(strPath.ReverseFind(L'\\') + 1));
    if (nIcon == -1) nIcon = GetSystemIconIndex(strPath);
    m_wndList.SetItemImage(m_nCurRow, 0, nIcon);

    pInfo->sizeMB = static_cast<double>(finder.GetLength()) / 1048576.0;
    m_wndList.SetItemDouble(m_nCurRow, 3, pInfo->sizeMB, 2);
    m_dTotalMB += pInfo->sizeMB;

    const CString strType = FileTypeOfName(strName);
    int nFormat = 0;
    pInfo->format = g_mapFormatByExtension.Lookup(strType, nFormat) ? static_cast<uint8_t>(nFormat) : 0;
    m_wndList.SetItemData(m_nCurRow, reinterpret_cast<DWORD_PTR>(pInfo));
    m_wndList.SetItemText(m_nCurRow, 2, strType);

    FILETIME ftWrite = {};
    if (finder.GetLastWriteTime(&ftWrite)) m_wndList.SetItemText(m_nCurRow, 4, FormatFileTime(ftWrite));
    FillFileProperties(strPath);
}

LRESULT CTALODlg::OnAppendFileRow(WPARAM, LPARAM)
{
    const int nRow = m_wndList.CountItemsWithStates(ITEMSTATE_ANY);
    const int nIndex = m_wndList.InsertItem(LVIF_TEXT | LVIF_STATE, nRow, L"", 0, 0, 0, 0);
    if (nIndex >= 0) m_wndList.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(new FileItemInfo()));
    return 0;
}
