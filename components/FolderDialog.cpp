/*
 * Runs the shell's folder browser as an MFC common dialog. The constructor fills m_bi with the
 * object's own address as lParam; during DoModal the shell passes it to BrowseCallbackProc, which
 * hands each message to its handler. The chosen path ends up in m_szFolderPath.
 */
#include "FolderDialog.h"

#include "CellText.h"

IMPLEMENT_DYNAMIC(CFolderDialog, CCommonDialog)

BEGIN_MESSAGE_MAP(CFolderDialog, CCommonDialog)
END_MESSAGE_MAP()

CFolderDialog::CFolderDialog(LPCTSTR title, LPCTSTR initialFolder, CWnd* pParent, UINT flags)
    : CCommonDialog(pParent)
{
    ZeroMemory(&m_bi, sizeof m_bi);
    m_szInitialFolder[0] = L'\0';
    m_szFolderPath[0] = L'\0';
    m_bi.hwndOwner = pParent ? pParent->GetSafeHwnd() : NULL;
    m_bi.pidlRoot = NULL;
    // The shell writes the chosen item's display name here, so it needs MAX_PATH characters; the
    // destructor frees it.
    m_bi.pszDisplayName = new WCHAR[MAX_PATH]();
    // Only the pointer is kept, so the caller's title must stay valid until DoModal returns.
    m_bi.lpszTitle = title;
    m_bi.ulFlags = flags;
    m_bi.lpfn = &CFolderDialog::BrowseCallbackProc;
    m_bi.lParam = reinterpret_cast<LPARAM>(this);
    m_bi.iImage = 0;
    // A folder too long for the buffer preselects nothing rather than a cut path.
    CopyPathBounded(m_szInitialFolder, MAX_PATH, initialFolder);
}

CFolderDialog::~CFolderDialog()
{
    delete[] m_bi.pszDisplayName;
    ZeroMemory(&m_bi, sizeof m_bi);
}

INT_PTR CFolderDialog::DoModal()
{
    // Replaces the constructor's owner; PostModal must follow on the cancel path too.
    m_bi.hwndOwner = PreModal();
    LPITEMIDLIST pidl = ::SHBrowseForFolderW(&m_bi);
    if (!pidl) {
        PostModal();
        return IDCANCEL;
    }
    // Fails for an item without a file system path, and the -1 below tells that from a cancel.
    const BOOL ok = ::SHGetPathFromIDListW(pidl, m_szFolderPath);
    ::CoTaskMemFree(pidl);
    PostModal();
    return ok ? IDOK : -1;
}

int CALLBACK CFolderDialog::BrowseCallbackProc(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData)
{
    CFolderDialog* dlg = reinterpret_cast<CFolderDialog*>(lpData);
    // The handlers send their messages to this window, which is set only while a callback runs.
    dlg->m_hBrowser = hwnd;
    int result = 0;
    switch (uMsg) {
    case BFFM_INITIALIZED:
        dlg->OnInitialized();
        break;
    case BFFM_SELCHANGED:
        dlg->OnSelChanged(reinterpret_cast<LPCITEMIDLIST>(lParam));
        break;
    case BFFM_VALIDATEFAILEDW:
        result = dlg->OnValidateFailed(reinterpret_cast<LPCWSTR>(lParam));
        break;
    case BFFM_IUNKNOWN:
        dlg->OnIUnknown(reinterpret_cast<IUnknown*>(lParam));
        break;
    default:
        break;
    }
    dlg->m_hBrowser = NULL;
    return result;
}

void CFolderDialog::OnInitialized()
{
    if (m_szInitialFolder[0])
        ::SendMessageW(m_hBrowser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(m_szInitialFolder));
}

void CFolderDialog::OnSelChanged(LPCITEMIDLIST pidl)
{
    // Without this flag the browser has no status text to fill.
    if (!(m_bi.ulFlags & BIF_STATUSTEXT)) return;
    WCHAR path[MAX_PATH] = {};
    if (::SHGetPathFromIDListW(pidl, path))
        ::SendMessageW(m_hBrowser, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
}

int CFolderDialog::OnValidateFailed(LPCWSTR)
{
    ::MessageBeep(MB_ICONHAND);
    return 1;  // keeps the browser open
}

void CFolderDialog::OnIUnknown(IUnknown*) {}
