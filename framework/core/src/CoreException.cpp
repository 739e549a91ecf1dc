/*
 * Turns framework exceptions into text and reports it in a message box or through a replaceable
 * route. Reporting asks the exception for its message, then tries a string resource, then a fixed
 * text. The route pointer is shared by all threads and therefore atomic. The throw helpers raise
 * pointers to heap objects, which Delete disposes of when their auto-delete flag is set.
 */
#include "CoreException.h"

#include "CorePath.h"
#include "CoreString.h"

#include <atomic>

namespace {
std::atomic<FX_REPORT_ERROR_ROUTE> g_reportErrorRoute{nullptr};
}

void FxSetReportErrorRoute(FX_REPORT_ERROR_ROUTE pfnRoute) {
    g_reportErrorRoute.store(pfnRoute);
}

void FxCopyText(LPTSTR dst, UINT nMax, LPCTSTR src) {
    if (!dst || nMax == 0)
        return;
    // lstrcpyn counts the terminator in nMax: with nMax 4, "abcdef" arrives as "abc".
    lstrcpyn(dst, src ? src : _T(""), static_cast<int>(nMax));
}

void CException::Delete() {
    if (m_bAutoDelete)
        delete this;
}

// FALSE with an empty text makes ReportError fall back to its string resource.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext)
        *pnHelpContext = 0;
    FxCopyText(lpszError, nMaxError, _T(""));
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) const {
    TCHAR text[1024];
    CString message;
    if (GetErrorMessage(text, 1024))
        message = text;
    else if (!message.LoadString(nMessageID))
        message = _T("An unsupported operation was attempted.");

    // The caption is the program's base name, as in every message box of the program.
    CString caption;
    AfxGetModuleBaseName(NULL, caption);

    // An icon chosen by the caller is kept. Otherwise MB_YESNO gets the question mark, while a
    // type not listed here, such as MB_RETRYCANCEL, stays without one.
    if ((nType & MB_ICONMASK) == 0) {
        UINT buttons = nType & MB_TYPEMASK;
        if (buttons == MB_OK || buttons == MB_OKCANCEL)
            nType |= MB_ICONEXCLAMATION;
        else if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
            nType |= MB_ICONQUESTION;
    }
    // The pointer is loaded once, so a reset on another thread cannot fall between the test and
    // the call.
    if (FX_REPORT_ERROR_ROUTE route = g_reportErrorRoute.load())
        return route(message, nType);
    return MessageBox(GetActiveWindow(), message, caption, nType);
}

BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext)
        *pnHelpContext = 0;
    FxCopyText(lpszError, nMaxError, DefaultMessage());
    return TRUE;
}

LPCTSTR CMemoryException::DefaultMessage() const { return _T("Out of memory."); }
LPCTSTR CInvalidArgException::DefaultMessage() const { return _T("Encountered an improper argument."); }
LPCTSTR CNotSupportedException::DefaultMessage() const { return _T("An unsupported operation was attempted."); }

void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
