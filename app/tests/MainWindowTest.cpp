// Quillary's main window driven from outside, as a user meets it: each test
// starts the real program in a new user's Wine prefix.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AppDriver.h"
#include "WindowTestSupport.h"
#include "TestSupport.h"
#include "app/PlacementKeys.h"

using namespace testing_support;

namespace {

struct ColumnDef {
    const wchar_t* caption;
    int format;
    int width;
};
const ColumnDef kColumns[] = {
    {L"Name", LVCFMT_LEFT, 150},       {L"Path", LVCFMT_LEFT, 150},        {L"Type", LVCFMT_RIGHT, 65},
    {L"Size(MB)", LVCFMT_RIGHT, 85},   {L"Last Modified", LVCFMT_RIGHT, 120}, {L"Duration", LVCFMT_RIGHT, 88},
    {L"Frequency", LVCFMT_RIGHT, 96},  {L"Channel", LVCFMT_RIGHT, 88},
};

void WriteProfile(const std::wstring& section, const std::wstring& entry, const std::vector<int32_t>& ints)
{
    const std::wstring key = std::wstring(kProfileKey) + L"\\" + section;
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), entry.c_str(), REG_BINARY, ints.data(),
                                DWORD(ints.size() * sizeof(int32_t))),
              ERROR_SUCCESS);
}

// The records of "Column" for the default columns, shown.
std::vector<int32_t> DefaultColumnRecords()
{
    std::vector<int32_t> ints;
    for (const ColumnDef& c : kColumns) {
        ints.push_back(1);
        ints.push_back(c.width);
    }
    return ints;
}

void ExpectColumns(const AppDriver& app, const std::vector<int>& widths)
{
    const std::vector<ListColumn> columns = app.Read().Columns(app.List());
    ASSERT_EQ(columns.size(), 8u);
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(Narrow(columns[i].text), Narrow(kColumns[i].caption));
        EXPECT_EQ(columns[i].format & LVCFMT_JUSTIFYMASK, kColumns[i].format) << "column " << i;
        EXPECT_EQ(columns[i].width, widths[i]) << "column " << i;
    }
}

std::vector<int> DefaultWidths()
{
    std::vector<int> widths;
    for (const ColumnDef& c : kColumns) widths.push_back(c.width);
    return widths;
}

struct ColumnRecordInts {
    int32_t visible, width;
};

// A profile value of these integers and as many stray bytes after them.
std::vector<BYTE> Bytes(const std::vector<int32_t>& ints, size_t stray = 0)
{
    std::vector<BYTE> bytes(ints.size() * sizeof(int32_t) + stray, 0x7F);
    if (!ints.empty()) memcpy(bytes.data(), ints.data(), ints.size() * sizeof(int32_t));
    return bytes;
}

// A stored placement as the 11 integers of its 44 bytes.
std::vector<int32_t> PlacementInts(int32_t showCmd, const RECT& normal)
{
    return {44, 0, showCmd, -1, -1, -1, -1, normal.left, normal.top, normal.right, normal.bottom};
}

// The normal rectangle of a stored placement is one a window can be shown in.
void ExpectUsablePlacement(const std::wstring& entry)
{
    const std::vector<int32_t> ints = Ints(ReadProfile(L"Position", entry).bytes);
    ASSERT_EQ(ints.size(), 11u);
    const RECT rc = {ints[7], ints[8], ints[9], ints[10]};
    EXPECT_GT(rc.right - rc.left, 100) << RectText(rc);
    EXPECT_GT(rc.bottom - rc.top, 100) << RectText(rc);
    for (int32_t v : {ints[7], ints[8], ints[9], ints[10]}) EXPECT_LE(std::abs(v), 32767) << RectText(rc);
}

const int32_t kMinInt = INT32_MIN, kMaxInt = INT32_MAX;
struct DamagedPlacement {
    const char* what;
    int32_t showCmd;
    RECT normal;
} const kDamagedPlacements[] = {
    {"empty", SW_SHOWNORMAL, {0, 0, 0, 0}},
    {"inverted", SW_SHOWNORMAL, {700, 500, 100, 100}},
    {"corners near -2^31", SW_SHOWNORMAL, {kMinInt, kMinInt, kMinInt + 800, kMinInt + 600}},
    {"corners near +-2^31", SW_SHOWMAXIMIZED, {kMinInt, kMinInt, kMaxInt, kMaxInt}},
    {"minimised, empty", SW_SHOWMINIMIZED, {0, 0, 0, 0}},
};

}  // namespace

