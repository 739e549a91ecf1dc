// The framework's exceptions. They are thrown as pointers to heap objects
// (`throw new CInvalidArgException`); a handler that catches one by pointer
// frees it with Delete().
#pragma once

#include "CoreTypes.h"

class CException {
public:
    CException() = default;
    virtual ~CException() = default;
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;

    // Frees a heap-allocated exception (a no-op for one on the stack).
    void Delete();
    // Copies the description into lpszError (at most nMaxError characters
    // with the terminator). FALSE when the exception has no description.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const;
    // Shows the description in a message box captioned with the program's
    // base name; an OK box without an icon gets the exclamation icon.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0) const;

protected:
    explicit CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
    BOOL m_bAutoDelete = TRUE;
};

class CSimpleException : public CException {
public:
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

protected:
    virtual LPCTSTR DefaultMessage() const = 0;
};

class CMemoryException : public CSimpleException {
protected:
    LPCTSTR DefaultMessage() const override;
};

class CInvalidArgException : public CSimpleException {
protected:
    LPCTSTR DefaultMessage() const override;
};

class CNotSupportedException : public CSimpleException {
protected:
    LPCTSTR DefaultMessage() const override;
};

// Runs fn; FALSE when an exception of any kind left it (the framework's,
// thrown as pointers, are freed). For a step whose failure the caller only
// needs to know of, or may ignore.
template <typename Fn>
BOOL RunCatchingAll(Fn fn) {
    try {
        fn();
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowNotSupportedException();

// Where ReportError's box goes when set (the window layer sends it through
// its own message box, with its owner rules and test seam); NULL: MessageBox.
typedef int (*FX_REPORT_ERROR_ROUTE)(LPCTSTR lpszText, UINT nType);
void FxSetReportErrorRoute(FX_REPORT_ERROR_ROUTE pfnRoute);

// Copies src into a caller's buffer of nMax characters, cut to fit.
void FxCopyText(LPTSTR dst, UINT nMax, LPCTSTR src);
