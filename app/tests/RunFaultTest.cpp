// Quillary's run control under what a user and a hostile environment do
// during a conversion or a load: Cancel answered No, Enter on the progress
// dialog's buttons, a close posted to the disabled main window, a second
// Convert All, a second close of the progress dialog, an IDOK that no button
// sends, a file damaged before its turn.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "AppDriver.h"
#include "AsfEdit.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

using namespace testing_support;

namespace {


// Copies of fixtures in a new folder, named in batch order.
struct Sources {
    Sources(const wchar_t* fixture, int count) : Sources(std::vector<const wchar_t*>(size_t(count), fixture)) {}
    explicit Sources(const std::vector<const wchar_t*>& fixtures)
    {
        for (const wchar_t* fixture : fixtures) {
            wchar_t name[32];
            swprintf(name, 32, L"f%04d.wma", int(names.size()));
            names.push_back(name);
            EXPECT_TRUE(::CopyFileW(FixturePath(fixture).c_str(), (dir / name).c_str(), FALSE)) << Narrow(name);
        }
    }
    TempDir dir{L"in"};
    std::vector<std::wstring> names;
};

// "Config.ini" with the defaults and this output folder, before Quillary starts.
void WriteOutputFolder(const std::wstring& folder)
{
    std::wstring text;
    for (const std::wstring& line : DefaultSettingsLines(folder)) text += line + L"\r\n";
    ASSERT_TRUE(WriteSettingsText(text));
}

// The options of a session, chosen in the options dialog, and the lines
// that "Config.ini" must then hold.
void ChooseSessionOptions(const AppDriver& app)
{
    Options dlg = OpenOptions(app);
    dlg.Select(7, 1, 12);  // 32000 Hz, mono, 160 kbit/s
    dlg.End(IDOK);
}
std::vector<std::wstring> SessionOptionLines(const std::wstring& folder)
{
    return {L"[OUTPUT]", L"Filter=15", L"DesDir=" + folder, L"[MP3]", L"LameBits=12", L"LameChannel=1", L"Freq=7"};
}

// The progress dialogs on screen.
int ProgressDialogs(const AppDriver& app)
{
    int n = 0;
    for (HWND h : app.TopLevelWindows())
        n += ::GetDlgItem(h, IDC_PAUSE) && ::GetDlgItem(h, IDC_CLEAR_LOG);
    return n;
}

std::wstring OverallDone(HWND dlg) { return WindowText(::GetDlgItem(dlg, IDC_OVERALL_DONE)); }

// What the host's ffmpeg says while decoding the whole file: empty for a whole MP3.
std::string DecodeErrors(const std::wstring& path)
{
    const HostResult r = RunHost("ffmpeg -nostdin -v error -i " + ShellQuote(UnixPath(path)) + " -f null -");
    return r.exitCode == 0 ? r.output : "exit " + std::to_string(r.exitCode) + ": " + r.output;
}

// Every MP3 in the folder decodes without an error.
void ExpectWholeMp3s(const std::wstring& folder)
{
    for (const std::wstring& name : FilesIn(folder)) EXPECT_EQ(DecodeErrors(folder + name), "") << Narrow(name);
}

// A batch ended during its file `cancelled` (the last of the folder's MP3s,
// which are named in batch order): the MP3s before it are whole, and the
// cancelled one, which stays, ends at a frame boundary (a frame at 32000 Hz
// and 160 kbit/s is 720 bytes, with no padding).
void ExpectWholeUpToTheCancelledFile(const std::wstring& folder)
{
    std::vector<std::wstring> names = FilesIn(folder);
    ASSERT_FALSE(names.empty());
    const std::wstring cancelled = names.back();
    names.pop_back();
    for (const std::wstring& name : names) EXPECT_EQ(DecodeErrors(folder + name), "") << Narrow(name);
    EXPECT_EQ(ReadWholeFile(folder + cancelled).size() % 720, 0u) << Narrow(cancelled);
}

// Adds the sources, presses F3 and waits until the progress dialog converts
// file nFile; the dialog, or NULL after a failure.
HWND StartBatch(const Converting& q, const Sources& sources, int nFile)
{
    q.Add(sources.dir.Path(), sources.names);
    q.app.PressKey(VK_F3);
    HWND dlg = q.WaitForProgress();
    const std::wstring title =
        L"Converting " + std::to_wstring(nFile) + L"/" + std::to_wstring(sources.names.size());
    EXPECT_TRUE(WaitUntil([&] { return WindowText(dlg) == title; }, 60000)) << Narrow(WindowText(dlg));
    return ::testing::Test::HasFailure() ? NULL : dlg;
}

// Written before Quillary starts: a member of the test, built first.
struct OutputFolderFirst {
    TempDir out{L"out"};
    explicit OutputFolderFirst() { WriteOutputFolder(out.Path()); }
};

}  // namespace

