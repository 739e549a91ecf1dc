// _com_error, _bstr_t and _com_ptr_t.
#include "CoreTestUtil.h"

#include <shobjidl.h>
#include <shlguid.h>

// Each macro declares a _com_ptr_t type named after the interface with Ptr added, such as
// IPersistPtr, and ties it to that interface's id.
_COM_SMARTPTR_TYPEDEF(IPersist, __uuidof(IPersist));
_COM_SMARTPTR_TYPEDEF(ISupportErrorInfo, __uuidof(ISupportErrorInfo));
_COM_SMARTPTR_TYPEDEF(IShellLinkW, __uuidof(IShellLinkW));

namespace {

// A small object with two interfaces that counts its references and
// reports error information for IPersist.
class TestObject : public IPersist, public ISupportErrorInfo {
public:
    // The count starts at 1 for the test itself, so it must be back at 1 once the smart pointers
    // are gone.
    LONG refs = 1;

    // IUnknown is reached through IPersist because the object has two IUnknown bases: a direct
    // cast would be ambiguous, and COM requires the same pointer for each such query. A failed
    // query clears the output and adds no reference.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPersist))
            *ppv = static_cast<IPersist*>(this);
        else if (IsEqualIID(iid, IID_ISupportErrorInfo))
            *ppv = static_cast<ISupportErrorInfo*>(this);
        else
            return *ppv = NULL, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }  // lives on the test's stack
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return E_NOTIMPL; }
    // This answer decides whether _com_issue_errorex picks up the thread's error information.
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
        return IsEqualIID(iid, IID_IPersist) ? S_OK : S_FALSE;
    }
};

// SetErrorInfo keeps its own reference to the object, so both local ones are released here. The
// information belongs to the calling thread and replaces whatever was set before.
void SetError(const wchar_t* description) {
    ICreateErrorInfo* create = NULL;
    ASSERT_EQ(S_OK, CreateErrorInfo(&create));
    create->SetDescription(const_cast<LPOLESTR>(description));
    IErrorInfo* info = NULL;
    create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
    SetErrorInfo(0, info);
    info->Release();
    create->Release();
}

}  // namespace

TEST(ComError, CarriesTheResultTextAndInterface) {
    try {
        _com_issue_error(E_POINTER);
        FAIL();
    } catch (const _com_error& e) {
        EXPECT_EQ(E_POINTER, e.Error());
        EXPECT_TRUE(IsEqualGUID(GUID_NULL, e.GUID()));
        CString text = e.ErrorMessage();
        EXPECT_FALSE(text.IsEmpty());
        // System messages end in a line break, which ErrorMessage has to strip.
        EXPECT_NE(_T('\n'), text[text.GetLength() - 1]);
        EXPECT_EQ(nullptr, e.ErrorInfo());
    }

    struct Case { HRESULT hr; const TCHAR* text; WORD wcode; };
    // Codes from 0x80040200 up carry a 16-bit code as the offset from there: 0x80041234 -
    // 0x80040200 = 0x1034, or 4148. The second code lies outside that range, so its WCode is 0.
    for (const Case& c : {Case{static_cast<HRESULT>(0x80041234), _T("IDispatch error #4148"), 0x1034},
                          Case{static_cast<HRESULT>(0xA0001234), _T("Unknown error 0xA0001234"), 0}}) {
        _com_error e(c.hr);
        EXPECT_EQ(CString(c.text), CString(e.ErrorMessage()));
        EXPECT_EQ(c.wcode, e.WCode());
        _com_error copy(e);
        copy = e;
        EXPECT_EQ(CString(c.text), CString(copy.ErrorMessage()));
    }

    // With the object's own error information for the interface of the failing call.
    TestObject object;
    SetError(L"the decoder refused");
    try {
        // The cast picks one of the object's two IUnknown bases; without it the conversion would
        // be ambiguous.
        _com_issue_errorex(E_FAIL, static_cast<IPersist*>(&object), IID_IPersist);
        FAIL();
    } catch (const _com_error& e) {
        EXPECT_EQ(E_FAIL, e.Error());
        EXPECT_TRUE(IsEqualGUID(IID_IPersist, e.GUID()));
        EXPECT_EQ(CStringW(L"the decoder refused"), e.Description());
    }
    // For an interface the object does not report on, the error information is not taken.
    SetError(L"stale");
    try {
        _com_issue_errorex(E_FAIL, static_cast<IPersist*>(&object), IID_IStream);
        FAIL();
    } catch (const _com_error& e) {
        EXPECT_TRUE(IsEqualGUID(IID_IStream, e.GUID()));
        // The object answers S_FALSE for IStream, so the stale text must not be attached to this
        // error, though the interface id still is.
        EXPECT_TRUE(e.Description().IsEmpty());
    }
    // Asking the object for ISupportErrorInfo adds a reference, and both calls must have given it
    // back.
    EXPECT_EQ(1, object.refs);
}

