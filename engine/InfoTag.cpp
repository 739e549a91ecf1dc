#include "InfoTag.h"

#include "PathsAndChoices.h"

#include <memory>

BOOL g_bInfoTagShortForms = TRUE;

namespace {

constexpr DWORD RENAME_TRIES_MS = 3000;
constexpr DWORD RENAME_PAUSE_MS = 50;

// Ends at once every message box that the library raises on this thread
// while it is alive. The library shows one for each failure of the tag
// writer (a file that has gone, a frame it cannot find), which would hold
// the run until somebody answers it.
class CLibraryBoxGuard {
public:
    CLibraryBoxGuard() : m_hHook(SetWindowsHookExW(WH_CBT, Hook, NULL, GetCurrentThreadId())) { s_nBoxes = 0; }
    ~CLibraryBoxGuard()
    {
        if (m_hHook) UnhookWindowsHookEx(m_hHook);
    }
    CLibraryBoxGuard(const CLibraryBoxGuard&) = delete;
    CLibraryBoxGuard& operator=(const CLibraryBoxGuard&) = delete;
    bool BoxShown() const { return s_nBoxes > 0; }

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        WCHAR szClass[16] = L"";
        if (nCode == HCBT_CREATEWND && GetClassNameW(HWND(wParam), szClass, 16) && wcscmp(szClass, L"#32770") == 0) {
            ++s_nBoxes;
            PostMessageW(HWND(wParam), WM_COMMAND, IDOK, 0);  // handled once the box runs: it ends it
        }
        return CallNextHookEx(NULL, nCode, wParam, lParam);
    }

    static thread_local int s_nBoxes;
    HHOOK m_hHook;
};
thread_local int CLibraryBoxGuard::s_nBoxes = 0;

// TRUE when the writer reports success and raised no box.
BOOL CallTagWriter(const LameEntryPoints& lame, HBE_STREAM hStream, const std::string& strAnsi)
{
    CLibraryBoxGuard guard;
    const BE_ERR err =
        lame.beWriteInfoTag ? lame.beWriteInfoTag(hStream, strAnsi.c_str()) : lame.beWriteVBRHeader(strAnsi.c_str());
    return err == 0 && !guard.BoxShown();
}

CString ShortForm(const CString& strPath)
{
    DWORD n = GetShortPathNameW(strPath, NULL, 0);
    if (n == 0) return CString();
    std::unique_ptr<WCHAR[]> buf(new WCHAR[n]);
    DWORD got = GetShortPathNameW(strPath, buf.get(), n);
    return got > 0 && got < n ? CString(buf.get()) : CString();
}

// The path itself or its short form, whichever converts exactly.
BOOL AnsiFormOf(const CString& strPath, std::string& strAnsi, BOOL bUseShortForms)
{
    if (ToExactAnsi(strPath, strAnsi)) return TRUE;
    if (!bUseShortForms) return FALSE;
    CString strShort = ShortForm(strPath);
    return !strShort.IsEmpty() && ToExactAnsi(strShort, strAnsi);
}

// Renames the just-written file, to the temporary name or back. Something
// that opened the new file without delete sharing (a virus scanner) lets go
// of it after a moment; a name that another file took does not come free by
// waiting. 0, or the system's error code of the last try.
DWORD RenameWhenFree(const CString& strFrom, const CString& strTo)
{
    const DWORD dwStart = GetTickCount();
    for (;;) {
        if (MoveFileW(strFrom, strTo)) return 0;
        const DWORD dwError = GetLastError();
        const bool bHeld = dwError == ERROR_SHARING_VIOLATION || dwError == ERROR_ACCESS_DENIED ||
                           dwError == ERROR_LOCK_VIOLATION;
        if (!bHeld || GetTickCount() - dwStart >= RENAME_TRIES_MS) return dwError;
        Sleep(RENAME_PAUSE_MS);
    }
}

}  // namespace

BOOL ToExactAnsi(LPCWSTR pszPath, std::string& strAnsi)
{
    std::unique_ptr<char[]> pAnsi(AllocAnsiString(pszPath));
    // A best-fit look-alike or a default character does not come back the same.
    int nWide = MultiByteToWideChar(CP_ACP, 0, pAnsi.get(), -1, NULL, 0);
    if (nWide <= 0) return FALSE;
    std::unique_ptr<WCHAR[]> pBack(new WCHAR[nWide]);
    if (MultiByteToWideChar(CP_ACP, 0, pAnsi.get(), -1, pBack.get(), nWide) != nWide) return FALSE;
    if (wcscmp(pBack.get(), pszPath) != 0) return FALSE;
    strAnsi = pAnsi.get();
    return TRUE;
}

InfoTagResult WriteInfoTag(const LameEntryPoints& lame, HBE_STREAM hStream, const CString& strPath,
                           BOOL bUseShortForms)
{
    InfoTagResult result;
    std::string strAnsi;
    if (AnsiFormOf(strPath, strAnsi, bUseShortForms)) {
        result.bStreamFreed = true;
        result.bTagged = CallTagWriter(lame, hStream, strAnsi);
        return result;
    }

    const int nSlash = strPath.ReverseFind(L'\\');
    const CString strFolder = strPath.Left(nSlash);
    std::string strAnsiFolder;
    if (nSlash < 0 || !AnsiFormOf(strFolder, strAnsiFolder, bUseShortForms)) {
        result.bTagged = FALSE;
        result.bNoAnsiPath = true;
        return result;
    }

    CString strTempName;
    strTempName.Format(L"~quillary-tag-%lu-%lu.tmp", GetCurrentProcessId(), GetCurrentThreadId());
    const CString strTemp = strFolder + L"\\" + strTempName;
    result.dwTempNameError = RenameWhenFree(strPath, strTemp);
    if (result.dwTempNameError != 0) {
        result.bTagged = FALSE;
        return result;
    }
    std::string strAnsiTemp;
    if (ToExactAnsi(strTempName, strAnsiTemp)) {
        result.bStreamFreed = true;
        result.bTagged = CallTagWriter(lame, hStream, strAnsiFolder + "\\" + strAnsiTemp);
    }
    // A file that has gone altogether is not stranded: the caller finds it missing.
    const DWORD dwError = RenameWhenFree(strTemp, strPath);
    if (dwError != 0 && GetFileAttributesW(strTemp) != INVALID_FILE_ATTRIBUTES) {
        result.strStrandedAt = strTemp;
        result.dwRenameError = dwError;
    }
    return result;
}
