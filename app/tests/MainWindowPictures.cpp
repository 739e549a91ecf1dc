// Pictures of Quillary's windows as the screen shows them, for a person to
// judge (build/bin/quillary-*.png); each also checks a few colours that must
// be there. The progress dialog's: during a run, after a batch whose second
// file failed, and after a resize.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "AppDriver.h"
#include "TestSupport.h"
#include "UserSettingsFile.h"
#include "app/resource.h"

using namespace testing_support;

namespace {

// Colours of the images drawn for the program (app/CMakeLists.txt).
const uint32_t kAddGreen = RGB(0x3a, 0x9a, 0x40);
const uint32_t kNoteTeal = RGB(0x1f, 0x6f, 0x8b);
const uint32_t kInfoBlue = RGB(0x2a, 0x5d, 0xb0);
const uint32_t kLinkBlue = RGB(0, 0, 238);

// Pixels of a colour within a window's rectangle, relative to a picture of that window.
int CountIn(const Picture& picture, HWND hWindow, HWND hPart, uint32_t color, int tolerance = 24)
{
    RECT whole, part;
    ::GetWindowRect(hWindow, &whole);
    ::GetWindowRect(hPart, &part);
    return picture.Count(part.left - whole.left, part.top - whole.top, part.right - whole.left,
                         part.bottom - whole.top, color, tolerance);
}

// Takes the window's picture until it shows what `shown` looks for (a window
// paints some time after it appears); the last picture.
Picture PictureWhen(const AppDriver& app, HWND hWnd, const std::wstring& name,
                    const std::function<bool(const Picture&)>& shown)
{
    Picture picture;
    WaitUntil([&] {
        picture = ReadPicture(app.Screenshot(hWnd, name));
        return picture.width > 0 && shown(picture);
    });
    return picture;
}

}  // namespace

TEST(MainWindowPictures, FirstStart)
{
    AppDriver app;
    HWND main = app.WaitForMainWindow();
    // The toolbar may paint after the status bar: wait for both.
    const Picture picture = PictureWhen(app, main, L"quillary-first-start.png", [&](const Picture& p) {
        return CountIn(p, main, app.StatusBar(), RGB(0, 0, 0)) > 50 &&
               CountIn(p, main, app.Toolbar(), kAddGreen) > 100;
    });
    ASSERT_GT(picture.width, 0);
    // The toolbar's five images: the add button's green, the note's teal, the About button's blue.
    EXPECT_GT(CountIn(picture, main, app.Toolbar(), kAddGreen), 100);
    EXPECT_GT(CountIn(picture, main, app.Toolbar(), kNoteTeal), 100);
    EXPECT_GT(CountIn(picture, main, app.Toolbar(), kInfoBlue), 100);
    // Dark text in the status bar's encoder pane.
    EXPECT_GT(CountIn(picture, main, app.StatusBar(), RGB(0, 0, 0)), 50);
    app.Close();
    EXPECT_EQ(app.WaitForExit(), 1u);
}

TEST(MainWindowPictures, FilledListWithAnUnreadableRow)
{
    TempDir folder(L"pic");
    const std::vector<std::wstring> names = {L"01 stereo.wma", L"02 mono.wma", L"03 damaged.wma", L"04 long.wma"};
    const std::wstring fixtures[] = {L"tone-wmav2-44100-2.wma", L"tone-wmav1-22050-1.wma", L"random.wma",
                                     L"long.wma"};
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE(::CopyFileW(FixturePath(fixtures[i]).c_str(), (folder / names[i]).c_str(), FALSE));
    AppDriver app;
    HWND main = app.WaitForMainWindow();
    app.Command(ID_FILE_ADD);
    app.ChooseFiles(folder.Path(), names);
    ASSERT_TRUE(WaitUntil([&] { return app.Read().ItemCount(app.List()) == 4 && WindowText(main) == L"Quillary"; }));
    app.ClickHeader(3);  // by size: the arrow moves to "Size(MB)"

    // The damaged file's row (by size the smallest, so the first) shows
    // "Unknown" in red in its Type column.
    RECT type = app.Read().ItemRect(app.List(), 0);
    RECT header = app.Read().HeaderItemRect(app.List(), 2);
    type.left = header.left;
    type.right = header.right;
    ::MapWindowPoints(app.List(), NULL, reinterpret_cast<POINT*>(&type), 2);
    RECT whole;
    ::GetWindowRect(main, &whole);
    auto redInType = [&](const Picture& p) {
        return p.Count(type.left - whole.left, type.top - whole.top, type.right - whole.left,
                       type.bottom - whole.top, RGB(255, 0, 0), 40);
    };
    const Picture picture =
        PictureWhen(app, main, L"quillary-file-list.png", [&](const Picture& p) { return redInType(p) > 10; });
    EXPECT_GT(redInType(picture), 10);
    EXPECT_EQ(app.Read().ItemText(app.List(), 0, 2), L"Unknown");
    app.Close();
    EXPECT_EQ(app.WaitForExit(), 1u);
}

