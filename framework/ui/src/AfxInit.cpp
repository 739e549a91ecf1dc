// Start-up helpers and the framework's WinMain body.
#include <ole2.h>

#include <atomic>
#include <mutex>

#include "WinApp.h"
#include "Wnd.h"

namespace {

// OLE is initialised per thread, so the flag is too; it keeps repeated AfxOleInit calls on one
// thread down to a single OleInitialize to balance.
thread_local bool t_bOleInit = false;

// The flag and module handle are the caller's statics, one pair per DLL. A failed load also uses
// up the flag, so later calls return FALSE without trying again.
BOOL LoadOnce(LPCTSTR lpszDll, std::once_flag& once, HMODULE& hModule)
{
    std::call_once(once, [&] { hModule = ::LoadLibrary(lpszDll); });
    return hModule != NULL;
}

}  // namespace

BOOL AfxOleInit()
{
    if (t_bOleInit)
        return TRUE;
    const HRESULT hr = ::OleInitialize(NULL);
    if (FAILED(hr))
        return FALSE;
    t_bOleInit = true;
    return TRUE;
}

BOOL AfxInitRichEdit()
{
    static std::once_flag once;
    static HMODULE hModule = NULL;
    return LoadOnce(TEXT("RICHED32.DLL"), once, hModule);
}

BOOL AfxInitRichEdit2()
{
    static std::once_flag once;
    static HMODULE hModule = NULL;
    return LoadOnce(TEXT("RICHED20.DLL"), once, hModule);
}

void AfxEnableControlContainer() {}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPTSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return -1;
    pApp->SetStartupInfo(hInstance, lpCmdLine, nCmdShow);
    int nReturnCode;
    // If InitApplication fails, InitInstance is skipped; either failure bypasses Run and takes the
    // exit code from ExitInstance.
    if (!pApp->InitApplication() || !pApp->InitInstance()) {
        // The main window of a dialog program lived on InitInstance's stack.
        pApp->m_pMainWnd = nullptr;
        nReturnCode = pApp->ExitInstance();
    } else {
        nReturnCode = pApp->Run();
    }
    // Reached on both paths, after the application's last code here.
    if (t_bOleInit) {
        ::OleUninitialize();
        t_bOleInit = false;
    }
    return nReturnCode;
}
