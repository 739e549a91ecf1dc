// The main window's close: everything that outlives the run is saved, and the
// process ends here with exit code 1.
#include "TALODlg.h"

#include "ConvProg.h"
#include "ListState.h"
#include "Processing.h"
#include "RingBuffer.h"
#include "WmaControl.h"

namespace {

// A dialog of the file loader (its open-file dialog, its error box) is
// ended, so that the loader can stop without the user.
BOOL CALLBACK EndLoaderDialog(HWND hWnd, LPARAM)
{
    wchar_t szClass[16] = {};
    if (::IsWindowVisible(hWnd) && ::GetClassNameW(hWnd, szClass, 16) && wcscmp(szClass, L"#32770") == 0)
        ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

void CTALODlg::OnClose()
{
    if (m_bClosing) return;
    m_bClosing = true;
    // A close that reaches this disabled window during a run (End task, a
    // posted close) ends the run as Cancel answered Yes does, and a running
    // load as the busy box's Cancel does: the rings and the decoder control
    // are freed only once no thread of either can use them.
    if (m_pBatch) m_pBatch->EndRun();
    StopLoader();

    delete g_pDecodeRing;
    g_pDecodeRing = NULL;
    delete g_pEncodeRing;
    g_pEncodeRing = NULL;

    SaveSettings();
    m_placement.Save(m_hWnd, kMainPlacementKey, L"Position");
    SaveListState();

    g_pWmaControl.Release();
    ::CoUninitialize();

    CResizeDlg::OnClose();
    EndDialog(1);
    ::TerminateProcess(::GetCurrentProcess(), 1);
}

void CTALODlg::StopLoader()
{
    if (!IsLoaderRunning()) return;
    CProcessing::StopLoading();
    // Its dialogs are ended until it has ended: one it shows after a round
    // (the open-file dialog still being made, an error box) would otherwise
    // wait for a user. The loader reaches this thread's windows through sent
    // messages, so they are served meanwhile.
    do {
        ::EnumThreadWindows(m_pLoadThread->m_nThreadID, EndLoaderDialog, 0);
    } while (!AfxWaitServingSentMessages(m_pLoadThread->m_hThread, FALSE, 50) && IsLoaderRunning());
}

void CTALODlg::SaveListState()
{
    // A list whose set-up never ran (the frame failed) must not wipe the saved state.
    const int nColumns = m_wndList.GetSafeHwnd() ? m_wndList.GetColumnCount() : 0;
    if (nColumns == 0) return;

    std::vector<ColumnRecord> columns;
    for (int i = 0; i < nColumns; ++i) {
        const BOOL bVisible = m_wndList.IsColumnVisible(i);
        int nWidth = 0;
        if (bVisible)
            nWidth = static_cast<int>(m_wndList.SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i)));
        else if (const ColumnState* pState = m_wndList.GetColumnState(i))
            nWidth = pState->nSavedWidth;
        columns.push_back(ColumnRecord{bVisible ? 1 : 0, nWidth});
    }
    std::vector<BYTE> bytes = BuildColumnEntry(columns);
    AfxGetApp()->WriteProfileBinary(L"FileList", L"Column", bytes.data(), static_cast<UINT>(bytes.size()));

    bytes = BuildSortEntry(m_wndList.m_arrSortKeys.GetData(), static_cast<int>(m_wndList.m_arrSortKeys.GetSize()));
    AfxGetApp()->WriteProfileBinary(L"FileList", L"SortEx", bytes.data(), static_cast<UINT>(bytes.size()));
}

void CTALODlg::OnExit()
{
    PostMessage(WM_CLOSE);
}
