// CFileDialog: the system's open and save dialogs (GetOpenFileName /
// GetSaveFileName). The caller may point m_ofn.lpstrFile at a buffer of its
// own (with m_ofn.nMaxFile) before DoModal, for long multiple selections.
// An open dialog with OFN_ALLOWMULTISELECT outgrows that buffer when the
// names chosen need more room: m_ofn.lpstrFile then points at a buffer of
// the dialog object's own, and the caller's is left as it was.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <vector>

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
    // The multiple selection's hook (a child of the dialog, with no controls
    // of its own) and the dialog's OK, where the name buffer is grown.
    static UINT_PTR CALLBACK GrowingHook(HWND hHook, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK OkSubclass(HWND hDialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR uId,
                                       DWORD_PTR dwRefData);
    // Makes the name buffer big enough for the dialog's folder and the names
    // its name box holds; false when it could not.
    bool FitChoice(HWND hDialog);

    BOOL m_bOpenFileDialog;
    std::vector<TCHAR> m_grownFile; // the name buffer once it has outgrown the caller's
    CString m_strDefExt;
    CString m_strFilter; // with '|' turned into the terminating zeros the system wants
    TCHAR m_szFileName[MAX_PATH * 4];
    TCHAR m_szFileTitle[MAX_PATH];
};
