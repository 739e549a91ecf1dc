// Conversion from the main window and the options come with the conversion
// window; until then their entries of the message map lead here and do nothing.
#include "TALODlg.h"

void CTALODlg::OnConvertAll() {}
void CTALODlg::OnConvertSelected() {}
void CTALODlg::OnOptions() {}

void CTALODlg::OnDblClkFileList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}
