// Quillary's file list driven from outside: files added through the real
// open-file dialog, their cells, the status texts, the busy box, rename,
// removal, selection, the context menu and the header arrows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "AppDriver.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

using namespace testing_support;

namespace {


enum Column { kName, kPath, kType, kSize, kModified, kDuration, kFrequency, kChannel };

std::wstring Format(const wchar_t* format, double value)
{
    wchar_t text[64];
    swprintf(text, 64, format, value);
    return text;
}

// Seconds of a "hh:mm:ss" text, -1 for anything else.
long long Seconds(const std::wstring& text)
{
    long long h, m, s;
    return swscanf(text.c_str(), L"%lld:%lld:%lld", &h, &m, &s) == 3 ? h * 3600 + m * 60 + s : -1;
}

uint64_t FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    EXPECT_TRUE(::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) << Narrow(path);
    return (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring LastModified(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    SYSTEMTIME utc, local;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        !::FileTimeToSystemTime(&data.ftLastWriteTime, &utc) || !::SystemTimeToTzSpecificLocalTime(NULL, &utc, &local))
        return L"?";
    wchar_t text[64];
    swprintf(text, 64, L"%04d/%02d/%02d %02d:%02d:%02d", local.wYear, local.wMonth, local.wDay, local.wHour,
             local.wMinute, local.wSecond);
    return text;
}

// A folder of files to add: copies of fixtures under the names a test gives.
class Folder {
public:
    std::wstring Add(const std::wstring& fixture, const std::wstring& name)
    {
        const std::wstring path = m_dir / name;
        EXPECT_TRUE(::CopyFileW(FixturePath(fixture).c_str(), path.c_str(), FALSE)) << Narrow(name);
        m_names.push_back(name);
        return path;
    }
    std::wstring AddText(const std::wstring& name, const std::string& text)
    {
        const std::wstring path = m_dir / name;
        EXPECT_TRUE(WriteWholeFile(path, text));
        m_names.push_back(name);
        return path;
    }
    const std::wstring& Path() const { return m_dir.Path(); }
    const std::vector<std::wstring>& Names() const { return m_names; }

private:
    TempDir m_dir{L"list"};
    std::vector<std::wstring> m_names;
};

// Pane 0 for the rows of these files, with the readable ones' durations.
void ExpectListPane(const Quillary& q, const std::vector<std::wstring>& paths, double seconds)
{
    uint64_t bytes = 0;
    for (const std::wstring& p : paths) bytes += FileSize(p);
    const std::wstring text = q.Pane(0);
    const std::wstring head = std::to_wstring(paths.size()) + L" file(s)   " + Format(L"%.2f", bytes / 1048576.0) +
                              L" MB   ";
    ASSERT_EQ(Narrow(text.substr(0, head.size())), Narrow(head));
    // The decoder's durations may differ from ffprobe's by a frame.
    EXPECT_NEAR(double(Seconds(text.substr(head.size()))), seconds, 1.0) << Narrow(text);
    EXPECT_EQ(Narrow(q.app.Read().StatusTip(q.app.StatusBar(), 0)), Narrow(text));
}

}  // namespace

