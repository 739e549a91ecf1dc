// Converting from Quillary's main window, driven from outside: the three
// entries, the batch they build, the progress dialog's states and buttons,
// its log, and the MP3 files it leaves.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <winternl.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "AppDriver.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

using namespace testing_support;

namespace {


// "Config.ini" with the output folder and the MP3 settings, before Quillary starts.
void WriteSettings(const std::wstring& folder, int lameBits = 11, int freq = 0, int channel = 0)
{
    ASSERT_TRUE(WriteSettingsText(L"[OUTPUT]\r\nDesDir=" + folder + L"\r\n[MP3]\r\nLameBits=" +
                                  std::to_wstring(lameBits) + L"\r\nLameChannel=" + std::to_wstring(channel) +
                                  L"\r\nFreq=" + std::to_wstring(freq) + L"\r\n"));
}

std::vector<std::wstring> Column(const std::vector<std::vector<std::wstring>>& rows, int col)
{
    std::vector<std::wstring> out;
    for (const auto& row : rows) out.push_back(row[col]);
    return out;
}

int Count(const std::vector<std::wstring>& texts, const std::wstring& text)
{
    return int(std::count(texts.begin(), texts.end(), text));
}

// "%03d " of n.
std::wstring Numbered(int n)
{
    wchar_t text[16];
    swprintf(text, 16, L"%03d ", n);
    return text;
}

// The handles that a process holds to threads that have ended, from the
// system's handle table (Wine answers GetProcessHandleCount for the calling
// process only); -1 when unknown. Live threads come and go with the system's
// own work; an ended thread's handle stays only when the program keeps it.
int EndedThreadHandles(HANDLE hProcess, DWORD pid)
{
    struct Entry {
        PVOID object;
        ULONG_PTR pid, handle;
        ULONG access;
        USHORT creatorBackTrace, objectType;
        ULONG attributes, reserved;
    };
    struct Table {
        ULONG_PTR count, reserved;
        Entry entries[1];
    };
    constexpr int SystemExtendedHandleInformation = 64;
    auto query = reinterpret_cast<NTSTATUS(NTAPI*)(int, PVOID, ULONG, PULONG)>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return -1;
    // The type of a thread handle: that of one this process opens for the purpose.
    HANDLE hOwn = NULL;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &hOwn, 0, FALSE,
                           DUPLICATE_SAME_ACCESS))
        return -1;
    std::unique_ptr<void, decltype(&::CloseHandle)> own(hOwn, &::CloseHandle);
    for (ULONG size = 1 << 20; size <= (1u << 28); size *= 2) {
        std::unique_ptr<BYTE[]> buf(new BYTE[size]);
        ULONG needed = 0;
        const NTSTATUS status = query(SystemExtendedHandleInformation, buf.get(), size, &needed);
        if (status == NTSTATUS(0xC0000004L)) continue;  // STATUS_INFO_LENGTH_MISMATCH
        if (status != 0) return -1;
        const Table* table = reinterpret_cast<const Table*>(buf.get());
        int type = -1;
        for (ULONG_PTR i = 0; i < table->count; ++i)
            if (table->entries[i].pid == ::GetCurrentProcessId() && table->entries[i].handle == ULONG_PTR(hOwn))
                type = table->entries[i].objectType;
        if (type < 0) return -1;
        int n = 0;
        for (ULONG_PTR i = 0; i < table->count; ++i) {
            const Entry& e = table->entries[i];
            if (e.pid != pid || e.objectType != type) continue;
            HANDLE hCopy = NULL;
            if (!::DuplicateHandle(hProcess, HANDLE(e.handle), ::GetCurrentProcess(), &hCopy, SYNCHRONIZE, FALSE, 0))
                continue;  // closed meanwhile
            n += ::WaitForSingleObject(hCopy, 0) == WAIT_OBJECT_0;
            ::CloseHandle(hCopy);
        }
        return n;
    }
    return -1;
}

}  // namespace

