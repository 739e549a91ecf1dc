// CDialog: modal and modeless dialogs from dialog templates.
//
// DoModal runs the framework's own message loop (CWnd::RunModalLoop), so
// that PreTranslateMessage runs on the target window and then its parents
// before the dialog's own PreTranslateMessage calls IsDialogMessage; the loop
// sends WM_KICKIDLE to the dialog whenever the queue runs empty.
#pragma once

#include "DataExchange.h"
#include "Wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    ~CDialog() override;

    // Runs the dialog modally: a NULL parent makes the application's main
    // window the owner, which is disabled meanwhile. Returns the value given to
    // EndDialog, or -1 when the dialog could not be created.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless; a NULL parent makes the main window the parent.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL,
                        HINSTANCE hInst = NULL);

    // Ends a modal dialog with nResult, or hides a modeless one.
    void EndDialog(int nResult);
    virtual BOOL OnInitDialog();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    void GotoDlgCtrl(CWnd* pWndCtrl);
    void NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
    DWORD GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }
    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

protected:
    virtual void OnOK();     // UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel(); // EndDialog(IDCANCEL)

    // The owner of a modal dialog (also used by common dialogs that run their own loop).
    HWND PreModal();
    void PostModal();

    DECLARE_MESSAGE_MAP()
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    LPCTSTR m_lpszTemplateName = NULL;
    CWnd* m_pParentWnd = NULL;

private:
    BOOL CreateFromResource(LPCTSTR lpszTemplateName, CWnd* pParentWnd);
    BOOL m_bModal = FALSE;
};

// A dialog of the system (file, folder, colour ...) that runs its own loop.
class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)

public:
    explicit CCommonDialog(CWnd* pParentWnd) : CDialog(static_cast<LPCTSTR>(NULL), pParentWnd) {}
};
