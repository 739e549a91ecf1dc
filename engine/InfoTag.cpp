#include "InfoTag.h"

#include "PathsAndChoices.h"

#include <memory>

namespace {

// The writer's result is not needed: a failure leaves a playable file without
// its tag, and the library shows its own message for it.
void CallTagWriter(const LameEntryPoints& lame, HBE_STREAM hStream, const std::string& strAnsi)
{
    if (lame.beWriteInfoTag)
        lame.beWriteInfoTag(hStream, strAnsi.c_str());
    else
        lame.beWriteVBRHeader(strAnsi.c_str());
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

BOOL WriteInfoTag(const LameEntryPoints& lame, HBE_STREAM hStream, const CString& strPath, BOOL bUseShortForms,
                  bool* pbStreamFreed)
{
    bool bFreed = false;
    if (!pbStreamFreed) pbStreamFreed = &bFreed;
    *pbStreamFreed = false;
    std::string strAnsi;
    if (AnsiFormOf(strPath, strAnsi, bUseShortForms)) {
        CallTagWriter(lame, hStream, strAnsi);
        *pbStreamFreed = true;
        return TRUE;
    }

    const int nSlash = strPath.ReverseFind(L'\\');
    const CString strFolder = strPath.Left(nSlash);
    std::string strAnsiFolder;
    if (nSlash < 0 || !AnsiFormOf(strFolder, strAnsiFolder, bUseShortForms)) return TRUE;  // no path can name the file

    CString strTempName;
    strTempName.Format(L"~quillary-tag-%lu-%lu.tmp", GetCurrentProcessId(), GetCurrentThreadId());
    const CString strTemp = strFolder + L"\\" + strTempName;
    if (!MoveFileW(strPath, strTemp)) return TRUE;  // the name was taken: leave the file untagged
    std::string strAnsiTemp;
    if (ToExactAnsi(strTempName, strAnsiTemp)) {
        CallTagWriter(lame, hStream, strAnsiFolder + "\\" + strAnsiTemp);
        *pbStreamFreed = true;
    }
    return MoveFileW(strTemp, strPath);
}
