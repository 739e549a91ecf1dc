#include "SettingsFile.h"

#include <shlobj.h>

#include <climits>
#include <vector>

#include "PathsAndChoices.h"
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

namespace {

// The file's text in whatever encoding it has (UTF-16 or UTF-8 with their
// marks, else ANSI); a missing file reads as empty. *pbUtf16: it is UTF-16
// already. FALSE when it cannot be read.
BOOL ReadSettingsText(LPCWSTR pszPath, CString* pText, BOOL* pbUtf16)
{
    pText->Empty();
    *pbUtf16 = FALSE;
    std::vector<BYTE> bytes;
    {
        CFile file;
        if (!file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite))
            return ::GetFileAttributesW(pszPath) == INVALID_FILE_ATTRIBUTES;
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
    if (StartsWith(bytes, kUtf16Mark, sizeof(kUtf16Mark))) {
        *pbUtf16 = TRUE;
        *pText = CString(reinterpret_cast<const WCHAR*>(bytes.data() + 2), static_cast<int>((bytes.size() - 2) / 2));
        return TRUE;
    }
    UINT nCodePage = CP_ACP;
    size_t nSkip = 0;
    if (StartsWith(bytes, kUtf8Mark, sizeof(kUtf8Mark))) {
        nCodePage = CP_UTF8;
        nSkip = sizeof(kUtf8Mark);
    }
    const char* pBytes = reinterpret_cast<const char*>(bytes.data()) + nSkip;
    const int nBytes = static_cast<int>(bytes.size() - nSkip);
    if (nBytes == 0) return TRUE;
    std::vector<WCHAR> text(static_cast<size_t>(nBytes));
    const int nChars = ::MultiByteToWideChar(nCodePage, 0, pBytes, nBytes, text.data(), nBytes);
    if (nChars == 0) return FALSE;
    *pText = CString(text.data(), nChars);
    return TRUE;
}

// Writes the text as UTF-16 to a file beside pszPath and moves that over
// pszPath only when every write succeeded: a full disk or a failing device
// leaves the old file whole instead of a cut one.
BOOL ReplaceWithUtf16File(LPCWSTR pszPath, const CString& strText)
{
    // Windows refuses to replace a read-only file; Wine's MoveFileEx does not.
    const DWORD dwAttributes = ::GetFileAttributesW(pszPath);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const CString strTemp = CString(pszPath) + L".new";
    CFile file;
    if (!file.Open(strTemp, CFile::modeCreate | CFile::modeWrite)) return FALSE;
    try {
        file.Write(kUtf16Mark, sizeof(kUtf16Mark));
        file.Write(static_cast<LPCWSTR>(strText), static_cast<UINT>(strText.GetLength() * sizeof(WCHAR)));
        file.Flush();
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        ::DeleteFileW(strTemp);
        return FALSE;
    }
    if (!::MoveFileExW(strTemp, pszPath, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(strTemp);
        return FALSE;
    }
    return TRUE;
}

// The name of a section line ("[name]", blanks around), else FALSE.
BOOL SectionName(const CString& strLine, CString* pName)
{
    CString strTrimmed(strLine);
    strTrimmed.Trim();
    const int nClose = strTrimmed.Find(L']');
    if (strTrimmed.IsEmpty() || strTrimmed[0] != L'[' || nClose < 0) return FALSE;
    *pName = strTrimmed.Mid(1, nClose - 1);
    pName->Trim();
    return TRUE;
}

// Whether a line is an entry of this key (case and blanks around ignored).
BOOL IsKeyLine(const CString& strLine, LPCWSTR pszKey)
{
    const int nEqual = strLine.Find(L'=');
    if (nEqual < 0) return FALSE;
    CString strKey = strLine.Left(nEqual);
    strKey.Trim();
    return strKey.CompareNoCase(pszKey) == 0;
}

// Sets key=value in a section of the settings text as the profile functions
// do: the key's first line in its section is replaced, a missing key goes
// after the section's last entry, a missing section at the end. Every other
// line stays as it is.
void SetSettingsValue(std::vector<CString>& lines, LPCWSTR pszSection, LPCWSTR pszKey, const CString& strValue)
{
    const CString strEntry = CString(pszKey) + L"=" + strValue;
    size_t nInsert = lines.size();
    bool bInSection = false, bFound = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        CString strName;
        if (SectionName(lines[i], &strName)) {
            if (bInSection) break;
            bInSection = strName.CompareNoCase(pszSection) == 0;
            if (bInSection) {
                bFound = true;
                nInsert = i + 1;
            }
            continue;
        }
        if (!bInSection) continue;
        if (IsKeyLine(lines[i], pszKey)) {
            lines[i] = strEntry;
            return;
        }
        CString strTrimmed(lines[i]);
        if (!strTrimmed.Trim().IsEmpty()) nInsert = i + 1;
    }
    if (!bFound) {
        lines.push_back(CString(L"[") + pszSection + L"]");
        nInsert = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(nInsert), strEntry);
}

std::vector<CString> SplitLines(const CString& strText)
{
    std::vector<CString> lines;
    int nStart = 0;
    while (nStart < strText.GetLength()) {
        int nEnd = strText.Find(L'\n', nStart);
        if (nEnd < 0) nEnd = strText.GetLength();
        CString strLine = strText.Mid(nStart, nEnd - nStart);
        if (!strLine.IsEmpty() && strLine[strLine.GetLength() - 1] == L'\r') strLine = strLine.Left(strLine.GetLength() - 1);
        lines.push_back(strLine);
        nStart = nEnd + 1;
    }
    return lines;
}

CString Decimal(int nValue)
{
    CString strValue;
    strValue.Format(L"%d", nValue);
    return strValue;
}

}  // namespace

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
    // An empty value names no folder at all: it counts as missing.
    g_strOutputFolder = StoredOutputFolder(szFolder[0] ? CString(szFolder) : strDefault);
}

