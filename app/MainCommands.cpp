// The file list's commands and notifications. Adding files, their commands
// and conversion come with the file loader and the conversion window; until
// then the entries of the message map lead here and do nothing.
#include "TALODlg.h"

LRESULT CTALODlg::OnListSorted(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CTALODlg::OnAppendFileRow(WPARAM, LPARAM)
{
    return 0;
}

void CTALODlg::OnFileOpen() {}
void CTALODlg::OnRemoveSelected() {}
void CTALODlg::OnRemoveAll() {}
void CTALODlg::OnSelectAll() {}
void CTALODlg::OnFileRename() {}
void CTALODlg::OnFileProperties() {}
void CTALODlg::OnAddFiles() {}
void CTALODlg::OnConvertAll() {}
void CTALODlg::OnConvertSelected() {}
void CTALODlg::OnOptions() {}

void CTALODlg::OnRClickFileList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CTALODlg::OnDblClkFileList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CTALODlg::OnItemChangedFileList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

LRESULT CTALODlg::OnListLabelEdited(WPARAM, LPARAM)
{
    return 0;
}

void CTALODlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_LAYOUT) {
        RecalcLayout();
        KillTimer(TIMER_LAYOUT);
    }
    CResizeDlg::OnTimer(nIDEvent);
}
