// The control as a COM server (its registration is RegistrationTest's):
// creation as Quillary does it, its method table, the free-threaded marshaler, the answers with no file
// open, and the DLL's own entry points.
#include "ControlTestSupport.h"
#include "TestSupport.h"

using namespace control_test;
using namespace testing_support;

namespace {

::testing::Environment* const g_server = ::testing::AddGlobalTestEnvironment(new RegisteredServer);

// The function in slot `index` of the object's method table.
template <typename Fn>
Fn Slot(IWmaFileControl* control, int index)
{
    void** table = *reinterpret_cast<void***>(control);
    return reinterpret_cast<Fn>(table[index]);
}

// Created on the UI thread, as Quillary does.
class Contract : public ControlTest {
protected:
    Contract() : ControlTest(COINIT_APARTMENTTHREADED) {}
};

// The methods sit at the table positions that Quillary calls, and the unused
// positions answer E_NOTIMPL.
TEST_F(Contract, MethodTablePositions)
{
    IWmaFileControl* c = m_control.Get();
    using NoArgs = HRESULT(STDMETHODCALLTYPE*)(IWmaFileControl*);
    using GetLong = HRESULT(STDMETHODCALLTYPE*)(IWmaFileControl*, long*);
    using OpenFn = HRESULT(STDMETHODCALLTYPE*)(IWmaFileControl*, BSTR);
    using ReadFn = HRESULT(STDMETHODCALLTYPE*)(IWmaFileControl*, long, SAFEARRAY**);
    using FormatFn = HRESULT(STDMETHODCALLTYPE*)(IWmaFileControl*, long, long);
    using IsOpenFn = HRESULT(STDMETHODCALLTYPE*)(IWmaFileControl*, VARIANT_BOOL*);

    for (int unused : {9, 10, 12, 14, 15, 16, 17, 22, 23, 24})
        EXPECT_EQ(Slot<NoArgs>(c, unused)(c), E_NOTIMPL) << "slot " << unused;

    ASSERT_HRESULT_SUCCEEDED(Slot<FormatFn>(c, 13)(c, 0, 0));
    const std::wstring path = FixturePath(L"tone-wmav1-22050-1.wma");
    BSTR b = SysAllocString(path.c_str());
    ASSERT_HRESULT_SUCCEEDED(Slot<OpenFn>(c, 7)(c, b));
    SysFreeString(b);
    VARIANT_BOOL open = VARIANT_FALSE;
    ASSERT_HRESULT_SUCCEEDED(Slot<IsOpenFn>(c, 25)(c, &open));
    EXPECT_EQ(open, VARIANT_TRUE);
    long frames = 0, channels = 0, ms = 0, rate = 0;
    ASSERT_HRESULT_SUCCEEDED(Slot<GetLong>(c, 18)(c, &frames));
    ASSERT_HRESULT_SUCCEEDED(Slot<GetLong>(c, 19)(c, &channels));
    ASSERT_HRESULT_SUCCEEDED(Slot<GetLong>(c, 20)(c, &ms));
    ASSERT_HRESULT_SUCCEEDED(Slot<GetLong>(c, 21)(c, &rate));
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 22050);
    EXPECT_NEAR(ms, 3000, 100);
    EXPECT_NEAR(frames, 22050 * 3, 2205);
    SAFEARRAY* array = nullptr;
    ASSERT_HRESULT_SUCCEEDED(Slot<ReadFn>(c, 11)(c, 100, &array));
    ASSERT_NE(array, nullptr);
    LONG lower = 0, upper = 0;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    EXPECT_EQ(upper - lower + 1, 100);
    SafeArrayDestroy(array);
    ASSERT_HRESULT_SUCCEEDED(Slot<NoArgs>(c, 8)(c));
    ASSERT_HRESULT_SUCCEEDED(Slot<IsOpenFn>(c, 25)(c, &open));
    EXPECT_EQ(open, VARIANT_FALSE);
}

// A dual interface without a type library; the object is agile through the
// aggregated free-threaded marshaler, and keeps one COM identity.
TEST_F(Contract, DispatchAndFreeThreadedMarshaler)
{
    ComPtr<IDispatch> dispatch;
    ASSERT_HRESULT_SUCCEEDED(m_control.As(&dispatch));
    UINT count = 1;
    EXPECT_HRESULT_SUCCEEDED(dispatch->GetTypeInfoCount(&count));
    EXPECT_EQ(count, 0u);
    ITypeInfo* info = nullptr;
    EXPECT_EQ(dispatch->GetTypeInfo(0, 0, &info), E_NOTIMPL);
    EXPECT_EQ(dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);

    // The marshaler answers for the object (the threading test shows its effect).
    ComPtr<IMarshal> marshal;
    ASSERT_HRESULT_SUCCEEDED(m_control.As(&marshal));

    ComPtr<IUnknown> viaControl, viaMarshal;
    ASSERT_HRESULT_SUCCEEDED(m_control.As(&viaControl));
    ASSERT_HRESULT_SUCCEEDED(marshal.As(&viaMarshal));
    EXPECT_EQ(viaControl.Get(), viaMarshal.Get());
    ComPtr<IWmaFileControl> back;
    EXPECT_HRESULT_SUCCEEDED(marshal.As(&back));
    EXPECT_EQ(back.Get(), m_control.Get());
}