TEST(FileList, AddShowsEachFileWithItsProperties)
{
    Folder folder;
    struct Readable {
        std::wstring fixture, name;
    } const readable[] = {
        {L"tone-wmav2-44100-2.wma", L"stereo 44100.wma"},
        {L"tone-wmav1-22050-1.wma", L"Mono \u263a \u4e2d.Wma"},
        {L"long.wma", L"long.wma"},
    };
    std::vector<std::wstring> paths;
    double seconds = 0.0;
    for (const Readable& r : readable) {
        paths.push_back(folder.Add(r.fixture, r.name));
        seconds += ProbeAudio(paths.back()).duration;
    }
    const std::wstring unreadable[] = {folder.Add(L"random.wma", L"random.wma"),
                                       folder.Add(L"mp3-renamed.wma", L"renamed.wma"),
                                       folder.AddText(L"notes.txt", "not audio")};
    paths.insert(paths.end(), std::begin(unreadable), std::end(unreadable));

    Quillary q;
    q.app.PressKey(VK_F6);  // the accelerator of Add
    q.app.ChooseFiles(folder.Path(), folder.Names());
    q.WaitForLoad(6);

    for (const std::wstring& path : paths) {
        const std::wstring name = path.substr(path.rfind(L'\\') + 1);
        const int row = q.RowNamed(name);
        ASSERT_GE(row, 0) << Narrow(name);
        const std::vector<std::wstring> cells = q.Rows()[row];
        EXPECT_EQ(Narrow(cells[kPath]), Narrow(folder.Path()));
        EXPECT_EQ(Narrow(cells[kSize]), Narrow(Format(L"%.2f", FileSize(path) / 1048576.0))) << Narrow(name);
        EXPECT_EQ(Narrow(cells[kModified]), Narrow(LastModified(path))) << Narrow(name);
        const bool bReadable = std::find(std::begin(unreadable), std::end(unreadable), path) == std::end(unreadable);
        if (!bReadable) {
            EXPECT_EQ(Narrow(cells[kType]), "Unknown") << Narrow(name);
            EXPECT_EQ(cells[kDuration] + cells[kFrequency] + cells[kChannel], L"") << Narrow(name);
            continue;
        }
        const AudioInfo info = ProbeAudio(path);
        ASSERT_TRUE(info.ok) << Narrow(name);
        EXPECT_EQ(Narrow(cells[kType]), "WMA");
        EXPECT_NEAR(double(Seconds(cells[kDuration])), double((long long)info.duration), 1.0) << Narrow(name);
        EXPECT_EQ(Narrow(cells[kFrequency]), std::to_string(info.sampleRate) + " Hz");
        EXPECT_EQ(Narrow(cells[kChannel]), info.channels == 1 ? "1 (Mono)" : "2 (Stereo)");
    }
    ExpectListPane(q, paths, seconds);
    EXPECT_EQ(Narrow(q.Pane(1)), " No file selected");
    EXPECT_EQ(Narrow(q.app.Read().StatusTip(q.app.StatusBar(), 1)), "No file selected");
    // Sorted by the first column, ascending (its text as ANSI bytes, so upper
    // case first), with its arrow.
    const std::vector<HeaderItem> header = q.app.Read().HeaderItems(q.app.List());
    ASSERT_EQ(header.size(), 8u);
    for (size_t i = 0; i < header.size(); ++i) EXPECT_EQ(header[i].image, i == 0 ? 1 : 0) << "column " << i;
    const auto rows = q.Rows();
    EXPECT_EQ(Narrow(rows.front()[kName]), Narrow(L"Mono \u263a \u4e2d.Wma"));
    EXPECT_EQ(rows.back()[kName], L"stereo 44100.wma");
}

// Browsing in Add: the dialog's own list shows the WMA files (whatever the
// case of their extension) and the subfolders, and no other file.
TEST(FileList, AddDialogListsTheWmaFilesOfAFolder)
{
    Folder folder;
    folder.Add(L"short.wma", L"a.wma");
    folder.Add(L"short.wma", L"B song.WMA");
    folder.AddText(L"c.wav", "RIFF");
    folder.AddText(L"d.wma.txt", "text");
    ASSERT_TRUE(::CreateDirectoryW((folder.Path() + L"sub").c_str(), NULL));

    Quillary q;
    q.app.Command(ID_FILE_ADD);
    std::vector<std::wstring> names = q.app.BrowseFileDialog(folder.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"B song.WMA", L"a.wma", L"sub"}));
    q.app.CancelFileDialog();
    EXPECT_EQ(q.RowCount(), 0);
}

TEST(FileList, CancellingTheDialogChangesNothing)
{
    Quillary q;
    q.app.Command(ID_FILE_ADD);
    q.app.CancelFileDialog();
    EXPECT_EQ(q.RowCount(), 0);
    EXPECT_EQ(Narrow(q.Title()), "Quillary");
    EXPECT_EQ(q.Pane(0), L"");
    EXPECT_EQ(q.Pane(1), L"");
}

TEST(FileList, SameFileTwiceGivesTwoRows)
{
    Folder folder;
    const std::wstring path = folder.Add(L"short.wma", L"a.wma");
    Quillary q;
    q.Add(folder.Path(), {L"a.wma"}, 1);
    q.Add(folder.Path(), {L"a.wma"}, 2);
    ExpectListPane(q, {path, path}, 2 * ProbeAudio(path).duration);
}