// No to the Cancel question leaves the run as it was before the question: a
// running one runs on under "Pause"; a paused one stays paused under
// "Resume", and the next press resumes it.
TEST(RunControl, CancelAnsweredNoKeepsTheRunAsItWas)
{
    OutputFolderFirst first;
    Sources sources(L"long.wma", 10);
    Converting q;
    HWND dlg = StartBatch(q, sources, 1);
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(WaitUntil([&] { return _wtof(OverallDone(dlg).c_str()) > 0; }));

    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        if (paused) {
            q.app.Click(dlg, IDC_PAUSE);
            ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Resume"; }));
        }
        q.app.Click(dlg, IDCANCEL);
        const MessageBoxInfo box = q.app.WaitForMessageBox();
        EXPECT_EQ(Narrow(box.text), "Do You Want to Cancel?");
        Converting::RoundTrip(dlg);  // the reports sent before the question are shown
        const std::wstring asked = OverallDone(dlg);
        q.app.Answer(box, IDNO);
        ASSERT_TRUE(q.app.WaitForNoMessageBox());
        EXPECT_EQ(q.Progress(), dlg);
        if (paused) {
            EXPECT_EQ(Narrow(Converting::Button(dlg, IDC_PAUSE)), "Resume");
            Converting::RoundTrip(dlg);
            EXPECT_EQ(Narrow(OverallDone(dlg)), Narrow(asked)) << "the paused run moved after No";
            q.app.Click(dlg, IDC_PAUSE);
            ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Pause"; }));
        } else {
            EXPECT_EQ(Narrow(Converting::Button(dlg, IDC_PAUSE)), "Pause");
        }
        ASSERT_TRUE(WaitUntil([&] { return OverallDone(dlg) != asked; }, 60000)) << "the run does not go on";
        EXPECT_EQ(Narrow(Converting::Button(dlg, IDC_PAUSE)), "Pause");
    }

    q.app.Click(dlg, IDCANCEL);
    q.app.Answer(q.app.WaitForMessageBox(), IDYES);
    ASSERT_TRUE(q.WaitForNoProgress());
}

// Enter presses the focused push button, as Space does: Pause, Clear and
// Cancel (with its question). On the log it does nothing.
TEST(RunControl, EnterPressesTheFocusedButton)
{
    OutputFolderFirst first;
    Sources sources(L"long.wma", 10);
    Converting q;
    HWND dlg = StartBatch(q, sources, 1);
    ASSERT_TRUE(dlg);
    auto enterOn = [&](int nId) {
        q.app.TabTo(dlg, ::GetDlgItem(dlg, nId));
        q.app.TypeKey(VK_RETURN);
    };
    auto pauseReads = [&](const wchar_t* caption) {
        return WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == caption; });
    };

    enterOn(IDC_PAUSE);
    ASSERT_TRUE(pauseReads(L"Resume")) << "Enter on Pause";
    q.app.TypeKey(VK_RETURN);
    ASSERT_TRUE(pauseReads(L"Pause"));
    q.app.TypeKey(VK_RETURN);
    ASSERT_TRUE(pauseReads(L"Resume"));

    // Keys are handled in order: once Clear has emptied the log, the Enter
    // on the log before it has been handled, and it pressed nothing.
    enterOn(IDC_LOG_LIST);
    ASSERT_FALSE(q.Log(dlg).empty());
    enterOn(IDC_CLEAR_LOG);
    ASSERT_TRUE(WaitUntil([&] { return q.Log(dlg).empty(); })) << "Enter on Clear";
    EXPECT_TRUE(q.app.WaitForNoMessageBox(0));
    EXPECT_EQ(Narrow(Converting::Button(dlg, IDC_PAUSE)), "Resume");
    EXPECT_EQ(q.Progress(), dlg);

    enterOn(IDCANCEL);
    const MessageBoxInfo box = q.app.WaitForMessageBox();
    EXPECT_EQ(Narrow(box.text), "Do You Want to Cancel?");
    q.app.Answer(box, IDYES);
    ASSERT_TRUE(q.WaitForNoProgress());
}

