// The WMAFile2 object: IWmaFileControl over a WmaDecoder. It aggregates the
// free-threaded marshaler, so one pointer serves every apartment; a lock per
// object serialises the calls of several threads.
#pragma once

#include "WmaDecoder.h"
#include "WmaFileControl.h"

#include <cstdint>
#include <vector>

class WmaFileObject final : public IWmaFileControl {
public:
    // A new object with one reference, or null (with the reason in *hr).
    static WmaFileObject* Create(HRESULT* hr);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no type library.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

    // IWmaFileControl
    HRESULT STDMETHODCALLTYPE Open(BSTR path) override;
    HRESULT STDMETHODCALLTYPE Close() override;
    HRESULT STDMETHODCALLTYPE ReadSamples(long frames, SAFEARRAY** samples) override;
    HRESULT STDMETHODCALLTYPE SetOutputFormat(long sampleRate, long channels) override;
    HRESULT STDMETHODCALLTYPE get_FrameCount(long* frames) override;
    HRESULT STDMETHODCALLTYPE get_Channels(long* channels) override;
    HRESULT STDMETHODCALLTYPE get_DurationMs(long* milliseconds) override;
    HRESULT STDMETHODCALLTYPE get_SampleRate(long* sampleRate) override;
    HRESULT STDMETHODCALLTYPE get_IsOpen(VARIANT_BOOL* isOpen) override;

    HRESULT STDMETHODCALLTYPE Unused9() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused10() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused14() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused15() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused16() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused17() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused22() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused23() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused24() override { return E_NOTIMPL; }

private:
    WmaFileObject();
    ~WmaFileObject();
    WmaFileObject(const WmaFileObject&) = delete;
    WmaFileObject& operator=(const WmaFileObject&) = delete;

    // Runs `fn` under the object's lock; no exception leaves a COM method.
    template <typename Fn>
    HRESULT Locked(Fn fn);
    // One of the open file's properties, taken from it by `pick`.
    template <typename Pick>
    HRESULT GetProperty(long* out, Pick pick);

    LONG m_refs = 1;
    IUnknown* m_marshaler = nullptr;  // inner unknown of the free-threaded marshaler
    SRWLOCK m_lock = SRWLOCK_INIT;
    WmaDecoder m_decoder;
    std::vector<int16_t> m_block;     // the last read, reused
};