TEST(MainWindowPictures, AboutBox)
{
    AppDriver app;
    app.WaitForMainWindow();
    app.Command(ID_ABOUT);
    HWND about = app.WaitForDialog(L"About Quillary");
    const Picture picture = PictureWhen(app, about, L"quillary-about.png", [&](const Picture& p) {
        return CountIn(p, about, ::GetDlgItem(about, IDC_HOMEPAGE), kLinkBlue) > 10;
    });
    ASSERT_GT(picture.width, 0);
    EXPECT_GT(picture.Count(0, 0, picture.width, picture.height / 3, kNoteTeal, 24), 100);  // the icon
    EXPECT_GT(CountIn(picture, about, ::GetDlgItem(about, IDC_HOMEPAGE), kLinkBlue), 10);         // the link
    app.Click(about, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(about); }));
    app.Close();
    EXPECT_EQ(app.WaitForExit(), 1u);
}

TEST(MainWindowPictures, BusyBox)
{
    // The busy box is shown only during a long file load; shown here by hand
    // for its picture. What it does is tested with the file loader.
    AppDriver app;
    app.WaitForMainWindow();
    HWND busy = NULL;
    ASSERT_TRUE(WaitUntil([&] {
        busy = ::FindWindowW(L"#32770", L"Processing Audio Files...");
        return busy != NULL;
    }));
    EXPECT_FALSE(::IsWindowVisible(busy));
    ::ShowWindow(busy, SW_SHOWNORMAL);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(busy) != FALSE; }));
    // Its Cancel button's dark text.
    const Picture picture = PictureWhen(app, busy, L"quillary-busy-box.png", [&](const Picture& p) {
        return CountIn(p, busy, ::GetDlgItem(busy, IDC_CANCEL_LOADING), RGB(0, 0, 0)) > 10;
    });
    EXPECT_GT(CountIn(picture, busy, ::GetDlgItem(busy, IDC_CANCEL_LOADING), RGB(0, 0, 0)), 10);
    app.Close();
    EXPECT_EQ(app.WaitForExit(), 1u);
}

TEST(MainWindowPictures, OptionsDialog)
{
    AppDriver app;
    app.WaitForMainWindow();
    app.Command(ID_OPTIONS);
    HWND options = app.WaitForDialog(L"Options");
    HWND bitrate = ::GetDlgItem(options, IDC_BITRATE);
    const Picture picture = PictureWhen(app, options, L"quillary-options.png", [&](const Picture& p) {
        return CountIn(p, options, bitrate, RGB(0, 0, 0)) > 20;
    });
    // Dark text in the labels and the lists ("Sampling Frequency:", " 128 kbits per second").
    EXPECT_GT(CountIn(picture, options, ::GetDlgItem(options, IDC_FREQUENCY_LABEL), RGB(0, 0, 0)), 20);
    EXPECT_GT(CountIn(picture, options, ::GetDlgItem(options, IDC_FREQUENCY), RGB(0, 0, 0)), 20);
    EXPECT_GT(CountIn(picture, options, bitrate, RGB(0, 0, 0)), 20);
    // The folder in the disabled box, in the grey of disabled text.
    EXPECT_GT(CountIn(picture, options, ::GetDlgItem(options, IDC_OUTPUT_FOLDER), ::GetSysColor(COLOR_GRAYTEXT)), 20);
    app.Click(options, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(options); }));
    app.Close();
    EXPECT_EQ(app.WaitForExit(), 1u);
}