TEST(MainWindow, FirstStartAndClose)
{
    Quillary q;
    AppDriver& app = q.app;
    EXPECT_EQ(Narrow(WindowText(q.main)), "Quillary");
    EXPECT_TRUE(StateOf(q.main).zoomed);

    // "Config.ini" exists and holds nothing yet.
    EXPECT_EQ(ReadWholeFile(SettingsFile()), "\xFF\xFE");

    ExpectColumns(app, DefaultWidths());
    for (const HeaderItem& item : app.Read().HeaderItems(app.List())) EXPECT_FALSE(item.format & HDF_IMAGE);
    EXPECT_EQ(app.Read().ItemCount(app.List()), 0);

    EXPECT_EQ(Narrow(app.Read().StatusText(app.StatusBar(), 2)), Narrow(kDefaultStatus));
    EXPECT_EQ(Narrow(app.Read().StatusTip(app.StatusBar(), 2)), Narrow(kDefaultStatus));
    EXPECT_EQ(app.Read().StatusText(app.StatusBar(), 0), L"");
    EXPECT_EQ(app.Read().StatusText(app.StatusBar(), 1), L"");

    struct Button {
        int command;
        const wchar_t* tip;
    } const buttons[] = {
        {ID_FILE_ADD, L"Add audio files to the current file list"},
        {ID_CONVERT_ALL, L"Convert the files in the list"},
        {ID_OPTIONS, L"Open the option dialog"},
        {ID_DOWNLOAD_OSTRAWIND, L"Download Ostrawind for fast and secure CD ripping"},
        {ID_ABOUT, L"About Quillary"},
    };
    const std::vector<ToolbarButton> toolbar = app.Read().ToolbarButtons(app.Toolbar());
    ASSERT_EQ(toolbar.size(), 5u);
    for (size_t i = 0; i < toolbar.size(); ++i) {
        EXPECT_EQ(toolbar[i].command, buttons[i].command);
        EXPECT_EQ(toolbar[i].bitmap, int(i));
        EXPECT_TRUE(toolbar[i].state & TBSTATE_ENABLED);
        EXPECT_EQ(Narrow(app.Read().ToolbarTip(app.Toolbar(), buttons[i].command)), Narrow(buttons[i].tip));
    }
    // The toolbar's row is as high as its 48-pixel images.
    const WindowState bar = StateOf(app.Toolbar());
    EXPECT_GE(bar.client.bottom - bar.client.top, 48);

    EXPECT_EQ(q.Close(), 1u);
    EXPECT_EQ(SettingsLines(), DefaultSettingsLines(DefaultOutputFolder()));
    EXPECT_EQ(Ints(ReadProfile(L"FileList", L"Column").bytes), DefaultColumnRecords());
    EXPECT_EQ(Ints(ReadProfile(L"FileList", L"SortEx").bytes), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(ReadProfile(L"Position", kMainPlacementKey).bytes.size(), 44u);
}

TEST(MainWindow, DecoderControlNotRegistered)
{
    // As on a machine where the control was never registered (Mendrake would fix it).
    const std::wstring dll = DistPath(L"NCTWMAFile2.dll");
    ASSERT_EQ(RunAndWait(L"regsvr32.exe", L"/u /s \"" + dll + L"\""), 0u);

    AppDriver app;
    MessageBoxInfo first = app.WaitForMessageBox();
    EXPECT_EQ(Narrow(first.caption), "Error !");
    EXPECT_EQ(Narrow(first.text), "Error on CreateInstance ActiveX WMAFile2!\nRun \"Mendrake.exe\" to fix it.");
    for (HWND h : app.TopLevelWindows())
        EXPECT_EQ(FindDescendant(h, IDC_FILE_LIST), HWND(NULL)) << "a main window is shown";
    app.Answer(first, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(first.hwnd); }));

    MessageBoxInfo second = app.WaitForMessageBox();
    EXPECT_EQ(Narrow(second.caption), "Quillary");
    EXPECT_EQ(Narrow(second.text), "Error on Initializing ActiveX Controls!\nRun \"Mendrake.exe\" to fix it.");
    app.Answer(second, IDOK);
    EXPECT_EQ(app.WaitForExit(), 1u);
    EXPECT_TRUE(ReadProfile(L"FileList", L"Column").bytes.empty());  // nothing saved
}