namespace {

// A folder of small files named f0000.wma, f0001.wma...
std::vector<std::wstring> ManyFiles(Folder& folder, int n)
{
    for (int i = 0; i < n; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"f%04d.wma", i);
        folder.Add(L"short.wma", name);
    }
    return folder.Names();
}

}  // namespace

namespace {

// More files than the open dialog's first name buffer (534,529 characters)
// can name: 5,200 names of 111 characters, with their folder about 582,500.
// Hard links of one fixture, so that making them takes no time.
class BigChoice {
public:
    static constexpr int kFiles = 5200;
    BigChoice()
    {
        const std::wstring source = m_source / L"short.wma";
        EXPECT_TRUE(::CopyFileW(FixturePath(L"short.wma").c_str(), source.c_str(), FALSE));
        for (int i = 0; i < kFiles; ++i) {
            wchar_t prefix[16];
            swprintf(prefix, 16, L"%04d ", i);
            std::wstring name = prefix;
            name.append(111 - 4 - name.size(), L'n');
            name += L".wma";
            m_names.push_back(name);
            if (!::CreateHardLinkW((m_folder / name).c_str(), source.c_str(), NULL)) {
                ADD_FAILURE() << "cannot link " << Narrow(name) << ": error " << ::GetLastError();
                return;
            }
        }
    }
    const std::wstring& Path() const { return m_folder.Path(); }
    const std::vector<std::wstring>& Names() const { return m_names; }

    // The load that follows the dialog's OK lists every file, one row each.
    void ExpectListed(const Quillary& q) const
    {
        // The first load's end writes pane 0; the title comes back with it.
        ASSERT_TRUE(WaitUntil([&] { return !q.Pane(0).empty() && q.Title() == L"Quillary"; }, 150000))
            << "rows " << q.RowCount() << ", title " << Narrow(q.Title());
        const int nRows = q.RowCount();
        EXPECT_EQ(nRows, kFiles);
        EXPECT_EQ(Narrow(q.Pane(0).substr(0, q.Pane(0).find(L' '))), std::to_string(kFiles)) << Narrow(q.Pane(0));
        // Sorted by name: the rows hold the names in their order, each once.
        std::vector<std::wstring> listed;
        for (int i = 0; i < nRows; ++i) listed.push_back(q.app.Read().ItemText(q.app.List(), i, kName));
        EXPECT_TRUE(listed == m_names) << "first row " << (listed.empty() ? "none" : Narrow(listed.front()))
                                       << ", last " << (listed.empty() ? "none" : Narrow(listed.back()));
    }

private:
    TempDir m_source{L"src"};
    TempDir m_folder{L"big"};
    std::vector<std::wstring> m_names;
};

}  // namespace

// Every chosen file becomes a row, however many names the dialog returns.
// (Selecting them all in the dialog's own list is left to the framework's
// test, with a small buffer: Wine's dialog writes the whole selection into
// its name box again for each item selected, which for 5,200 items takes
// longer than ten minutes.)
TEST(FileList, AChoiceLargerThanTheNameBufferListsEveryFile)
{
    const BigChoice choice;
    Quillary q;
    q.StartAdding(choice.Path(), choice.Names());
    choice.ExpectListed(q);
}

