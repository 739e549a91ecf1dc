// Conversion from the main window comes with the conversion window; until then
// its entries of the message map lead here and do nothing.
#include "TALODlg.h"

void CTALODlg::OnConvertAll() {}
void CTALODlg::OnConvertSelected() {}

void CTALODlg::OnDblClkFileList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}