namespace {

const uint32_t kInfoText = RGB(0, 0, 255);
const uint32_t kErrorText = RGB(255, 0, 0);
const uint32_t kOddRow = RGB(243, 245, 252);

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

TEST(MainWindowPictures, ProgressDuringARunAndAfterAFailedFile)
{
    TempDir in(L"in"), out(L"out");
    ASSERT_TRUE(WriteSettingsText(L"[OUTPUT]\r\nDesDir=" + out.Path() + L"\r\n"));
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
    ASSERT_TRUE(WaitUntil([&] { return WindowText(::GetDlgItem(dlg, IDC_PAUSE)) == L"Resume"; }));
    HWND log = ::GetDlgItem(dlg, IDC_LOG_LIST);
    // The log takes its lines in bursts: the picture waits for the second row.
    Picture picture = PictureWhen(app, dlg, L"quillary-progress-running.png", [&](const Picture& p) {
        return CountIn(p, dlg, log, kInfoText) > 50 && CountIn(p, dlg, log, kOddRow, 2) > 500;
    });
    EXPECT_GT(CountIn(picture, dlg, log, kInfoText), 50);
    EXPECT_GT(CountIn(picture, dlg, log, kOddRow, 2), 500);
    EXPECT_EQ(CountIn(picture, dlg, log, kErrorText), 0);

    // The second file vanishes before its turn: its lines are red, the first file's blue.
    ASSERT_TRUE(::DeleteFileW((in / L"b long.wma").c_str()));
    app.Click(dlg, IDC_PAUSE);
    ASSERT_TRUE(WaitUntil([&] {
        const auto rows = app.Read().Rows(log);
        return !rows.empty() && rows.back()[3] == L"Converting status: ERROR.";
    }, 60000));
    picture = PictureWhen(app, dlg, L"quillary-progress-failed.png",
                          [&](const Picture& p) { return CountIn(p, dlg, log, kErrorText) > 50; });
    EXPECT_GT(CountIn(picture, dlg, log, kErrorText), 50);
    EXPECT_GT(CountIn(picture, dlg, log, kInfoText), 50);
    EXPECT_GT(CountIn(picture, dlg, log, kOddRow, 2), 500);
    // Stopped: Pause stays as it reads, disabled; Finish closes without a question.
    EXPECT_TRUE(WaitUntil([&] { return WindowText(::GetDlgItem(dlg, IDCANCEL)) == L"Finish"; }));
    EXPECT_EQ(WindowText(::GetDlgItem(dlg, IDC_PAUSE)), L"Pause");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg, IDC_PAUSE)));
    app.Click(dlg, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(main) != FALSE && !::IsWindow(dlg); }));
    app.Close();
    EXPECT_EQ(app.WaitForExit(), 1u);
}

// Resized from outside during a run, the progress dialog shows every control
// at its new place: the buttons and the labels that moved carry their dark
// text (build/bin/quillary-progress-resized.png).
TEST(MainWindowPictures, ProgressAfterAResize)
{
    TempDir in(L"in"), out(L"out");
    ASSERT_TRUE(WriteSettingsText(L"[OUTPUT]\r\nDesDir=" + out.Path() + L"\r\n"));
    ASSERT_TRUE(::CopyFileW(FixturePath(L"long.wma").c_str(), (in / L"long.wma").c_str(), FALSE));
    AppDriver app;
    HWND main = app.WaitForMainWindow();
    app.Command(ID_FILE_ADD);
    app.ChooseFiles(in.Path(), {L"long.wma"});
    ASSERT_TRUE(WaitUntil([&] { return app.Read().ItemCount(app.List()) == 1 && WindowText(main) == L"Quillary"; }));
    app.PressKey(VK_F3);
    HWND dlg = ProgressDialog(app);
    ASSERT_NE(dlg, HWND(NULL));
    ASSERT_TRUE(WaitUntil([&] { return WindowText(dlg) == L"Converting 1/1"; }));
    app.Click(dlg, IDC_PAUSE);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(::GetDlgItem(dlg, IDC_PAUSE)) == L"Resume"; }));

    const int kMoved[] = {IDC_CLEAR_LOG, IDC_PAUSE, IDCANCEL, IDC_CURRENT_DONE_LABEL, IDC_OVERALL_DONE_LABEL,
                          IDC_CURRENT_SPEED_LABEL, IDC_OVERALL_SPEED_LABEL, IDC_CURRENT_ELAPSED_LABEL,
                          IDC_OVERALL_ELAPSED_LABEL, IDC_CURRENT_ETA_LABEL, IDC_OVERALL_ETA_LABEL};
    auto unpainted = [&](const Picture& p) {
        std::string names;
        for (int id : kMoved)
            if (CountIn(p, dlg, ::GetDlgItem(dlg, id), RGB(0, 0, 0), 40) < 10) names += " " + std::to_string(id);
        return names;
    };
    RECT rc;
    ASSERT_TRUE(::GetWindowRect(dlg, &rc));
    ASSERT_TRUE(::SetWindowPos(dlg, NULL, 0, 0, rc.right - rc.left + 240, rc.bottom - rc.top + 160,
                               SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE));
    RECT pause;
    ASSERT_TRUE(WaitUntil([&] {
        ::GetWindowRect(::GetDlgItem(dlg, IDC_PAUSE), &pause);
        return pause.bottom > rc.bottom;
    })) << "the buttons did not move";
    const Picture picture = PictureWhen(app, dlg, L"quillary-progress-resized.png",
                                        [&](const Picture& p) { return unpainted(p).empty(); });
    EXPECT_EQ(unpainted(picture), "") << "controls without their text";
    app.Close();
    EXPECT_EQ(app.WaitForExit(60000), 1u);
}
