// Batches that go wrong or are interrupted: a bad file in the middle, Cancel
// while running and while paused, a pause longer than the rings hold, a
// destination that cannot be written, and paths outside the ANSI code page.
#include "EngineTestSupport.h"

#include "OutputFile.h"
#include "StageLogAndThreads.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

using namespace engine_test;
using namespace testing_support;

namespace {

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

std::vector<std::wstring> Concat(std::vector<std::wstring> a, const std::vector<std::wstring>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::wstring> StartedLines(const CConversionTask& task, const std::wstring& destination)
{
    auto lines = ExpectedFileLines(task, destination);
    lines.resize(4);  // up to "Destination: %s."
    return lines;
}

bool ThreadEnded(CWinThread* pThread)
{
    return pThread && WaitForSingleObject(pThread->m_hThread, 0) == WAIT_OBJECT_0;
}

std::string ReadAll(const std::wstring& path)
{
    std::ifstream f(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A generous bound on a wait for a condition, so that a fault ends the test
// instead of hanging it; a slow machine still meets the condition first.
class Deadline {
public:
    bool Passed() const { return GetTickCount() - m_dwStart > 60000; }

private:
    DWORD m_dwStart = GetTickCount();
};

// The encode ring is full: its consumer, the encoder, takes no samples.
bool EncodeRingFull()
{
    return g_pEncodeRing->GetFree() < 8192;
}

// A batch of one short file into a folder of its own; a test may change the
// task before running it.
class OneShortFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplySettings({0, 0, 11, m_out.Path()});
        m_task = TaskFor(FixturePath(L"short.wma"));
    }
    void Run(int nCopies = 1, const std::function<void(CBatchHost&)>& onTick = {})
    {
        for (int i = 0; i < nCopies; ++i) m_host.AddTask(m_task);
        m_host.Run(onTick);
    }

    TempDir m_out;
    CConversionTask m_task;
    CBatchHost m_host;
};

// The second of three files fails: the first is converted, the third never starts.
TEST(Faults, ABadFileStopsTheBatchAfterIt)
{
    TempDir out, in;
    ASSERT_TRUE(CopyFileW(FixturePath(L"short.wma").c_str(), (in / L"locked.wma").c_str(), FALSE));
    HANDLE hLock = CreateFileW((in / L"locked.wma").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hLock, INVALID_HANDLE_VALUE);

    struct Bad {
        std::wstring path;
        std::wstring line;  // the stage's line; empty: starts with "File Error: "
    } bads[] = {
        {FixturePath(L"mp3-renamed.wma"), L"An error occurred while decoding " + FixturePath(L"mp3-renamed.wma")},
        {in / L"locked.wma", L""},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(Narrow(bad.path));
        ApplySettings({0, 0, 11, out.Path()});
        const CConversionTask first = TaskFor(FixturePath(L"short.wma"));
        CConversionTask second = first;  // the properties a list row would hold
        second.m_strSrcPath = bad.path.c_str();
        second.m_strDstPath = (out / L"bad.mp3").c_str();
        CBatchHost host;
        host.AddTask(first);
        host.AddTask(second);
        host.AddTask(first);
        host.Run();

        EXPECT_FALSE(host.Finished());
        std::vector<std::wstring> log = LogTexts(host);
        ASSERT_EQ(log.size(), 12u);
        auto expected = Concat(ExpectedFileLines(first, out / L"short.mp3"), StartedLines(second, out / L"bad.mp3"));
        expected.push_back(bad.line.empty() ? log[10] : bad.line);
        expected.push_back(L"Converting status: ERROR.");
        EXPECT_EQ(Normalised(log), expected);
        if (bad.line.empty()) {
            EXPECT_EQ(log[10].rfind(L"File Error: ", 0), 0u) << Narrow(log[10]);
            EXPECT_GT(log[10].size(), 13u);
        }
        EXPECT_EQ(host.Log()[10].nKind, LOG_ERROR);
        EXPECT_EQ(host.Log()[11].nKind, LOG_ERROR);
        EXPECT_EQ(host.Titles(), (std::vector<std::wstring>{L"Converting 1/3", L"Converting 2/3"}));
        // No MP3 is left for the bad file; the first one is whole.
        EXPECT_EQ(FilesIn(out.Path()), std::vector<std::wstring>{L"short.mp3"});
        EXPECT_TRUE(ProbeAudio(out / L"short.mp3").ok);
        DeleteFileW((out / L"short.mp3").c_str());
    }
    CloseHandle(hLock);
}

// Cancel in the middle of a file, and Cancel while paused (once the full
// encode ring shows that the encoder has stopped): every thread of the batch
// ends by itself and the file written so far is a complete MP3 holding what
// was encoded.
TEST(Faults, CancelWhileRunningAndWhilePaused)
{
    for (bool bPaused : {false, true}) {
        SCOPED_TRACE(bPaused ? "paused" : "running");
        TempDir out;
        ApplySettings({0, 0, 11, out.Path()});
        const CConversionTask task = TaskFor(FixturePath(L"long.wma"));
        CBatchHost host;
        host.AddTask(task);
        bool bEncoderHeld = false;
        const Deadline deadline;
        host.Run([&](CBatchHost& h) {
            CBatchRunState& dlg = h.State();
            if (dlg.m_nFileDoneSamples == 0) return;  // the encoder has begun
            if (bPaused) {
                dlg.m_bPaused = TRUE;
                bEncoderHeld = EncodeRingFull();
                if (!bEncoderHeld && !deadline.Passed()) return;
            }
            h.Cancel();
        });

        EXPECT_FALSE(host.Finished());
        if (bPaused) {
            EXPECT_TRUE(bEncoderHeld);
        }
        EXPECT_TRUE(ThreadEnded(host.State().m_pSoxThread));
        EXPECT_TRUE(ThreadEnded(host.State().m_pEncodeThread));
        auto log = LogTexts(host);
        EXPECT_EQ(log, Concat(StartedLines(task, out / L"long.mp3"), {L"Converting status: ERROR."}));
        const AudioInfo info = ProbeAudio(out / L"long.mp3");
        ASSERT_TRUE(info.ok);
        EXPECT_NEAR(info.duration, host.State().m_fFileDoneSeconds.load(), 0.1);
        // Held with a full ring, the encoder cannot have had all of the 61 s.
        if (bPaused) {
            EXPECT_LT(info.duration, 55.0);
        }
        EXPECT_TRUE(ReadMp3Frames(out / L"long.mp3").bInfoTag);
    }
}

// Paused until both rings are full, then resumed: the MP3 file is the same,
// byte for byte, as one converted without a pause.
TEST(Faults, APauseLongerThanTheRingsLosesNothing)
{
    TempDir out;
    ApplySettings({0, 0, 11, out.Path()});
    const CConversionTask task = TaskFor(FixturePath(L"long.wma"));
    {
        CBatchHost host;
        host.AddTask(task);
        host.Run();
        ASSERT_TRUE(host.Finished());
    }
    CBatchHost host;
    host.AddTask(task);
    bool bRingsFilled = false;
    const Deadline deadline;
    host.Run([&](CBatchHost& h) {
        CBatchRunState& dlg = h.State();
        // Once the file has begun: a paused run begins no file.
        if (!bRingsFilled && !dlg.m_bPaused && dlg.m_pEncodeThread.load()) dlg.SetPaused(TRUE);
        if (dlg.m_bPaused && ((g_pDecodeRing->GetFree() < 256 && EncodeRingFull()) || deadline.Passed())) {
            bRingsFilled = !deadline.Passed();
            dlg.SetPaused(FALSE);
        }
    });
    EXPECT_TRUE(bRingsFilled);
    EXPECT_TRUE(host.Finished());
    const std::string reference = ReadAll(out / L"long.mp3"), paused = ReadAll(out / L"long (2).mp3");
    EXPECT_GT(reference.size(), 900000u);
    EXPECT_TRUE(reference == paused) << reference.size() << " and " << paused.size() << " bytes";
}

// A chain that SoX refuses (a 100 Hz high-pass cannot work at 150 Hz) fails
// the file; no encoder starts and nothing is written.
TEST_F(OneShortFile, AChainThatSoxRefuses)
{
    m_task.m_nOutRate = 150;
    Run();
    EXPECT_FALSE(m_host.Finished());
    EXPECT_EQ(LogTexts(m_host), Concat(StartedLines(m_task, m_out / L"short.mp3"),
                                       {L"An error occurred while processing audio data", L"Converting status: ERROR."}));
    EXPECT_EQ(m_host.State().m_pEncodeThread.load(), nullptr);
    EXPECT_TRUE(FilesIn(m_out.Path()).empty());
}

// The line gives the system's reason, as the other write errors do.
TEST_F(OneShortFile, ADestinationThatCannotBeWritten)
{
    m_task.m_strDstPath = (m_out / L"a<b>.mp3").c_str();
    Run();
    EXPECT_FALSE(m_host.Finished());
    const std::wstring reason = (LPCWSTR)SystemErrorText(ERROR_INVALID_NAME);
    EXPECT_EQ(LogTexts(m_host), Concat(StartedLines(m_task, m_out / L"a<b>.mp3"),
                                       {L"Error creating file " + m_out / L"a<b>.mp3" + L". " + reason,
                                        L"Converting status: ERROR."}));
    EXPECT_TRUE(FilesIn(m_out.Path()).empty());
}

void PlantOnce(LPCWSTR pszPath)
{
    static bool s_bPlanted = false;
    if (s_bPlanted) return;
    s_bPlanted = true;
    std::ofstream(pszPath, std::ios::binary) << "raced";
}

// "short.mp3" is there, so the worker chooses "short (2).mp3"; a file of that
// name appears before the encoder creates it. It keeps its content, and the MP3
// goes to the next free name, which the log names.
TEST_F(OneShortFile, AFileThatAppearsAfterTheChoiceOfItsNameIsKept)
{
    std::ofstream((m_out / L"short.mp3").c_str(), std::ios::binary) << "first";
    g_pfnBeforeOutputCreate = PlantOnce;
    Run();
    g_pfnBeforeOutputCreate = nullptr;
    EXPECT_TRUE(m_host.Finished());
    auto expected = StartedLines(m_task, m_out / L"short (2).mp3");
    expected.push_back(L"Destination: " + m_out / L"short (3).mp3" + L".");
    expected.push_back(L"Time elapsed # secs, speed #x.");
    expected.push_back(L"Converting status: OK.");
    EXPECT_EQ(Normalised(LogTexts(m_host)), expected);
    EXPECT_EQ(ReadAll(m_out / L"short.mp3"), "first");
    EXPECT_EQ(ReadAll(m_out / L"short (2).mp3"), "raced");
    EXPECT_TRUE(ProbeAudio(m_out / L"short (3).mp3").ok);
    EXPECT_TRUE(ReadMp3Frames(m_out / L"short (3).mp3").bInfoTag);
}

// A full disk: the writes of a file that is still buffered fail only when the
// file is closed, those of a larger file on the way; either is a write error
// naming the file and the system's reason, and the file cut short is removed.
// Needs a small file system of its own (mounted when allowed).
TEST(Faults, AFullDiskIsAWriteError)
{
    TempDir dir;
    ASSERT_TRUE(CreateDirectoryW((dir / L"disk").c_str(), nullptr));
    const std::string disk = UnixPath(dir / L"disk");
    if (RunHost("mount -t tmpfs -o size=64k tmpfs " + ShellQuote(disk)).exitCode != 0)
        GTEST_SKIP() << "no permission to mount a small file system";
    ASSERT_TRUE(CreateDirectoryW((dir / L"disk\\out").c_str(), nullptr));
    RunHost("dd if=/dev/zero of=" + ShellQuote(disk + "/filler") + " bs=1k");  // until the disk is full
    const std::wstring out = dir / L"disk\\out\\";
    // short.wma: about 6.5 kB, all buffered; long.wma: about 1 MB.
    for (const wchar_t* name : {L"short", L"long"}) {
        SCOPED_TRACE(Narrow(name));
        ApplySettings({0, 0, 11, out});
        const CConversionTask task = TaskFor(FixturePath(std::wstring(name) + L".wma"));
        CBatchHost host;
        host.AddTask(task);
        host.Run();
        EXPECT_FALSE(host.Finished());
        const std::wstring mp3 = out + name + L".mp3";
        EXPECT_EQ(LogTexts(host),
                  Concat(StartedLines(task, mp3), {L"Output file write error: " + mp3 + L". " +
                                                       (LPCWSTR)SystemErrorText(ERROR_DISK_FULL),
                                                   L"Converting status: ERROR."}));
        EXPECT_TRUE(FilesIn(out).empty()) << "the file cut short is left";
    }
    RunHost("umount -l " + ShellQuote(disk));
}

// The encoder of the first file is held (paused from before it starts) until
// the worker's wait for it has run past its bound: the worker goes on waiting,
// and reports the file and starts the next one only once the encoder has ended.
TEST_F(OneShortFile, TheWorkerWaitsForAStageBeyondItsBound)
{
    const unsigned nTimeoutsBefore = g_nStageWaitTimeouts;
    m_host.m_onTitle = [&](const std::wstring& title) {
        if (title == L"Converting 1/2") m_host.State().m_bPaused = TRUE;
    };
    bool bResumed = false, bReportedWhileHeld = false;
    m_host.m_onLog = [&](const LogLine& line) {
        if (!bResumed && line.strText.rfind(L"Converting status:", 0) == 0) bReportedWhileHeld = true;
    };
    const Deadline deadline;
    Run(2, [&](CBatchHost& h) {
        if (!bResumed && (g_nStageWaitTimeouts > nTimeoutsBefore || deadline.Passed())) {
            bResumed = true;
            h.State().m_bPaused = FALSE;
        }
    });
    EXPECT_TRUE(m_host.Finished());
    EXPECT_GT(g_nStageWaitTimeouts, nTimeoutsBefore);
    EXPECT_FALSE(bReportedWhileHeld);
    auto expected =
        Concat(ExpectedFileLines(m_task, m_out / L"short.mp3"), ExpectedFileLines(m_task, m_out / L"short (2).mp3"));
    expected.push_back(std::wstring(99, L'-'));
    expected.push_back(L"Total time elapsed # secs, overall speed #x.");
    EXPECT_EQ(Normalised(LogTexts(m_host)), expected);
    EXPECT_TRUE(ReadAll(m_out / L"short.mp3") == ReadAll(m_out / L"short (2).mp3"));
}

// A task whose expected sample count is 0 (and so the batch's): the
// percentages are 0, never the quotient of a zero divisor.
TEST_F(OneShortFile, ZeroExpectedSamplesGiveZeroPercent)
{
    m_task.m_nOutSamples = 0;
    Run();
    EXPECT_TRUE(m_host.Finished());
    ASSERT_FALSE(m_host.Progress().empty());
    for (const auto& p : m_host.Progress()) {
        EXPECT_EQ(p.first, 0.0f);
        EXPECT_EQ(p.second, 0.0f);
    }
    EXPECT_EQ(Normalised(LogTexts(m_host)), ExpectedFileLines(m_task, m_out / L"short.mp3"));
}

// Source and destination paths with letters that the ANSI code page lacks:
// the MP3 file gets its real name and its information tag.
TEST(Faults, PathsOutsideTheAnsiCodePage)
{
    struct Case {
        const wchar_t* sourceFolder;
        const wchar_t* outFolder;
        const wchar_t* name;
    } cases[] = {
        {L"\u041c\u0443\u0437\u044b\u043a\u0430", L"\u0412\u044b\u0445\u043e\u0434", L"\u043f\u0435\u0441\u043d\u044f"},
        {L"in", L"out", L"\u6b4c \u0142\u00f3d\u017a"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::wstring source = dir / (std::wstring(c.sourceFolder) + L"\\" + c.name + L".wma");
        ASSERT_TRUE(CreateDirectoryW((dir / c.sourceFolder).c_str(), nullptr));
        ASSERT_TRUE(CopyFileW(FixturePath(L"short.wma").c_str(), source.c_str(), FALSE));
        const std::wstring outFolder = dir / (std::wstring(c.outFolder) + L"\\");
        ApplySettings({0, 0, 11, outFolder});
        const CConversionTask task = TaskFor(source);
        CBatchHost host;
        host.AddTask(task);
        host.Run();
        const std::wstring mp3 = outFolder + c.name + L".mp3";
        EXPECT_TRUE(host.Finished());
        EXPECT_EQ(Normalised(LogTexts(host)), ExpectedFileLines(task, mp3));
        EXPECT_EQ(FilesIn(outFolder), std::vector<std::wstring>{std::wstring(c.name) + L".mp3"});
        EXPECT_TRUE(ReadMp3Frames(mp3).bInfoTag);
        EXPECT_TRUE(ProbeAudio(mp3).ok);
    }
}

}  // namespace
