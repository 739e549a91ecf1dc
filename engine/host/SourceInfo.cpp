/*
 * Reads a file's format by opening it in the shared decoder control, which CreateDecoderControl
 * must have set up first.
 */
#include "SourceInfo.h"

#include "StageLogAndThreads.h"
#include "WmaControl.h"

BOOL ReadSourceInfo(LPCWSTR pszPath, SourceInfo& info)
{
    info = SourceInfo();
    BOOL bOk = RunCatchingAll([&] {
        WmaOpen(pszPath);
        info.nSampleRate = int(WmaGetSampleRate());
        info.nChannels = int(WmaGetChannels());
        const long nFrames = WmaGetFrameCount();
        // Tested before the cast, as a negative count would become a huge unsigned one. 1000
        // stereo frames give 2000 samples.
        if (nFrames > 0 && info.nChannels > 0) info.nTotalSamples = uint64_t(nFrames) * uint64_t(info.nChannels);
        info.fDuration = WmaGetDurationMs() / 1000.0;
    });
    // Caught separately, so a failing close doesn't change the result.
    RunCatchingAll([] { WmaClose(); });
    return bOk && info.nSampleRate > 0 && info.nChannels > 0 && info.nTotalSamples > 0;
}

HRESULT CreateDecoderControl()
{
    IWmaFileControlPtr pControl;
    const HRESULT hr = pControl.CreateInstance(CLSID_WMAFile2);
    if (SUCCEEDED(hr)) g_pWmaControl = pControl;
    return hr;
}
