// The server's entry points: DllMain, the class factory, DllGetClassObject
// and DllCanUnloadNow.
#include "Module.h"

#include "WmaFileObject.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

HINSTANCE g_instance = nullptr;
// Both counts change through Interlocked calls because clients may create, release and lock from
// several threads; the DLL may go only when both are 0.
LONG g_objects = 0;  // live objects
LONG g_locks = 0;    // IClassFactory::LockServer

// One static factory for the one class; it lives as long as the module.
class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is static and never freed, so the counts are fixed, nonzero values. References a
    // client holds on it do not keep the DLL loaded; LockServer does that.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        HRESULT hr = S_OK;
        WmaFileObject* created = WmaFileObject::Create(&hr);
        if (!created) return hr;
        hr = created->QueryInterface(riid, object);
        // Gives up the reference held here: after a successful QueryInterface the caller's own
        // keeps the object alive, after a failed one the object is not needed any more.
        created->Release();
        return hr;
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock) InterlockedIncrement(&g_locks);
        else InterlockedDecrement(&g_locks);
        return S_OK;
    }
};

ClassFactory g_factory;

}  // namespace

namespace module {

HINSTANCE Instance() { return g_instance; }
void AddObject() { InterlockedIncrement(&g_objects); }
void RemoveObject() { InterlockedDecrement(&g_objects); }

}  // namespace module

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        // DllMain acts on process attach alone, so the thread notifications are switched off.
        DisableThreadLibraryCalls(instance);
        // A control in somebody else's process writes nothing to their stderr.
        av_log_set_level(AV_LOG_QUIET);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_WMAFile2)) return CLASS_E_CLASSNOTAVAILABLE;
    // The factory answers for IUnknown and IClassFactory; any other interface comes back as
    // E_NOINTERFACE with a null pointer.
    return g_factory.QueryInterface(riid, object);
}

STDAPI DllCanUnloadNow()
{
    return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}
