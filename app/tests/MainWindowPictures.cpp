// Pictures of Quillary's windows as the screen shows them, for a person to
// judge (build/bin/quillary-*.png); each also checks a few colours that must
// be there.
#include <gtest/gtest.h>

#include <functional>

#include "AppDriver.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

// Colours of the images drawn for the program (app/CMakeLists.txt).
const uint32_t kAddGreen = RGB(0x3a, 0x9a, 0x40);
const uint32_t kNoteTeal = RGB(0x1f, 0x6f, 0x8b);
const uint32_t kInfoBlue = RGB(0x2a, 0x5d, 0xb0);
const uint32_t kLinkBlue = RGB(0, 0, 238);

// Pixels of a colour within a window's rectangle, relative to a picture of that window.
int CountIn(const Picture& picture, HWND hWindow, HWND hPart, uint32_t color)
{
    RECT whole, part;
    ::GetWindowRect(hWindow, &whole);
    ::GetWindowRect(hPart, &part);
    return picture.Count(part.left - whole.left, part.top - whole.top, part.right - whole.left,
                         part.bottom - whole.top, color, 24);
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
    app.Command(32861);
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
    const Picture picture = PictureWhen(app, main, L"quillary-file-list.png", [&](const Picture& p) {
        return p.Count(type.left - whole.left, type.top - whole.top, type.right - whole.left,
                       type.bottom - whole.top, RGB(255, 0, 0), 40) > 10;
    });
    EXPECT_GT(picture.Count(type.left - whole.left, type.top - whole.top, type.right - whole.left,
                            type.bottom - whole.top, RGB(255, 0, 0), 40),
              10);
    EXPECT_EQ(app.Read().ItemText(app.List(), 0, 2), L"Unknown");
    app.Close();
    EXPECT_EQ(app.WaitForExit(), 1u);
}

TEST(MainWindowPictures, AboutBox)
{
    AppDriver app;
    app.WaitForMainWindow();
    app.Command(32889);
    HWND about = app.WaitForDialog(L"About Quillary");
    const Picture picture = PictureWhen(app, about, L"quillary-about.png", [&](const Picture& p) {
        return CountIn(p, about, ::GetDlgItem(about, 1141), kLinkBlue) > 10;
    });
    ASSERT_GT(picture.width, 0);
    EXPECT_GT(picture.Count(0, 0, picture.width, picture.height / 3, kNoteTeal, 24), 100);  // the icon
    EXPECT_GT(CountIn(picture, about, ::GetDlgItem(about, 1141), kLinkBlue), 10);         // the link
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
        return CountIn(p, busy, ::GetDlgItem(busy, 3), RGB(0, 0, 0)) > 10;
    });
    EXPECT_GT(CountIn(picture, busy, ::GetDlgItem(busy, 3), RGB(0, 0, 0)), 10);
    app.Close();
    EXPECT_EQ(app.WaitForExit(), 1u);
}

TEST(MainWindowPictures, OptionsDialog)
{
    AppDriver app;
    app.WaitForMainWindow();
    app.Command(32875);
    HWND options = app.WaitForDialog(L"Options");
    HWND bitrate = ::GetDlgItem(options, 1090);
    const Picture picture = PictureWhen(app, options, L"quillary-options.png", [&](const Picture& p) {
        return CountIn(p, options, bitrate, RGB(0, 0, 0)) > 20;
    });
    // Dark text in the labels and the lists ("Sampling Frequency:", " 128 kbits per second").
    EXPECT_GT(CountIn(picture, options, ::GetDlgItem(options, 1084), RGB(0, 0, 0)), 20);
    EXPECT_GT(CountIn(picture, options, ::GetDlgItem(options, 1088), RGB(0, 0, 0)), 20);
    EXPECT_GT(CountIn(picture, options, bitrate, RGB(0, 0, 0)), 20);
    // The folder in the disabled box, in the grey of disabled text.
    EXPECT_GT(CountIn(picture, options, ::GetDlgItem(options, 1012), ::GetSysColor(COLOR_GRAYTEXT)), 20);
    app.Click(options, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(options); }));
    app.Close();
    EXPECT_EQ(app.WaitForExit(), 1u);
}