// The close box of the progress dialog again while its question is open (a
// second WM_CLOSE) asks nothing more: after Yes the dialog is gone and no
// question box is left behind.
TEST(RunControl, SecondCloseWhileAskingLeavesNoQuestion)
{
    OutputFolderFirst first;
    Sources sources(L"long.wma", 10);
    Converting q;
    HWND dlg = StartBatch(q, sources, 1);
    ASSERT_TRUE(dlg);

    q.app.Close(dlg);
    const MessageBoxInfo box = q.app.WaitForMessageBox();
    q.app.Close(dlg);
    Converting::RoundTrip(dlg);  // the second close has been handled
    q.app.Answer(box, IDYES);
    ASSERT_TRUE(q.WaitForNoProgress());
    EXPECT_TRUE(q.app.WaitForNoMessageBox(0)) << "a question outlived the dialog";
}

// A close posted to the disabled main window during a run (End task, a
// log-off) ends the run first and then closes as usual: exit code 1, the
// session's options saved, the MP3s whole. Running, paused, and with the
// Cancel question open.
TEST(RunFault, CloseDuringARun)
{
    enum class When { kRunning, kPaused, kAsking };
    for (When when : {When::kRunning, When::kPaused, When::kAsking}) {
        SCOPED_TRACE(int(when));
        OutputFolderFirst first;
        Sources sources(L"long.wma", 10);
        Converting q;
        ChooseSessionOptions(q.app);
        HWND dlg = StartBatch(q, sources, 2);
        ASSERT_TRUE(dlg);
        if (when == When::kPaused) {
            q.app.Click(dlg, IDC_PAUSE);
            ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Resume"; }));
        } else if (when == When::kAsking) {
            q.app.Click(dlg, IDCANCEL);
            q.app.WaitForMessageBox();
        }
        q.app.Close();
        EXPECT_EQ(q.app.WaitForExit(60000), 1u);
        EXPECT_EQ(SettingsLines(), SessionOptionLines(first.out.Path()));
        const std::vector<std::wstring> mp3s = FilesIn(first.out.Path());
        EXPECT_LT(mp3s.size(), sources.names.size());
        ExpectWholeUpToTheCancelledFile(first.out.Path());
    }
}

// Commands posted to the disabled main window during a run start nothing: no
// second batch, no load (the loader would use the decoder control beside the
// decoding stage), no options dialog (the encoder reads the bitrate at each
// file); one progress dialog, and every MP3 of the batch whole.
TEST(RunFault, CommandsDuringARunAreRefused)
{
    const struct {
        int nCommand;
        const char* name;
    } kCommands[] = {{ID_CONVERT_ALL, "Convert All"}, {ID_FILE_ADD, "Add"}, {ID_OPTIONS, "Options"}};
    for (const auto& c : kCommands) {
        SCOPED_TRACE(c.name);
        OutputFolderFirst first;
        Sources sources(L"long.wma", 3);
        Converting q;
        HWND dlg = StartBatch(q, sources, 1);
        ASSERT_TRUE(dlg);
        q.app.Click(dlg, IDC_PAUSE);
        ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Resume"; }));

        q.app.Command(c.nCommand);
        q.app.Click(dlg, IDC_PAUSE);  // posted after the command: handled after it
        ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Pause"; }));
        EXPECT_EQ(ProgressDialogs(q.app), 1);

        q.WaitForFinished(dlg, 120000);
        // Only the progress dialog: an open-file dialog shown by a loader
        // thread has long appeared by the end of three files.
        std::vector<HWND> others;
        for (HWND h : q.app.TopLevelWindows())
            if (h != dlg && h != q.main) others.push_back(h);
        EXPECT_TRUE(others.empty()) << WindowText(others.front());
        q.app.Click(dlg, IDCANCEL);
        ASSERT_TRUE(q.WaitForNoProgress());
        EXPECT_EQ(FilesIn(first.out.Path()), (std::vector<std::wstring>{L"f0000.mp3", L"f0001.mp3", L"f0002.mp3"}));
        for (const std::wstring& name : FilesIn(first.out.Path())) {
            const AudioInfo info = ProbeAudio(first.out / name);
            EXPECT_NEAR(info.duration, 61.0, 0.5) << Narrow(name);
        }
        ExpectWholeMp3s(first.out.Path());
        EXPECT_EQ(q.Close(), 1u);
    }
}

