// Dialog data exchange: DoDataExchange binds controls to members (and, in
// general, moves data between them); UpdateData runs it.
#pragma once

#include <windows.h>

class CWnd;

// Thrown by CDataExchange::Fail and caught by UpdateData, which then returns FALSE.
struct CDataExchangeFailure {
    int nIDC; // the control that failed, -1 when unknown
};

class CDataExchange {
public:
    BOOL m_bSaveAndValidate; // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = NULL;

    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    // The dialog's control nIDC; a missing control fails the exchange.
    HWND PrepareCtrl(int nIDC);
    [[noreturn]] void Fail();
};

// Makes rControl the permanent, subclassed object of control nIDC (once).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
