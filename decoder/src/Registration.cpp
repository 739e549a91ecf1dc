// DllRegisterServer and DllUnregisterServer: the class id under
// HKEY_CLASSES_ROOT\CLSID, served in-process by this very file.
#include "Module.h"

#include "WmaFileControl.h"

#include <string>

namespace {

const wchar_t kClassKey[] = L"CLSID\\{6ED74AE3-8066-4385-AABA-243E033F75A3}";
const wchar_t kClassName[] = L"WMAFile2 Class";

HRESULT FromWin32(LONG err) { return err == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(err); }

// The full path of this DLL, however long.
HRESULT ModulePath(std::wstring& path)
{
    // GetModuleFileNameW cuts a path that does not fit and returns the buffer size, so only n <
    // size proves a whole path. The buffer doubles from 260 through 520 and 1040 up to 33280, the
    // first size past the 32768 limit, which is still tried before giving up.
    for (DWORD size = MAX_PATH;; size *= 2) {
        path.resize(size);
        DWORD n = GetModuleFileNameW(module::Instance(), path.data(), size);
        if (n == 0) return HRESULT_FROM_WIN32(GetLastError());
        if (n < size) {
            path.resize(n);
            return S_OK;
        }
        if (size >= 32768) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    }
}

HRESULT SetString(HKEY key, const wchar_t* name, const std::wstring& value)
{
    // REG_SZ data is measured in bytes and includes the terminating null: "Both" takes (4 + 1) * 2
    // = 10.
    return FromWin32(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
}

HRESULT CreateKey(HKEY parent, const wchar_t* name, HKEY* key)
{
    return FromWin32(RegCreateKeyExW(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, key,
                                     nullptr));
}

}  // namespace

STDAPI DllRegisterServer()
{
    std::wstring path;
    HRESULT hr = ModulePath(path);
    if (FAILED(hr)) return hr;

    HKEY classKey = nullptr, serverKey = nullptr;
    hr = CreateKey(HKEY_CLASSES_ROOT, kClassKey, &classKey);
    // A null name writes the key's default value.
    if (SUCCEEDED(hr)) hr = SetString(classKey, nullptr, kClassName);
    if (SUCCEEDED(hr)) hr = CreateKey(classKey, L"InprocServer32", &serverKey);
    if (SUCCEEDED(hr)) hr = SetString(serverKey, nullptr, path);
    if (SUCCEEDED(hr)) hr = SetString(serverKey, L"ThreadingModel", L"Both");
    // The handles start as null, so whichever step failed, just the keys that were opened are
    // closed.
    if (serverKey) RegCloseKey(serverKey);
    if (classKey) RegCloseKey(classKey);
    return hr;
}

STDAPI DllUnregisterServer()
{
    LONG err = RegDeleteTreeW(HKEY_CLASSES_ROOT, kClassKey);
    // A key that is already gone counts as success, so unregistering twice does not fail.
    return err == ERROR_FILE_NOT_FOUND ? S_OK : FromWin32(err);
}