// A WM_COMMAND IDOK posted to the progress dialog (automation tools send it;
// no button of the dialog has that id) ends nothing during a run: the dialog
// stays, the main window answers, and the run goes on to its end, after which
// IDOK closes the dialog as Finish does; or a close ends the run and the
// program with exit code 1.
TEST(RunFault, IdOkDuringARunEndsNothing)
{
    for (bool closeMain : {false, true}) {
        SCOPED_TRACE(closeMain ? "closed during the run" : "run to its end");
        OutputFolderFirst first;
        Sources sources(L"long.wma", 3);
        Converting q;
        ChooseSessionOptions(q.app);  // the frame size that a cancelled MP3 ends on
        HWND dlg = StartBatch(q, sources, 2);
        ASSERT_TRUE(dlg);
        std::wstring firstRow;
        ASSERT_TRUE(WaitUntil([&] { return !(firstRow = q.FirstLogNumber(dlg)).empty(); }));
        q.app.Command(IDOK, dlg);
        q.app.Click(dlg, IDC_CLEAR_LOG);  // posted after IDOK: handled after it
        // Clear shows as the first row gone, not as an empty log: the run's next
        // lines may follow Clear before a look.
        ASSERT_TRUE(WaitUntil([&] { return q.Progress() != dlg || q.FirstLogNumber(dlg) != firstRow; }));
        ASSERT_EQ(q.Progress(), dlg) << "IDOK ended the dialog during the run";
        DWORD_PTR result = 0;
        EXPECT_NE(::SendMessageTimeoutW(q.main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result), 0)
            << "the main window does not answer";

        if (closeMain) {
            q.app.Close();
            EXPECT_EQ(q.app.WaitForExit(60000), 1u);
            ExpectWholeUpToTheCancelledFile(first.out.Path());
            continue;
        }
        q.WaitForFinished(dlg, 120000);
        q.app.Command(IDOK, dlg);
        ASSERT_TRUE(q.WaitForNoProgress()) << "IDOK after the run is Finish";
        EXPECT_EQ(FilesIn(first.out.Path()), (std::vector<std::wstring>{L"f0000.mp3", L"f0001.mp3", L"f0002.mp3"}));
        ExpectWholeMp3s(first.out.Path());
        EXPECT_EQ(q.Close(), 1u);
    }
}

// A listed file that is damaged before its turn fails and stops the run. The
// dialog keeps its title and texts; Pause is disabled and the button that
// closes reads "Finish", as after a finished run, and closes without a
// question; IDOK does the same.
TEST(RunFault, AFailedFileStopsTheRunUnderFinish)
{
    for (bool byIdOk : {false, true}) {
        SCOPED_TRACE(byIdOk ? "IDOK" : "Finish");
        OutputFolderFirst first;
        Sources sources(L"long.wma", 2);
        Converting q;
        HWND dlg = StartBatch(q, sources, 1);
        ASSERT_TRUE(dlg);
        q.app.Click(dlg, IDC_PAUSE);
        ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Resume"; }));
        ASSERT_TRUE(::CopyFileW(FixturePath(L"random.wma").c_str(), (sources.dir / sources.names[1]).c_str(), FALSE));
        q.app.Click(dlg, IDC_PAUSE);
        ASSERT_TRUE(WaitUntil([&] {
            const auto log = q.Log(dlg);
            return !log.empty() && log.back()[3] == L"Converting status: ERROR.";
        }, 60000)) << "the damaged file did not fail";

        ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDCANCEL) == L"Finish"; }))
            << Narrow(Converting::Button(dlg, IDCANCEL));
        EXPECT_FALSE(Converting::Enabled(dlg, IDC_PAUSE));
        EXPECT_TRUE(Converting::Enabled(dlg, IDCANCEL));
        EXPECT_EQ(Narrow(Converting::Button(dlg, IDC_PAUSE)), "Pause");
        EXPECT_EQ(Narrow(WindowText(dlg)), "Converting 2/2");
        EXPECT_NE(Narrow(OverallDone(dlg)), "100.00%");

        if (byIdOk)
            q.app.Command(IDOK, dlg);
        else
            q.app.Click(dlg, IDCANCEL);
        ASSERT_TRUE(q.WaitForNoProgress());
        EXPECT_TRUE(q.app.WaitForNoMessageBox(0)) << "a question";
        EXPECT_EQ(q.Close(), 1u);
    }
}

// A close posted while a load is held in its second file stops the load and
// waits for it: exit code 1 and the session's options saved, each of several
// times. A close while the Add command's open-file dialog is shown ends that
// dialog and closes the same way.
TEST(RunFault, CloseDuringALoad)
{
    Sources sources(L"short.wma", 3);
    for (int run = 0; run < 4; ++run) {
        const bool inDialog = run == 3;
        SCOPED_TRACE(run);
        OutputFolderFirst first;
        LoadGate gate;
        Quillary q(gate.Start());
        ChooseSessionOptions(q.app);
        if (inDialog) {
            q.app.Command(ID_FILE_ADD);
            ASSERT_TRUE(WaitUntil([&] {
                for (HWND h : q.app.TopLevelWindows())
                    if (::GetDlgItem(h, 1148) || ::GetDlgItem(h, 1152)) return true;  // its file-name box
                return false;
            })) << "no open-file dialog";
        } else {
            gate.Let(1);
            q.StartAdding(sources.dir.Path(), sources.names);
            ASSERT_TRUE(WaitUntil([&] { return q.RowCount() == 1; }));
            ASSERT_EQ(Narrow(q.Title()), "Loading files, this may takes up to minutes, please wait...");
        }
        q.app.Close();
        EXPECT_EQ(q.app.WaitForExit(60000), 1u);
        EXPECT_EQ(SettingsLines(), SessionOptionLines(first.out.Path()));
    }
}

