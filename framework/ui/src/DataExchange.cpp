/*
 * Finds a dialog's controls for data exchange and reports failure by throwing
 * CDataExchangeFailure. PrepareCtrl remembers the control it found, so that a later Fail can name
 * it and give it the focus.
 */
#include "DataExchange.h"

#include "Wnd.h"

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = NULL;
    if (nIDC != 0 && nIDC != -1)
        hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == NULL)
        throw CDataExchangeFailure{nIDC};
    m_hWndLastControl = hWndCtrl;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    // Outside a save there is no entry to correct: the focus stays and the id is -1.
    if (!m_bSaveAndValidate)
        throw CDataExchangeFailure{-1};
    // Put the user back on the control that failed.
    if (m_hWndLastControl != NULL)
        ::SetFocus(m_hWndLastControl);
    throw CDataExchangeFailure{m_hWndLastControl ? ::GetDlgCtrlID(m_hWndLastControl) : -1};
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd != NULL)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        pDX->Fail();
}
