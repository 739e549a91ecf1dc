#include "SettingsFile.h"

#include <shlobj.h>

#include <climits>
#include <vector>

#include "Settings.h"

namespace {

const wchar_t kOutput[] = L"OUTPUT";
const wchar_t kMp3[] = L"MP3";
const BYTE kUtf16Mark[] = {0xFF, 0xFE};
const BYTE kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

// A key's value when it is a number within [nMin, nMax], else nDefault.
int ReadInt(LPCWSTR pszSection, LPCWSTR pszKey, int nDefault, int nMin, int nMax, LPCWSTR pszPath)
{
    WCHAR szText[64];
    ::GetPrivateProfileStringW(pszSection, pszKey, L"", szText, 64, pszPath);
    int nValue = 0;
    if (!ParseSettingInt(szText, &nValue) || nValue < nMin || nValue > nMax) return nDefault;
    return nValue;
}

void WriteInt(LPCWSTR pszSection, LPCWSTR pszKey, int nValue, LPCWSTR pszPath)
{
    CString strValue;
    strValue.Format(L"%d", nValue);
    // A failed write is not reported (a read-only or vanished file): the next
    // start simply uses what the file then holds.
    ::WritePrivateProfileStringW(pszSection, pszKey, strValue, pszPath);
}

BOOL StartsWith(const std::vector<BYTE>& bytes, const BYTE* mark, size_t n)
{
    return bytes.size() >= n && memcmp(bytes.data(), mark, n) == 0;
}

}  // namespace

CString GetSettingsFolder()
{
    WCHAR szPath[MAX_PATH];
    if (SHGetFolderPathW(NULL, CSIDL_APPDATA, NULL, 0, szPath) != S_OK) return CString(L"Quillary");
    return CString(szPath) + L"\\Quillary";
}

CString GetSettingsFilePath()
{
    return g_strSettingsFolder + L"\\Config.ini";
}