namespace {

// The system's text for a Win32 error, as a log line gives it.
std::wstring SystemText(DWORD dwError)
{
    wchar_t text[512] = L"";
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, dwError, 0, text, 512,
                               NULL);
    while (n > 0 && (text[n - 1] == L'\n' || text[n - 1] == L'\r' || text[n - 1] == L' ')) --n;
    return std::wstring(text, n);
}

// The texts of the log.
std::vector<std::wstring> LogTexts(const Converting& q, HWND dlg)
{
    std::vector<std::wstring> texts;
    for (const auto& row : q.Log(dlg)) texts.push_back(row[3]);
    return texts;
}

// Until the run has stopped on a failed file: its last line.
bool WaitForFailedFile(const Converting& q, HWND dlg, DWORD nMilliseconds = 60000)
{
    return WaitUntil(
        [&] {
            const std::vector<std::wstring> texts = LogTexts(q, dlg);
            return !texts.empty() && texts.back() == L"Converting status: ERROR.";
        },
        nMilliseconds);
}

// What the log of a run that stopped on a failed file holds: the files
// before it converted, then its error line and status, and no end of a batch.
void ExpectFailedWith(const std::vector<std::wstring>& texts, const std::wstring& line, int nConvertedBefore)
{
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(Narrow(texts[texts.size() - 2]), Narrow(line));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"Converting status: OK."), nConvertedBefore)
        << "the failed file counted";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"Finished converting, all done"), 0);
}

}  // namespace

// The output folder removed, or replaced by a file, while a file is written
// into it (Wine lets an open file go, as a network drive that drops does):
// the file is an error naming it and the reason, the run stops without a box
// of the encoder library, and no MP3 is left under the folder's name.
TEST(RunFault, OutputFolderGoneWhileAFileIsWritten)
{
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced by a file" : "removed");
        OutputFolderFirst first;
        Sources sources(L"long.wma", 3);
        Converting q;
        HWND dlg = StartBatch(q, sources, 1);
        ASSERT_TRUE(dlg);
        ASSERT_TRUE(WaitUntil([&] { return _wtof(OverallDone(dlg).c_str()) > 0; }));  // the first MP3 is open
        // Paused, the file stays open and half written while the folder goes.
        q.app.Click(dlg, IDC_PAUSE);
        ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDC_PAUSE) == L"Resume"; }));
        const std::wstring title = WindowText(dlg);
        ASSERT_EQ(title.rfind(L"Converting ", 0), 0u);
        const int nFile = std::stoi(title.substr(11));
        const std::wstring mp3 = first.out / (sources.names[nFile - 1].substr(0, 5) + L".mp3");
        std::string folder = UnixPath(first.out.Path());
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
        ASSERT_EQ(RunHost("rm -rf " + ShellQuote(folder)).exitCode, 0);
        if (replaced) {
            ASSERT_EQ(RunHost("echo x > " + ShellQuote(folder)).exitCode, 0);
        }
        q.app.Click(dlg, IDC_PAUSE);

        EXPECT_TRUE(WaitForFailedFile(q, dlg)) << "the run did not stop on the file";
        EXPECT_TRUE(q.app.WaitForNoMessageBox(0)) << "a box holds the run";
        ExpectFailedWith(LogTexts(q, dlg), L"Output file write error: " + mp3 + L". " + SystemText(ERROR_PATH_NOT_FOUND),
                         nFile - 1);
        EXPECT_EQ(Narrow(WindowText(dlg)), Narrow(title));
        EXPECT_EQ(::GetFileAttributesW(mp3.c_str()), INVALID_FILE_ATTRIBUTES);
        q.app.Click(dlg, IDCANCEL);
        ASSERT_TRUE(q.WaitForNoProgress());
    }
}

