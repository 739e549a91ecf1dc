#include "MendrakeApp.h"

#include "MendrakeDlg.h"

BEGIN_MESSAGE_MAP(CMendrakeApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CMendrakeApp::CMendrakeApp() : CWinApp(NULL) {}

CMendrakeApp theApp;

BOOL CMendrakeApp::InitInstance()
{
    AfxEnableControlContainer();
    // Provides the "RICHEDIT" class of the log; without it the dialog cannot be
    // created and the program ends without a word.
    AfxInitRichEdit();

    CMendrakeDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE; // no message loop of our own: the program ends with the dialog
}