TEST(ComPtr, CountsReferencesAndQueriesInterfaces) {
    TestObject object;
    {
        // Building from a raw pointer adds a reference to the test's own, which makes two.
        IPersistPtr p(&object);
        EXPECT_EQ(2, object.refs);
        IPersistPtr copy = p;
        EXPECT_EQ(3, object.refs);
        ISupportErrorInfoPtr other(p);  // QueryInterface
        ASSERT_TRUE(other);
        EXPECT_EQ(4, object.refs);
        EXPECT_EQ(S_OK, other->InterfaceSupportsErrorInfo(IID_IPersist));
        copy = NULL;
        EXPECT_EQ(3, object.refs);
        // The failed query adds no reference, so the count is still 3 before the next one.
        IShellLinkWPtr none(p);  // not supported: stays null
        EXPECT_FALSE(none);
        IPersist* raw = NULL;
        EXPECT_EQ(S_OK, other.QueryInterface(IID_IPersist, raw));
        EXPECT_EQ(4, object.refs);
        // The false says that the reference from QueryInterface is taken over, not added to: the
        // count stays at 4, and the destructor pays it back.
        IPersistPtr adopted(raw, false);
        EXPECT_EQ(4, object.refs);
        IPersist** out = &adopted;  // an [out] parameter: what was held is released
        EXPECT_EQ(3, object.refs);
        EXPECT_EQ(nullptr, *out);
    }
    // At the end of the block only p and other still held a reference, so 3 drops to 1.
    EXPECT_EQ(1, object.refs);

    IPersistPtr empty;
    try {
        CLSID clsid;
        // The arrow operator raises E_POINTER on a null pointer before any call is made, so clsid
        // is not touched.
        empty->GetClassID(&clsid);
        FAIL();
    } catch (const _com_error& e) {
        EXPECT_EQ(E_POINTER, e.Error());
    }
}

TEST(ComPtr, CreateInstanceByClassId) {
    // S_FALSE, for a thread already initialized, is a success too and also needs its
    // CoUninitialize. The inner block releases the pointers before that call, while COM is still
    // up.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(NULL, COINIT_APARTMENTTHREADED)));
    {
        IShellLinkWPtr link;
        EXPECT_EQ(S_OK, link.CreateInstance(CLSID_ShellLink));  // CLSCTX_ALL: created, run, then queried
        ASSERT_TRUE(link);
        EXPECT_EQ(S_OK, link->SetDescription(L"via the smart pointer"));
        IShellLinkWPtr inproc;
        EXPECT_EQ(S_OK, inproc.CreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER));
        EXPECT_TRUE(inproc);

        const CLSID unknown = {0x6ed74ae3, 0x8066, 0x4385, {0x11, 0x22, 0x24, 0x3e, 0x03, 0x3f, 0x75, 0xa3}};
        IShellLinkWPtr missing;
        // A failed creation passes on COM's own result and leaves the pointer null.
        EXPECT_EQ(REGDB_E_CLASSNOTREG, missing.CreateInstance(unknown));
        EXPECT_FALSE(missing);
    }
    CoUninitialize();
}

TEST(Bstr, OwnsAndConvertsItsString) {
    _bstr_t fromWide(CStringW(L"C:\\m\\a.wma"));
    _bstr_t fromNarrow("C:\\m\\a.wma");
    EXPECT_EQ(10u, fromWide.length());
    EXPECT_STREQ(L"C:\\m\\a.wma", fromNarrow);
    _bstr_t copy = fromWide;
    // A copy holds a string of its own, so detaching it below cannot disturb fromWide.
    EXPECT_NE(copy.GetBSTR(), fromWide.GetBSTR());
    // Detach hands the string to the caller, who has to free it or, as here, attach it again.
    BSTR detached = copy.Detach();
    EXPECT_EQ(nullptr, copy.GetBSTR());
    EXPECT_EQ(10u, SysStringLen(detached));
    copy.Attach(detached);
    *copy.GetAddress() = SysAllocString(L"out");
    EXPECT_STREQ(L"out", copy);
    // The cast selects the wide constructor. A null source gives an object without a string, whose
    // length is 0.
    _bstr_t empty(static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(!empty);
    EXPECT_EQ(0u, empty.length());
}
