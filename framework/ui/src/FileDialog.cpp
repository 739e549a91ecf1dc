#include "FileDialog.h"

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