BOOL CreateSettingsFile(LPCWSTR pszPath, CFileException* pError)
{
    CFile file;
    if (!file.Open(pszPath, CFile::modeCreate | CFile::modeWrite, pError)) return FALSE;
    try {
        file.Write(kUtf16Mark, sizeof(kUtf16Mark));
        file.Close();
    } catch (CFileException* e) {
        if (pError) {
            pError->m_cause = e->m_cause;
            pError->m_lOsError = e->m_lOsError;
            pError->m_strFileName = pszPath;
        }
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL ConvertSettingsFileToUnicode(LPCWSTR pszPath)
{
    std::vector<BYTE> bytes;
    {
        CFile file;
        if (!file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite))
            return ::GetFileAttributesW(pszPath) == INVALID_FILE_ATTRIBUTES && CreateSettingsFile(pszPath, NULL);
        try {
            const ULONGLONG nLength = file.GetLength();
            if (nLength > 16 * 1024 * 1024) return FALSE;  // not a settings file of ours
            bytes.resize(static_cast<size_t>(nLength));
            if (!bytes.empty() && file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
                return FALSE;
        } catch (CFileException* e) {
            e->Delete();
            return FALSE;
        }
    }
    if (StartsWith(bytes, kUtf16Mark, sizeof(kUtf16Mark))) return TRUE;

    UINT nCodePage = CP_ACP;
    size_t nSkip = 0;
    if (StartsWith(bytes, kUtf8Mark, sizeof(kUtf8Mark))) {
        nCodePage = CP_UTF8;
        nSkip = sizeof(kUtf8Mark);
    }
    const char* pText = reinterpret_cast<const char*>(bytes.data()) + nSkip;
    const int nBytes = static_cast<int>(bytes.size() - nSkip);
    std::vector<WCHAR> text(static_cast<size_t>(nBytes) + 1);
    const int nChars = nBytes ? ::MultiByteToWideChar(nCodePage, 0, pText, nBytes, text.data(), nBytes) : 0;
    if (nBytes && nChars == 0) return FALSE;

    // Written beside the file and moved over it, so that a failure never
    // leaves a half-written settings file.
    const CString strTemp = CString(pszPath) + L".new";
    {
        CFile file;
        if (!file.Open(strTemp, CFile::modeCreate | CFile::modeWrite)) return FALSE;
        try {
            file.Write(kUtf16Mark, sizeof(kUtf16Mark));
            file.Write(text.data(), static_cast<UINT>(nChars * sizeof(WCHAR)));
            file.Close();
        } catch (CFileException* e) {
            e->Delete();
            ::DeleteFileW(strTemp);
            return FALSE;
        }
    }
    if (!::MoveFileExW(strTemp, pszPath, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(strTemp);
        return FALSE;
    }
    return TRUE;
}

BOOL ParseSettingInt(LPCWSTR pszText, int* pnValue)
{
    const WCHAR* p = pszText;
    while (*p == L' ' || *p == L'\t') ++p;
    bool bNegative = false;
    if (*p == L'+' || *p == L'-') bNegative = *p++ == L'-';
    if (*p < L'0' || *p > L'9') return FALSE;
    long long nValue = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        nValue = nValue * 10 + (*p - L'0');
        if (nValue > static_cast<long long>(INT_MAX) + 1) return FALSE;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    if (*p != 0) return FALSE;
    if (bNegative) nValue = -nValue;
    if (nValue > INT_MAX || nValue < INT_MIN) return FALSE;
    *pnValue = static_cast<int>(nValue);
    return TRUE;
}

void ReadSettingsFile(LPCWSTR pszPath)
{
    g_nFilter = ReadInt(kOutput, L"Filter", 15, INT_MIN, INT_MAX, pszPath);
    g_nLameBits = static_cast<short>(ReadInt(kMp3, L"LameBits", 11, 0, BITRATE_COUNT - 1, pszPath));
    g_nLameChannel = static_cast<short>(ReadInt(kMp3, L"LameChannel", 0, 0, 2, pszPath));
    g_nFreq = static_cast<short>(ReadInt(kMp3, L"Freq", 0, 0, SAMPLE_RATE_COUNT - 1, pszPath));
    const CString strDefault = GetDefaultOutputFolder();
    WCHAR szFolder[1024];
    ::GetPrivateProfileStringW(kOutput, L"DesDir", strDefault, szFolder, 1024, pszPath);
    g_strOutputFolder = szFolder;
}

void WriteSettingsFile(LPCWSTR pszPath)
{
    // Without the conversion the profile functions would create (or keep) an
    // ANSI file and turn every character outside the code page into '?'.
    ConvertSettingsFileToUnicode(pszPath);
    WriteInt(kOutput, L"Filter", g_nFilter, pszPath);
    ::WritePrivateProfileStringW(kOutput, L"DesDir", g_strOutputFolder, pszPath);
    WriteInt(kMp3, L"LameBits", g_nLameBits, pszPath);
    WriteInt(kMp3, L"LameChannel", g_nLameChannel, pszPath);
    WriteInt(kMp3, L"Freq", g_nFreq, pszPath);
}

CString FormatEncoderStatus(int nFreq, int nLameChannel, int nLameBits)
{
    CString strText(L"MP3:  ");
    const int nBitrate = nLameBits >= 0 && nLameBits < BITRATE_COUNT ? g_nBitrates[nLameBits] : 0;
    if (nFreq <= 0 || nFreq >= SAMPLE_RATE_COUNT)
        strText.AppendFormat(L"CBR %3d kbps; Automatic Frequency;", nBitrate);
    else
        strText.AppendFormat(L"CBR %3d kbps; %5d Hz;", nBitrate, g_nSampleRates[nFreq]);
    static const wchar_t* const kChannels[] = {L" Automatic Channel;", L" Mono;", L" Stereo;"};
    if (nLameChannel >= 0 && nLameChannel <= 2) strText += kChannels[nLameChannel];
    return L"  " + strText;
}

CString WithTrailingBackslash(const CString& strFolder)
{
    if (strFolder.IsEmpty() || strFolder[strFolder.GetLength() - 1] == L'\\') return strFolder;
    return strFolder + L"\\";
}
