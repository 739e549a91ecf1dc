// Converting from the main window: the rows of the file list become a batch
// that runs under a modal progress dialog.
#include "TALODlg.h"

#include "ConvProg.h"
#include "PathsAndChoices.h"
#include "RingBuffer.h"
#include "Settings.h"
#include "TaskBuilder.h"


void CTALODlg::OnConvertAll()
{
    Convert(FALSE);
}

void CTALODlg::OnConvertSelected()
{
    Convert(TRUE);
}

void CTALODlg::OnDblClkFileList(NMHDR*, LRESULT*)
{
    // A double click that converted leaves no edit box over the name once the
    // progress dialog has closed: a key and Enter would rename the source.
    if (m_wndList.CountItemsWithStates(ITEMSTATE_SELECTED) != 0 && Convert(TRUE)) m_wndList.CancelClickEdit();
}

BOOL CTALODlg::Convert(BOOL bSelectedOnly)
{
    // A load or a sort may still move or add rows; one batch at a time uses
    // the rings, which a frame that failed to build never made.
    if (g_bListBusy || m_bLoading || m_bClosing) return FALSE;
    // A loader that has shown the end of its load (the title back) may not
    // have ended its thread yet: only that is left, and it is waited for.
    if (IsLoaderRunning()) AfxWaitServingSentMessages(m_pLoadThread->m_hThread);
    if (m_pBatch || !g_pDecodeRing || !g_pEncodeRing) return FALSE;
    if (!bSelectedOnly && m_wndList.CountItemsWithStates(ITEMSTATE_ANY) < 1) return FALSE;

    CConvProg dlg(NULL);
    dlg.m_nTotalSamples = 0;
    // The worker tries again for each file and reports a failure there; a
    // relative folder is never made here, in whatever the current folder is.
    EnsureOutputFolder(g_strOutputFolder);

    // Nothing else changes the list while this runs on its thread: the count
    // is asked once.
    const int nRows = m_wndList.CountItemsWithStates(ITEMSTATE_ANY);
    CReportCtrl::RowSummary row;
    for (int nRow = 0; nRow < nRows; ++nRow) {
        if (!m_wndList.ReadRowSummary(nRow, row)) continue;
        if (bSelectedOnly && !row.bSelected) continue;
        const FileItemInfo* pInfo = reinterpret_cast<const FileItemInfo*>(row.dwData);
        if (!pInfo || pInfo->error != 0) continue;  // its properties were unreadable
        const CConversionTask task = BuildConversionTask(row.strText1, row.strText0, pInfo->format, pInfo->sampleRate,
                                                         pInfo->channels, uint64_t(pInfo->totalSamples));
        dlg.m_nTotalSamples += task.m_nOutSamples;
        dlg.m_arrTasks.Add(task);
    }
    if (dlg.m_arrTasks.GetSize() == 0) return FALSE;
    // The close ends this batch before it frees what the batch uses.
    struct RunningBatch {
        CConvProg*& pBatch;
        RunningBatch(CConvProg*& p, CConvProg* pDlg) : pBatch(p) { pBatch = pDlg; }
        ~RunningBatch() { pBatch = NULL; }
    } running(m_pBatch, &dlg);
    dlg.DoModal();
    return TRUE;
}
