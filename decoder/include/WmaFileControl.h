// The WMA decoder control "WMAFile2" (NCTWMAFile2.dll): its class id, its
// interface IWmaFileControl and the error codes it returns. Shared by the
// server and by its users; the method table layout is fixed, so methods are
// never reordered, and the unused slots stay in place.
#pragma once

#include <oaidl.h>
#include <objbase.h>

// {6ED74AE3-8066-4385-AABA-243E033F75A3}
inline constexpr CLSID CLSID_WMAFile2 = {
    0x6ed74ae3, 0x8066, 0x4385, {0xaa, 0xba, 0x24, 0x3e, 0x03, 0x3f, 0x75, 0xa3}};
// {98AB356E-5440-43BF-8F43-C21A0FD1B2F7}
inline constexpr IID IID_IWmaFileControl = {
    0x98ab356e, 0x5440, 0x43bf, {0x8f, 0x43, 0xc2, 0x1a, 0x0f, 0xd1, 0xb2, 0xf7}};

// Failures of the control's own (other failures are system HRESULTs, such as
// HRESULT_FROM_WIN32 of a file that cannot be opened, E_INVALIDARG, E_POINTER).
#define WMAFILE_E_NOTOPEN      MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0201)  // no file is open
#define WMAFILE_E_NOTWMA       MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0202)  // not an ASF file with WMA audio
#define WMAFILE_E_TRUNCATED    MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0203)  // (became) shorter than its header says
#define WMAFILE_E_DECODER      MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0204)  // the codec cannot be set up
#define WMAFILE_E_READ         MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0205)  // reading cannot go on
#define WMAFILE_E_FORMAT       MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0206)  // output format cannot be made
#define WMAFILE_E_DAMAGED      MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0207)  // audio that cannot all be decoded

// A dual interface: IUnknown (slots 0-2), IDispatch (3-6), then slots 7-25.
// The control answers the IDispatch methods without a type library
// (GetTypeInfoCount gives 0; the others E_NOTIMPL), and every Unused slot
// answers E_NOTIMPL.
MIDL_INTERFACE("98AB356E-5440-43BF-8F43-C21A0FD1B2F7")
IWmaFileControl : public IDispatch {
public:
    // 7: opens a file by its full path; an open file is closed first.
    virtual HRESULT STDMETHODCALLTYPE Open(BSTR path) = 0;
    // 8: closes the open file; succeeds with nothing open.
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused10() = 0;
    // 11: a new VT_I2 vector of at most `frames` whole frames, interleaved by
    // channel, in the output format; empty (upper bound below lower bound)
    // only at the end of the stream. The caller destroys it. Audio that
    // cannot all be decoded fails with WMAFILE_E_DAMAGED, after the samples
    // decoded before the damage.
    virtual HRESULT STDMETHODCALLTYPE ReadSamples(long frames, SAFEARRAY** samples) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused12() = 0;
    // 13: frequency (Hz) and channel count of all later reads, kept across
    // Open and Close; 0 stands for the open file's own value.
    virtual HRESULT STDMETHODCALLTYPE SetOutputFormat(long sampleRate, long channels) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused15() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused16() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused17() = 0;
    // 18-21: the open file's own values; WMAFILE_E_NOTOPEN with nothing open.
    virtual HRESULT STDMETHODCALLTYPE get_FrameCount(long* frames) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Channels(long* channels) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DurationMs(long* milliseconds) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SampleRate(long* sampleRate) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused22() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused23() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused24() = 0;
    // 25: VARIANT_TRUE while a file is open.
    virtual HRESULT STDMETHODCALLTYPE get_IsOpen(VARIANT_BOOL* isOpen) = 0;
};

__CRT_UUID_DECL(IWmaFileControl, 0x98ab356e, 0x5440, 0x43bf, 0x8f, 0x43, 0xc2, 0x1a, 0x0f, 0xd1, 0xb2, 0xf7)
