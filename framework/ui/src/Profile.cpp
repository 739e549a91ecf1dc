// The application's registry profile:
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>.
#include "WinApp.h"

#include <memory>

namespace {

// Closes a key when it goes out of scope.
struct KeyCloser {
    // unique_ptr does not run its deleter on a null handle, so a failed open needs no special
    // case.
    void operator()(HKEY hKey) const { ::RegCloseKey(hKey); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer<HKEY>::type, KeyCloser>;

}  // namespace

// Copies both names, because the m_psz pointers must refer to storage this object owns. The
// profile name is the application name at the time of the call; a later change of that name does
// not move the profile.
void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey.c_str();
    m_strProfileName = m_pszAppName;
    m_pszProfileName = m_strProfileName.c_str();
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    TCHAR szKey[256];
    // LoadString returns 0 for a missing or empty string, and the names then stay as they were.
    if (::LoadString(AfxGetResourceHandle(), nIDRegistryKey, szKey, 256) > 0)
        SetRegistryKey(szKey);
}

// Opens the application's key, creating it if missing, and returns NULL while either name is
// unset. Key "Tools" with profile "Edit" gives Software\Tools\Edit. The caller must close the
// handle.
HKEY CWinApp::GetAppRegistryKey()
{
    if (m_pszRegistryKey == NULL || m_pszProfileName == NULL)
        return NULL;
    std::basic_string<TCHAR> path = TEXT("Software\\");
    path += m_pszRegistryKey;
    path += TEXT("\\");
    path += m_pszProfileName;
    HKEY hKey = NULL;
    if (::RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, NULL, REG_OPTION_NON_VOLATILE,
                         KEY_READ | KEY_WRITE, NULL, &hKey, NULL) != ERROR_SUCCESS)
        return NULL;
    return hKey;
}

// Creates the section when it is missing, so even a read leaves an empty section behind. The
// caller closes the returned key; the application key is closed here, which does not affect the
// open subkey.
HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    UniqueKey appKey(GetAppRegistryKey());
    if (!appKey)
        return NULL;
    HKEY hKey = NULL;
    if (::RegCreateKeyEx(appKey.get(), lpszSection, 0, NULL, REG_OPTION_NON_VOLATILE,
                         KEY_READ | KEY_WRITE, NULL, &hKey, NULL) != ERROR_SUCCESS)
        return NULL;
    return hKey;
}

// Gives nDefault when the value is missing, is not a REG_DWORD or has the wrong size. A stored -1
// comes back as 4294967295 and turns into -1 again when cast to int.
UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    UniqueKey key(GetSectionKey(lpszSection));
    if (!key)
        return static_cast<UINT>(nDefault);
    DWORD dwType = 0, dwValue = 0, cbData = sizeof(dwValue);
    if (::RegQueryValueEx(key.get(), lpszEntry, NULL, &dwType, reinterpret_cast<LPBYTE>(&dwValue),
                          &cbData) != ERROR_SUCCESS ||
        dwType != REG_DWORD || cbData != sizeof(dwValue))
        return static_cast<UINT>(nDefault);
    return dwValue;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    UniqueKey key(GetSectionKey(lpszSection));
    if (!key)
        return FALSE;
    const DWORD dwValue = static_cast<DWORD>(nValue);
    return ::RegSetValueEx(key.get(), lpszEntry, 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&dwValue), sizeof(dwValue)) == ERROR_SUCCESS;
}

// On success the caller owns the array and must free it with delete[]. On failure the outputs stay
// NULL and 0.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    *ppData = NULL;
    *pBytes = 0;
    UniqueKey key(GetSectionKey(lpszSection));
    if (!key)
        return FALSE;
    // The value may change between asking its size and reading it: read until it fits.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD dwType = 0, cbData = 0;
        if (::RegQueryValueEx(key.get(), lpszEntry, NULL, &dwType, NULL, &cbData) != ERROR_SUCCESS ||
            dwType != REG_BINARY)
            return FALSE;
        // An empty value still gets one byte, so success means a non-null pointer even when
        // *pBytes is 0.
        std::unique_ptr<BYTE[]> data(new BYTE[cbData ? cbData : 1]);
        DWORD cbRead = cbData;
        const LONG rc = ::RegQueryValueEx(key.get(), lpszEntry, NULL, &dwType, data.get(), &cbRead);
        // The value grew after its size was asked, so ask again; after four such rounds the read
        // gives up with FALSE.
        if (rc == ERROR_MORE_DATA)
            continue;
        if (rc != ERROR_SUCCESS || dwType != REG_BINARY)
            return FALSE;
        *ppData = data.release();
        *pBytes = cbRead;
        return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    UniqueKey key(GetSectionKey(lpszSection));
    if (!key)
        return FALSE;
    return ::RegSetValueEx(key.get(), lpszEntry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
}