// F3 converts every readable row in display order; the unreadable one is left
// out. A second run into the same folder takes the next free names, and the
// log's numbering goes on from the first batch's.
TEST(Convert, AllWithF3TwiceIntoOneFolder)
{
    TempDir in(L"in"), out(L"out");
    const std::wstring outFolder = out / L"mp3\\";  // missing: created for the batch
    WriteSettings(outFolder, 12);                   // 160 kbit/s, the most at 22050 Hz
    ASSERT_TRUE(::CopyFileW(FixturePath(L"tone-wmav1-22050-1.wma").c_str(), (in / L"a mono.wma").c_str(), FALSE));
    ASSERT_TRUE(::CopyFileW(FixturePath(L"tone-wmav2-48000-2.wma").c_str(), (in / L"b.48k.wma").c_str(), FALSE));
    ASSERT_TRUE(::CopyFileW(FixturePath(L"random.wma").c_str(), (in / L"c bad.wma").c_str(), FALSE));

    Converting q;
    q.Add(in.Path(), {L"a mono.wma", L"b.48k.wma", L"c bad.wma"});
    int lastNumber = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        q.app.PressKey(VK_F3);
        HWND dlg = q.WaitForFinished(q.WaitForProgress());
        EXPECT_EQ(Narrow(Converting::Button(dlg, IDC_PAUSE)), "Open Dir");
        EXPECT_TRUE(Converting::Enabled(dlg, IDC_PAUSE));
        EXPECT_EQ(Narrow(Converting::Button(dlg, IDCANCEL)), "Finish");
        EXPECT_EQ(Narrow(WindowText(::GetDlgItem(dlg, IDC_CURRENT_DONE))), "100.00%");
        EXPECT_EQ(Narrow(WindowText(::GetDlgItem(dlg, IDC_OVERALL_DONE))), "100.00%");
        const std::wstring second = run == 0 ? L"b.48k.mp3" : L"b.48k (2).mp3";
        EXPECT_EQ(Narrow(WindowText(::GetDlgItem(dlg, IDC_DEST_PATH))), Narrow(outFolder + second));

        const auto log = q.Log(dlg);
        const std::vector<std::wstring> texts = Column(log, 3);
        ASSERT_GE(log.size(), 10u);
        EXPECT_EQ(Count(texts, L"Converting status: OK."), 2);
        EXPECT_EQ(Count(texts, L"Start a new converting task."), 2);
        EXPECT_EQ(Narrow(texts.back()), "Finished converting, all done");
        EXPECT_EQ(Narrow(texts[2]), Narrow(L"Source:  " + in.Path() + L"a mono.wma."));
        // Numbered on from the last line of the batch before.
        for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(Narrow(log[i][1]), Narrow(Numbered(lastNumber + int(i) + 1)));
        lastNumber += int(log.size());

        // Esc is swallowed, and so is Enter on the log (the keys are handled
        // in order: the dialog is still there for the Tabs after them); Enter
        // on Finish, or a click, closes.
        q.app.PressKey(VK_ESCAPE, kNoModifier, dlg);
        q.app.TabTo(dlg, ::GetDlgItem(dlg, IDC_LOG_LIST));
        q.app.TypeKey(VK_RETURN);
        q.app.TabTo(dlg, ::GetDlgItem(dlg, IDCANCEL));
        EXPECT_EQ(q.Progress(), dlg);
        if (run == 0)
            q.app.TypeKey(VK_RETURN);
        else
            q.app.Click(dlg, IDCANCEL);
        ASSERT_TRUE(q.WaitForNoProgress());
    }

    EXPECT_EQ(FilesIn(outFolder),
              (std::vector<std::wstring>{L"a mono (2).mp3", L"a mono.mp3", L"b.48k (2).mp3", L"b.48k.mp3"}));
    struct Expected {
        const wchar_t* name;
        int rate, channels;
    } const expected[] = {{L"a mono.mp3", 22050, 1}, {L"a mono (2).mp3", 22050, 1},
                          {L"b.48k.mp3", 44100, 2},  {L"b.48k (2).mp3", 44100, 2}};
    for (const Expected& e : expected) {
        const AudioInfo info = ProbeAudio(outFolder + e.name);
        ASSERT_TRUE(info.ok) << Narrow(e.name);
        EXPECT_EQ(info.codec, "mp3");
        EXPECT_EQ(info.sampleRate, e.rate) << Narrow(e.name);
        EXPECT_EQ(info.channels, e.channels) << Narrow(e.name);
        EXPECT_EQ(info.bitRate, 160000) << Narrow(e.name);
        EXPECT_NEAR(info.duration, 3.0, 0.2) << Narrow(e.name);
    }
}

