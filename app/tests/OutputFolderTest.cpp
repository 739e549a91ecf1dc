// Output folders that a user may give Quillary beyond the usual ones: a drive
// root, and folders typed into "Config.ini" by hand. Each converts a file
// through the window into that folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppDriver.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

using namespace testing_support;

namespace {

void WriteOutputFolder(const std::wstring& folder)
{
    ASSERT_TRUE(WriteSettingsText(L"[OUTPUT]\r\nDesDir=" + folder + L"\r\n"));
}

// Converts short.wma from a new Quillary (settings already written) and
// returns the log's texts.
std::vector<std::wstring> ConvertOne(const TempDir& in)
{
    Converting q;
    q.Add(in.Path(), {L"song.wma"});
    q.app.PressKey(VK_F3);
    HWND dlg = q.WaitForFinished(q.WaitForProgress());
    std::vector<std::wstring> texts;
    for (const auto& row : q.Log(dlg)) texts.push_back(row[3]);
    q.app.Click(dlg, IDCANCEL);
    EXPECT_TRUE(q.WaitForNoProgress());
    return texts;
}

void ExpectMp3(const std::wstring& path)
{
    const AudioInfo info = ProbeAudio(path);
    ASSERT_TRUE(info.ok) << Narrow(path);
    EXPECT_EQ(info.codec, "mp3");
}

// R:\ of the test's prefix as a drive whose root is the folder (the link
// dosdevices/r:), for as long as this lives, also when an assertion ends the
// test first.
struct DriveR {
    explicit DriveR(const std::wstring& folder)
        : link(RunHost("ln -sfn " + ShellQuote(UnixPath(folder)) + " \"$WINEPREFIX/dosdevices/r:\""))
    {
    }
    ~DriveR() { RunHost("rm -f \"$WINEPREFIX/dosdevices/r:\""); }
    DriveR(const DriveR&) = delete;
    DriveR& operator=(const DriveR&) = delete;
    const HostResult link;
};

}  // namespace

// R:\ of the test's prefix is a temporary folder, as a USB stick's drive is;
// written as the output folder into "Config.ini", it converts as any folder
// does.
TEST(OutputFolder, DriveRootConvertsLikeAnyFolder)
{
    TempDir in(L"in"), stick(L"stick");
    ASSERT_TRUE(::CopyFileW(FixturePath(L"short.wma").c_str(), (in / L"song.wma").c_str(), FALSE));
    const DriveR drive(stick.Path());
    ASSERT_EQ(drive.link.exitCode, 0) << drive.link.output;
    ASSERT_TRUE(WaitUntil([] { return ::GetFileAttributesW(L"R:\\") != INVALID_FILE_ATTRIBUTES; }));
    WriteOutputFolder(L"R:\\");

    const std::vector<std::wstring> log = ConvertOne(in);
    EXPECT_NE(std::find(log.begin(), log.end(), L"Destination: R:\\song.mp3."), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), L"Converting status: OK."), log.end());
    EXPECT_EQ(FilesIn(stick.Path()), std::vector<std::wstring>{L"song.mp3"});
    ExpectMp3(stick / L"song.mp3");
}

// "DesDir" without its trailing backslash, or with forward slashes: the MP3
// goes into that folder, not beside it. An empty "DesDir" names no folder:
// the MP3 goes into the default one.
TEST(OutputFolder, HandEditedFolderInConfigIni)
{
    TempDir in(L"in"), out(L"out");
    ASSERT_TRUE(::CopyFileW(FixturePath(L"short.wma").c_str(), (in / L"song.wma").c_str(), FALSE));
    std::wstring forward = out.Path() + L"Slashed/";
    for (wchar_t& c : forward)
        if (c == L'\\') c = L'/';
    const struct {
        std::wstring stored, folder;
    } cases[] = {
        {out.Path() + L"Music", out.Path() + L"Music\\"},
        {forward, out.Path() + L"Slashed\\"},
        {L"", DefaultOutputFolder()},
    };
    // The default folder is the new user's own (not a link out of the prefix), and empty.
    ASSERT_TRUE(FilesIn(DefaultOutputFolder()).empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.stored));
        WriteOutputFolder(c.stored);
        const std::vector<std::wstring> log = ConvertOne(in);
        EXPECT_NE(std::find(log.begin(), log.end(), L"Destination: " + c.folder + L"song.mp3."), log.end());
        EXPECT_EQ(FilesIn(c.folder), std::vector<std::wstring>{L"song.mp3"});
        ExpectMp3(c.folder + L"song.mp3");
    }
    EXPECT_TRUE(FilesIn(out.Path()).empty());  // nothing beside the folders
}