// A listed source damaged before its turn (cut to half, random bytes, an MP3
// under its name, emptied): the run stops on it with a line naming it, no
// MP3 is left for it, and the MP3 before it is whole.
TEST(RunFault, ADamagedSourceLeavesNoMp3)
{
    const std::string wma = ReadWholeFile(FixturePath(L"long.wma"));
    const struct {
        const char* name;
        std::string bytes;
    } kDamages[] = {
        {"cut to half", wma.substr(0, wma.size() / 2)},
        {"random bytes", ReadWholeFile(FixturePath(L"random.wma"))},
        {"an MP3", ReadWholeFile(FixturePath(L"mp3-renamed.wma"))},
        {"emptied", ""},
    };
    for (const auto& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        OutputFolderFirst first;
        Sources sources(L"long.wma", 2);
        Converting q;
        q.Add(sources.dir.Path(), sources.names);
        const std::wstring bad = sources.dir / sources.names[1];
        ASSERT_TRUE(WriteWholeFile(bad, damage.bytes));
        q.app.PressKey(VK_F3);
        HWND dlg = q.WaitForProgress();
        ASSERT_TRUE(WaitForFailedFile(q, dlg, 120000)) << "the damaged file did not fail";
        EXPECT_TRUE(q.app.WaitForNoMessageBox(0));
        const std::vector<std::wstring> texts = LogTexts(q, dlg);
        ExpectFailedWith(texts, L"An error occurred while decoding " + bad, 1);
        EXPECT_EQ(FilesIn(first.out.Path()), std::vector<std::wstring>{L"f0000.mp3"});
        ExpectWholeMp3s(first.out.Path());
        q.app.Click(dlg, IDCANCEL);
        ASSERT_TRUE(q.WaitForNoProgress());
    }
}

namespace {

// The seconds and the speed ("12.34x") of the log's lines that start with
// prefix, "<prefix>%.2f secs, ... %.2fx.", in their order.
struct LoggedTime {
    double seconds = -1;
    std::string speed;
};
std::vector<LoggedTime> TimeLines(const std::vector<std::wstring>& texts, const std::wstring& prefix)
{
    std::vector<LoggedTime> times;
    for (const std::wstring& line : texts) {
        const size_t secsEnd = line.find(L" secs, ");
        if (line.rfind(prefix, 0) != 0 || secsEnd == std::wstring::npos || line.size() < 2) continue;
        LoggedTime logged;
        logged.seconds = std::stod(line.substr(prefix.size(), secsEnd - prefix.size()));
        const size_t speedStart = line.rfind(L' ') + 1;
        logged.speed = Narrow(line.substr(speedStart, line.size() - 1 - speedStart));  // without the full stop
        times.push_back(logged);
    }
    return times;
}

std::string Hms(long long n)
{
    char text[32];
    snprintf(text, sizeof text, "%02lld:%02lld:%02lld", n / 3600, n % 3600 / 60, n % 60);
    return text;
}

// The dialog's elapsed time for a logged "%.2f" number of seconds: truncated,
// also when the logged text was rounded up past a whole second.
bool ElapsedMatches(const std::string& shown, double logged)
{
    return shown == Hms((long long)(logged)) || shown == Hms((long long)(logged - 0.005));
}

// The figures of the progress dialog, of the current file (0) and the batch (1).
struct Figures {
    explicit Figures(HWND dlg)
    {
        const int ids[2][5] = {{IDC_CURRENT_DONE, IDC_CURRENT_PROGRESS, IDC_CURRENT_ELAPSED, IDC_CURRENT_ETA,
                                IDC_CURRENT_SPEED},
                               {IDC_OVERALL_DONE, IDC_OVERALL_PROGRESS, IDC_OVERALL_ELAPSED, IDC_OVERALL_ETA,
                                IDC_OVERALL_SPEED}};
        for (int i = 0; i < 2; ++i) {
            done[i] = Narrow(WindowText(::GetDlgItem(dlg, ids[i][0])));
            bar[i] = int(::SendMessageW(::GetDlgItem(dlg, ids[i][1]), PBM_GETPOS, 0, 0));
            elapsed[i] = Narrow(WindowText(::GetDlgItem(dlg, ids[i][2])));
            eta[i] = Narrow(WindowText(::GetDlgItem(dlg, ids[i][3])));
            std::string text = Narrow(WindowText(::GetDlgItem(dlg, ids[i][4])));
            speed[i] = text.substr(std::min(text.find_first_not_of(' '), text.size()));
        }
    }
    std::string done[2], elapsed[2], eta[2], speed[2];  // speeds without their leading blanks
    int bar[2] = {};
};

}  // namespace

