/*
 * Forwards every call to the one global decoder reference. Control() fetches the raw pointer or
 * throws, a wrapper calls one COM method on it, and Check() turns a failing HRESULT into an
 * exception, so callers get plain values and no status codes.
 */
#include "WmaControl.h"

IWmaFileControlPtr g_pWmaControl;
const int g_nSampleMask = int(0xFFFF0000);

namespace {

IWmaFileControl* Control()
{
    IWmaFileControl* p = g_pWmaControl;
    if (!p) _com_issue_error(E_POINTER);
    return p;
}

void Check(HRESULT hr, IWmaFileControl* pControl)
{
    // Passing the object and interface id lets the thrown error carry the description the control
    // left, if it supports error information.
    if (FAILED(hr)) _com_issue_errorex(hr, pControl, __uuidof(IWmaFileControl));
}

// T has to match the type the getter writes through its pointer, hence short for get_IsOpen and
// long for the others.
template <typename T, typename Method>
T Get(Method method)
{
    IWmaFileControl* p = Control();
    T value = 0;
    Check((p->*method)(&value), p);
    return value;
}

}  // namespace

void WmaOpen(LPCWSTR pszPath)
{
    IWmaFileControl* p = Control();
    // The wrapper owns the BSTR and frees it even when Check throws.
    _bstr_t bstrPath(pszPath);
    Check(p->Open(bstrPath), p);
}

void WmaClose()
{
    IWmaFileControl* p = Control();
    Check(p->Close(), p);
}

SAFEARRAY* WmaReadSamples(long nFrames)
{
    IWmaFileControl* p = Control();
    SAFEARRAY* pArray = NULL;
    Check(p->ReadSamples(nFrames, &pArray), p);
    return pArray;
}

void WmaSetOutputFormat(long nSampleRate, long nChannels)
{
    IWmaFileControl* p = Control();
    Check(p->SetOutputFormat(nSampleRate, nChannels), p);
}

long WmaGetFrameCount() { return Get<long>(&IWmaFileControl::get_FrameCount); }
long WmaGetChannels() { return Get<long>(&IWmaFileControl::get_Channels); }
long WmaGetDurationMs() { return Get<long>(&IWmaFileControl::get_DurationMs); }
long WmaGetSampleRate() { return Get<long>(&IWmaFileControl::get_SampleRate); }
short WmaGetIsOpen() { return Get<short>(&IWmaFileControl::get_IsOpen); }