// Shift+F3 and the double click take the selected rows only; with none
// selected neither shows a dialog.
TEST(Convert, SelectedRowsWithShiftF3AndTheDoubleClick)
{
    TempDir in(L"in"), out(L"out");
    WriteSettings(out.Path(), 11, 7, 1);  // 128 kbit/s, 32000 Hz, mono
    for (const wchar_t* name : {L"a.wma", L"b.wma", L"c.wma"})
        ASSERT_TRUE(::CopyFileW(FixturePath(L"short.wma").c_str(), (in / name).c_str(), FALSE));

    Converting q;
    q.Add(in.Path(), {L"a.wma", L"b.wma", L"c.wma"});
    const RECT row0 = q.app.Read().ItemRect(q.app.List(), 0);
    const LPARAM at = MAKELPARAM((row0.left + row0.right) / 2, (row0.top + row0.bottom) / 2);

    // Nothing selected: no dialog, and the window stays usable.
    q.app.SelectRows({});
    q.app.PressKey(VK_F3, kShift);
    ::PostMessageW(q.app.List(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    q.app.SelectRows({1});
    q.app.PressKey(VK_F3, kShift);
    q.WaitForFinished(q.WaitForProgress());
    EXPECT_EQ(FilesIn(out.Path()), std::vector<std::wstring>{L"b.mp3"});
    q.app.Click(q.Progress(), IDCANCEL);
    ASSERT_TRUE(q.WaitForNoProgress());

    // A double click converts every selected row, not only the one under the pointer.
    q.app.SelectRows({0, 2});
    ::PostMessageW(q.app.List(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    q.WaitForFinished(q.WaitForProgress());
    q.app.Click(q.Progress(), IDCANCEL);
    ASSERT_TRUE(q.WaitForNoProgress());
    EXPECT_EQ(FilesIn(out.Path()), (std::vector<std::wstring>{L"a.mp3", L"b.mp3", L"c.mp3"}));
    for (const wchar_t* name : {L"a.mp3", L"b.mp3", L"c.mp3"}) {
        const AudioInfo info = ProbeAudio(out / name);
        EXPECT_EQ(info.sampleRate, 32000) << Narrow(name);
        EXPECT_EQ(info.channels, 1) << Narrow(name);
        EXPECT_EQ(info.bitRate, 128000) << Narrow(name);
    }
}

// Pause and Resume, Clear during the run, Cancel answered No and then Yes.
TEST(Convert, PauseResumeAndCancelWithItsQuestion)
{
    TempDir in(L"in"), out(L"out");
    WriteSettings(out.Path());
    std::vector<std::wstring> names;
    for (int i = 0; i < 10; ++i) {
        names.push_back(L"long" + std::to_wstring(i) + L".wma");
        ASSERT_TRUE(::CopyFileW(FixturePath(L"long.wma").c_str(), (in / names.back()).c_str(), FALSE));
    }
    Converting q;
    q.Add(in.Path(), names);
    q.app.PressKey(VK_F3);
    HWND dlg = q.WaitForProgress();
    ASSERT_TRUE(WaitUntil([&] { return WindowText(dlg) == L"Converting 1/10"; }));
    EXPECT_EQ(Narrow(Converting::Button(dlg, IDC_PAUSE)), "Pause");
    EXPECT_EQ(Narrow(Converting::Button(dlg, IDCANCEL)), "Cancel");

    q.app.Click(dlg, IDC_PAUSE);
    ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Resume"; }));
    const std::wstring done = WindowText(::GetDlgItem(dlg, IDC_CURRENT_DONE));
    q.app.Click(dlg, IDC_PAUSE);
    ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Pause"; }));
    ASSERT_TRUE(WaitUntil([&] { return WindowText(::GetDlgItem(dlg, IDC_CURRENT_DONE)) != done; }));

    // Paused again, so that the run is still on for what follows. Clear
    // empties the log.
    q.app.Click(dlg, IDC_PAUSE);
    ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Resume"; }));
    const auto before = q.Log(dlg);
    ASSERT_FALSE(before.empty());
    q.app.Click(dlg, IDC_CLEAR_LOG);
    ASSERT_TRUE(WaitUntil([&] { return q.Log(dlg).empty(); }));

    // No leaves the run paused; Resume goes on with it, and the next line is
    // numbered on.
    q.app.Click(dlg, IDCANCEL);
    MessageBoxInfo box = q.app.WaitForMessageBox();
    EXPECT_EQ(Narrow(box.text), "Do You Want to Cancel?");
    EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO}));
    q.app.Answer(box, IDNO);
    ASSERT_TRUE(q.app.WaitForNoMessageBox());
    EXPECT_EQ(q.Progress(), dlg);
    EXPECT_EQ(Narrow(Converting::Button(dlg, IDC_PAUSE)), "Resume");
    q.app.Click(dlg, IDC_PAUSE);
    ASSERT_TRUE(WaitUntil([&] { return !q.Log(dlg).empty(); }, 60000)) << "the run goes on after No";
    EXPECT_EQ(Narrow(q.Log(dlg)[0][1]), Narrow(Numbered(std::stoi(before.back()[1]) + 1)));

    q.app.Click(dlg, IDC_PAUSE);  // paused while the question would be asked anyway
    ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Resume"; }));
    // The file under way, "Converting n/10": long<n-1>.wma, once the title
    // that the worker queued before the pause is shown.
    Converting::RoundTrip(dlg);
    const std::wstring title = WindowText(dlg);
    int current = 0;
    ASSERT_EQ(swscanf(title.c_str(), L"Converting %d/", &current), 1) << Narrow(title);
    q.app.Click(dlg, IDCANCEL);
    box = q.app.WaitForMessageBox();
    q.app.Answer(box, IDYES);
    ASSERT_TRUE(q.WaitForNoProgress());
    // The file under way was left; no later file was begun.
    const std::vector<std::wstring> outputs = FilesIn(out.Path());
    EXPECT_LT(outputs.size(), names.size());
    for (const std::wstring& file : outputs) EXPECT_LT(std::stoi(file.substr(4)), current) << Narrow(file);
}

// The log of a long batch, read from outside: every line numbered in turn,
// also after Clear; and the description column, fitted while the run is on,
// holds the widest line of those shown after Clear (the first rows after
// Clear are measured too), here the lines that name a long file.
TEST(Convert, LogRowsAndTheirColumnAfterManyLinesAndClear)
{
    TempDir in(L"in"), out(L"out");
    WriteSettings(out.Path());
    const std::wstring longName = L"c" + std::wstring(150, L'x') + L".wma";
    struct Source {
        std::wstring name;
        const wchar_t* fixture;
    };
    std::vector<Source> sources;
    for (int i = 0; i < 6; ++i) sources.push_back({L"a" + std::to_wstring(i) + L".wma", L"tiny.wma"});
    sources.push_back({L"b.wma", L"long.wma"});  // holds the run while the log is cleared
    sources.push_back({longName, L"tiny.wma"});
    for (int i = 0; i < 6; ++i) sources.push_back({L"d" + std::to_wstring(i) + L".wma", L"tiny.wma"});
    sources.push_back({L"e.wma", L"long.wma"});  // holds the run while the column is fitted
    std::vector<std::wstring> names;
    for (const Source& source : sources) {
        names.push_back(source.name);
        ASSERT_TRUE(::CopyFileW(FixturePath(source.fixture).c_str(), (in / source.name).c_str(), FALSE));
    }
    const std::wstring total = std::to_wstring(names.size());

    Converting q;
    q.Add(in.Path(), names);
    q.app.PressKey(VK_F3);
    HWND dlg = q.WaitForProgress();
    HWND log = ::GetDlgItem(dlg, IDC_LOG_LIST);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(dlg) == L"Converting 7/" + total; }, 60000));
    q.app.Click(dlg, IDC_PAUSE);
    ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Resume"; }));
    std::vector<std::vector<std::wstring>> before;
    ASSERT_TRUE(WaitUntil([&] {
        before = q.Log(dlg);
        return Count(Column(before, 3), L"Source:  " + in.Path() + L"b.wma.") == 1;
    }));
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Narrow(before[i][1]), Narrow(Numbered(int(i) + 1)));

    q.app.Click(dlg, IDC_CLEAR_LOG);
    ASSERT_TRUE(WaitUntil([&] { return q.Log(dlg).empty(); }));
    q.app.Click(dlg, IDC_PAUSE);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(dlg) == L"Converting " + total + L"/" + total; }, 60000));
    q.app.Click(dlg, IDC_PAUSE);  // the run stays on, and the column is fitted meanwhile
    ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Resume"; }));

    // The log takes its lines in bursts: the last file's are shown after every earlier one.
    std::vector<std::vector<std::wstring>> after;
    ASSERT_TRUE(WaitUntil([&] {
        after = q.Log(dlg);
        return Count(Column(after, 3), L"Source:  " + in.Path() + L"e.wma.") == 1;
    }));
    const int first = std::stoi(after[0][1]);
    EXPECT_GT(first, int(before.size()));
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(Narrow(after[i][1]), Narrow(Numbered(first + int(i))));
    const std::vector<std::wstring> texts = Column(after, 3);
    EXPECT_EQ(Count(texts, L"Source:  " + in.Path() + longName + L"."), 1);
    // Every file but the last, which runs on, once before or after Clear.
    EXPECT_EQ(Count(Column(before, 3), L"Converting status: OK.") + Count(texts, L"Converting status: OK."),
              int(names.size()) - 1);

    // The width the list gives each text, in its own font.
    const auto widthOf = [&](const std::wstring& text) {
        return int(q.app.Read().Memory().Send(log, LVM_GETSTRINGWIDTHW, 0, text.c_str(),
                                              (text.size() + 1) * sizeof(wchar_t)));
    };
    int widest = 0;
    for (const std::wstring& text : texts) widest = std::max(widest, widthOf(text));
    EXPECT_GT(widest, widthOf(std::wstring(99, L'-'))) << "the long name's lines are the widest";
    EXPECT_TRUE(WaitUntil([&] { return q.app.Read().Columns(log)[3].width >= widest; }))
        << "column " << q.app.Read().Columns(log)[3].width << " px, widest line " << widest << " px";

    q.app.Click(dlg, IDCANCEL);
    q.app.Answer(q.app.WaitForMessageBox(), IDYES);
    ASSERT_TRUE(q.WaitForNoProgress());
}

