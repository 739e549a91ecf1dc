// "Config.ini": the folder it lives in, reading and writing the five settings,
// and the text that shows the encoder settings in the status bar. No window
// is needed here; the main window calls these.
#pragma once

#include "FrameworkCore.h"

// The user's application-data folder + "\Quillary", without a trailing
// backslash; "Quillary" alone (beside the current folder) when the system
// cannot name that folder.
CString GetSettingsFolder();
// g_strSettingsFolder + "\Config.ini".
CString GetSettingsFilePath();

// Creates an empty settings file that the profile functions keep as UTF-16
// (a little-endian byte-order mark), so that an output folder with characters
// outside the ANSI code page survives. FALSE with the cause in *pError when
// the file cannot be made.
BOOL CreateSettingsFile(LPCWSTR pszPath, CFileException* pError);

// Reads every key into the settings variables; a missing key, or a value that
// is not a number or lies outside its range, gives that key's default (an
// empty output folder too). The output folder is brought to the form the
// options dialog stores. Raises what the string operations raise
// (CMemoryException).
void ReadSettingsFile(LPCWSTR pszPath);
// Writes the five settings, as UTF-16, keeping the file's other lines; the
// file is replaced whole or not at all (FALSE: it stays as it was). A
// read-only file is not replaced.
BOOL WriteSettingsFile(LPCWSTR pszPath);

// A decimal integer as the file holds it (blanks around, an optional sign);
// FALSE for anything else.
BOOL ParseSettingInt(LPCWSTR pszText, int* pnValue);

// The output folder as the options dialog stores it: ending in one backslash
// (a drive root such as "C:\\" already does). Empty stays empty.
CString WithTrailingBackslash(const CString& strFolder);
// A folder read from the file in that form: '/' read as '\', one trailing
// backslash.
CString StoredOutputFolder(const CString& strFolder);

// "  MP3:  CBR 128 kbps; Automatic Frequency; Automatic Channel;" and the like;
// with a chosen frequency, the bitrate that the MP3 gets at it.
CString FormatEncoderStatus(int nFreq, int nLameChannel, int nLameBits);
