// One whole session of a new user against the built programs: Mendrake
// repairs the decoder control, Quillary is set up, converts a folder of every
// kind of source, closes, and a second start finds what the first one left.
// Each step names itself in its failures.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AppDriver.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "app/PlacementKeys.h"
#include "repair/resource.h"

using namespace testing_support;

namespace {

// Column numbers count from 0, in the list as well as in the stored "Column" value. There each
// column is a pair, so step 9 finds the hidden "Path" in pair 1 (0, 150) and the widened size
// column in pair 3 (1, 111).
constexpr int kPathColumn = 1;
constexpr int kSizeColumn = 3;

// Where the browser's tree shows it, outside the ANSI code page.
const wchar_t kOutFolder[] = L"C:\\Сессия 音楽 ♫";
// Compared whole, padding included. Since the frequency stays automatic, the text names the
// bitrate asked for, even though some of the MP3 files end up lower.
const wchar_t kStatus192[] = L"  MP3:  CBR 192 kbps; Automatic Frequency; Automatic Channel;";

// A source of the session: the fixture, its name in the folder, and what the
// automatic rules make of it.
struct Source {
    const wchar_t* fixture;
    const wchar_t* name;
    int rate;      // of the MP3: the smallest table rate not below the source's, else 44100
    int channels;  // as the source
};
// Two rows have a part beyond their own conversion: long.wma must stay the largest file, as step 6
// expects it on top after sorting by size, and kRenameFrom must match the name of one row. The
// 48000 Hz rows are the ones whose MP3 has another rate than the source, 44100.
const Source kSources[] = {
    {L"tone-wmav1-8000-1.wma", L"v1 8000 mono.wma", 8000, 1},
    {L"tone-wmav2-8000-2.wma", L"v2 8000 stereo.wma", 8000, 2},
    {L"tone-wmav1-11025-2.wma", L"v1 11025 stereo.wma", 11025, 2},
    {L"tone-wmav2-22050-1.wma", L"v2 22050 mono.wma", 22050, 1},
    {L"tone-wmav1-32000-2.wma", L"v1 32000 stereo.wma", 32000, 2},
    {L"tone-wmav2-44100-1.wma", L"v2 44100 mono.wma", 44100, 1},
    {L"tone-wmav1-48000-2.wma", L"v1 48000 stereo.wma", 44100, 2},
    {L"tone-wmav2-48000-1.wma", L"v2 48000 mono.wma", 44100, 1},
    {L"long.wma", L"long.wma", 44100, 2},
    {L"tone-wmav2-44100-2.wma", L"Мелодия 音楽 ♪.wma", 44100, 2},
};
// Added to the list like the others but kept out of kSources, so that the counts of good
// conversions and of MP3 files leave it out.
const wchar_t kDamaged[] = L"damaged.wma";
const wchar_t kRenameFrom[] = L"v2 44100 mono.wma";
const wchar_t kRenameTo[] = L"renamed été ♫.wma";

// Cuts at the last dot, so "v1 8000 mono.wma" gives "v1 8000 mono". A name without a dot comes
// back whole.
std::wstring Stem(const std::wstring& name) { return name.substr(0, name.rfind(L'.')); }

// Runs one step: its failures, and an exception it throws, carry its name.
// Whether the session can go on.
template <class Body>
bool Step(const char* name, Body&& body)
{
    SCOPED_TRACE(name);
    try {
        // An ASSERT inside the body leaves only the body, not the test. That is why the caller has
        // to look at the result and return itself.
        body();
    } catch (const std::exception& e) {
        ADD_FAILURE() << name << ": " << e.what();
        return false;
    }
    // Asks about the whole test so far, not just this body. A failed EXPECT is not fatal, so the
    // session goes on after it.
    return !::testing::Test::HasFatalFailure();
}

}  // namespace

