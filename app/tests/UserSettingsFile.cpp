/*
 * Finds and writes the user's Config.ini; both writers end in one byte write to the path from
 * SettingsFile, and return false when that is empty.
 */
#include "UserSettingsFile.h"

#include "TestSupport.h"

#include <shlobj.h>

namespace testing_support {

std::wstring SettingsFile()
{
    wchar_t szPath[MAX_PATH];
    if (::SHGetFolderPathW(NULL, CSIDL_APPDATA, NULL, 0, szPath) != S_OK) return L"";
    return std::wstring(szPath) + L"\\Quillary\\Config.ini";
}

bool WriteSettingsBytes(const std::string& bytes)
{
    const std::wstring path = SettingsFile();
    if (path.empty()) return false;
    const std::wstring dir = path.substr(0, path.rfind(L'\\'));
    // A folder that is already there counts as made; only the last level is created.
    if (!::CreateDirectoryW(dir.c_str(), NULL) && ::GetLastError() != ERROR_ALREADY_EXISTS) return false;
    return WriteWholeFile(path, bytes);
}

bool WriteSettingsText(const std::wstring& iniText) { return WriteSettingsBytes(Utf16FileBytes(iniText)); }

}  // namespace testing_support