TEST(MainWindow, OneInstancePerExecutableName)
{
    Quillary first;
    AppDriver second;
    EXPECT_EQ(second.WaitForExit(), 0u);
    EXPECT_TRUE(second.TopLevelWindows().empty());
    EXPECT_TRUE(::IsWindowVisible(first.main));

    // A copy under another name is another application: it runs beside.
    AppStart other;
    other.copyAs = L"Quillary2.exe";
    Quillary copy(other);
    EXPECT_NE(copy.main, first.main);
    EXPECT_EQ(copy.Close(), 1u);
    EXPECT_EQ(first.Close(), 1u);
}

TEST(MainWindow, SavedColumnsSortKeysAndPlacementComeBack)
{
    // A previous run hid "Path" at 180 pixels and widened "Type".
    std::vector<int32_t> records = DefaultColumnRecords();
    records[2] = 0;
    records[3] = 180;
    records[5] = 99;
    WriteProfile(L"FileList", L"Column", records);

    RECT placed = {};
    {
        Quillary q;
        AppDriver& app = q.app;
        std::vector<int> widths = DefaultWidths();
        widths[1] = 0;
        widths[2] = 99;
        ExpectColumns(app, widths);

        // Two clicks on "Size(MB)": it becomes the primary key, descending.
        // (A click is sent, so it has been handled when the call returns.)
        for (int i = 0; i < 2; ++i) app.ClickHeader(3);

        // The user restores the window and moves it.
        ::ShowWindow(q.main, SW_RESTORE);
        ASSERT_TRUE(WaitUntil([&] { return !StateOf(q.main).zoomed; }));
        ASSERT_TRUE(::SetWindowPos(q.main, NULL, 40, 30, 900, 600, SWP_NOZORDER | SWP_NOACTIVATE));
        ASSERT_TRUE(WaitUntil([&] {
            const RECT r = StateOf(q.main).window;
            return r.left == 40 && r.top == 30 && r.right - r.left == 900;
        }));
        placed = StateOf(q.main).window;
        EXPECT_EQ(q.Close(), 1u);
    }
    std::vector<int32_t> saved = records;
    EXPECT_EQ(Ints(ReadProfile(L"FileList", L"Column").bytes), saved);
    EXPECT_EQ(Ints(ReadProfile(L"FileList", L"SortEx").bytes), (std::vector<int32_t>{3, 0, 0, 1}));

    Quillary again;
    std::vector<int> widths = DefaultWidths();
    widths[1] = 0;
    widths[2] = 99;
    ExpectColumns(again.app, widths);
    const WindowState state = StateOf(again.main);
    EXPECT_FALSE(state.zoomed);
    EXPECT_EQ(RectText(state.window), RectText(placed));

    // The header menu's choice shows "Path" again, at the width it had.
    PostMessageW(again.app.List(), WM_COMMAND, MAKEWPARAM(1, 0), 0);
    ASSERT_TRUE(WaitUntil([&] { return again.app.Read().Columns(again.app.List())[1].width == 180; }));
    EXPECT_EQ(again.Close(), 1u);
    EXPECT_EQ(Ints(ReadProfile(L"FileList", L"SortEx").bytes), (std::vector<int32_t>{3, 0, 0, 1}));
    saved[2] = 1;
    EXPECT_EQ(Ints(ReadProfile(L"FileList", L"Column").bytes), saved);
}

