// The progress dialog's texts that need no window: percentages, speeds,
// remaining times and the log's number and time columns.
#pragma once

#include "FrameworkCore.h"

// A percentage above 100 becomes 100; there is no lower bound.
float ClampPercent(float fPercent);
// "%5.2lf%%": five characters at least before the sign.
CString FormatDonePercent(float fPercent);
// Seconds of audio per second of wall time, " %5.2fx" (a blank, then five
// characters at least); 0 when no wall time passed.
CString FormatSpeed(float fAudioSeconds, float fWallSeconds);
// Seconds left when fPercent is done after fSeconds, at the same pace,
// truncated toward zero; fPercent must be above 0.
long long RemainingSeconds(float fPercent, float fSeconds);
// Seconds since dwStart at dwNow, wrap-safe, as the dialog keeps them.
float SecondsBetween(DWORD dwStart, DWORD dwNow);

// The log's number column, "%03d ".
CString FormatLogNumber(int nLine);
// The log's time column, "%02d:%02d:%02d"; -1 for each field that is unknown.
CString FormatLogTime(int nHour, int nMinute, int nSecond);
