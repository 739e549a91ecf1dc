// The main window's close: everything that outlives the run is saved, and the
// process ends here with exit code 1.
#include "TALODlg.h"

#include "ListState.h"
#include "RingBuffer.h"
#include "WmaControl.h"

void CTALODlg::OnClose()
{
    if (m_bClosing) return;
    m_bLoading = 1;
    m_bClosing = 1;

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
