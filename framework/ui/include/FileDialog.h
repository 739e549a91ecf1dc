// CFileDialog: the system's open and save dialogs (GetOpenFileName /
// GetSaveFileName). The caller may point m_ofn.lpstrFile at a buffer of its
// own (with m_ofn.nMaxFile) before DoModal, for long multiple selections.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "CoreString.h"
#include "CoreTypes.h"
#include "Dialog.h"

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)

public:
    // lpszFilter: pairs of "text|pattern|", ending with "|".
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = NULL, LPCTSTR lpszFileName = NULL,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = NULL,
                CWnd* pParentWnd = NULL, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);

    OPENFILENAME m_ofn;

    // IDOK or IDCANCEL (also when the dialog could not be shown).
    INT_PTR DoModal() override;

    CString GetPathName() const; // the first chosen file
    CString GetFileName() const;
    // The chosen files one by one (multiple selection included).
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

private:
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFilter; // with '|' turned into the terminating zeros the system wants
    TCHAR m_szFileName[MAX_PATH * 4];
    TCHAR m_szFileTitle[MAX_PATH];
};
