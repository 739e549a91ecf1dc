#include "SourceInfo.h"

#include "EngineSupport.h"
#include "WmaControl.h"

BOOL ReadSourceInfo(LPCWSTR pszPath, SourceInfo& info)
{
    info = SourceInfo();
    BOOL bOk = RunCatchingAll([&] {
        WmaOpen(pszPath);
        info.nSampleRate = int(WmaGetSampleRate());
        info.nChannels = int(WmaGetChannels());
        const long nFrames = WmaGetFrameCount();
        if (nFrames > 0 && info.nChannels > 0) info.nTotalSamples = uint64_t(nFrames) * uint64_t(info.nChannels);
        info.fDuration = WmaGetDurationMs() / 1000.0;
    });
    RunCatchingAll([] { WmaClose(); });
    return bOk && info.nSampleRate > 0 && info.nChannels > 0 && info.nTotalSamples > 0;
}

HRESULT CreateDecoderControl()
{
    const CLSID clsid = CLSID_WMAFile2;
    IUnknown* pUnknown = NULL;
    HRESULT hr = CoCreateInstance(clsid, NULL, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&pUnknown));
    if (FAILED(hr)) return hr;
    hr = OleRun(pUnknown);
    IWmaFileControl* pControl = NULL;
    if (SUCCEEDED(hr)) hr = pUnknown->QueryInterface(IID_IWmaFileControl, reinterpret_cast<void**>(&pControl));
    pUnknown->Release();
    if (FAILED(hr)) return hr;
    g_pWmaControl.Attach(pControl);
    return S_OK;
}
