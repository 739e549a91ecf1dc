// COM support: _com_error (the exception a failing COM call raises),
// _bstr_t (an owned BSTR) and _com_ptr_t (an interface pointer that
// releases what it holds). The interface id of _com_ptr_t<I> is
// __uuidof(I), declared for a new interface with __CRT_UUID_DECL.
// These replace the compiler-support headers <comdef.h>, <comip.h> and
// <comutil.h>, which must not be included beside this one.
#pragma once

#include "CoreString.h"

#include <oleauto.h>
#include <utility>

#define _INC_COMDEF
#define _INC_COMIP
#define _INC_COMUTIL

class _com_error {
public:
    // Takes over pErrorInfo (no AddRef). iid: the interface the failing call was made on.
    explicit _com_error(HRESULT hr, IErrorInfo* pErrorInfo = NULL, const IID& iid = GUID_NULL);
    _com_error(const _com_error& other);
    _com_error& operator=(const _com_error& other);
    virtual ~_com_error();

    HRESULT Error() const { return m_hr; }
    WORD WCode() const;  // the code of an IDispatch error (0x80040200 + n), else 0
    // The system's text for the HRESULT, without the line break at its end.
    LPCTSTR ErrorMessage() const;
    IID GUID() const { return m_iid; }  // the interface the error was raised for
    IErrorInfo* ErrorInfo() const;      // AddRef'ed, NULL when none
    CStringW Description() const;       // from the error info, empty when none
    CStringW Source() const;

    static HRESULT WCodeToHRESULT(WORD wCode) { return wCode >= 0xFE00 ? WCODE_HRESULT_LAST : WCODE_HRESULT_FIRST + wCode; }

private:
    enum : HRESULT { WCODE_HRESULT_FIRST = (HRESULT)0x80040200L, WCODE_HRESULT_LAST = (HRESULT)0x8004FFFFL };

    HRESULT m_hr;
    IErrorInfo* m_pErrorInfo;
    IID m_iid;
    mutable LPTSTR m_pszMessage = NULL;  // filled on first ErrorMessage()
};

// Raise _com_error for hr; the Ex form also records the interface id and,
// when the object reports error information for it, that information.
[[noreturn]] void __stdcall _com_issue_error(HRESULT hr);
[[noreturn]] void __stdcall _com_issue_errorex(HRESULT hr, IUnknown* pUnk, REFIID riid);

class _bstr_t {
public:
    _bstr_t() = default;
    _bstr_t(const wchar_t* s);
    _bstr_t(const char* s);  // converted through the ANSI code page
    _bstr_t(const CStringW& s);
    _bstr_t(const CStringA& s);
    _bstr_t(BSTR bstr, bool fCopy);  // fCopy false: takes over bstr
    _bstr_t(const _bstr_t& other);
    _bstr_t(_bstr_t&& other) noexcept : m_bstr(other.m_bstr) { other.m_bstr = NULL; }
    ~_bstr_t() { SysFreeString(m_bstr); }
    _bstr_t& operator=(_bstr_t other) noexcept { std::swap(m_bstr, other.m_bstr); return *this; }

    operator const wchar_t*() const { return m_bstr; }
    operator wchar_t*() const { return m_bstr; }  // for [in] BSTR parameters
    BSTR GetBSTR() const { return m_bstr; }
    BSTR* GetAddress();            // frees the old string; for [out] BSTR* parameters
    BSTR copy() const;             // a new copy for the caller to free
    BSTR Detach();                 // the caller takes over the string
    void Attach(BSTR s);           // takes over s
    unsigned int length() const { return SysStringLen(m_bstr); }
    bool operator!() const { return m_bstr == NULL; }

private:
    BSTR m_bstr = NULL;
};

template <class Interface>
class _com_ptr_t {
public:
    typedef Interface ThisInterface;
    static const IID& GetIID() { return __uuidof(Interface); }

    _com_ptr_t() = default;
    // fAddRef false: takes over a reference the caller owns.
    _com_ptr_t(Interface* p, bool fAddRef = true) : m_p(p) { if (m_p && fAddRef) m_p->AddRef(); }
    _com_ptr_t(const _com_ptr_t& other) : _com_ptr_t(other.m_p) {}
    _com_ptr_t(_com_ptr_t&& other) noexcept : m_p(other.m_p) { other.m_p = NULL; }
    // Any other interface: QueryInterface for this one (null when not supported).
    template <class Other>
    explicit _com_ptr_t(const _com_ptr_t<Other>& other) { QueryFrom(other.GetInterfacePtr()); }
    ~_com_ptr_t() { Release(); }

    _com_ptr_t& operator=(_com_ptr_t other) noexcept { std::swap(m_p, other.m_p); return *this; }
    _com_ptr_t& operator=(Interface* p) { return *this = _com_ptr_t(p); }

    // CoCreateInstance for this interface. For an out-of-process server the
    // object is created for IUnknown, put in the running state and then queried.
    HRESULT CreateInstance(REFCLSID rclsid, IUnknown* pOuter = NULL, DWORD dwClsContext = CLSCTX_ALL) {
        Release();
        if (dwClsContext & (CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)) {
            IUnknown* pUnk = NULL;
            HRESULT hr = CoCreateInstance(rclsid, pOuter, dwClsContext, IID_IUnknown, reinterpret_cast<void**>(&pUnk));
            if (FAILED(hr))
                return hr;
            hr = OleRun(pUnk);
            if (SUCCEEDED(hr))
                hr = pUnk->QueryInterface(GetIID(), reinterpret_cast<void**>(&m_p));
            pUnk->Release();
            return hr;
        }
        return CoCreateInstance(rclsid, pOuter, dwClsContext, GetIID(), reinterpret_cast<void**>(&m_p));
    }
    template <class Q>
    HRESULT QueryInterface(REFIID iid, Q*& p) const {
        p = NULL;
        return m_p ? m_p->QueryInterface(iid, reinterpret_cast<void**>(&p)) : E_POINTER;
    }

    void Attach(Interface* p) { Release(); m_p = p; }
    Interface* Detach() { Interface* p = m_p; m_p = NULL; return p; }
    unsigned long AddRef() { if (!m_p) _com_issue_error(E_POINTER); return m_p->AddRef(); }
    void Release() { if (m_p) { Interface* p = m_p; m_p = NULL; p->Release(); } }
    Interface* GetInterfacePtr() const { return m_p; }
    Interface*& GetInterfacePtr() { return m_p; }

    // A null pointer raises _com_error(E_POINTER) instead of crashing.
    Interface* operator->() const { if (!m_p) _com_issue_error(E_POINTER); return m_p; }
    Interface& operator*() const { if (!m_p) _com_issue_error(E_POINTER); return *m_p; }
    operator Interface*() const { return m_p; }
    explicit operator bool() const { return m_p != NULL; }
    bool operator!() const { return m_p == NULL; }
    // For [out] parameters: releases what is held first.
    Interface** operator&() { Release(); return &m_p; }

private:
    void QueryFrom(IUnknown* pUnk) {
        if (pUnk)
            pUnk->QueryInterface(GetIID(), reinterpret_cast<void**>(&m_p));
    }

    Interface* m_p = NULL;
};

// Interface##Ptr, as the compiler-support headers name it; iid must be __uuidof(Interface).
#define _COM_SMARTPTR_TYPEDEF(Interface, iid) typedef _com_ptr_t<Interface> Interface##Ptr
