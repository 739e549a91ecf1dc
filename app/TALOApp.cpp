#include "TALOApp.h"

#include <commctrl.h>

#include "TALODlg.h"

CTALOApp theApp;

BEGIN_MESSAGE_MAP(CTALOApp, CWinAppEx)
END_MESSAGE_MAP()

CTALOApp::CTALOApp() : CWinAppEx(TRUE) {}

CTALOApp::~CTALOApp() {}

BOOL CTALOApp::InitInstance()
{
    // One instance per executable name. The handle stays open for the life of
    // the process; the system closes it at the end.
    HANDLE hSemaphore = ::CreateSemaphoreW(NULL, 1, 1, m_pszExeName);
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        if (hSemaphore) ::CloseHandle(hSemaphore);
        return FALSE;
    }

    AfxOleInit();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    AfxInitRichEdit2();
    CWinAppEx::InitInstance();
    SetRegistryKey(L"Velmora Corporation\\Quillary");

    // Never returns: the main window's close ends the process.
    CTALODlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
