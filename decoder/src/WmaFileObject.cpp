/*
 * Carries COM calls to one WmaDecoder and turns its results into COM types. Methods that use the
 * decoder check their arguments first, then pass a lambda to Locked, which holds the object's lock
 * and turns exceptions into HRESULTs. Samples go from the decoder into m_block and from there into
 * a new SAFEARRAY that the caller must destroy. Create hands out the first reference, and the
 * Release that drops the last one deletes the object.
 */
#include "WmaFileObject.h"

#include "Module.h"

#include <climits>
#include <cstring>
#include <new>

namespace {

// A read is at most this long, whatever is asked: the array stays a sensible size.
constexpr long kMaxFramesPerRead = 1 << 20;

// An SRW lock is not recursive: a lambda run by Locked must not call another method that locks, or
// the thread deadlocks.
class SrwGuard {
public:
    explicit SrwGuard(SRWLOCK& lock) : m_lock(lock) { AcquireSRWLockExclusive(&m_lock); }
    ~SrwGuard() { ReleaseSRWLockExclusive(&m_lock); }
    SrwGuard(const SrwGuard&) = delete;
    SrwGuard& operator=(const SrwGuard&) = delete;

private:
    SRWLOCK& m_lock;
};

// A long has 32 bits on Windows, so 3,000,000,000 frames come out as 2,147,483,647, and a negative
// value as 0.
long ClampToLong(int64_t v) { return v > LONG_MAX ? LONG_MAX : v < 0 ? 0 : static_cast<long>(v); }

}  // namespace

WmaFileObject* WmaFileObject::Create(HRESULT* hr)
{
    auto* object = new (std::nothrow) WmaFileObject();
    if (!object) {
        *hr = E_OUTOFMEMORY;
        return nullptr;
    }
    *hr = CoCreateFreeThreadedMarshaler(static_cast<IUnknown*>(object), &object->m_marshaler);
    if (FAILED(*hr)) {
        // Drops the only reference, which runs the destructor; its null check covers a marshaler
        // that was never made.
        object->Release();
        return nullptr;
    }
    return object;
}

WmaFileObject::WmaFileObject() { module::AddObject(); }

WmaFileObject::~WmaFileObject()
{
    if (m_marshaler) m_marshaler->Release();
    module::RemoveObject();
}

HRESULT WmaFileObject::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IWmaFileControl)) {
        *object = static_cast<IWmaFileControl*>(this);
        AddRef();
        return S_OK;
    }
    // The marshaler's inner unknown is asked, not this object. The IMarshal it returns counts its
    // references on the outer object, so no AddRef is needed here.
    if (IsEqualIID(riid, IID_IMarshal) && m_marshaler) return m_marshaler->QueryInterface(riid, object);
    return E_NOINTERFACE;
}

ULONG WmaFileObject::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

ULONG WmaFileObject::Release()
{
    LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0) delete this;
    // Returns the local copy, as m_refs is gone after the delete.
    return static_cast<ULONG>(refs);
}

HRESULT WmaFileObject::GetTypeInfoCount(UINT* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT WmaFileObject::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT WmaFileObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT WmaFileObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

template <typename Fn>
HRESULT WmaFileObject::Locked(Fn fn)
{
    // Declared outside the try block, so the lock is still held while a handler runs and is
    // released on every way out.
    SrwGuard guard(m_lock);
    try {
        return fn();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT WmaFileObject::Open(BSTR path)
{
    if (!path || SysStringLen(path) == 0) return E_INVALIDARG;
    // A BSTR may hold a NUL of its own: such a path would name another file.
    if (wcslen(path) != SysStringLen(path)) return E_INVALIDARG;
    return Locked([&] { return m_decoder.Open(path); });
}

HRESULT WmaFileObject::Close()
{
    return Locked([&] {
        m_decoder.Close();
        return S_OK;
    });
}

HRESULT WmaFileObject::ReadSamples(long frames, SAFEARRAY** samples)
{
    if (!samples) return E_POINTER;
    *samples = nullptr;
    if (frames <= 0) return E_INVALIDARG;
    // A longer request is cut, not refused, so callers must go by the length of the array they
    // get.
    if (frames > kMaxFramesPerRead) frames = kMaxFramesPerRead;
    return Locked([&] {
        HRESULT hr = m_decoder.Read(static_cast<int>(frames), m_block);
        if (FAILED(hr)) return hr;
        // The length counts samples, not frames: 100 stereo frames make 200 elements.
        SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, static_cast<ULONG>(m_block.size()));
        if (!array) return E_OUTOFMEMORY;
        // At the end of the audio the block is empty and the caller gets an array of no elements
        // with S_OK.
        if (!m_block.empty()) {
            void* data = nullptr;
            hr = SafeArrayAccessData(array, &data);
            if (FAILED(hr)) {
                // The caller has not been given the array yet, so it must be freed here.
                SafeArrayDestroy(array);
                return hr;
            }
            memcpy(data, m_block.data(), m_block.size() * sizeof(int16_t));
            SafeArrayUnaccessData(array);
        }
        *samples = array;
        return S_OK;
    });
}

HRESULT WmaFileObject::SetOutputFormat(long sampleRate, long channels)
{
    if (sampleRate < 0 || sampleRate > INT_MAX || channels < 0 || channels > INT_MAX) return E_INVALIDARG;
    return Locked([&] { return m_decoder.SetOutputFormat(static_cast<int>(sampleRate), static_cast<int>(channels)); });
}

template <typename Pick>
HRESULT WmaFileObject::GetProperty(long* out, Pick pick)
{
    if (!out) return E_POINTER;
    *out = 0;
    // `pick` reads through a reference into the decoder, so it runs under the lock, where no other
    // thread can open or close a file meanwhile.
    return Locked([&] {
        if (!m_decoder.IsOpen()) return WMAFILE_E_NOTOPEN;
        *out = ClampToLong(pick(m_decoder.FileProperties()));
        return S_OK;
    });
}

using Props = WmaDecoder::Properties;

HRESULT WmaFileObject::get_FrameCount(long* frames)
{
    return GetProperty(frames, [](const Props& p) { return p.frames; });
}

HRESULT WmaFileObject::get_Channels(long* channels)
{
    return GetProperty(channels, [](const Props& p) { return int64_t{p.channels}; });
}

HRESULT WmaFileObject::get_DurationMs(long* milliseconds)
{
    return GetProperty(milliseconds, [](const Props& p) { return p.durationMs; });
}

HRESULT WmaFileObject::get_SampleRate(long* sampleRate)
{
    return GetProperty(sampleRate, [](const Props& p) { return int64_t{p.sampleRate}; });
}

HRESULT WmaFileObject::get_IsOpen(VARIANT_BOOL* isOpen)
{
    // Having no file open is an answer here, not an error as in the property getters.
    if (!isOpen) return E_POINTER;
    return Locked([&] {
        *isOpen = m_decoder.IsOpen() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}