// A damaged placement is taken as none: the window comes up maximised as at a
// first start, and the close stores a placement it can be shown in.
TEST(MainWindow, DamagedPlacementsCountAsNone)
{
    for (const DamagedPlacement& c : kDamagedPlacements) {
        SCOPED_TRACE(c.what);
        WriteProfile(L"Position", kMainPlacementKey, PlacementInts(c.showCmd, c.normal));
        Quillary q;
        EXPECT_TRUE(WaitUntil([&] { return StateOf(q.main).zoomed; })) << RectText(StateOf(q.main).window);
        const WindowState state = StateOf(q.main);
        EXPECT_TRUE(state.visible);
        EXPECT_GT(state.client.right, 100) << RectText(state.window);
        EXPECT_GT(state.client.bottom, 100) << RectText(state.window);
        EXPECT_EQ(q.Close(), 1u);
        ExpectUsablePlacement(kMainPlacementKey);
    }
}

// The progress dialog's own damaged placement: it shows at its own size over
// the disabled main window, and its close stores a placement it can be shown in.
TEST(MainWindow, DamagedProgressPlacementCountsAsNone)
{
    TempDir in(L"in"), out(L"out");
    ASSERT_TRUE(WriteSettingsText(L"[OUTPUT]\r\nDesDir=" + out.Path() + L"\r\n"));
    ASSERT_TRUE(::CopyFileW(FixturePath(L"tone-wmav1-22050-1.wma").c_str(), (in / L"a.wma").c_str(), FALSE));
    Converting q;
    q.Add(in.Path(), {L"a.wma"});
    for (const DamagedPlacement& c : kDamagedPlacements) {
        SCOPED_TRACE(c.what);
        WriteProfile(L"Position", kProgressPlacementKey, PlacementInts(c.showCmd, c.normal));
        q.app.PressKey(VK_F3);
        HWND dlg = q.WaitForFinished(q.WaitForProgress());
        const WindowState state = StateOf(dlg);
        EXPECT_TRUE(state.visible);
        EXPECT_FALSE(state.iconic);
        EXPECT_GT(state.client.right, 100) << RectText(state.window);
        EXPECT_GT(state.client.bottom, 100) << RectText(state.window);
        q.app.Click(dlg, IDCANCEL);  // Finish
        ASSERT_TRUE(q.WaitForNoProgress());
        ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(dlg); }));  // its placement is saved as it goes
        ExpectUsablePlacement(kProgressPlacementKey);
    }
    EXPECT_EQ(q.Close(), 1u);
}

