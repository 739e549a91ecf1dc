/*
 * Turns plain numbers, names and file times into display strings, without touching a window. Both
 * status texts pass their seconds through FormatHmsOf, which drops the fraction and hands over to
 * FormatHms; the duration cell truncates for itself because it must first know whether a whole
 * second is left.
 */
#include "ListText.h"

CString FormatHms(long long nSeconds)
{
    CString strText;
    // For example, 3725 seconds give 01:02:05, and 360000 give 100:00:00.
    strText.Format(L"%02lld:%02lld:%02lld", nSeconds / 3600, (nSeconds % 3600) / 60, nSeconds % 60);
    return strText;
}

CString FormatHmsOf(double dSeconds)
{
    return FormatHms(static_cast<long long>(dSeconds));
}

CString FormatListStatus(int nFiles, double dTotalMB, double dTotalSeconds)
{
    if (nFiles == 0) return CString(L"No file");
    CString strText;
    strText.Format(L"%d file(s)   %.2f MB   ", nFiles, dTotalMB);
    return strText + FormatHmsOf(dTotalSeconds);
}

CString FormatSelectionStatus(int nSelected, double dTotalMB, double dTotalSeconds)
{
    if (nSelected == 0) return CString(L"No file selected");
    CString strText;
    strText.Format(L"%d file(s) selected, %.2f MB   ", nSelected, dTotalMB);
    return strText + FormatHmsOf(dTotalSeconds);
}

CString FileTypeOfName(const CString& strName)
{
    // The last dot decides: "a.tar.gz" gives "GZ", and a name ending in a dot gives an empty type.
    const int nDot = strName.ReverseFind(L'.');
    CString strType = nDot < 0 ? strName : strName.Mid(nDot + 1);
    strType.MakeUpper();
    return strType;
}

CString FormatDurationCell(double dSeconds)
{
    // 0.9 truncates to 0 and leaves the cell empty; 1.9 shows 00:00:01.
    const long long nSeconds = static_cast<long long>(dSeconds);
    return nSeconds != 0 ? FormatHms(nSeconds) : CString();
}

CString FormatFrequencyCell(int nSampleRate)
{
    CString strText;
    strText.Format(L"%d Hz", nSampleRate);
    return strText;
}

CString FormatChannelCell(int nChannels)
{
    if (nChannels == 1) return CString(L"1 (Mono)");
    if (nChannels == 2) return CString(L"2 (Stereo)");
    CString strText;
    strText.Format(L"%d", nChannels);
    return strText;
}

CString FormatFileTime(const FILETIME& ft)
{
    SYSTEMTIME utc, local;
    if (!::FileTimeToSystemTime(&ft, &utc) || !::SystemTimeToTzSpecificLocalTime(NULL, &utc, &local))
        return CString();
    CString strText;
    strText.Format(L"%04d/%02d/%02d %02d:%02d:%02d", local.wYear, local.wMonth, local.wDay, local.wHour,
                   local.wMinute, local.wSecond);
    return strText;
}
