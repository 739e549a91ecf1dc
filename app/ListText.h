// The texts that the file list and the status bar show: times, totals, the
// selection, a file's type, its properties and its last-modified time.
#pragma once

#include "FrameworkCore.h"

// "%02d:%02d:%02d" of a count of seconds; hours are not limited to two digits.
CString FormatHms(long long nSeconds);
// The same for a time in seconds truncated towards zero.
CString FormatHmsOf(double dSeconds);

// Pane 0: "%d file(s)   %.2f MB   hh:mm:ss", or "No file" for no file.
CString FormatListStatus(int nFiles, double dTotalMB, double dTotalSeconds);
// Pane 1: "%d file(s) selected, %.2f MB   hh:mm:ss", or "No file selected".
CString FormatSelectionStatus(int nSelected, double dTotalMB, double dTotalSeconds);

// The upper-case text after the name's last '.', or the whole name without one.
CString FileTypeOfName(const CString& strName);

// Cells of a readable file: the duration (empty below one second), the
// frequency ("%d Hz") and the channels ("1 (Mono)", "2 (Stereo)", "%d").
CString FormatDurationCell(double dSeconds);
CString FormatFrequencyCell(int nSampleRate);
CString FormatChannelCell(int nChannels);

// A file time as local time, "%Y/%m/%d %H:%M:%S"; every time the system can
// express is shown, in the time zone's rules for its year. Empty when the
// system rejects it.
CString FormatFileTime(const FILETIME& ft);