// When a run ends, its figures show where it stood, as the log's own times
// say. A finished batch: 100 %, the last file's time and speed and the
// batch's totals. A batch stopped by a file deleted after it was listed: the
// share of the files converted before it, the time since the batch began, and
// the failed file's nothing (its speed 0.00x, not a division by zero); after
// short files, and after long ones that take a second or more.
TEST(RunFault, TheFiguresAtTheEndShowWhereTheRunStood)
{
    const struct {
        const char* name;
        std::vector<const wchar_t*> fixtures;
        std::vector<double> seconds;  // their durations
        int deleted;                  // -1: none
    } kRuns[] = {
        {"three short files", {L"short.wma", L"short.wma", L"short.wma"}, {0.4, 0.4, 0.4}, -1},
        {"the second deleted", {L"short.wma", L"short.wma", L"short.wma"}, {0.4, 0.4, 0.4}, 1},
        {"two long, the third deleted", {L"long.wma", L"long.wma", L"short.wma", L"short.wma"}, {61, 61, 0.4, 0.4}, 2},
    };
    for (const auto& run : kRuns) {
        SCOPED_TRACE(run.name);
        OutputFolderFirst first;
        Sources sources(run.fixtures);
        Converting q;
        q.Add(sources.dir.Path(), sources.names);
        if (run.deleted >= 0) {
            ASSERT_TRUE(::DeleteFileW((sources.dir / sources.names[run.deleted]).c_str()));
        }
        q.app.PressKey(VK_F3);
        HWND dlg = q.WaitForProgress();
        if (run.deleted >= 0) {
            ASSERT_TRUE(WaitForFailedFile(q, dlg)) << "the deleted file did not fail";
            ASSERT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDCANCEL) == L"Finish"; }));
        } else {
            q.WaitForFinished(dlg);
        }
        Converting::RoundTrip(dlg);
        const Figures shown(dlg);
        const std::vector<std::wstring> texts = LogTexts(q, dlg);
        const std::vector<LoggedTime> files = TimeLines(texts, L"Time elapsed ");
        ASSERT_EQ(files.size(), run.deleted >= 0 ? size_t(run.deleted) : run.fixtures.size());
        for (int i = 0; i < 2; ++i) EXPECT_EQ(shown.eta[i], "00:00:00") << i;

        if (run.deleted < 0) {
            const std::vector<LoggedTime> batch = TimeLines(texts, L"Total time elapsed ");
            ASSERT_EQ(batch.size(), 1u) << "no totals line";
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(shown.done[i], "100.00%") << i;
                EXPECT_EQ(shown.bar[i], 100) << i;
            }
            EXPECT_EQ(shown.speed[0], files.back().speed) << "the last file's speed";
            EXPECT_TRUE(ElapsedMatches(shown.elapsed[0], files.back().seconds))
                << shown.elapsed[0] << " " << files.back().seconds;
            EXPECT_EQ(shown.speed[1], batch[0].speed) << "the batch's speed";
            EXPECT_TRUE(ElapsedMatches(shown.elapsed[1], batch[0].seconds))
                << shown.elapsed[1] << " " << batch[0].seconds;
            q.app.Click(dlg, IDCANCEL);
            ASSERT_TRUE(q.WaitForNoProgress());
            continue;
        }
        // The failed file encoded nothing.
        EXPECT_EQ(shown.done[0], " 0.00%");
        EXPECT_EQ(shown.bar[0], 0);
        EXPECT_EQ(shown.elapsed[0], "00:00:00");
        EXPECT_EQ(shown.speed[0], "0.00x");
        // The batch stands at the share of the files before it, within a
        // tenth of a second of audio each, after at least their times; its
        // speed is their audio over that time.
        double total = 0, converted = 0, seconds = 0, fastest = 0;
        for (size_t i = 0; i < run.seconds.size(); ++i) {
            total += run.seconds[i];
            if (int(i) < run.deleted) converted += run.seconds[i];
        }
        for (const LoggedTime& file : files) {
            seconds += file.seconds;
            fastest = std::max(fastest, std::stod(file.speed));
        }
        const double overall = std::stod(shown.done[1]);
        EXPECT_NEAR(overall, 100 * converted / total, 100 * 0.1 * run.deleted / total) << shown.done[1];
        EXPECT_EQ(shown.bar[1], int(overall));
        const std::string& hms = shown.elapsed[1];
        const long long elapsed =
            std::stoll(hms.substr(0, 2)) * 3600 + std::stoll(hms.substr(3, 2)) * 60 + std::stoll(hms.substr(6, 2));
        EXPECT_GE(elapsed, (long long)(seconds - 0.01 * files.size())) << hms << " after " << seconds << " s";
        EXPECT_LE(elapsed, (long long)(seconds + 1)) << hms << " after " << seconds << " s";
        const double speed = std::stod(shown.speed[1]);
        EXPECT_GT(speed, 0) << shown.speed[1];
        EXPECT_LE(speed, fastest + 0.01) << shown.speed[1] << " after files at most " << fastest << "x";
        q.app.Click(dlg, IDCANCEL);
        ASSERT_TRUE(q.WaitForNoProgress());
    }
}