// A folder that cannot be made stops the batch at its first file; the dialog
// stays with its title, Pause disabled and "Finish", which closes it without
// a question. A relative folder is refused the same way, never made in the
// current folder.
TEST(Convert, StoppedWhenTheOutputFolderCannotBeMade)
{
    TempDir in(L"in"), tmp(L"tmp");
    ASSERT_TRUE(::CopyFileW(FixturePath(L"short.wma").c_str(), (in / L"a.wma").c_str(), FALSE));
    ASSERT_TRUE(WriteWholeFile(tmp / L"file", "x"));
    for (const std::wstring& folder : {tmp / L"file\\out\\", std::wstring(L"relative\\")}) {
        SCOPED_TRACE(Narrow(folder));
        WriteSettings(folder);
        Converting q;
        q.Add(in.Path(), {L"a.wma"});
        q.app.PressKey(VK_F3);
        HWND dlg = q.WaitForProgress();
        const std::wstring line = L"Fail to create folder " + folder.substr(0, folder.size() - 1) + L" !";
        ASSERT_TRUE(WaitUntil([&] {
            const auto log = q.Log(dlg);
            return !log.empty() && log.back()[3] == line;
        })) << "no line " << Narrow(line);
        EXPECT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDCANCEL) == L"Finish"; }))
            << Narrow(Converting::Button(dlg, IDCANCEL));
        EXPECT_FALSE(Converting::Enabled(dlg, IDC_PAUSE));
        EXPECT_EQ(Narrow(Converting::Button(dlg, IDC_PAUSE)), "Pause");
        EXPECT_EQ(Narrow(WindowText(dlg)), "Converting 1/1");
        q.app.Click(dlg, IDCANCEL);
        ASSERT_TRUE(q.WaitForNoProgress());
        EXPECT_TRUE(q.app.WaitForNoMessageBox(0));
    }
    wchar_t cwd[MAX_PATH];
    ASSERT_NE(::GetCurrentDirectoryW(MAX_PATH, cwd), 0u);
    EXPECT_EQ(::GetFileAttributesW((std::wstring(cwd) + L"\\relative").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Names with "&" show as they are in the source and destination texts, not
// as mnemonics (WM_GETTEXT gives the text whatever the style, so the style is
// read too; build/bin/quillary-progress-ampersand-N.png shows how they draw),
// and the MP3s carry them.
TEST(Convert, NamesWithAmpersandShowAsTheyAre)
{
    TempDir in(L"in"), out(L"out");
    WriteSettings(out.Path());
    const std::vector<std::wstring> stems = {L"Rock & Roll", L"&&&"};
    for (const std::wstring& stem : stems)
        ASSERT_TRUE(::CopyFileW(FixturePath(L"long.wma").c_str(), (in / (stem + L".wma")).c_str(), FALSE));
    Converting q;
    q.Add(in.Path(), {stems[0] + L".wma", stems[1] + L".wma"});
    q.app.PressKey(VK_F3);
    HWND dlg = q.WaitForProgress();
    for (int id : {IDC_SOURCE_PATH, IDC_DEST_PATH})
        EXPECT_NE(::GetWindowLongW(::GetDlgItem(dlg, id), GWL_STYLE) & SS_NOPREFIX, 0) << id;

    std::vector<std::wstring> shown;
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const std::wstring title = L"Converting " + std::to_wstring(n) + L"/2";
        std::wstring src;
        ASSERT_TRUE(WaitUntil([&] {
            src = Converting::Button(dlg, IDC_SOURCE_PATH);
            return WindowText(dlg) == title && !src.empty() && (shown.empty() || src != shown.back());
        }, 60000)) << Narrow(WindowText(dlg));
        q.app.Click(dlg, IDC_PAUSE);
        ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Resume"; }));
        src = Converting::Button(dlg, IDC_SOURCE_PATH);
        const std::wstring stem = src.substr(in.Path().size(), src.size() - in.Path().size() - 4);
        EXPECT_EQ(Narrow(src), Narrow(in / (stem + L".wma")));
        EXPECT_EQ(Narrow(Converting::Button(dlg, IDC_DEST_PATH)), Narrow(out / (stem + L".mp3")));
        shown.push_back(src);
        q.app.Screenshot(dlg, L"quillary-progress-ampersand-" + std::to_wstring(n) + L".png");
        q.app.Click(dlg, IDC_PAUSE);
    }
    q.WaitForFinished(dlg);
    q.app.Click(dlg, IDCANCEL);
    ASSERT_TRUE(q.WaitForNoProgress());
    EXPECT_EQ(FilesIn(out.Path()), (std::vector<std::wstring>{L"&&&.mp3", L"Rock & Roll.mp3"}));
}

// Batches of more files leave no more handles of ended threads behind.
TEST(Convert, HandlesDoNotGrowWithTheFilesConverted)
{
    TempDir in(L"in"), out(L"out");
    WriteSettings(out.Path());
    std::vector<std::wstring> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back(L"f" + std::to_wstring(i) + L".wma");
        ASSERT_TRUE(::CopyFileW(FixturePath(L"short.wma").c_str(), (in / names.back()).c_str(), FALSE));
    }
    Converting q;
    q.Add(in.Path(), names);
    auto batch = [&] {
        q.app.PressKey(VK_F3);
        HWND dlg = q.WaitForFinished(q.WaitForProgress());
        q.app.Click(dlg, IDCANCEL);
        EXPECT_TRUE(q.WaitForNoProgress());
        return EndedThreadHandles(q.app.Process(), q.app.ProcessId());
    };
    // Wine's own threads end at their own times, their handles kept for a
    // while by the system: the count moves by up to about 8 on its own, so
    // one handle kept per batch is beyond this test; one per file (24 files
    // between the readings, two stage threads each) is not.
    batch();
    const int settled = batch();
    ASSERT_GE(settled, 0);
    batch();
    EXPECT_LE(batch(), settled + 12);
    EXPECT_EQ(FilesIn(out.Path()).size(), 48u);
}