// With no file open the getters and reads fail, Close succeeds, and bad
// arguments are refused.
TEST_F(Contract, NothingOpen)
{
    VARIANT_BOOL open = VARIANT_TRUE;
    EXPECT_EQ(m_control->get_IsOpen(&open), S_OK);
    EXPECT_EQ(open, VARIANT_FALSE);
    for (auto getter : {&IWmaFileControl::get_FrameCount, &IWmaFileControl::get_Channels,
                        &IWmaFileControl::get_DurationMs, &IWmaFileControl::get_SampleRate}) {
        long value = -1;
        EXPECT_EQ((m_control.Get()->*getter)(&value), WMAFILE_E_NOTOPEN);
        EXPECT_EQ((m_control.Get()->*getter)(nullptr), E_POINTER);
    }
    EXPECT_EQ(m_control->Close(), S_OK);
    EXPECT_EQ(m_control->Close(), S_OK);

    SAFEARRAY* array = reinterpret_cast<SAFEARRAY*>(1);
    EXPECT_EQ(m_control->ReadSamples(128, &array), WMAFILE_E_NOTOPEN);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(m_control->ReadSamples(128, nullptr), E_POINTER);
    EXPECT_EQ(m_control->get_IsOpen(nullptr), E_POINTER);

    ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), FixturePath(L"short.wma")));
    EXPECT_EQ(m_control->ReadSamples(0, &array), E_INVALIDARG);
    EXPECT_EQ(m_control->ReadSamples(-5, &array), E_INVALIDARG);
    EXPECT_EQ(OpenFile(m_control.Get(), L""), E_INVALIDARG);
    EXPECT_EQ(OpenFile(m_control.Get(), FixturePath(L"short.wma") + std::wstring(1, L'\0') + L"x"), E_INVALIDARG);
}

// The entry points as regsvr32 and COM call them: the class factory, no
// aggregation, and DllCanUnloadNow while objects live.
TEST(Module, ClassFactoryAndUnloading)
{
    Apartment apartment(COINIT_MULTITHREADED);
    HMODULE dll = LoadLibraryW(ServerPath().c_str());
    ASSERT_NE(dll, nullptr);
    using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    using CanUnloadFn = HRESULT(STDAPICALLTYPE*)();
    auto getClassObject =
        reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void*>(GetProcAddress(dll, "DllGetClassObject")));
    auto canUnload = reinterpret_cast<CanUnloadFn>(reinterpret_cast<void*>(GetProcAddress(dll, "DllCanUnloadNow")));
    ASSERT_TRUE(getClassObject && canUnload);

    ComPtr<IClassFactory> factory;
    void* other = nullptr;
    EXPECT_EQ(getClassObject(IID_IWmaFileControl, IID_IClassFactory, &other), CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_HRESULT_SUCCEEDED(
        getClassObject(CLSID_WMAFile2, IID_IClassFactory, reinterpret_cast<void**>(factory.GetAddressOf())));
    EXPECT_EQ(canUnload(), S_OK);

    ComPtr<IUnknown> outer, object;
    ASSERT_HRESULT_SUCCEEDED(factory.As(&outer));
    EXPECT_EQ(factory->CreateInstance(outer.Get(), IID_IUnknown, reinterpret_cast<void**>(object.GetAddressOf())),
              CLASS_E_NOAGGREGATION);
    ASSERT_HRESULT_SUCCEEDED(
        factory->CreateInstance(nullptr, IID_IWmaFileControl, reinterpret_cast<void**>(object.GetAddressOf())));
    EXPECT_EQ(canUnload(), S_FALSE);
    object.Reset();
    EXPECT_EQ(canUnload(), S_OK);
    ASSERT_HRESULT_SUCCEEDED(factory->LockServer(TRUE));
    EXPECT_EQ(canUnload(), S_FALSE);
    ASSERT_HRESULT_SUCCEEDED(factory->LockServer(FALSE));
    EXPECT_EQ(canUnload(), S_OK);
    factory.Reset();
    outer.Reset();
    FreeLibrary(dll);
}

}  // namespace
