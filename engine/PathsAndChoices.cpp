/*
 * Answers the questions that come before a conversion: where its output goes, under which free
 * name, and at what frequency and bitrate. EnsureOutputFolder accepts only what IsAbsolutePath
 * does and leaves creation to CreateFolderPath. The choices of frequency and bitrate are plain
 * table searches that rely on ascending order. Nothing here reserves a name, so a path from
 * MakeUniquePath can be taken before it is used.
 */
#include "PathsAndChoices.h"

#include "Settings.h"

#include <shlwapi.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <cwchar>

BOOL CreateFolderPath(LPCWSTR pszPath)
{
    WCHAR buf[MAX_PATH];
    const size_t len = wcslen(pszPath);
    if (len >= MAX_PATH) return FALSE;
    wmemcpy(buf, pszPath, len + 1);

    const size_t end = len;
    // cut marks the end of the prefix being tried. For C:\a\b\c with only C:\a present, the full
    // path fails, cut drops from 8 to 6 and C:\a\b is created; the backslash is then put back, cut
    // returns to 8 and the last folder is made. The zeros left by stepping back are what wcslen
    // stops at on the way forward.
    size_t cut = end;
    bool bParentExists = false;
    for (;;) {
        if (!CreateDirectoryW(buf, NULL)) {
            DWORD err = GetLastError();
            // Not found although its parent exists: the parent is a file, not a folder.
            if (err == ERROR_PATH_NOT_FOUND && !bParentExists) {
                // Step back to the parent folder and try that first.
                while (cut > 0 && buf[cut - 1] != L'\\' && buf[cut - 1] != L'/') --cut;
                if (cut == 0) return FALSE;
                buf[--cut] = 0;
                continue;
            }
            if (err != ERROR_ALREADY_EXISTS) return FALSE;
        }
        if (cut == end) return TRUE;
        bParentExists = true;
        buf[cut] = L'\\';
        cut += wcslen(buf + cut + 1) + 1;
    }
}

BOOL IsAbsolutePath(LPCWSTR pszPath)
{
    auto bSeparator = [](WCHAR c) { return c == L'\\' || c == L'/'; };
    const WCHAR cDrive = WCHAR(pszPath[0] | 0x20);  // lower case of an ASCII letter
    // Each test runs only if the one before it held, so a short or empty string is not read past
    // its terminator.
    const bool bDrive = cDrive >= L'a' && cDrive <= L'z' && pszPath[1] == L':' && bSeparator(pszPath[2]);
    return bDrive || (bSeparator(pszPath[0]) && bSeparator(pszPath[1]));
}

CString FolderOfDestination(const CString& strDstPath)
{
    const int nCut = strDstPath.ReverseFind(L'\\');
    // "E:\a.mp3" has its backslash at index 2 and gives "E:\", while "E:\x\a.mp3" gives "E:\x".
    if (nCut == 2 && strDstPath[1] == L':') return strDstPath.Left(nCut + 1);
    return strDstPath.Left(nCut < 0 ? 0 : nCut);
}

BOOL EnsureOutputFolder(LPCWSTR pszFolder)
{
    return IsAbsolutePath(pszFolder) && (PathFileExistsW(pszFolder) || CreateFolderPath(pszFolder));
}

CString MakeUniquePath(CString strPath)
{
    const int dot = strPath.ReverseFind(L'.');
    const CString strBase = dot >= 0 ? strPath.Left(dot) : strPath;
    const CString strExt = dot >= 0 ? strPath.Mid(dot) : CString();
    CString strCandidate;
    // Counting starts at 2 because the plain path counts as the first: "x.mp3" gives "x (2).mp3",
    // then "x (3).mp3".
    for (int n = 2;; ++n) {
        strCandidate.Format(L"%s (%d)%s", (LPCWSTR)strBase, n, (LPCWSTR)strExt);
        if (!PathFileExistsW(strCandidate)) return strCandidate;
    }
}

int GetAutoSampleRate(int nSourceRate)
{
    // Starts at 1 to skip the automatic entry. A source of 9000 Hz gets 11025, and one of 48000 Hz
    // finds no match and gets the last entry.
    for (int i = 1; i < SAMPLE_RATE_COUNT; ++i)
        if (UINT(g_nSampleRates[i]) >= UINT(nSourceRate)) return g_nSampleRates[i];
    return g_nSampleRates[SAMPLE_RATE_COUNT - 1];
}

int EncodedBitrate(int nSampleRate, int nKbps)
{
    // LAME's layer III tables.
    static const int kMpeg1[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kMpeg2[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int kMpeg25[] = {8, 16, 24, 32, 40, 48, 56, 64};
    auto nearest = [nKbps](const int* pFirst, const int* pEnd) {
        int nBest = *pFirst;
        // The strict comparison keeps the earlier entry on a tie: 72 kbit/s at 44100 Hz is 8 away
        // from both 64 and 80, and gives 64.
        for (const int* p = pFirst + 1; p != pEnd; ++p)
            if (std::abs(*p - nKbps) < std::abs(nBest - nKbps)) nBest = *p;
        return nBest;
    };
    if (nSampleRate >= 32000) return nearest(std::begin(kMpeg1), std::end(kMpeg1));
    if (nSampleRate >= 16000) return nearest(std::begin(kMpeg2), std::end(kMpeg2));
    return nearest(std::begin(kMpeg25), std::end(kMpeg25));
}

char* AllocAnsiString(LPCWSTR pszText)
{
    const size_t n = pszText ? wcslen(pszText) : 0;
    char* p = new char[2 * n + 1];
    // Zeroing first makes NULL and empty input come out as a valid empty string, which the caller
    // still has to free.
    std::memset(p, 0, 2 * n + 1);
    // Two bytes a character hold any double-byte code page; a code page with
    // longer sequences (UTF-8) may not fit, and gives an empty string then
    // rather than a cut one.
    if (pszText && n > 0 && WideCharToMultiByte(CP_ACP, 0, pszText, -1, p, int(2 * n + 1), NULL, NULL) == 0)
        std::memset(p, 0, 2 * n + 1);
    return p;
}