// The steps share one state and must run in this order. Steps 0 to 9 end the test when one breaks,
// since the next builds on what it did; the last three only check results, so each runs even if
// the one before it failed.
TEST(Session, NewUserRepairsConvertsAndComesBack)
{
    TempDir in(L"in");
    const std::wstring outFolder = std::wstring(kOutFolder) + L"\\";
    std::vector<std::wstring> names;
    std::unique_ptr<AppDriver> mendrake;  // its folder holds the registered control until the end
    std::unique_ptr<Converting> q;
    std::vector<std::wstring> tempBefore, settingsBefore;
    wchar_t szTemp[MAX_PATH + 1];
    ASSERT_NE(::GetTempPathW(MAX_PATH + 1, szTemp), 0u);
    // Keeps the closing backslash: "...\Quillary\Config.ini" becomes "...\Quillary\".
    const std::wstring settingsFolder = SettingsFile().substr(0, SettingsFile().rfind(L'\\') + 1);

    if (!Step("step 0: the source folder", [&] {
            for (const Source& s : kSources) {
                ASSERT_TRUE(::CopyFileW(FixturePath(s.fixture).c_str(), (in / s.name).c_str(), FALSE))
                    << Narrow(s.name);
                names.push_back(s.name);
            }
            ASSERT_TRUE(::CopyFileW(FixturePath(L"random.wma").c_str(), (in / kDamaged).c_str(), FALSE));
            names.push_back(kDamaged);
            // Fails if the folder already exists, so the session never counts MP3 files left there
            // by an earlier run.
            ASSERT_TRUE(::CreateDirectoryW(kOutFolder, NULL));
            // Taken before any of the programs starts; step 11 expects exactly the same list
            // again.
            tempBefore = FilesIn(szTemp);
        }))
        return;

    if (!Step("step 1: the decoder control unregistered, Quillary refuses to start", [&] {
            // /u unregisters and /s keeps regsvr32 from showing a box that nobody would answer. It
            // exits with 0 on success.
            ASSERT_EQ(RunAndWait(L"regsvr32.exe", L"/u /s \"" + DistPath(L"NCTWMAFile2.dll") + L"\""), 0u);
            AppDriver refused;
            // The refusal comes as two boxes in a row, both with the hint to run Mendrake.
            for (int i = 0; i < 2; ++i) {
                const MessageBoxInfo box = refused.WaitForMessageBox();
                EXPECT_NE(box.text.find(L"Run \"Mendrake.exe\" to fix it."), std::wstring::npos) << Narrow(box.text);
                refused.Answer(box, IDOK);
                // Without this wait the second round could find the first box again while it is
                // still closing.
                ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(box.hwnd); }));
            }
            EXPECT_EQ(refused.WaitForExit(), 1u);
        }))
        return;

    if (!Step("step 2: Mendrake's Repair registers it again", [&] {
            AppStart start;
            start.exe = DistPath(L"Mendrake.exe");
            start.copyAs = L"Mendrake.exe";  // with the decoder's DLL beside it
            mendrake = std::make_unique<AppDriver>(start);
            const HWND dlg = mendrake->WaitForDialog(L"Mendrake");
            mendrake->Click(dlg, IDC_REPAIR);
            const HWND log = ::GetDlgItem(dlg, IDC_REPAIR_LOG);
            // The repair runs on after the click, so its log is polled for "Done!" before the
            // other lines are judged.
            ASSERT_TRUE(WaitUntil([&] { return WindowText(log).find(L"Done!") != std::wstring::npos; }, 120000))
                << Narrow(WindowText(log));
            const std::wstring text = WindowText(log);
            EXPECT_NE(text.find(L"NCTWMAFile2.dll repaired."), std::wstring::npos) << Narrow(text);
            EXPECT_EQ(text.find(L"Fail"), std::wstring::npos) << Narrow(text);
            // Expected in a successful log too, so this sentence does not mean that the repair
            // failed.
            EXPECT_NE(text.find(L"reinstall the software."), std::wstring::npos) << Narrow(text);
            mendrake->Close(dlg);
            // Which code Mendrake ends with does not matter here, only that it has ended.
            EXPECT_NE(mendrake->WaitForExit(), DWORD(STILL_ACTIVE));
        }))
        return;

    if (!Step("step 3: Quillary starts", [&] {
            q = std::make_unique<Converting>();
            EXPECT_EQ(Narrow(q->Pane(2)), Narrow(kDefaultStatus));
            // Listed with the program already running, so the files its start makes belong to the
            // list that step 11 compares with.
            settingsBefore = FilesIn(settingsFolder);
        }))
        return;

    if (!Step("step 4: Options: the output folder and 192 kbit/s", [&] {
            const Options dlg = OpenOptions(q->app);
            // Wine's browser does not select it straight from the music folder it opens at; by way of C:\ it does.
            dlg.Browse(L"C:\\");
            dlg.Browse(kOutFolder);
            // The last number is the bitrate's place in its list: 13 shows as 192 kbps and is
            // stored as LameBits=13. The two zeros leave frequency and channel automatic.
            dlg.Select(0, 0, 13);
            dlg.End(IDOK);
            EXPECT_EQ(Narrow(q->Pane(2)), Narrow(kStatus192));
        }))
        return;

    if (!Step("step 5: Add every source and the damaged file", [&] {
            q->Add(in.Path(), names);
            // A fatal failure inside a helper returns only from the helper, so it is asked for
            // here before the rows are read.
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            for (const std::wstring& name : names) EXPECT_GE(q->RowNamed(name), 0) << Narrow(name);
        }))
        return;

    if (!Step("step 6: a header sort, by size descending", [&] {
            // It takes two clicks on the same header to reach the descending order.
            for (int i = 0; i < 2; ++i) q->app.ClickHeader(kSizeColumn);
            EXPECT_EQ(Narrow(q->Rows()[0][0]), "long.wma");
        }))
        return;

    if (!Step("step 7: a rename through F2", [&] {
            // The row is looked up by name because the sort has moved the rows.
            q->app.SelectRows({q->RowNamed(kRenameFrom)});
            q->app.PressKey(VK_F2);
            HWND edit = NULL;
            // The list makes its edit box some time after the key press, so it is searched for
            // anew until it is visible.
            ASSERT_TRUE(WaitUntil([&] {
                edit = ::FindWindowExW(q->app.List(), NULL, L"Edit", NULL);
                return edit != NULL && ::IsWindowVisible(edit);
            }));
            SendOrThrow(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kRenameTo));
            q->app.PressKey(VK_RETURN, kNoModifier, q->main);
            ASSERT_TRUE(WaitUntil([&] { return q->RowNamed(kRenameTo) >= 0; }));
            EXPECT_EQ(q->RowNamed(kRenameFrom), -1);
            // From here on names must match the folder on disk, which step 11 compares again.
            // kSources keeps the old name, so step 10 translates it.
            std::replace(names.begin(), names.end(), std::wstring(kRenameFrom), std::wstring(kRenameTo));
            std::vector<std::wstring> sorted = names;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(FilesIn(in.Path()), sorted);
        }))
        return;

    if (!Step("step 8: Convert All, the progress dialog to its end, Finish", [&] {
            q->app.PressKey(VK_F3);
            const HWND dlg = q->WaitForProgress();
            ASSERT_TRUE(dlg != NULL);
            ASSERT_EQ(q->WaitForFinished(dlg, 180000), dlg);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            std::vector<std::wstring> texts;
            for (const auto& row : q->Log(dlg)) texts.push_back(row[3]);
            // Ten sources, ten OK lines: the damaged file must not report one.
            EXPECT_EQ(int(std::count(texts.begin(), texts.end(), L"Converting status: OK.")), int(std::size(kSources)));
            // back() on an empty vector is undefined, so an empty log has to stop the step here.
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(Narrow(texts.back()), "Finished converting, all done");
            // The cancel button doubles as the closing button once the work is over; its text
            // tells which of the two the click will be.
            EXPECT_EQ(Narrow(Converting::Button(dlg, IDCANCEL)), "Finish");
            q->app.Click(dlg, IDCANCEL);
            ASSERT_TRUE(q->WaitForNoProgress());
        }))
        return;

    // Declared outside the step because step 12 compares the new window with it.
    RECT placed = {};
    if (!Step("step 9: columns, placement, Close with exit code 1", [&] {
            // "Path" hidden through the header menu's command, "Size(MB)" widened.
            ::PostMessageW(q->app.List(), WM_COMMAND, MAKEWPARAM(kPathColumn, 0), 0);
            // The command was posted, not sent, so the column may still have its width when the
            // call returns. A hidden column shows as width 0.
            ASSERT_TRUE(WaitUntil([&] { return q->app.Read().Columns(q->app.List())[kPathColumn].width == 0; }));
            SendOrThrow(q->app.List(), LVM_SETCOLUMNWIDTH, kSizeColumn, 111);
            ::ShowWindow(q->main, SW_RESTORE);
            // The window has to be out of its maximized state first, so that the position set next
            // is the one of the normal window.
            ASSERT_TRUE(WaitUntil([&] { return !StateOf(q->main).zoomed; }));
            ASSERT_TRUE(::SetWindowPos(q->main, NULL, 40, 30, 900, 600, SWP_NOZORDER | SWP_NOACTIVATE));
            ASSERT_TRUE(WaitUntil([&] {
                const RECT r = StateOf(q->main).window;
                return r.left == 40 && r.top == 30 && r.right - r.left == 900;
            }));
            // Records the rectangle the window really took. The wait above does not look at the
            // height.
            placed = StateOf(q->main).window;
            EXPECT_EQ(q->Close(), 1u);
            q.reset();

            std::vector<std::wstring> expected = DefaultSettingsLines(outFolder);
            expected[4] = L"LameBits=13";
            EXPECT_EQ(SettingsLines(), expected);
            EXPECT_EQ(Ints(ReadProfile(L"FileList", L"SortEx").bytes), (std::vector<int32_t>{3, 0, 0, 1}));
            // Pairs of shown flag and width. The hidden "Path" keeps its 150 here although its
            // width on the screen is 0.
            EXPECT_EQ(Ints(ReadProfile(L"FileList", L"Column").bytes),
                      (std::vector<int32_t>{1, 150, 0, 150, 1, 65, 1, 111, 1, 120, 1, 88, 1, 96, 1, 88}));
            // 44 bytes is the size of a WINDOWPLACEMENT: three 4-byte fields, two points of 8 and
            // a rectangle of 16.
            EXPECT_EQ(ReadProfile(L"Position", kMainPlacementKey).bytes.size(), 44u);
        }))
        return;

    Step("step 10: the MP3 files, checked with ffprobe and decoded again", [&] {
        std::vector<std::wstring> expected;
        // The MP3 takes the name its source had when it was converted, so "v2 44100 mono.wma" is
        // expected as "renamed été ♫.mp3".
        for (const Source& s : kSources)
            expected.push_back(Stem(s.name == std::wstring(kRenameFrom) ? kRenameTo : s.name) + L".mp3");
        std::sort(expected.begin(), expected.end());
        // Nothing for the damaged file, no temporary file beside them.
        EXPECT_EQ(FilesIn(outFolder), expected);
        for (const Source& s : kSources) {
            const std::wstring name = s.name == std::wstring(kRenameFrom) ? kRenameTo : s.name;
            SCOPED_TRACE(Narrow(name));
            const AudioInfo source = ProbeAudio(in / name);
            const AudioInfo mp3 = ProbeAudio(outFolder + Stem(name) + L".mp3");
            ASSERT_TRUE(source.ok);
            ASSERT_TRUE(mp3.ok);
            EXPECT_EQ(mp3.codec, "mp3");
            EXPECT_EQ(mp3.sampleRate, s.rate);
            EXPECT_EQ(mp3.channels, s.channels);
            // LAME holds MPEG-2 (16000 to 24000 Hz) to 160 kbit/s and MPEG-2.5 (below) to 64.
            EXPECT_EQ(mp3.bitRate, s.rate < 16000 ? 64000 : s.rate <= 24000 ? 160000 : 192000);
            EXPECT_NEAR(mp3.duration, source.duration, 0.15);
            const std::vector<int16_t> pcm = DecodeWithFfmpeg(outFolder + Stem(name) + L".mp3");
            // The samples of all channels are in one row, so 882000 of them in stereo at 44100 Hz
            // make 10 seconds. This measures the sound itself, not the length that the probe
            // reports.
            EXPECT_NEAR(double(pcm.size()) / s.channels / s.rate, source.duration, 0.15);
        }
    });

    Step("step 11: no stray file left", [&] {
        EXPECT_EQ(FilesIn(szTemp), tempBefore);
        EXPECT_EQ(FilesIn(settingsFolder), settingsBefore);
        std::vector<std::wstring> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(FilesIn(in.Path()), sorted);
        // The failed conversion must leave its source byte for byte as it was.
        EXPECT_EQ(ReadWholeFile(in / kDamaged), ReadWholeFile(FixturePath(L"random.wma")));
    });

    Step("step 12: a second start shows what the first one left", [&] {
        Quillary again;
        const std::vector<ListColumn> columns = again.app.Read().Columns(again.app.List());
        std::vector<int> widths;
        for (const ListColumn& c : columns) widths.push_back(c.width);
        // The stored flag and width come together again: "Path" is back at width 0, the size
        // column at 111.
        EXPECT_EQ(widths, (std::vector<int>{150, 0, 65, 111, 120, 88, 96, 88}));
        const WindowState state = StateOf(again.main);
        EXPECT_FALSE(state.zoomed);
        EXPECT_EQ(RectText(state.window), RectText(placed));
        EXPECT_EQ(Narrow(again.Pane(2)), Narrow(kStatus192));
        const Options dlg = OpenOptions(again.app);
        EXPECT_EQ(Narrow(dlg.Folder()), Narrow(outFolder));
        EXPECT_EQ(dlg.Selections(), (std::vector<int>{0, 0, 13}));
        // Cancelled, so that looking at the options changes none of them.
        dlg.End(IDCANCEL);
        EXPECT_EQ(again.Close(), 1u);
        // Closing without a click on a header must store the same sort again.
        EXPECT_EQ(Ints(ReadProfile(L"FileList", L"SortEx").bytes), (std::vector<int32_t>{3, 0, 0, 1}));
    });
}
