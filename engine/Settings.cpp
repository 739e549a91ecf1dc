/*
 * Holds the settings' starting values and the choice tables, and finds a default output folder by
 * trying the known folders in order.
 */
#include "Settings.h"

#include <shlobj.h>

CString g_strOutputFolder;
short g_nFreq = 0;
short g_nLameChannel = 0;
short g_nLameBits = 11;  // 128 kbit/s
int g_nFilter = 15;
CString g_strSettingsFolder;

// Must stay ascending after entry 0, since GetAutoSampleRate takes the first entry that is high
// enough.
const int g_nSampleRates[SAMPLE_RATE_COUNT] = {0, 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100};
const short g_nBitrates[BITRATE_COUNT] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
const short g_nLameQuality = 9;

CString GetDefaultOutputFolder()
{
    WCHAR szPath[MAX_PATH];
    for (int csidl : {CSIDL_MYMUSIC, CSIDL_DESKTOPDIRECTORY}) {
        if (SHGetFolderPathW(NULL, csidl, NULL, 0, szPath) == S_OK) return CString(szPath) + L"\\";
    }
    return CString(L"C:\\My Music\\");
}
