/*
 * Turns progress figures into display text and numbers, without any state of its own.
 */
#include "ProgressText.h"

float ClampPercent(float fPercent)
{
    return fPercent > 100.0f ? 100.0f : fPercent;
}

CString FormatDonePercent(float fPercent)
{
    CString strText;
    strText.Format(L"%5.2lf%%", double(fPercent));
    return strText;
}

CString FormatSpeed(float fAudioSeconds, float fWallSeconds)
{
    CString strText;
    const float fSpeed = fWallSeconds > 0 ? fAudioSeconds / fWallSeconds : 0.0f;
    strText.Format(L" %5.2fx", double(fSpeed));
    return strText;
}

long long RemainingSeconds(float fPercent, float fSeconds)
{
    // At 25 percent after 10 seconds: 75 * 10 / 25 = 30 seconds left.
    return static_cast<long long>((100.0 - double(fPercent)) * double(fSeconds) / double(fPercent));
}

float SecondsBetween(DWORD dwStart, DWORD dwNow)
{
    // The unsigned difference survives the tick counter's wrap: from 0xFFFFFF00 to 0x100 is 0x200,
    // or 512 ms, giving 0.512.
    return float(double(DWORD(dwNow - dwStart)) / 1000.0);
}

CString FormatLogNumber(int nLine)
{
    CString strText;
    strText.Format(L"%03d ", nLine);
    return strText;
}

CString FormatLogTime(int nHour, int nMinute, int nSecond)
{
    CString strText;
    strText.Format(L"%02d:%02d:%02d", nHour, nMinute, nSecond);
    return strText;
}