TEST(MainWindow, DamagedSettingsAndProfileTakeDefaults)
{
    ASSERT_TRUE(WriteSettingsBytes("[MP3]\r\nFreq=9\r\nLameChannel=stereo\r\nLameBits=17\r\n[OUTPUT]\r\nFilter=7\r\n"));
    WriteProfile(L"FileList", L"SortEx", {12, 1, 0, 5});  // a column that does not exist

    const std::vector<int32_t> defaults = DefaultColumnRecords();
    auto with = [&](std::initializer_list<std::pair<int, ColumnRecordInts>> changes) {
        std::vector<int32_t> ints = defaults;
        for (const auto& change : changes) {
            ints[2 * change.first] = change.second.visible;
            ints[2 * change.first + 1] = change.second.width;
        }
        return ints;
    };
    std::vector<int32_t> allHidden = defaults;
    for (size_t i = 0; i < allHidden.size(); i += 2) allHidden[i] = 0;

    struct Case {
        const char* what;
        std::vector<BYTE> column;
        std::vector<int> widths;         // as the list shows them
        std::vector<int32_t> savedBack;  // "Column" after the close
    } const cases[] = {
        // Column 1: visible flag 2; column 2: a negative width; the entry ends
        // after three records and a stray byte.
        {"damaged flag and width, cut", Bytes({1, 170, 2, 200, 1, -4}, 1), {170, 150, 65, 85, 120, 88, 96, 88},
         with({{0, {1, 170}}})},
        // Widths no screen holds; "Path" hidden at 180 stays so.
        {"too wide", Bytes(with({{1, {0, 180}}, {3, {1, 100000}}, {4, {1, INT32_MAX}}, {5, {0, INT32_MAX}}})),
         {150, 0, 65, 85, 120, 88, 96, 88}, with({{1, {0, 180}}})},
        {"every column hidden", Bytes(allHidden), DefaultWidths(), defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring key = std::wstring(kProfileKey) + L"\\FileList";
        ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"Column", REG_BINARY, c.column.data(),
                                    DWORD(c.column.size())),
                  ERROR_SUCCESS);

        Quillary q;
        ExpectColumns(q.app, c.widths);
        EXPECT_EQ(Narrow(q.app.Read().StatusText(q.app.StatusBar(), 2)), Narrow(kDefaultStatus));
        EXPECT_EQ(q.Close(), 1u);

        std::vector<std::wstring> expected = DefaultSettingsLines(DefaultOutputFolder());
        expected[1] = L"Filter=7";
        // The keys that were in the file keep their places; the missing ones follow.
        const std::vector<std::wstring> lines = SettingsLines();
        for (const std::wstring& line : expected)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << Narrow(line);
        EXPECT_EQ(Ints(ReadProfile(L"FileList", L"SortEx").bytes), (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(Ints(ReadProfile(L"FileList", L"Column").bytes), c.savedBack);
    }
}

TEST(MainWindow, EmptySortEntryGivesTheDefaultKey)
{
    WriteProfile(L"FileList", L"SortEx", {});
    Quillary q;
    EXPECT_EQ(q.Close(), 1u);
    EXPECT_EQ(Ints(ReadProfile(L"FileList", L"SortEx").bytes), (std::vector<int32_t>{0, 1}));
}

TEST(MainWindow, OutputFolderOutsideTheAnsiCodePageSurvivesAClose)
{
    const std::wstring folder = L"C:\\Музыка\\音楽 ♫\\";
    ASSERT_TRUE(WriteSettingsText(L"[OUTPUT]\r\nDesDir=" + folder + L"\r\n[MP3]\r\nLameBits=14\r\n"));

    Quillary q;
    EXPECT_EQ(Narrow(q.app.Read().StatusText(q.app.StatusBar(), 2)),
              "  MP3:  CBR 224 kbps; Automatic Frequency; Automatic Channel;");
    EXPECT_EQ(q.Close(), 1u);
    const std::vector<std::wstring> lines = SettingsLines();
    for (const std::wstring& line : {L"DesDir=" + folder, std::wstring(L"LameBits=14"), std::wstring(L"Filter=15")})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << Narrow(line);
}

TEST(MainWindow, EscEnterAndShiftDelDoNothing)
{
    Quillary q;
    q.app.PressKey(VK_ESCAPE);
    q.app.PressKey(VK_RETURN);
    q.app.PressKey(VK_DELETE, kShift);
    // Keys are handled in order: when Alt+F4 closes the window, the keys before
    // it have been handled. Had Esc or Enter ended the dialog, the program
    // would have returned from it with exit code 0 and saved nothing.
    q.app.PressKey(VK_F4, kAlt);
    EXPECT_EQ(q.app.WaitForExit(), 1u);
    EXPECT_EQ(SettingsLines(), DefaultSettingsLines(DefaultOutputFolder()));
}

TEST(MainWindow, AboutBoxFromTheSystemMenuAndTheToolbar)
{
    Quillary q;
    AppDriver& app = q.app;
    app.SysCommand(0x10);  // the system menu's "&About"
    HWND about = app.WaitForDialog(L"About Quillary");
    EXPECT_EQ(Narrow(WindowText(::GetDlgItem(about, IDC_HOMEPAGE))), "www.quillary.example");
    EXPECT_EQ(Narrow(WindowText(::GetDlgItem(about, IDOK))), "OK");
    EXPECT_FALSE(::IsWindowEnabled(q.main));  // modal
    app.PressKey(VK_ESCAPE, kNoModifier, about);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(about); }));

    app.Command(ID_ABOUT);  // the toolbar's About button
    about = app.WaitForDialog(L"About Quillary");
    app.Click(about, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(about) && ::IsWindowEnabled(q.main); }));

    app.SysCommand(0x1F);  // any command of that group opens it
    about = app.WaitForDialog(L"About Quillary");
    app.Click(about, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(about); }));
    EXPECT_EQ(q.Close(), 1u);
}

