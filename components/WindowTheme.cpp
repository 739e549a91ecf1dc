// ApplyWindowTheme: visual themes where "UxTheme.dll" exists, loaded from the
// system folder for the call only.
#include <windows.h>

#include <uxtheme.h>

#include "CorePath.h"
#include "ReportTypes.h"

int ApplyWindowTheme(HWND hWnd, LPCWSTR pszClassList, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList)
{
    // By its full path, never by name: a "UxTheme.dll" planted beside the
    // program or in the current folder must not be loaded.
    CStringW strPath;
    if (!AfxGetSystemFolder(strPath)) return 1;
    strPath += L"\\UxTheme.dll";
    HMODULE lib = ::LoadLibraryExW(strPath, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!lib) return 1;
    typedef HTHEME(WINAPI * OpenFn)(HWND, LPCWSTR);
    typedef HRESULT(WINAPI * CloseFn)(HTHEME);
    typedef HRESULT(WINAPI * SetFn)(HWND, LPCWSTR, LPCWSTR);
    // Through the generic function pointer type, the one cast GCC accepts silently.
    typedef void (*AnyFn)();
    auto open = reinterpret_cast<OpenFn>(reinterpret_cast<AnyFn>(::GetProcAddress(lib, "OpenThemeData")));
    auto close = reinterpret_cast<CloseFn>(reinterpret_cast<AnyFn>(::GetProcAddress(lib, "CloseThemeData")));
    auto set = reinterpret_cast<SetFn>(reinterpret_cast<AnyFn>(::GetProcAddress(lib, "SetWindowTheme")));
    int result = 1;
    if (open && close && set) {
        if (HTHEME theme = open(hWnd, pszClassList)) {
            close(theme);
            result = static_cast<int>(set(hWnd, pszSubAppName, pszSubIdList));
        }
    }
    ::FreeLibrary(lib);
    return result;
}
