// The user's settings as process-wide values, the tables that give the
// frequency and bitrate choices their values, and the default output folder.
// They are written on the UI thread only.
#pragma once

#include "FrameworkCore.h"

extern CString g_strOutputFolder;    // ends in a backslash
extern short g_nFreq;                // 0 automatic, else 1..8 into g_nSampleRates
extern short g_nLameChannel;         // 0 automatic, 1 mono, 2 stereo
extern short g_nLameBits;            // 0..16 into g_nBitrates
extern int g_nFilter;                // carried along, not interpreted
extern CString g_strSettingsFolder;  // the folder of "Config.ini"

constexpr int SAMPLE_RATE_COUNT = 9;
constexpr int BITRATE_COUNT = 17;
extern const int g_nSampleRates[SAMPLE_RATE_COUNT];  // Hz; entry 0 stands for automatic
extern const short g_nBitrates[BITRATE_COUNT];       // kbit/s
extern const short g_nLameQuality;

// The user's music folder, else the desktop folder, each with a trailing
// backslash, else "C:\My Music\".
CString GetDefaultOutputFolder();