// A source whose audio is damaged inside (its header whole): it lists as the
// intact copy does, and its conversion fails with the decoding error and a
// line saying that its audio is damaged; no MP3 of it is left. Among the
// damages, a lost media object that the time stamps do not show: a packet
// overwritten by an earlier one, and a bit flipped in a fragment's offset.
TEST(RunFault, DamagedAudioFailsTheFile)
{
    const std::string wma = ReadWholeFile(FixturePath(L"long.wma"));
    const size_t middle = AsfLayoutOf(wma).packets / 2;
    const struct {
        const char* name;
        std::string bytes;
    } kDamages[] = {
        {"300,000 bytes zeroed at a third", DamageAudio(wma, AudioDamage::Zeroed)},
        {"200 KB of random bytes at the middle", DamageAudio(wma, AudioDamage::RandomBytes)},
        {"512 single-bit flips", DamageAudio(wma, AudioDamage::BitFlips)},
        {"a packet overwritten by the one 1.9 s before it", CopyAsfPacket(wma, middle - 10, middle)},
        {"a bit of a fragment's offset flipped", FlipPayloadBit(wma, middle, 1, PayloadField::Offset, 2)},
    };
    for (const auto& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        OutputFolderFirst first;
        Sources sources(L"long.wma", 2);
        const std::wstring bad = sources.dir / sources.names[1];
        ASSERT_TRUE(WriteWholeFile(bad, damage.bytes));
        Converting q;
        q.Add(sources.dir.Path(), sources.names, 2);
        const std::vector<std::vector<std::wstring>> rows = q.Rows();
        const int nGood = q.RowNamed(sources.names[0]), nBad = q.RowNamed(sources.names[1]);
        ASSERT_TRUE(nGood >= 0 && nBad >= 0);
        for (size_t col : {2, 5, 6, 7}) EXPECT_EQ(Narrow(rows[nBad][col]), Narrow(rows[nGood][col])) << "column " << col;

        q.app.PressKey(VK_F3);
        HWND dlg = q.WaitForProgress();
        std::vector<std::wstring> texts;
        ASSERT_TRUE(WaitUntil(
            [&] {
                texts = LogTexts(q, dlg);
                return !texts.empty() && (texts.back() == L"Converting status: ERROR." ||
                                          texts.back() == L"Finished converting, all done");
            },
            120000))
            << "the run did not end";
        EXPECT_TRUE(q.app.WaitForNoMessageBox(0));
        ExpectFailedWith(texts, L"The audio of " + bad + L" is damaged.", 1);
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(Narrow(texts[texts.size() - 3]), Narrow(L"An error occurred while decoding " + bad));
        // Stopped, not finished: Pause stays disabled under "Finish".
        EXPECT_TRUE(WaitUntil([&] { return Converting::Button(dlg, IDCANCEL) == L"Finish"; }));
        EXPECT_FALSE(Converting::Enabled(dlg, IDC_PAUSE));
        EXPECT_EQ(FilesIn(first.out.Path()), std::vector<std::wstring>{L"f0000.mp3"});
        ExpectWholeMp3s(first.out.Path());
        q.app.Click(dlg, IDCANCEL);
        ASSERT_TRUE(q.WaitForNoProgress());
    }
}

// A full disk under the output folder: the file is an error naming it and the
// system's reason, and the part written is removed. Needs a small file system
// of its own over the folder (mounted when allowed).
TEST(RunFault, AFullDiskLeavesNoPartOfTheFile)
{
    OutputFolderFirst first;
    const std::string disk = UnixPath(first.out.Path());
    if (RunHost("mount -t tmpfs -o size=256k tmpfs " + ShellQuote(disk)).exitCode != 0)
        GTEST_SKIP() << "no permission to mount a small file system";
    struct Unmount {
        std::string disk;
        ~Unmount() { RunHost("umount -l " + ShellQuote(disk)); }
    } unmount{disk};
    Sources sources(L"long.wma", 2);
    Converting q;
    HWND dlg = StartBatch(q, sources, 1);
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(WaitForFailedFile(q, dlg)) << "the run did not stop on the file";
    ExpectFailedWith(LogTexts(q, dlg), L"Output file write error: " + first.out / L"f0000.mp3" + L". " +
                                           SystemText(ERROR_DISK_FULL),
                     0);
    EXPECT_TRUE(FilesIn(first.out.Path()).empty()) << "the part written is left";
    q.app.Click(dlg, IDCANCEL);
    ASSERT_TRUE(q.WaitForNoProgress());
}
