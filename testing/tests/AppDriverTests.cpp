// The driver on the stand-in program: finding its window, reading its
// controls, commands, keys through its accelerator table, message boxes,
// screenshots and its end.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "AppDriver.h"
#include "StandInResource.h"

using namespace testing_support;

namespace {

AppStart StandIn()
{
    AppStart start;
    start.exe = ProgramDir() + L"standin.exe";
    return start;
}

std::wstring Pane(const AppDriver& app, int nPart) { return app.Read().StatusText(app.StatusBar(), nPart); }

// Waits until the pane shows the text; the text it shows then.
std::wstring WaitForPane(const AppDriver& app, int nPart, const std::wstring& text)
{
    // The result is dropped on purpose: the pane is read once more below, so after a timeout the
    // caller's EXPECT_EQ prints the text that was really there.
    WaitUntil([&] { return Pane(app, nPart) == text; });
    return Pane(app, nPart);
}

}  // namespace

TEST(AppDriver, ReadsTheMainWindowAndItsControls)
{
    AppDriver app(StandIn());
    HWND hMain = app.WaitForMainWindow();
    EXPECT_EQ(WindowText(hMain), L"StandIn");
    const WindowState state = StateOf(hMain);
    EXPECT_TRUE(state.visible);
    EXPECT_FALSE(state.zoomed);
    EXPECT_GT(state.client.right, 0);
    // The window rectangle need not start at 0, so its width is right minus left, while the
    // client's right edge is compared as a width directly.
    EXPECT_LT(state.client.right, state.window.right - state.window.left);

    const ControlReader& read = app.Read();
    const std::vector<ListColumn> columns = read.Columns(app.List());
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].text, L"Name");
    EXPECT_EQ(columns[0].width, 120);
    EXPECT_EQ(columns[0].format & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
    EXPECT_EQ(columns[1].text, L"Size");
    EXPECT_EQ(columns[1].width, 70);
    EXPECT_EQ(columns[1].format & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
    // The order lists column indexes from left to right: Size (1) is shown first, then Name (0).
    // Columns() above still has to answer by index, with Name first, whatever the display order
    // is.
    EXPECT_EQ(read.ColumnOrder(app.List()), (std::vector<int>{1, 0}));
    const std::vector<HeaderItem> header = read.HeaderItems(app.List());
    ASSERT_EQ(header.size(), 2u);
    EXPECT_FALSE(header[0].format & HDF_IMAGE);
    EXPECT_TRUE(header[1].format & HDF_IMAGE);
    EXPECT_EQ(header[1].image, 2);

    EXPECT_EQ(read.ItemCount(app.List()), 3);
    const std::vector<std::vector<std::wstring>> rows{
        {L"alpha.wma", L"1 KB"}, {L"beta.wma", L"22 KB"}, {L"gamma.wma", L"333 KB"}};
    EXPECT_EQ(read.Rows(app.List()), rows);
    EXPECT_EQ(read.SelectedItems(app.List()), std::vector<int>{1});
    EXPECT_EQ(read.ItemState(app.List(), 1, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(read.ItemState(app.List(), 0, LVIS_SELECTED), 0u);

    // These are right edges, not widths: the parts end at 120 and 240, and -1 lets the last one
    // run to the end of the bar.
    EXPECT_EQ(read.StatusParts(app.StatusBar()), (std::vector<int>{120, 240, -1}));
    EXPECT_EQ(Pane(app, 0), L"Ready");
    EXPECT_EQ(Pane(app, 1), L"No answer");
    EXPECT_EQ(Pane(app, 2), L"Rows: 3");
    EXPECT_EQ(read.StatusTip(app.StatusBar(), 2), L"Rows in the list");

    const std::vector<ToolbarButton> buttons = read.ToolbarButtons(app.Toolbar());
    ASSERT_EQ(buttons.size(), 4u);
    struct Expected { int command, bitmap; BYTE state, style; };
    const Expected expected[] = {
        {ID_STANDIN_F3, 0, TBSTATE_ENABLED, BTNS_BUTTON},
        {0, 0, 0, BTNS_SEP},
        {ID_STANDIN_SHIFT_F3, 1, 0, BTNS_CHECK},
        {ID_STANDIN_CTRL_A, 2, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i].command, expected[i].command);
        EXPECT_EQ(buttons[i].style, expected[i].style);
        // A separator's bitmap field holds a width, not an image index, so only its command and
        // style are compared.
        if (expected[i].style != BTNS_SEP) {
            EXPECT_EQ(buttons[i].bitmap, expected[i].bitmap);
            EXPECT_EQ(buttons[i].state, expected[i].state);
        }
    }
    EXPECT_EQ(read.ToolbarTip(app.Toolbar(), ID_STANDIN_CTRL_A), L"Tip 32875");
}

TEST(AppDriver, AnswersAMessageBoxThatHasTheMainWindowsCaption)
{
    AppDriver app(StandIn());
    HWND hMain = app.WaitForMainWindow();
    const struct { int button; const wchar_t* pane; } answers[] = {{IDYES, L"Answer 6"}, {IDNO, L"Answer 7"},
                                                                   {IDCANCEL, L"Answer 2"}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.button);
        app.Command(ID_STANDIN_ASK);
        const MessageBoxInfo box = app.WaitForMessageBox();
        EXPECT_NE(box.hwnd, hMain);
        EXPECT_EQ(box.caption, L"StandIn");
        EXPECT_EQ(box.text, L"Keep the list?");
        // The order in which the buttons are found does not matter; sorted, the ids are 2, 6 and
        // 7.
        std::vector<int> ids = box.buttons;
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<int>{IDCANCEL, IDYES, IDNO}));
        // The box has the same caption; the main window is still told apart.
        EXPECT_EQ(app.WaitForMainWindow(), hMain);
        app.Answer(box, answer.button);
        // The pane changes only after the box has returned its result. The wait for no box that
        // follows keeps the next round from picking up the box just answered.
        EXPECT_EQ(WaitForPane(app, 1, answer.pane), answer.pane);
        EXPECT_TRUE(app.WaitForNoMessageBox());
    }
}