TEST(FileList, BusyBoxOnlyForALongLoadAndItsCancel)
{
    Folder few;
    few.Add(L"short.wma", L"a.wma");
    few.Add(L"short.wma", L"b.wma");
    Folder many;
    const std::vector<std::wstring> names = ManyFiles(many, 6);

    LoadGate gate;
    Quillary q(gate.Start());
    HWND busy = ::FindWindowW(L"#32770", L"Processing Audio Files...");
    ASSERT_NE(busy, HWND(NULL));

    // A short load: the box shows only once half a second has gone since the
    // load began. The test's clock starts before the Add, so before the box's
    // timer: a box seen sooner came too early, however busy the machine, and
    // a load seen to end sooner showed no box.
    gate.Let(2);
    const DWORD dwStart = ::GetTickCount();
    q.StartAdding(few.Path(), few.Names());
    bool shown = false;
    DWORD dwShownAfter = 0;
    ASSERT_TRUE(WaitUntil([&] {
        if (!shown && ::IsWindowVisible(busy)) {
            shown = true;
            dwShownAfter = ::GetTickCount() - dwStart;
        }
        return q.RowCount() == 2 && q.Title() == L"Quillary" && !q.Pane(0).empty();
    }));
    if (shown) {
        EXPECT_GE(dwShownAfter, 500u) << "the busy box showed before the half second";
    }

    // A long one, held in its fourth file: the busy box names that file.
    gate.Let(3);
    q.StartAdding(many.Path(), names);
    ASSERT_TRUE(WaitUntil([&] { return q.RowCount() == 5 && ::IsWindowVisible(busy) != FALSE; })) << "no busy box";
    const std::wstring reading = L"Reading  " + many.Path() + names[3];
    EXPECT_TRUE(WaitUntil([&] { return WindowText(busy) == reading; }))
        << Narrow(WindowText(busy)) << " instead of " << Narrow(reading);
    EXPECT_EQ(Narrow(q.Title()), "Loading files, this may takes up to minutes, please wait...");
    q.app.Click(busy, IDC_CANCEL_LOADING);
    ASSERT_TRUE(WaitUntil([&] { return q.Title() == L"Quillary"; }));
    EXPECT_FALSE(::IsWindowVisible(busy));
    const auto rows = q.Rows();
    ASSERT_GT(rows.size(), 2u);
    ASSERT_LT(rows.size(), 2u + names.size());
    EXPECT_EQ(rows.size(), 5u) << "a file was begun after the Cancel";
    // Every row that was begun was completed; the list is sorted.
    for (const auto& row : rows) {
        EXPECT_EQ(row[kType], L"WMA") << Narrow(row[kName]);
        EXPECT_EQ(row[kFrequency].empty(), false) << Narrow(row[kName]);
    }
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1][kName], rows[i][kName]);
    EXPECT_EQ(Narrow(q.Pane(0).substr(0, q.Pane(0).find(L' '))), std::to_string(rows.size()));
}

// Esc in the busy box stops the load as its close box does; an IDOK posted to
// it (it has no such button) neither stops the load nor hides the box.
TEST(FileList, EscInTheBusyBoxStopsTheLoad)
{
    Folder many;
    const std::vector<std::wstring> names = ManyFiles(many, 6);
    LoadGate gate;
    Quillary q(gate.Start());
    HWND busy = ::FindWindowW(L"#32770", L"Processing Audio Files...");
    ASSERT_NE(busy, HWND(NULL));

    gate.Let(2);
    q.StartAdding(many.Path(), names);
    ASSERT_TRUE(WaitUntil([&] { return q.RowCount() == 2 && ::IsWindowVisible(busy) != FALSE; })) << "no busy box";
    q.app.Command(IDOK, busy);
    // Posted messages come before key strokes: the Esc finds the box as the IDOK left it.
    q.app.PressKey(VK_ESCAPE, kNoModifier, busy);
    ASSERT_TRUE(WaitUntil([&] { return q.Title() == L"Quillary"; })) << "the load goes on";
    EXPECT_FALSE(::IsWindowVisible(busy));
    EXPECT_EQ(q.RowCount(), 2) << "a file was begun after the Esc";
}

TEST(FileList, AddDuringALoadWaitsForItsEnd)
{
    Folder many;
    const std::vector<std::wstring> names = ManyFiles(many, 10);
    LoadGate gate;
    Quillary q(gate.Start());
    gate.Let(6);
    q.StartAdding(many.Path(), names);
    ASSERT_TRUE(WaitUntil([&] { return q.RowCount() > 5; }));
    q.app.Command(ID_FILE_ADD);
    // The running load ends first (its rows complete, the title back), then the dialog.
    q.app.CancelFileDialog();
    const int rows = q.RowCount();
    EXPECT_LT(rows, 10);
    EXPECT_EQ(rows, 6) << "a file was begun after the Add";
    EXPECT_EQ(Narrow(q.Title()), "Quillary");
    for (const auto& row : q.Rows()) EXPECT_EQ(row[kType], L"WMA");
    EXPECT_EQ(q.RowCount(), rows);
}

