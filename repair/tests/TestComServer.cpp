// A tiny in-process COM server for Mendrake's tests. DllRegisterServer
// registers one class id under HKEY_CLASSES_ROOT\CLSID, or fails
// (TEST_SERVER_FAILS), or first takes its time (TEST_SERVER_SLOW).
#include <windows.h>

#include "TestServerClsid.h"

namespace {

HMODULE g_hModule = NULL;

[[maybe_unused]] LONG SetString(HKEY hKey, LPCWSTR pszName, LPCWSTR pszValue)
{
    return RegSetValueExW(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue),
                          static_cast<DWORD>((lstrlenW(pszValue) + 1) * sizeof(WCHAR)));
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
        g_hModule = hInstance;
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer()
{
#ifdef TEST_SERVER_FAILS
    return E_FAIL;
#else
#ifdef TEST_SERVER_SLOW
    Sleep(1500);
#endif
    WCHAR szPath[4 * MAX_PATH];
    const DWORD n = GetModuleFileNameW(g_hModule, szPath, 4 * MAX_PATH);
    if (n == 0 || n >= 4 * MAX_PATH)
        return E_UNEXPECTED;
    HKEY hKey = NULL;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\" TEST_SERVER_CLSID L"\\InprocServer32", 0, NULL, 0,
                        KEY_WRITE, NULL, &hKey, NULL) != ERROR_SUCCESS)
        return E_UNEXPECTED;
    const bool ok = SetString(hKey, NULL, szPath) == ERROR_SUCCESS &&
                    SetString(hKey, L"ThreadingModel", L"Apartment") == ERROR_SUCCESS;
    RegCloseKey(hKey);
    return ok ? S_OK : E_UNEXPECTED;
#endif
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer()
{
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"CLSID\\" TEST_SERVER_CLSID);
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllGetClassObject(REFCLSID, REFIID, void** ppv)
{
    *ppv = NULL;
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllCanUnloadNow()
{
    return S_OK;
}