TEST(AppDriver, KeysPassThroughTheProgramsAcceleratorTable)
{
    AppDriver app(StandIn());
    app.WaitForMainWindow();
    // Each key with and without its modifier: a modifier lost or stuck shows
    // as the other command.
    const struct { WORD vk; unsigned modifiers; int command; } keys[] = {
        {VK_F3, kNoModifier, ID_STANDIN_F3},        {VK_F3, kShift, ID_STANDIN_SHIFT_F3},
        {VK_F3, kNoModifier, ID_STANDIN_F3},        {'A', kCtrl, ID_STANDIN_CTRL_A},
        {VK_DELETE, kShift, ID_STANDIN_SHIFT_DEL},  {VK_DELETE, kNoModifier, ID_STANDIN_DEL},
        {VK_ESCAPE, kNoModifier, IDCANCEL},         {VK_RETURN, kNoModifier, IDOK},
    };
    int n = 0;
    for (const auto& key : keys) {
        SCOPED_TRACE(key.command);
        app.PressKey(key.vk, key.modifiers);
        const std::wstring expected = L"Command " + std::to_wstring(key.command) + L" #" + std::to_wstring(++n);
        EXPECT_EQ(WaitForPane(app, 0, expected), expected);
    }
}

TEST(AppDriver, ReadsTheExitCodeOfAClosedProgram)
{
    const struct { const char* how; void (*close)(const AppDriver&); } ways[] = {
        {"WM_CLOSE", [](const AppDriver& app) { app.Close(); }},
        {"SC_CLOSE", [](const AppDriver& app) { app.SysCommand(SC_CLOSE); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        AppDriver app(StandIn());
        app.WaitForMainWindow();
        // With no time to wait, a running program yields STILL_ACTIVE; this shows that the exit
        // below comes from the close and not from an earlier end.
        EXPECT_EQ(app.WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE));
        way.close(app);
        EXPECT_EQ(app.WaitForExit(), 1u);
    }
}

// A start that fails before any window says how the program ended.
TEST(AppDriver, NamesTheExitCodeOfAProgramThatEndsBeforeItsWindow)
{
    wchar_t system[MAX_PATH];
    ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
    AppStart start;
    start.exe = std::wstring(system) + L"\\cmd.exe";
    start.arguments = L"/c exit 7";
    // Built outside the try block, so a program that cannot be started at all is not caught as the
    // expected failure.
    AppDriver app(start);
    try {
        app.WaitForMainWindow();
        FAIL() << "a main window was found";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the main window did not appear: the program ended first, exit code 7 (0x00000007)");
    }
}

TEST(AppDriver, RunsACopyUnderAnotherNameWithTheDistDllsBeside)
{
    AppStart start = StandIn();
    start.copyAs = L"Renamed.exe";
    AppDriver app(start);
    app.WaitForMainWindow();
    const std::wstring& exe = app.ExePath();
    // "\Renamed.exe" has 12 characters; a shorter path would make the subtraction below wrap
    // around.
    ASSERT_GE(exe.size(), 12u);
    EXPECT_EQ(exe.substr(exe.size() - 12), L"\\Renamed.exe");
    wchar_t image[MAX_PATH * 2];
    DWORD n = MAX_PATH * 2;
    // Asks the system which image the process runs, so the check does not rest on the driver's own
    // word.
    ASSERT_TRUE(::QueryFullProcessImageNameW(app.Process(), 0, image, &n));
    EXPECT_EQ(_wcsicmp(image, exe.c_str()), 0) << Narrow(image);
    // Cuts only the 11 characters of the name, because FilesIn() needs the trailing backslash.
    const std::wstring folder = exe.substr(0, exe.size() - 11);
    std::vector<std::wstring> dlls;
    for (const std::wstring& name : FilesIn(DistPath(L"")))
        if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".dll") == 0)
            dlls.push_back(name);
    // Without a single DLL in the dist folder the loop below would check nothing and pass.
    ASSERT_FALSE(dlls.empty());
    const std::vector<std::wstring> copied = FilesIn(folder);
    // Looks in one direction only: the folder may hold more than the DLLs, and at least the
    // renamed program is there.
    for (const std::wstring& dll : dlls)
        EXPECT_NE(std::find(copied.begin(), copied.end(), dll), copied.end()) << Narrow(dll);
    EXPECT_TRUE(app.Kill());
    // Waits 0 ms, so the process must already have ended when Kill() returns; 99 is the exit code
    // expected of a killed program.
    EXPECT_EQ(app.WaitForExit(0), 99u);
}

TEST(AppDriver, ScreenshotShowsTheWindow)
{
    AppDriver app(StandIn());
    HWND hMain = app.WaitForMainWindow();
    const std::wstring file = app.Screenshot(hMain, L"app-driver-standin.png");
    const RECT rc = StateOf(hMain).window;
    // Prints width, height and the result of the comparison, for example "400 300 1" for a 400 by
    // 300 window with varied pixels. The single quotes keep the shell from taking the > as a
    // redirection.
    const HostResult r =
        RunHost("identify -format '%w %h %[fx:standard_deviation>0.01]' " + ShellQuote(UnixPath(file)));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // As large as the window, and not a single colour (an empty screen).
    EXPECT_EQ(r.output, std::to_string(rc.right - rc.left) + " " + std::to_string(rc.bottom - rc.top) + " 1");
}
