// A source file's properties as the decoder control reports them, the way
// the file list reads them before a batch is built.
#pragma once

#include <windows.h>

#include <cstdint>

struct SourceInfo {
    int nSampleRate = 0;
    int nChannels = 0;
    uint64_t nTotalSamples = 0;  // frames x channels
    double fDuration = 0.0;      // seconds
};

// FALSE when the control cannot open the file or reports no frequency,
// channels or samples; the file is closed again in every case.
BOOL ReadSourceInfo(LPCWSTR pszPath, SourceInfo& info);

// Creates the decoder control by its class id into g_pWmaControl, as the main
// window does at start-up (the calling thread must have entered COM).
HRESULT CreateDecoderControl();