namespace {

// The open-file dialog of the process: shown or not yet, NULL when there is none.
HWND FileDialogOf(DWORD processId, bool* pVisible)
{
    struct Search {
        DWORD pid;
        HWND found;
    } search{processId, NULL};
    ::EnumWindows(
        [](HWND h, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD pid = 0;
            ::GetWindowThreadProcessId(h, &pid);
            if (pid != s->pid || !(::GetDlgItem(h, 1148) || ::GetDlgItem(h, 1152))) return TRUE;
            s->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (pVisible) *pVisible = search.found && ::IsWindowVisible(search.found);
    return search.found;
}

void CALLBACK NoReply(HWND, UINT, ULONG_PTR, LRESULT) {}

}  // namespace

// An Add that reaches the window while the previous Add's open-file dialog is
// shown (sent by a tool: the window takes no input then) stops that load
// before its first file, as an Add during a load does: the dialog's choice
// adds nothing, and the new dialog follows.
TEST(FileList, AddWhileTheDialogIsShownStopsThatLoad)
{
    Folder few;
    few.Add(L"short.wma", L"a.wma");
    few.Add(L"short.wma", L"b.wma");
    Quillary q;
    q.app.Command(ID_FILE_ADD);
    bool visible = false;
    ASSERT_TRUE(WaitUntil([&] { return FileDialogOf(q.app.ProcessId(), &visible) && visible; }));
    // Sent messages are handled in their order, and the Add's wait for the
    // loader serves them: once the second send returns, the Add is waiting.
    ASSERT_TRUE(::SendMessageCallbackW(q.main, WM_COMMAND, ID_FILE_ADD, 0, NoReply, 0));
    DWORD_PTR result = 0;
    ASSERT_NE(::SendMessageTimeoutW(q.main, WM_NULL, 0, 0, SMTO_NORMAL, kWaitTimeout, &result), 0);
    q.app.ChooseFiles(few.Path(), few.Names());
    // The second dialog shows once the first load has ended.
    ASSERT_TRUE(WaitUntil([&] { return FileDialogOf(q.app.ProcessId(), &visible) && visible; }));
    EXPECT_EQ(q.RowCount(), 0) << "the stopped load added its files";
    q.app.CancelFileDialog();
    EXPECT_TRUE(WaitUntil([&] { return q.Title() == L"Quillary"; }));
    EXPECT_EQ(q.RowCount(), 0);
    EXPECT_EQ(q.Close(), 1u);
}

// A close that comes while the Add command's open-file dialog is being made
// (its window exists and is not shown yet) ends that dialog once it shows,
// rather than waiting for a user to answer it.
TEST(FileList, CloseWhileTheDialogIsBeingMadeEndsIt)
{
    Quillary q;
    bool caught = false;
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
        q.app.Command(ID_FILE_ADD);
        bool visible = false;
        ASSERT_TRUE(WaitUntil([&] { return FileDialogOf(q.app.ProcessId(), &visible) != NULL; }));
        caught = !visible;
        if (!caught) q.app.CancelFileDialog();  // too late to catch it: again
    }
    ASSERT_TRUE(caught) << "the dialog was never seen before it showed";
    q.app.Close();
    const DWORD exitCode = q.app.WaitForExit();
    EXPECT_EQ(exitCode, 1u) << "the close waits behind the dialog";
    if (exitCode == DWORD(STILL_ACTIVE)) q.app.CancelFileDialog();
}

TEST(FileList, RenameOnDisk)
{
    Folder folder;
    folder.Add(L"short.wma", L"a.wma");
    folder.Add(L"short.wma", L"b.wma");
    Quillary q;
    q.Add(folder.Path(), folder.Names(), 2);

    // Types a name into the in-place edit of the first selected row and presses Enter.
    auto rename = [&](const std::wstring& from, const std::wstring& to) {
        q.app.SelectRows({q.RowNamed(from)});
        q.app.PressKey(VK_F2);
        HWND edit = NULL;
        ASSERT_TRUE(WaitUntil([&] { return (edit = q.app.ListEditBox()) != NULL; }));
        EXPECT_EQ(Narrow(WindowText(edit)), Narrow(from));
        SendOrThrow(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(to.c_str()));
        q.app.PressKey(VK_RETURN, kNoModifier, q.main);
    };

    rename(L"a.wma", L"c \u00e9t\u00e9.wma");
    ASSERT_TRUE(WaitUntil([&] { return q.RowNamed(L"c \u00e9t\u00e9.wma") >= 0; }));
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::wstring>{L"b.wma", L"c \u00e9t\u00e9.wma"}));

    // A name in use, and names that are not plain file names: refused, the old
    // name back. The system would drop a trailing dot or blank from the name.
    for (const std::wstring bad : {L"b.wma", L"..", L"sub\\x.wma", L"x?.wma", L"d.wma.", L"d.wma ", L"d. .", L""}) {
        rename(L"c \u00e9t\u00e9.wma", bad);
        if (bad.empty()) continue;  // an empty text leaves the cell as it was
        const MessageBoxInfo box = q.app.WaitForMessageBox();
        EXPECT_EQ(Narrow(box.text), "Fail to Rename File!") << Narrow(bad);
        q.app.Answer(box, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return q.RowNamed(L"c \u00e9t\u00e9.wma") >= 0; })) << Narrow(bad);
    }
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::wstring>{L"b.wma", L"c \u00e9t\u00e9.wma"}));
    EXPECT_EQ(ReadWholeFile(folder.Path() + L"b.wma"), ReadWholeFile(FixturePath(L"short.wma")));
}