// The frequency in the status bar is the MP3's, also at a bitrate for which
// the encoder on its own would pick a lower one (32000 Hz at 96 kbit/s).
TEST(Convert, TheMp3HasTheChosenFrequency)
{
    TempDir in(L"in"), out(L"out");
    WriteSettings(out.Path(), 9, 8, 2);  // 96 kbit/s, 44100 Hz, stereo
    ASSERT_TRUE(::CopyFileW(FixturePath(L"tone-wmav2-44100-2.wma").c_str(), (in / L"a.wma").c_str(), FALSE));

    Converting q;
    EXPECT_EQ(Narrow(q.Pane(2)), "  MP3:  CBR  96 kbps; 44100 Hz; Stereo;");
    q.Add(in.Path(), {L"a.wma"});
    q.app.PressKey(VK_F3);
    HWND dlg = q.WaitForFinished(q.WaitForProgress());
    EXPECT_EQ(Count(Column(q.Log(dlg), 3), L"Converting status: OK."), 1);
    q.app.Click(dlg, IDCANCEL);
    ASSERT_TRUE(q.WaitForNoProgress());

    const AudioInfo info = ProbeAudio(out / L"a.mp3");
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.bitRate, 96000);
    EXPECT_NEAR(info.duration, 3.0, 0.2);
}

