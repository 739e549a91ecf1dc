/*
 * Gives tests the program's settings file and what they should find in it: raw bytes go in,
 * decoded lines come out, and a list of seven lines stands for untouched settings. Reading and
 * writing both take their path from SettingsFile(), so they meet in the same file of the current
 * user.
 */
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <shlobj.h>

namespace testing_support {

const wchar_t kDefaultStatus[] = L"  MP3:  CBR 128 kbps; Automatic Frequency; Automatic Channel;";

std::wstring SettingsFile()
{
    wchar_t szPath[MAX_PATH];
    EXPECT_EQ(::SHGetFolderPathW(NULL, CSIDL_APPDATA, NULL, 0, szPath), S_OK);
    return std::wstring(szPath) + L"\\Quillary\\Config.ini";
}

void WriteSettingsFile(const std::string& bytes)
{
    const std::wstring path = SettingsFile();
    // Fails harmlessly when the folder is there; the write below says if it is not.
    ::CreateDirectoryW(path.substr(0, path.rfind(L'\\')).c_str(), NULL);
    ASSERT_TRUE(WriteWholeFile(path, bytes)) << Narrow(path);
}

std::vector<std::wstring> SettingsLines()
{
    std::vector<std::wstring> lines;
    EXPECT_TRUE(ReadUtf16Lines(SettingsFile(), lines)) << "Config.ini is missing or not UTF-16 with its mark";
    return lines;
}

// Tries the music folder, then the desktop, then a fixed path. Each result ends in a backslash,
// ready for DefaultSettingsLines.
std::wstring DefaultOutputFolder()
{
    wchar_t szPath[MAX_PATH];
    if (::SHGetFolderPathW(NULL, CSIDL_MYMUSIC, NULL, 0, szPath) == S_OK) return std::wstring(szPath) + L"\\";
    if (::SHGetFolderPathW(NULL, CSIDL_DESKTOPDIRECTORY, NULL, 0, szPath) == S_OK)
        return std::wstring(szPath) + L"\\";
    return L"C:\\My Music\\";
}

std::vector<std::wstring> DefaultSettingsLines(const std::wstring& folder)
{
    return {L"[OUTPUT]", L"Filter=15", L"DesDir=" + folder, L"[MP3]", L"LameBits=11", L"LameChannel=0", L"Freq=0"};
}

}  // namespace testing_support
