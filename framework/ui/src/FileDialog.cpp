#include "FileDialog.h"

#include <commctrl.h>

#include <algorithm>

#include "WinApp.h"

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD /*dwSize*/, BOOL /*bVistaStyle*/)
    : CCommonDialog(pParentWnd), m_ofn(), m_bOpenFileDialog(bOpenFileDialog), m_szFileName(), m_szFileTitle()
{
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH * 4;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.hInstance = AfxGetResourceHandle();
    // Explorer style: a multiple selection comes back as zero-separated names.
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    if (bOpenFileDialog && (dwFlags & OFN_ALLOWMULTISELECT)) {
        // A hook without a template keeps the dialog's look; only the sizing
        // that a hook turns off must be asked for again.
        m_ofn.Flags |= OFN_ENABLEHOOK | OFN_ENABLESIZING;
        m_ofn.lpfnHook = GrowingHook;
        m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    }
    if (lpszDefExt != NULL) {
        m_strDefExt = lpszDefExt;
        if (m_strDefExt.GetLength() > 0 && m_strDefExt[0] == TEXT('.'))
            m_strDefExt = m_strDefExt.Mid(1);
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName != NULL)
        lstrcpyn(m_szFileName, lpszFileName, MAX_PATH * 4);
    if (lpszFilter != NULL) {
        m_strFilter = lpszFilter;
        // One zero more than the text (and its terminator after it): however
        // the text ends, the list ends with two zeros.
        LPTSTR pch = m_strFilter.GetBuffer(m_strFilter.GetLength() + 1);
        for (LPTSTR p = pch; *p != 0;) {
            LPTSTR pNext = ::CharNext(p); // before the zero: CharNext stays on one
            if (*p == TEXT('|'))
                *p = 0;
            p = pNext;
        }
        m_ofn.lpstrFilter = pch; // the buffer stays ours: no other member touches m_strFilter
    }
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = PreModal();
    const BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    PostModal();
    return bResult ? IDOK : IDCANCEL;
}

// The dialog copies the chosen names into lpstrFile as its OK is handled,
// before it tells the hook (CDN_FILEOK), and Wine copies them whatever
// nMaxFile says: the buffer must be grown before. The dialog's OK (its
// button, Enter, a double click) comes as its own WM_COMMAND, which the hook
// does not see, so the dialog is subclassed for it; a selection in its list
// (CDN_SELCHANGE) grows the buffer at once as well.
UINT_PTR CALLBACK CFileDialog::GrowingHook(HWND hHook, UINT message, WPARAM /*wParam*/, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* pThis = reinterpret_cast<CFileDialog*>(reinterpret_cast<OPENFILENAME*>(lParam)->lCustData);
        ::SetWindowSubclass(::GetParent(hHook), OkSubclass, 0, reinterpret_cast<DWORD_PTR>(pThis));
        return FALSE; // the focus stays where the dialog puts it
    }
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == CDN_SELCHANGE) {
        const OFNOTIFY* pNotify = reinterpret_cast<OFNOTIFY*>(lParam);
        reinterpret_cast<CFileDialog*>(pNotify->lpOFN->lCustData)->FitChoice(::GetParent(hHook));
    }
    return 0;
}

LRESULT CALLBACK CFileDialog::OkSubclass(HWND hDialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR uId,
                                         DWORD_PTR dwRefData)
{
    auto* pThis = reinterpret_cast<CFileDialog*>(dwRefData);
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && !pThis->FitChoice(hDialog)) {
        // Without the room the names would be cut (or written past the
        // buffer): the OK is refused, and the dialog stays.
        ::MessageBeep(MB_ICONERROR);
        return 0;
    }
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(hDialog, OkSubclass, uId);
    return ::DefSubclassProc(hDialog, message, wParam, lParam);
}

bool CFileDialog::FitChoice(HWND hDialog)
{
    // Both sizes count their terminating zero. The names take no more room
    // than the box's text: several come quoted, with a blank between them.
    // One more zero ends the list.
    const LRESULT nFolder = ::SendMessage(hDialog, CDM_GETFOLDERPATH, 0, 0);
    const LRESULT nSpec = ::SendMessage(hDialog, CDM_GETSPEC, 0, 0);
    const size_t nNeeded = size_t(std::max<LRESULT>(nFolder, 0) + std::max<LRESULT>(nSpec, 0) + 1);
    if (nNeeded <= m_ofn.nMaxFile)
        return true;
    try {
        // Half as much again at least: a selection made item by item grows
        // the need in small steps.
        std::vector<TCHAR> grown(std::max<size_t>(nNeeded, m_ofn.nMaxFile + m_ofn.nMaxFile / 2), 0);
        std::copy(m_ofn.lpstrFile, m_ofn.lpstrFile + m_ofn.nMaxFile, grown.begin());
        m_grownFile.swap(grown);
    } catch (...) {
        return false;
    }
    m_ofn.lpstrFile = m_grownFile.data();
    m_ofn.nMaxFile = DWORD(m_grownFile.size());
    return true;
}

CString CFileDialog::GetPathName() const
{
    POSITION pos = GetStartPosition();
    return pos ? GetNextPathName(pos) : CString();
}

CString CFileDialog::GetFileName() const
{
    CString strPath = GetPathName();
    return strPath.Mid(strPath.ReverseFind(TEXT('\\')) + 1);
}

POSITION CFileDialog::GetStartPosition() const
{
    return m_ofn.lpstrFile[0] ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : NULL;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    LPCTSTR lpsz = reinterpret_cast<LPCTSTR>(pos);
    if (lpsz == NULL) 
        return CString();
    LPCTSTR lpszFirst = m_ofn.lpstrFile;
    const int nFirstLength = lstrlen(lpszFirst);
    // One file: the whole path. Several: the folder, then one name after another.
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || lpszFirst[nFirstLength + 1] == 0) {
        pos = NULL;
        return CString(lpszFirst);
    }
    if (lpsz == lpszFirst)
        lpsz += nFirstLength + 1;
    CString strName(lpsz);
    LPCTSTR lpszNext = lpsz + strName.GetLength() + 1;
    pos = *lpszNext ? reinterpret_cast<POSITION>(const_cast<LPTSTR>(lpszNext)) : NULL;
    CString strPath(lpszFirst);
    if (strPath.GetLength() > 0 && strPath[strPath.GetLength() - 1] != TEXT('\\'))
        strPath += TEXT('\\');
    return strPath + strName;
}