// TRUE means a stored string was read, possibly cut: "abcdef" with nMaxChars 4 yields "abc" and
// still TRUE.
BOOL CWinApp::GetProfileStringBuffer(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault,
                                     LPTSTR lpszBuffer, DWORD nMaxChars)
{
    if (nMaxChars == 0)
        return FALSE;
    // The default goes in first, so the failure returns below leave the buffer holding it,
    // terminated and cut to size.
    lstrcpyn(lpszBuffer, lpszDefault ? lpszDefault : TEXT(""), static_cast<int>(nMaxChars));
    UniqueKey key(GetSectionKey(lpszSection));
    if (!key)
        return FALSE;
    DWORD dwType = 0, cbData = 0;
    if (::RegQueryValueEx(key.get(), lpszEntry, NULL, &dwType, NULL, &cbData) != ERROR_SUCCESS ||
        dwType != REG_SZ)
        return FALSE;
    // The whole value, however long, then cut to the caller's buffer.
    const DWORD nChars = cbData / sizeof(TCHAR);
    // One extra zeroed character, because the registry may hold a string stored without its
    // terminator.
    std::unique_ptr<TCHAR[]> value(new TCHAR[nChars + 1]());
    if (::RegQueryValueEx(key.get(), lpszEntry, NULL, &dwType, reinterpret_cast<LPBYTE>(value.get()),
                          &cbData) != ERROR_SUCCESS ||
        dwType != REG_SZ)
        return FALSE;
    // cbData now holds the bytes actually read, which may be fewer than first reported. With
    // two-byte characters, "abc" and its terminator are 8 bytes: nChars is 4, and index 4 is the
    // last of the five allocated.
    value[cbData / sizeof(TCHAR) < nChars ? cbData / sizeof(TCHAR) : nChars] = 0;
    lstrcpyn(lpszBuffer, value.get(), static_cast<int>(nMaxChars));
    return TRUE;
}

// A null entry clears the section, a null value deletes the entry, and otherwise the string is
// stored.
BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    UniqueKey key(GetSectionKey(lpszSection));
    if (!key)
        return FALSE;
    // With a NULL subkey RegDeleteTree removes the key's values and subkeys but keeps the key
    // itself.
    if (lpszEntry == NULL) // the whole section
        return ::RegDeleteTree(key.get(), NULL) == ERROR_SUCCESS;
    // Deleting an entry that does not exist also returns FALSE.
    if (lpszValue == NULL)
        return ::RegDeleteValue(key.get(), lpszEntry) == ERROR_SUCCESS;
    // REG_SZ data counts its terminator: "abc" is 4 characters, or 8 bytes when TCHAR is two bytes
    // wide.
    const DWORD cbData = static_cast<DWORD>((lstrlen(lpszValue) + 1) * sizeof(TCHAR));
    return ::RegSetValueEx(key.get(), lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                           cbData) == ERROR_SUCCESS;
}

// Reads straight into the CString's buffer, so there is no length limit for the caller to choose,
// unlike GetProfileStringBuffer.
CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    CString strValue(lpszDefault ? lpszDefault : TEXT(""));
    UniqueKey key(GetSectionKey(lpszSection));
    if (!key)
        return strValue;
    DWORD dwType = 0, cbData = 0;
    if (::RegQueryValueEx(key.get(), lpszEntry, NULL, &dwType, NULL, &cbData) != ERROR_SUCCESS ||
        dwType != REG_SZ)
        return strValue;
    const int nChars = static_cast<int>(cbData / sizeof(TCHAR));
    LPTSTR pBuffer = strValue.GetBuffer(nChars + 1);
    pBuffer[nChars] = 0;
    if (::RegQueryValueEx(key.get(), lpszEntry, NULL, &dwType, reinterpret_cast<LPBYTE>(pBuffer),
                          &cbData) != ERROR_SUCCESS) {
        // The buffer may no longer hold the default, so it is emptied and the default is built
        // afresh.
        strValue.ReleaseBuffer(0);
        return CString(lpszDefault ? lpszDefault : TEXT(""));
    }
    pBuffer[cbData / sizeof(TCHAR) < static_cast<DWORD>(nChars) ? cbData / sizeof(TCHAR) : nChars] = 0;
    // Without a length ReleaseBuffer measures up to the first null, which drops the stored
    // terminator from the length. That is why the line above must terminate the text first.
    strValue.ReleaseBuffer();
    return strValue;
}
