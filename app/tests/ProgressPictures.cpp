// Pictures of the progress dialog as the screen shows it, for a person to
// judge (build/bin/quillary-progress-*.png): during a run, and after a batch
// whose second file failed, with the log's colours checked.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <functional>

#include "AppDriver.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

// The test finds controls in the running program by these numbers, so they must equal the IDs in
// its dialog and menu resources.
constexpr int ID_FILE_ADD = 32861;
constexpr int IDC_PAUSE = 1075;
constexpr int IDC_LOG_LIST = 1003;
constexpr int IDC_CURRENT_PROGRESS = 1073;

const uint32_t kInfoText = RGB(0, 0, 255);
const uint32_t kErrorText = RGB(255, 0, 0);
// This differs from white by only 12, 10 and 3 in red, green and blue, so the counts of it pass a
// tolerance of 2; the default 24 could take in a plain white row.
const uint32_t kOddRow = RGB(243, 245, 252);

// Both rectangles are in screen coordinates, while the picture starts at the window's top left
// corner. With the window at x = 100 and the part at x = 130, counting starts at column 30.
int CountIn(const Picture& picture, HWND hWindow, HWND hPart, uint32_t color, int tolerance = 24)
{
    RECT whole, part;
    ::GetWindowRect(hWindow, &whole);
    ::GetWindowRect(hPart, &part);
    return picture.Count(part.left - whole.left, part.top - whole.top, part.right - whole.left,
                         part.bottom - whole.top, color, tolerance);
}

// Takes a new screenshot on each try, as the window may not have painted yet. On a timeout the
// last picture is returned all the same, so callers must check the colours again.
Picture PictureWhen(const AppDriver& app, HWND hWnd, const std::wstring& name,
                    const std::function<bool(const Picture&)>& shown)
{
    Picture picture;
    WaitUntil([&] {
        picture = ReadPicture(app.Screenshot(hWnd, name));
        // The width check keeps the predicate from seeing a picture that could not be read.
        return picture.width > 0 && shown(picture);
    });
    return picture;
}

// Recognises the dialog by its holding both the pause button and the log, not by its title.
// Returns NULL if none appears in time.
HWND ProgressDialog(const AppDriver& app)
{
    HWND found = NULL;
    WaitUntil([&] {
        for (HWND h : app.TopLevelWindows())
            if (::GetDlgItem(h, IDC_PAUSE) && ::GetDlgItem(h, IDC_LOG_LIST)) found = h;
        return found != NULL;
    });
    return found;
}

}  // namespace

TEST(ProgressPictures, DuringARunAndAfterAFailedFile)
{
    TempDir in(L"in"), out(L"out");
    wchar_t szPath[MAX_PATH];
    ASSERT_EQ(::SHGetFolderPathW(NULL, CSIDL_APPDATA, NULL, 0, szPath), S_OK);
    const std::wstring dir = std::wstring(szPath) + L"\\Quillary";
    ::CreateDirectoryW(dir.c_str(), NULL);
    const std::wstring text = L"\xFEFF[OUTPUT]\r\nDesDir=" + out.Path() + L"\r\n";
    // The UTF-16 text goes out as raw bytes, two for each wchar_t, with the byte order mark first.
    ASSERT_TRUE(WriteWholeFile(dir + L"\\Config.ini",
                               std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t))));
    for (const wchar_t* name : {L"a long.wma", L"b long.wma"})
        ASSERT_TRUE(::CopyFileW(FixturePath(L"long.wma").c_str(), (in / name).c_str(), FALSE));

    AppDriver app;
    HWND main = app.WaitForMainWindow();
    app.Command(ID_FILE_ADD);
    app.ChooseFiles(in.Path(), {L"a long.wma", L"b long.wma"});
    ASSERT_TRUE(WaitUntil([&] { return app.Read().ItemCount(app.List()) == 2 && WindowText(main) == L"Quillary"; }));

    // During a run, paused once the bar has moved so that the picture holds still.
    app.PressKey(VK_F3);
    HWND dlg = ProgressDialog(app);
    ASSERT_NE(dlg, HWND(NULL));
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessageW(::GetDlgItem(dlg, IDC_CURRENT_PROGRESS), PBM_GETPOS, 0, 0) >= 20; }));
    app.Click(dlg, IDC_PAUSE);
    // The caption changes to "Resume" once the pause has taken hold; only then is the picture
    // taken.
    ASSERT_TRUE(WaitUntil([&] { return WindowText(::GetDlgItem(dlg, IDC_PAUSE)) == L"Resume"; }));
    HWND log = ::GetDlgItem(dlg, IDC_LOG_LIST);
    Picture picture = PictureWhen(app, dlg, L"quillary-progress-running.png",
                                  [&](const Picture& p) { return CountIn(p, dlg, log, kInfoText) > 50; });
    EXPECT_GT(CountIn(picture, dlg, log, kInfoText), 50);
    EXPECT_GT(CountIn(picture, dlg, log, kOddRow, 2), 500);
    // No red yet, so red found later comes from the failed file.
    EXPECT_EQ(CountIn(picture, dlg, log, kErrorText), 0);

    // The second file vanishes before its turn: its lines are red, the first file's blue.
    ASSERT_TRUE(::DeleteFileW((in / L"b long.wma").c_str()));
    app.Click(dlg, IDC_PAUSE);
    // The first file must still finish after the resume, hence the long limit. The empty check
    // guards back().
    ASSERT_TRUE(WaitUntil([&] {
        const auto rows = app.Read().Rows(log);
        return !rows.empty() && rows.back()[3] == L"Converting status: ERROR.";
    }, 60000));
    picture = PictureWhen(app, dlg, L"quillary-progress-failed.png",
                          [&](const Picture& p) { return CountIn(p, dlg, log, kErrorText) > 50; });
    EXPECT_GT(CountIn(picture, dlg, log, kErrorText), 50);
    EXPECT_GT(CountIn(picture, dlg, log, kInfoText), 50);
    EXPECT_GT(CountIn(picture, dlg, log, kOddRow, 2), 500);
    // Stopped: the captions stay, Cancel closes without a question.
    EXPECT_EQ(WindowText(::GetDlgItem(dlg, IDC_PAUSE)), L"Pause");
    app.Click(dlg, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(main) != FALSE && !::IsWindow(dlg); }));
    app.Close();
    EXPECT_EQ(app.WaitForExit(), 1u);
}
