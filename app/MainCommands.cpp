// The options come with the options dialog; until then their entry of the
// message map leads here and does nothing.
#include "TALODlg.h"

void CTALODlg::OnOptions() {}
