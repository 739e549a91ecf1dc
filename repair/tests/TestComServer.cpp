// A tiny in-process COM server for Mendrake's tests. DllRegisterServer
// registers one class id under HKEY_CLASSES_ROOT\CLSID, or fails
// (TEST_SERVER_FAILS), or first waits for the test to let it go
// (TEST_SERVER_GATED; see GatedRegistration in the tests).
#include <windows.h>

#include "TestServerClsid.h"

namespace {

HMODULE g_hModule = NULL;

[[maybe_unused]] LONG SetString(HKEY hKey, LPCWSTR pszName, LPCWSTR pszValue)
{
    return RegSetValueExW(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue),
                          static_cast<DWORD>((lstrlenW(pszValue) + 1) * sizeof(WCHAR)));
}

// The test names two events in MENDRAKE_TEST_GATE ("<name>"): the server sets
// "<name> entered" and waits for "<name>" before it registers. Without the
// variable, or after a bound far beyond any test, it registers at once.
[[maybe_unused]] void PassGate()
{
    WCHAR szName[200];
    const DWORD n = GetEnvironmentVariableW(L"MENDRAKE_TEST_GATE", szName, 180);
    if (n == 0 || n >= 180)
        return;
    HANDLE hGate = OpenEventW(SYNCHRONIZE, FALSE, szName);
    lstrcatW(szName, L" entered");
    HANDLE hEntered = OpenEventW(EVENT_MODIFY_STATE, FALSE, szName);
    if (hEntered) {
        SetEvent(hEntered);
        CloseHandle(hEntered);
    }
    if (hGate) {
        WaitForSingleObject(hGate, 120000);
        CloseHandle(hGate);
    }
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
#ifdef TEST_SERVER_GATED
    PassGate();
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