TEST(MainWindow, StatusBarPartsFollowTheWidth)
{
    Quillary q;
    ::ShowWindow(q.main, SW_RESTORE);
    ASSERT_TRUE(WaitUntil([&] { return !StateOf(q.main).zoomed; }));
    const WindowState before = StateOf(q.main);
    const int frame = (before.window.right - before.window.left) - (before.client.right - before.client.left);
    ASSERT_TRUE(::SetWindowPos(q.main, NULL, 0, 0, 1002 + frame, 700, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE));
    HWND bar = q.app.StatusBar();
    ASSERT_TRUE(WaitUntil([&] { return StateOf(bar).client.right == 1002; }));
    ASSERT_TRUE(WaitUntil([&] { return q.app.Read().StatusParts(bar) == std::vector<int>({250, 501, -1}); }))
        << "parts: " << q.app.Read().StatusParts(bar).size();
    // The status bar lies along the bottom, 25 pixels high.
    const WindowState main = StateOf(q.main);
    RECT rcBar = StateOf(bar).window;
    POINT corner = {main.client.right, main.client.bottom};
    ::ClientToScreen(q.main, &corner);
    EXPECT_EQ(rcBar.bottom, corner.y);
    EXPECT_EQ(rcBar.bottom - rcBar.top, 25);
    EXPECT_EQ(q.Close(), 1u);
}

TEST(MainWindow, ExitCommandClosesLikeTheCloseBox)
{
    Quillary q;
    q.app.Command(ID_PROGRAM_EXIT);
    EXPECT_EQ(q.app.WaitForExit(), 1u);
    EXPECT_EQ(SettingsLines(), DefaultSettingsLines(DefaultOutputFolder()));
}

// A close whose save cannot replace "Config.ini" says so and keeps the old
// file as it was: a folder where the new file would be written, a read-only
// file (which Windows refuses to replace), the settings folder replaced by a
// file while the program runs.
TEST(MainWindow, FailedSaveIsShownAndKeepsTheOldFile)
{
    const std::wstring file = SettingsFile();
    const std::wstring folder = file.substr(0, file.rfind(L'\\'));
    const std::wstring moved = folder + L".moved";
    const std::string old = Utf16FileBytes(L"[MP3]\r\nLameBits=14\r\n");
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::wstring keptAt;  // where the old file is afterwards
        DWORD readOnly;       // its read-only attribute then
    } const cases[] = {
        {"a folder in the way", [&] { ASSERT_TRUE(::CreateDirectoryW((file + L".new").c_str(), NULL)); }, file, 0},
        {"read-only", [&] { ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY)); }, file,
         FILE_ATTRIBUTE_READONLY},
        {"folder replaced by a file",
         [&] {
             ASSERT_TRUE(::MoveFileW(folder.c_str(), moved.c_str()));
             ASSERT_TRUE(WriteWholeFile(folder, "not a folder"));
         },
         moved + L"\\Config.ini", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteSettingsBytes(old));
        Quillary q;
        EXPECT_EQ(Narrow(q.Pane(2)), "  MP3:  CBR 224 kbps; Automatic Frequency; Automatic Channel;");
        c.breakIt();
        q.app.Close();
        bool boxShown = false;
        ASSERT_TRUE(WaitUntil([&] {
            for (HWND h : q.app.TopLevelWindows())
                if (!FindDescendant(h, IDC_FILE_LIST)) boxShown = true;
            return boxShown || q.app.WaitForExit(0) != DWORD(STILL_ACTIVE);
        }));
        ASSERT_TRUE(boxShown) << "the close ended without a word";
        const MessageBoxInfo box = q.app.WaitForMessageBox();
        EXPECT_EQ(Narrow(box.text), "An error occurred while saving settings!");
        EXPECT_EQ(Narrow(box.caption), "Quillary");
        q.app.Answer(box, IDOK);
        EXPECT_EQ(q.app.WaitForExit(), 1u);
        EXPECT_EQ(ReadWholeFile(c.keptAt), old);
        EXPECT_EQ(::GetFileAttributesW(c.keptAt.c_str()) & FILE_ATTRIBUTE_READONLY, c.readOnly);

        // Mended for the next case.
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::RemoveDirectoryW((file + L".new").c_str());
        if (::GetFileAttributesW(moved.c_str()) != INVALID_FILE_ATTRIBUTES) {
            ASSERT_TRUE(::DeleteFileW(folder.c_str()));
            ASSERT_TRUE(::MoveFileW(moved.c_str(), folder.c_str()));
        }
    }
}
