#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <shlobj.h>

namespace testing_support {

const wchar_t kDefaultStatus[] = L"  MP3:  CBR 128 kbps; Automatic Frequency; Automatic Channel;";

std::wstring SettingsFile()
{
    const std::wstring path = QuillarySettingsPath();
    EXPECT_FALSE(path.empty());
    return path;
}

void WriteSettingsFile(const std::string& bytes)
{
    ASSERT_TRUE(WriteQuillarySettingsBytes(bytes)) << Narrow(SettingsFile());
}

std::vector<std::wstring> SettingsLines()
{
    std::vector<std::wstring> lines;
    EXPECT_TRUE(ReadUtf16Lines(SettingsFile(), lines)) << "Config.ini is missing or not UTF-16 with its mark";
    return lines;
}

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

Quillary::~Quillary()
{
    if (app.WaitForExit(0) == STILL_ACTIVE) EXPECT_EQ(Close(), 1u);
}

int Quillary::RowNamed(const std::wstring& name) const
{
    const auto rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].empty() && rows[i][0] == name) return int(i);
    return -1;
}

void Quillary::StartAdding(const std::wstring& folder, const std::vector<std::wstring>& names) const
{
    app.Command(32861);  // Add
    app.ChooseFiles(folder, names);
}

void Quillary::Add(const std::wstring& folder, const std::vector<std::wstring>& names, int rowsAfter) const
{
    if (rowsAfter < 0) rowsAfter = RowCount() + int(names.size());
    StartAdding(folder, names);
    WaitForLoad(rowsAfter);
}

void Quillary::WaitForLoad(int rowsAfter) const
{
    ASSERT_TRUE(WaitUntil([&] { return RowCount() == rowsAfter && Title() == L"Quillary" && !Pane(0).empty(); }))
        << "rows " << RowCount() << ", title " << Narrow(Title());
}

}  // namespace testing_support
