// CDialog: creation from templates, the modal run, ending, and the keyboard.
#include "Dialog.h"

#include "Internal.h"
#include "WinApp.h"

namespace {

// Every message of our dialogs passes our window procedure first; the dialog
// manager's own procedure only gets what the message map left unhandled.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

LPCDLGTEMPLATE LoadDialogTemplate(HINSTANCE hInst, LPCTSTR lpszTemplateName)
{
    HRSRC hResource = ::FindResource(hInst, lpszTemplateName, RT_DIALOG);
    if (hResource == NULL)
        return NULL;
    HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
    return hTemplate ? static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate)) : NULL;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog() = default;

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    if (m_hWnd == NULL)
        return;
    if (m_bModal)
        EndModalLoop(nResult);
    // Hides the window and gives the activation back to the owner (for a
    // modeless dialog that is all that ending means).
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (m_hWnd != NULL || lpDialogTemplate == NULL)
        return FALSE;
    if (hInst == NULL)
        hInst = AfxGetResourceHandle();
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParam(hInst, lpDialogTemplate,
                                            pParentWnd ? pParentWnd->m_hWnd : NULL, AfxDlgProc, 0);
    const BOOL bTaken = AfxUnhookWindowCreate();
    if (hWnd == NULL)
        return FALSE;
    if (!bTaken || m_hWnd != hWnd) {
        // Without the hook the dialog never saw WM_INITDIALOG through us: unusable.
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::CreateFromResource(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    return CreateIndirect(LoadDialogTemplate(hInst, lpszTemplateName), pParentWnd, hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    if (pParentWnd == nullptr) {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain != this)
            pParentWnd = pMain;
    }
    m_pParentWnd = pParentWnd;
    m_bModal = FALSE;
    return CreateFromResource(lpszTemplateName, pParentWnd);
}

HWND CDialog::PreModal()
{
    return afx::GetSafeOwner(m_pParentWnd ? m_pParentWnd->m_hWnd : NULL, this);
}

void CDialog::PostModal() {}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATE lpTemplate = LoadDialogTemplate(hInst, m_lpszTemplateName);
    if (lpTemplate == NULL)
        return -1;
    HWND hWndOwner = PreModal();
    BOOL bEnableOwner = FALSE;
    if (hWndOwner != NULL && hWndOwner != ::GetDesktopWindow() && ::IsWindowEnabled(hWndOwner)) {
        ::EnableWindow(hWndOwner, FALSE);
        bEnableOwner = TRUE;
    }
    m_nModalResult = -1;
    m_bModal = TRUE;
    m_bContinueModal = TRUE; // EndDialog inside OnInitDialog ends the run before it starts
    if (CreateIndirect(lpTemplate, CWnd::FromHandle(hWndOwner), hInst)) {
        if (m_bContinueModal) {
            const DWORD dwFlags = MLF_SHOWONIDLE | ((GetStyle() & DS_NOIDLEMSG) ? MLF_NOIDLEMSG : 0);
            RunModalLoop(dwFlags);
        }
        if (m_hWnd != NULL) {
            SetWindowPos(NULL, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    }
    // The owner gets the activation back before this window goes, so that
    // another application is not activated in between.
    if (bEnableOwner)
        ::EnableWindow(hWndOwner, TRUE);
    if (hWndOwner != NULL && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndOwner);
    m_bContinueModal = FALSE;
    DestroyWindow();
    m_bModal = FALSE;
    PostModal();
    return m_nModalResult;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Application commands (ids 0x8000 to 0xEFFF) go on to the application object.
    if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || nID < 0x8000 || nID >= 0xF000)
        return FALSE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl != nullptr)
        ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}
