/*
 * Carries COM failures as C++ exceptions and manages BSTR text. A failed HRESULT goes through one
 * of the two issue functions, which throw a _com_error holding one reference to the error object,
 * if there is one. Its message text is built on first request and cached in the exception. The
 * string class holds one BSTR or NULL, raises the memory exception when an allocation fails, and
 * lets ownership move in and out.
 */
#include "CoreCom.h"

#include "CoreException.h"

// Takes over the caller's reference to pErrorInfo without an AddRef; the destructor releases it.
_com_error::_com_error(HRESULT hr, IErrorInfo* pErrorInfo, const IID& iid)
    : m_hr(hr), m_pErrorInfo(pErrorInfo), m_iid(iid) {}

// The cached message is not copied: each destructor frees its own buffer, so a shared one would be
// freed twice.
_com_error::_com_error(const _com_error& other)
    : m_hr(other.m_hr), m_pErrorInfo(other.m_pErrorInfo), m_iid(other.m_iid) {
    if (m_pErrorInfo)
        m_pErrorInfo->AddRef();
}

_com_error& _com_error::operator=(const _com_error& other) {
    if (this != &other) {
        // The copy takes the new reference first; after the swaps its destructor releases this
        // object's former error object and message.
        _com_error copy(other);
        std::swap(m_hr, copy.m_hr);
        std::swap(m_pErrorInfo, copy.m_pErrorInfo);
        std::swap(m_iid, copy.m_iid);
        std::swap(m_pszMessage, copy.m_pszMessage);
    }
    return *this;
}

_com_error::~_com_error() {
    if (m_pErrorInfo)
        m_pErrorInfo->Release();
    if (m_pszMessage)
        LocalFree(m_pszMessage);
}

// A code of WCODE_HRESULT_FIRST + 5 gives 5. Zero stands for a code outside the range, and also
// for the first code itself.
WORD _com_error::WCode() const {
    return (m_hr >= WCODE_HRESULT_FIRST && m_hr <= WCODE_HRESULT_LAST) ? static_cast<WORD>(m_hr - WCODE_HRESULT_FIRST)
                                                                        : 0;
}

LPCTSTR _com_error::ErrorMessage() const {
    if (!m_pszMessage) {
        LPTSTR text = NULL;
        // No arguments are passed, so inserts such as %1 have to stay unexpanded.
        DWORD n = FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                NULL, static_cast<DWORD>(m_hr), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                reinterpret_cast<LPTSTR>(&text), 0, NULL);
        // System texts end with a line break: "Failed\r\n" goes from n = 8 to 6. A text of line
        // breaks alone reaches 0 and gets the fallback.
        while (n > 0 && (text[n - 1] == _T('\n') || text[n - 1] == _T('\r')))
            text[--n] = 0;
        if (n == 0) {
            if (text)
                LocalFree(text);
            CString fallback;
            if (WCode() != 0)
                fallback.Format(_T("IDispatch error #%d"), static_cast<int>(WCode()));
            else
                fallback.Format(_T("Unknown error 0x%0lX"), static_cast<unsigned long>(m_hr));
            const size_t bytes = (fallback.GetLength() + 1) * sizeof(TCHAR);
            // LocalAlloc matches the buffer FormatMessage allocates, so the destructor can free
            // either with LocalFree.
            text = static_cast<LPTSTR>(LocalAlloc(LMEM_FIXED, bytes));
            // The literal is returned without being cached, because LocalFree must not see it; the
            // next call tries again.
            if (!text)
                return _T("");
            memcpy(text, fallback.GetString(), bytes);
        }
        m_pszMessage = text;
    }
    return m_pszMessage;
}

// The caller gets its own reference and must release it.
IErrorInfo* _com_error::ErrorInfo() const {
    if (m_pErrorInfo)
        m_pErrorInfo->AddRef();
    return m_pErrorInfo;
}

CStringW _com_error::Description() const {
    BSTR text = NULL;
    if (m_pErrorInfo && SUCCEEDED(m_pErrorInfo->GetDescription(&text))) {
        CStringW result(text);
        SysFreeString(text);
        return result;
    }
    return CStringW();
}

CStringW _com_error::Source() const {
    BSTR text = NULL;
    if (m_pErrorInfo && SUCCEEDED(m_pErrorInfo->GetSource(&text))) {
        CStringW result(text);
        SysFreeString(text);
        return result;
    }
    return CStringW();
}

void __stdcall _com_issue_error(HRESULT hr) {
    throw _com_error(hr);
}

void __stdcall _com_issue_errorex(HRESULT hr, IUnknown* pUnk, REFIID riid) {
    IErrorInfo* pInfo = NULL;
    if (pUnk) {
        // Error information is taken only from an object that says it sets it for this interface.
        ISupportErrorInfo* pSupport = NULL;
        if (SUCCEEDED(pUnk->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&pSupport)))) {
            // GetErrorInfo hands over its reference and clears the thread's error object; that
            // reference passes on to the _com_error below.
            if (pSupport->InterfaceSupportsErrorInfo(riid) == S_OK && GetErrorInfo(0, &pInfo) != S_OK)
                pInfo = NULL;
            pSupport->Release();
        }
    }
    throw _com_error(hr, pInfo, riid);
}

_bstr_t::_bstr_t(const wchar_t* s) {
    if (s && !(m_bstr = SysAllocString(s)))
        AfxThrowMemoryException();
}

_bstr_t::_bstr_t(const char* s) {
    if (s) {
        const CStringW wide(s);
        if (!(m_bstr = SysAllocStringLen(wide.GetString(), wide.GetLength())))
            AfxThrowMemoryException();
    }
}

_bstr_t::_bstr_t(const CStringW& s) {
    // Allocating by length keeps embedded null characters, which SysAllocString would stop at.
    if (!(m_bstr = SysAllocStringLen(s.GetString(), s.GetLength())))
        AfxThrowMemoryException();
}

_bstr_t::_bstr_t(const CStringA& s) : _bstr_t(CStringW(s)) {}

// With fCopy false the object takes ownership of bstr, and the caller must no longer free it.
_bstr_t::_bstr_t(BSTR bstr, bool fCopy) {
    if (!fCopy)
        m_bstr = bstr;
    else if (bstr && !(m_bstr = SysAllocStringLen(bstr, SysStringLen(bstr))))
        AfxThrowMemoryException();
}

_bstr_t::_bstr_t(const _bstr_t& other) : _bstr_t(other.m_bstr, true) {}

// Meant for out-parameters: the old string is freed first, since the callee overwrites the
// pointer.
BSTR* _bstr_t::GetAddress() {
    SysFreeString(m_bstr);
    m_bstr = NULL;
    return &m_bstr;
}

BSTR _bstr_t::copy() const {
    if (!m_bstr)
        return NULL;
    BSTR b = SysAllocStringLen(m_bstr, SysStringLen(m_bstr));
    if (!b)
        AfxThrowMemoryException();
    return b;
}

BSTR _bstr_t::Detach() {
    BSTR b = m_bstr;
    m_bstr = NULL;
    return b;
}

// s must not be the string already held, because that one is freed first.
void _bstr_t::Attach(BSTR s) {
    SysFreeString(m_bstr);
    m_bstr = s;
}