BOOL WriteSettingsFile(LPCWSTR pszPath)
{
    // The whole file is rewritten as UTF-16, so that an output folder with
    // characters outside the ANSI code page survives, and replaced only once
    // it is whole.
    CString strText;
    BOOL bUtf16 = FALSE;
    if (!ReadSettingsText(pszPath, &strText, &bUtf16)) return FALSE;
    std::vector<CString> lines = SplitLines(strText);
    SetSettingsValue(lines, kOutput, L"Filter", Decimal(g_nFilter));
    SetSettingsValue(lines, kOutput, L"DesDir", g_strOutputFolder);
    SetSettingsValue(lines, kMp3, L"LameBits", Decimal(g_nLameBits));
    SetSettingsValue(lines, kMp3, L"LameChannel", Decimal(g_nLameChannel));
    SetSettingsValue(lines, kMp3, L"Freq", Decimal(g_nFreq));
    CString strNew;
    for (const CString& strLine : lines) strNew += strLine + L"\r\n";
    return ReplaceWithUtf16File(pszPath, strNew);
}

CString FormatEncoderStatus(int nFreq, int nLameChannel, int nLameBits)
{
    CString strText(L"MP3:  ");
    const int nBitrate = nLameBits >= 0 && nLameBits < BITRATE_COUNT ? g_nBitrates[nLameBits] : 0;
    if (nFreq <= 0 || nFreq >= SAMPLE_RATE_COUNT) {
        strText.AppendFormat(L"CBR %3d kbps; Automatic Frequency;", nBitrate);
    } else {
        // The bitrate the MP3 gets: LAME keeps to what the frequency allows.
        const int nRate = g_nSampleRates[nFreq];
        strText.AppendFormat(L"CBR %3d kbps; %5d Hz;", EncodedBitrate(nRate, nBitrate), nRate);
    }
    static const wchar_t* const kChannels[] = {L" Automatic Channel;", L" Mono;", L" Stereo;"};
    if (nLameChannel >= 0 && nLameChannel <= 2) strText += kChannels[nLameChannel];
    return L"  " + strText;
}

CString StoredOutputFolder(const CString& strFolder)
{
    CString strStored(strFolder);
    strStored.Replace(L'/', L'\\');
    return WithTrailingBackslash(strStored);
}

CString WithTrailingBackslash(const CString& strFolder)
{
    if (strFolder.IsEmpty() || strFolder[strFolder.GetLength() - 1] == L'\\') return strFolder;
    return strFolder + L"\\";
}