TEST(FileList, RemoveSelectedRemoveAllAndSelectAll)
{
    Folder folder;
    const std::wstring a = folder.Add(L"tone-wmav2-8000-1.wma", L"a.wma");
    const std::wstring b = folder.Add(L"long.wma", L"b.wma");
    const std::wstring c = folder.Add(L"tone-wmav1-44100-2.wma", L"c.wma");
    Quillary q;
    q.Add(folder.Path(), folder.Names(), 3);

    q.app.PressKey('A', kCtrl);  // select all
    ASSERT_TRUE(WaitUntil([&] { return q.app.Read().SelectedItems(q.app.List()).size() == 3; }));
    const double mb = (FileSize(a) + FileSize(b) + FileSize(c)) / 1048576.0;
    ASSERT_TRUE(WaitUntil([&] { return q.Pane(1).rfind(L"3 file(s) selected, " + Format(L"%.2f", mb) + L" MB   ", 0) == 0; }))
        << Narrow(q.Pane(1));

    q.app.SelectRows({q.RowNamed(L"b.wma")});
    q.app.PressKey(VK_DELETE);
    ASSERT_TRUE(WaitUntil([&] { return q.RowCount() == 2; }));
    ExpectListPane(q, {a, c}, ProbeAudio(a).duration + ProbeAudio(c).duration);
    EXPECT_EQ(Narrow(q.Pane(1)), "No file selected");
    EXPECT_EQ(q.RowNamed(L"b.wma"), -1);

    q.app.Command(ID_LIST_REMOVE_ALL);
    ASSERT_TRUE(WaitUntil([&] { return q.RowCount() == 0; }));
    EXPECT_EQ(Narrow(q.Pane(0)), "No file");
    EXPECT_EQ(Narrow(q.Pane(1)), "No file selected");
}

TEST(FileList, OpenOfADeletedFileOffersToRemoveIt)
{
    Folder folder;
    const std::wstring a = folder.Add(L"short.wma", L"a.wma");
    const std::wstring b = folder.Add(L"short.wma", L"b.wma");
    Quillary q;
    q.Add(folder.Path(), folder.Names(), 2);
    ASSERT_TRUE(::DeleteFileW(a.c_str()));
    q.app.SelectRows({q.RowNamed(L"a.wma")});

    q.app.Command(ID_FILE_OPEN_SELECTED);
    MessageBoxInfo box = q.app.WaitForMessageBox();
    EXPECT_EQ(Narrow(box.text), "File NOT Found!  Remove It from the List?");
    q.app.Answer(box, IDNO);
    ASSERT_TRUE(q.app.WaitForNoMessageBox());
    EXPECT_EQ(q.RowCount(), 2);

    q.app.Command(ID_FILE_OPEN_SELECTED);
    box = q.app.WaitForMessageBox();
    q.app.Answer(box, IDYES);
    ASSERT_TRUE(WaitUntil([&] { return q.RowCount() == 1; }));
    EXPECT_EQ(q.Rows()[0][kName], L"b.wma");
    ExpectListPane(q, {b}, ProbeAudio(b).duration);
}

