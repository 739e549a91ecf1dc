// Built into both character sets' libraries with the same symbols: nothing
// here depends on TCHAR, so a program that links both libraries (a test of the
// ANSI flavour with the wide test helpers) takes one copy.
#include "CorePath.h"

namespace {

// 32767 characters take at most twice as many bytes in a double-byte code page.
const DWORD kMaxPathBytes = 2 * 32768;

// Double-byte aware for CStringA: a trail byte that equals '\' is no separator.
template <class S>
S FolderOf(const S& strPath)
{
    const int nSlash = strPath.ReverseFind('\\');
    return nSlash >= 0 ? strPath.Left(nSlash + 1) : S();
}

template <class S>
S BaseNameOf(const S& strPath)
{
    S strName = strPath.Mid(strPath.ReverseFind('\\') + 1);
    const int nDot = strName.ReverseFind('.');
    return nDot >= 0 ? strName.Left(nDot) : strName;
}

// Reads into a buffer that doubles until the text fits with nSpare characters
// to spare; read(buffer, size) returns the characters it wrote, 0 on failure.
template <class S, class Read>
BOOL ReadGrowing(S& str, DWORD nSpare, Read read)
{
    for (DWORD nSize = MAX_PATH; nSize <= kMaxPathBytes; nSize *= 2) {
        const DWORD nRead = read(str.GetBuffer(static_cast<int>(nSize)), nSize);
        str.ReleaseBuffer(nRead < nSize ? static_cast<int>(nRead) : 0);
        if (nRead == 0)
            return FALSE;
        if (nRead + nSpare < nSize)
            return TRUE;
    }
    str.Empty();
    return FALSE;
}

// The part of the module's path that pfnPart picks (empty when it cannot be read).
template <class S>
BOOL ReadPart(HMODULE hModule, S& strPart, S (*pfnPart)(const S&))
{
    S strPath;
    const BOOL bRead = AfxGetModulePath(hModule, strPath);
    strPart = pfnPart(strPath);
    return bRead;
}

}  // namespace

BOOL AfxGetModulePath(HMODULE hModule, CStringW& strPath)
{
    return ReadGrowing(strPath, 0, [hModule](LPWSTR p, DWORD n) { return ::GetModuleFileNameW(hModule, p, n); });
}

BOOL AfxGetModulePath(HMODULE hModule, CStringA& strPath)
{
    // A cut path may come back one byte short when a double-byte character
    // did not fit: only a result with a byte to spare is whole.
    return ReadGrowing(strPath, 1, [hModule](LPSTR p, DWORD n) { return ::GetModuleFileNameA(hModule, p, n); });
}

BOOL AfxGetModuleFolder(HMODULE hModule, CStringW& strFolder)
{
    return ReadPart(hModule, strFolder, FolderOf<CStringW>);
}

BOOL AfxGetModuleFolder(HMODULE hModule, CStringA& strFolder)
{
    strFolder.Empty();
    CStringA strPath;
    CStringW strWide;
    if (!AfxGetModulePath(hModule, strPath) || !AfxGetModulePath(hModule, strWide) ||
        !AfxAnsiMatchesWide(strPath, strWide))
        return FALSE;
    strFolder = FolderOf(strPath);
    return TRUE;
}

BOOL AfxGetSystemFolder(CStringW& strFolder)
{
    strFolder.Empty();
    const UINT nChars = ::GetSystemDirectoryW(NULL, 0);
    if (nChars == 0)
        return FALSE;
    const UINT nRead = ::GetSystemDirectoryW(strFolder.GetBuffer(static_cast<int>(nChars)), nChars);
    strFolder.ReleaseBuffer(nRead < nChars ? static_cast<int>(nRead) : 0);
    return nRead > 0 && nRead < nChars;
}

BOOL AfxGetSystemFolder(CStringA& strFolder)
{
    strFolder.Empty();
    CStringW strWide;
    UINT nSize = ::GetSystemDirectoryA(NULL, 0);
    for (int nAttempt = 0; nAttempt < 3 && nSize > 0; ++nAttempt) {
        const UINT nRead = ::GetSystemDirectoryA(strFolder.GetBuffer(static_cast<int>(nSize)), nSize);
        strFolder.ReleaseBuffer(nRead > 0 && nRead < nSize ? static_cast<int>(nRead) : 0);
        if (nRead == 0)
            break;
        if (nRead < nSize) {
            if (AfxGetSystemFolder(strWide) && AfxAnsiMatchesWide(strFolder, strWide))
                return TRUE;
            break;
        }
        nSize = nRead; // the size needed now, terminator included
    }
    strFolder.Empty();
    return FALSE;
}

BOOL AfxGetModuleBaseName(HMODULE hModule, CStringW& strName)
{
    return ReadPart(hModule, strName, BaseNameOf<CStringW>);
}

BOOL AfxGetModuleBaseName(HMODULE hModule, CStringA& strName)
{
    return ReadPart(hModule, strName, BaseNameOf<CStringA>);
}

BOOL AfxAnsiMatchesWide(const CStringA& strAnsi, const CStringW& strWide)
{
    if (strAnsi.IsEmpty() || strWide.IsEmpty())
        return strAnsi.IsEmpty() && strWide.IsEmpty();
    const int nChars =
        ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, strAnsi, strAnsi.GetLength(), NULL, 0);
    if (nChars != strWide.GetLength())
        return FALSE;  // 0 when a byte sequence is no character of the code page
    CStringW strBack;
    const int nDone = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, strAnsi, strAnsi.GetLength(),
                                            strBack.GetBuffer(nChars + 1), nChars + 1);
    strBack.ReleaseBuffer(nDone == nChars ? nChars : 0);
    return nDone == nChars && strBack == strWide;
}
