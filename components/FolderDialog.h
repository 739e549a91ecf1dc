// CFolderDialog: the shell's folder browser as a modal dialog object. It
// preselects an initial folder, can show the selected path as status text,
// keeps the browser open (with an error beep) when a typed name cannot be
// validated, and hands back the chosen folder's file-system path.
#pragma once

#include "Framework.h"

#include <shlobj.h>

class CFolderDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFolderDialog)

public:
    // title must outlive the dialog; initialFolder may be NULL.
    CFolderDialog(LPCTSTR title, LPCTSTR initialFolder, CWnd* pParent, UINT flags);
    ~CFolderDialog() override;

    // IDOK with m_szFolderPath set, -1 when the chosen item has no
    // file-system path, IDCANCEL when the user cancelled.
    INT_PTR DoModal() override;

    WCHAR m_szFolderPath[MAX_PATH];

    LPCWSTR GetInitialFolder() const { return m_szInitialFolder; }
    HWND GetBrowserWindow() const { return m_hBrowser; }
    const BROWSEINFOW& GetBrowseInfo() const { return m_bi; }

protected:
    virtual void OnInitialized();
    virtual void OnSelChanged(LPCITEMIDLIST pidl);
    virtual int OnValidateFailed(LPCWSTR name);
    virtual void OnIUnknown(IUnknown* punk);
    static int CALLBACK BrowseCallbackProc(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);
    DECLARE_MESSAGE_MAP()

    BROWSEINFOW m_bi;
    WCHAR m_szInitialFolder[MAX_PATH];  // empty: no preselection
    HWND m_hBrowser = NULL;             // set only while a callback runs
};