TEST(FileList, ContextMenuOnlyOverARow)
{
    Folder folder;
    folder.Add(L"short.wma", L"a.wma");
    Quillary q;
    q.Add(folder.Path(), folder.Names(), 1);
    const RECT row = q.app.Read().ItemRect(q.app.List(), 0);

    // Beside the rows: no menu. The click below the row is answered before
    // the one on the row, whose menu then shows.
    q.app.RightClickList({row.left + 5, row.bottom + 60});
    q.app.RightClickList({(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    ASSERT_TRUE(WaitUntil([&] { return q.app.OpenMenus().size() == 1; }));
    EXPECT_EQ(q.app.OpenMenus().size(), 1u);
    q.app.PressKey(VK_ESCAPE, kNoModifier, q.app.OpenMenus()[0]);
    ASSERT_TRUE(WaitUntil([&] { return q.app.OpenMenus().empty(); }));
}

TEST(FileList, HeaderArrowsFollowEachSort)
{
    Folder folder;
    folder.Add(L"short.wma", L"a.wma");
    folder.Add(L"long.wma", L"b.wma");
    folder.Add(L"tone-wmav2-8000-1.wma", L"c.wma");
    Quillary q;
    q.Add(folder.Path(), folder.Names(), 3);

    auto images = [&] {
        std::vector<int> result;
        for (const HeaderItem& item : q.app.Read().HeaderItems(q.app.List())) result.push_back(item.image);
        return result;
    };
    q.app.ClickHeader(kSize);
    ASSERT_TRUE(WaitUntil([&] { return images() == std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0}; }));
    q.app.ClickHeader(kSize);
    ASSERT_TRUE(WaitUntil([&] { return images() == std::vector<int>{0, 0, 0, 2, 0, 0, 0, 0}; }));
    // Descending by size: the long file first.
    EXPECT_EQ(q.Rows()[0][kName], L"b.wma");
}

TEST(FileList, CommandsDuringALoadLeaveItsRowsAlone)
{
    Folder many;
    const std::vector<std::wstring> names = ManyFiles(many, 10);
    LoadGate gate;
    Quillary q(gate.Start());
    gate.Let(4);
    q.StartAdding(many.Path(), names);
    ASSERT_TRUE(WaitUntil([&] { return q.RowCount() > 3; }));
    // Removals, a header sort and select-all while the load is held; the
    // input is handled in order, so once all rows show selected, every
    // command before has been handled too.
    q.app.SelectRows({0, 1});
    q.app.PressKey(VK_DELETE);
    q.app.Command(ID_LIST_REMOVE_ALL);
    q.app.ClickHeader(kSize);
    q.app.PressKey('A', kCtrl);
    ASSERT_TRUE(WaitUntil([&] { return q.app.Read().SelectedItems(q.app.List()).size() == 4; }));
    gate.Open();
    // None of them ends the load or takes a row: every file is listed.
    q.WaitForLoad(10);
    const auto rows = q.Rows();
    for (const auto& row : rows) EXPECT_EQ(row[kType], L"WMA") << Narrow(row[kName]);
    // The refused header click left the sort by name.
    const std::vector<HeaderItem> header = q.app.Read().HeaderItems(q.app.List());
    ASSERT_EQ(header.size(), 8u);
    EXPECT_EQ(header[kName].image, 1);
    EXPECT_EQ(header[kSize].image, 0);
}

namespace {

// Dialogs of Quillary that are shown beside its main window.
int OtherDialogs(const Quillary& q)
{
    int n = 0;
    for (HWND h : q.app.TopLevelWindows()) n += h != q.main && ClassName(h) == L"#32770";
    return n;
}

}  // namespace

// Keys typed into the rename box edit the name: none reaches the main
// window's accelerators (Del would remove the row, F6 open Add...). Each key
// is followed by End and a marker letter, so that once the marker shows, the
// key has been handled.
TEST(FileList, KeysInTheRenameBoxEditTheName)
{
    Folder folder;
    folder.Add(L"short.wma", L"a.wma");
    folder.Add(L"short.wma", L"b.wma");
    Quillary q;
    q.Add(folder.Path(), folder.Names(), 2);
    const int row = q.RowNamed(L"a.wma");
    q.app.SelectRows({row});
    q.app.PressKey(VK_F2);
    HWND edit = NULL;
    ASSERT_TRUE(WaitUntil([&] { return (edit = q.app.ListEditBox()) != NULL && q.app.FocusWindow() == edit; }));

    // The name before its extension is selected: Del takes it away.
    q.app.TypeKey(VK_DELETE);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(edit) == L".wma"; })) << Narrow(WindowText(edit));
    EXPECT_EQ(q.RowCount(), 2);

    const struct {
        WORD vk;
        unsigned modifiers;
        const char* name;
    } keys[] = {
        {VK_F6, kNoModifier, "F6"},          {'A', kCtrl, "Ctrl+A"},         {'O', kCtrl, "Ctrl+O"},
        {VK_F3, kNoModifier, "F3"},          {VK_F3, kShift, "Shift+F3"},    {VK_DELETE, kNoModifier, "Del"},
        {VK_F2, kNoModifier, "F2"},
    };
    std::wstring text = L".wma";
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        q.app.TypeKey(key.vk, key.modifiers);
        q.app.TypeKey(VK_END);
        q.app.TypeKey('X');
        text += L"x";
        ASSERT_TRUE(WaitUntil([&] { return WindowText(edit) == text; })) << Narrow(WindowText(edit));
        EXPECT_EQ(q.app.ListEditBox(), edit);
        EXPECT_EQ(q.app.FocusWindow(), edit);
        EXPECT_EQ(OtherDialogs(q), 0) << "a dialog opened";
        EXPECT_EQ(q.RowCount(), 2);
        EXPECT_EQ(q.app.Read().SelectedItems(q.app.List()), std::vector<int>{row});
    }

    // Esc ends the edit; the name stays.
    q.app.TypeKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return q.app.ListEditBox() == NULL; }));
    EXPECT_EQ(q.Rows()[row][kName], L"a.wma");
    EXPECT_EQ(q.RowCount(), 2);
    EXPECT_EQ(OtherDialogs(q), 0);
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::wstring>{L"a.wma", L"b.wma"}));
}