// Files that other programs laid out, all of their audio there, convert
// whole: time stamps that begin after 0, a cut that kept its stamps, a
// recording whose stamps jump where it paused (with video), two audio streams
// of which the first (the one converted) is the shorter, and WMA Pro with a
// cover picture made by a Windows encoder. Each MP3 lasts as long as the
// audio that ffmpeg decodes from its source.
TEST(Convert, FilesLaidOutByOtherProgramsConvertWhole)
{
    const std::vector<std::wstring> fixtures = {L"stamps-from-30s.wma", L"cut-keeping-stamps.wma",
                                                L"paused-recording.wma", L"two-audio-first-10s-shorter.wma",
                                                L"quodlibet\\test-2.wma"};
    TempDir in(L"in"), out(L"out");
    WriteSettings(out.Path());
    std::vector<std::wstring> names;
    for (const std::wstring& fixture : fixtures) {
        names.push_back(fixture.substr(fixture.find_last_of(L'\\') + 1));
        ASSERT_TRUE(::CopyFileW(FixturePath(fixture).c_str(), (in / names.back()).c_str(), FALSE));
    }

    Converting q;
    q.Add(in.Path(), names);
    q.app.PressKey(VK_F3);
    HWND dlg = q.WaitForProgress();
    std::vector<std::wstring> texts;
    ASSERT_TRUE(WaitUntil(
        [&] {
            texts = Column(q.Log(dlg), 3);
            return !texts.empty() && (texts.back() == L"Converting status: ERROR." ||
                                      texts.back() == L"Finished converting, all done");
        },
        120000))
        << "the run did not end";
    EXPECT_EQ(Count(texts, L"Converting status: OK."), int(names.size()));
    EXPECT_EQ(Narrow(texts.back()), "Finished converting, all done");
    q.app.Click(dlg, IDCANCEL);
    ASSERT_TRUE(q.WaitForNoProgress());

    for (const std::wstring& name : names) {
        SCOPED_TRACE(Narrow(name));
        const AudioInfo source = ProbeAudio(in / name);
        const AudioInfo mp3 = ProbeAudio(out / (name.substr(0, name.size() - 4) + L".mp3"));
        ASSERT_TRUE(source.ok && mp3.ok);
        const double seconds = double(DecodeWithFfmpeg(in / name).size()) / source.channels / source.sampleRate;
        EXPECT_NEAR(mp3.duration, seconds, 0.2);
    }
}
