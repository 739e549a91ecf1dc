/*
 * Runs the About box: binds the homepage link to its control, then sets its address as the dialog
 * opens.
 */
#include "AboutDlg.h"

#include "resource.h"

const wchar_t kQuillaryHomepage[] = L"www.quillary.example";
const wchar_t kOstrawindDownload[] = L"http://www.velmora.example/Downloads/Ostrawind.zip";

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

CAboutDlg::~CAboutDlg() {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_HOMEPAGE, m_linkHomepage);
}

BOOL CAboutDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, so m_linkHomepage is attached to its control before
    // SetLink uses it.
    CDialog::OnInitDialog();
    m_linkHomepage.SetLink(kQuillaryHomepage);
    // No close box: OK and Esc end the box.
    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) pSysMenu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    return TRUE;
}