// A real double click on a name converts the selected row; once the batch is
// finished no rename box is left over that name, so the next key and Enter
// rename nothing.
TEST(FileList, DoubleClickThatConvertsBeginsNoRename)
{
    TempDir out(L"out");
    ASSERT_TRUE(WriteSettingsText(L"[OUTPUT]\r\nDesDir=" + out.Path() + L"\r\n"));
    Folder folder;
    folder.Add(L"short.wma", L"a.wma");
    folder.Add(L"short.wma", L"b.wma");
    Converting q;
    q.Add(folder.Path(), folder.Names(), 2);

    q.app.DoubleClickRow(q.RowNamed(L"a.wma"));
    HWND dlg = q.WaitForFinished(q.WaitForProgress());
    q.app.Click(dlg, IDCANCEL);  // Finish
    ASSERT_TRUE(q.WaitForNoProgress());
    // The double click's handling has ended once the window answers.
    SendOrThrow(q.main, WM_NULL);
    EXPECT_EQ(q.app.ListEditBox(), HWND(NULL));

    // A key and Enter, then Ctrl+A, whose selection shows that both went by.
    q.app.PressKey('X');
    q.app.PressKey(VK_RETURN);
    q.app.PressKey('A', kCtrl);
    ASSERT_TRUE(WaitUntil([&] { return q.app.Read().SelectedItems(q.app.List()).size() == 2; }));
    EXPECT_EQ(q.app.ListEditBox(), HWND(NULL));
    EXPECT_EQ(q.RowNamed(L"a.wma"), 0);
    EXPECT_EQ(q.RowNamed(L"b.wma"), 1);
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::wstring>{L"a.wma", L"b.wma"}));
    // Only the double-clicked row was converted.
    EXPECT_EQ(FilesIn(out.Path()), std::vector<std::wstring>{L"a.mp3"});
    const AudioInfo mp3 = ProbeAudio(out / L"a.mp3");
    EXPECT_TRUE(mp3.ok);
    EXPECT_EQ(mp3.codec, "mp3");
}
