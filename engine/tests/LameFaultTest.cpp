// The encoder library missing, without a needed entry point, or failing. Each
// case is a program of its own in a folder of its own (LAME_FOLDER_CASE), since
// the engine loads "lame_enc.dll" from the program's folder only.
#include "EngineTestSupport.h"

#include "Framework.h"

#include <gtest/gtest.h>

#include "InfoTag.h"
#include "StageLogAndThreads.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

using namespace engine_test;
using namespace testing_support;

namespace {

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

struct Box {
    std::wstring text;
    UINT type;
};

// Runs a batch of one short file with every message box answered and recorded.
struct Outcome {
    std::vector<std::wstring> log;
    std::vector<Box> boxes;
    bool finished;
};

Outcome ConvertShortFile(const std::wstring& outFolder, const std::wstring& source = FixturePath(L"short.wma"),
                         int nCopies = 1)
{
    ApplySettings({0, 0, 11, outFolder});
    Outcome outcome;
    AfxSetMessageBoxHandler([&](const AfxMessageBoxRequest& r) {
        outcome.boxes.push_back({r.lpszText, r.nType});
        return IDOK;
    });
    CBatchHost host;
    for (int i = 0; i < nCopies; ++i) host.AddTask(TaskFor(source));
    host.Run();
    AfxSetMessageBoxHandler({});
    outcome.log = LogTexts(host);
    outcome.finished = host.Finished();
    return outcome;
}

[[maybe_unused]] std::vector<std::wstring> StartedLines(const std::wstring& source, const std::wstring& destination)
{
    return {std::wstring(99, L'-'), L"Start a new converting task.", L"Source:  " + source + L".",
            L"Destination: " + destination + L"."};
}

// The lines of a file that converted, with the stage's lines between.
[[maybe_unused]] std::vector<std::wstring> Converted(const std::wstring& source, const std::wstring& destination,
                                                     const std::vector<std::wstring>& stageLines = {})
{
    auto lines = StartedLines(source, destination);
    lines.insert(lines.end(), stageLines.begin(), stageLines.end());
    lines.push_back(L"Time elapsed # secs, speed #x.");
    lines.push_back(L"Converting status: OK.");
    return lines;
}

[[maybe_unused]] std::vector<std::wstring> Failed(const std::wstring& destination, const std::wstring& line)
{
    auto lines = StartedLines(FixturePath(L"short.wma"), destination);
    lines.push_back(line);
    lines.push_back(L"Converting status: ERROR.");
    return lines;
}

#if defined(LAME_CASE_MISSING)

// A lame_enc.dll in the current folder and on the search path is not used.
TEST(LameLibrary, MissingBesideTheProgram)
{
    TempDir planted, out;
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"..\\lame-fake\\lame_enc.dll").c_str(), (planted / L"lame_enc.dll").c_str(),
                          FALSE));
    wchar_t cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, cwd);
    SetCurrentDirectoryW(planted.Path().c_str());
    std::wstring path(32767, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", &path[0], DWORD(path.size())));
    SetEnvironmentVariableW(L"PATH", (planted.Path() + L";" + path).c_str());

    Outcome o = ConvertShortFile(out.Path());
    SetCurrentDirectoryW(cwd);
    SetEnvironmentVariableW(L"PATH", path.c_str());

    EXPECT_FALSE(o.finished);
    EXPECT_EQ(o.log, Failed(out / L"short.mp3", L"Error loading lame_enc.dll"));
    ASSERT_EQ(o.boxes.size(), 1u);
    EXPECT_EQ(o.boxes[0].text, L"Error Loading Lame_enc.dll");
    EXPECT_EQ(o.boxes[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
    EXPECT_TRUE(FilesIn(out.Path()).empty());
}

#elif defined(LAME_CASE_NO_ENTRY)

TEST(LameLibrary, WithoutANeededEntryPoint)
{
    TempDir out;
    Outcome o = ConvertShortFile(out.Path());
    EXPECT_FALSE(o.finished);
    EXPECT_EQ(o.log, Failed(out / L"short.mp3", L"Unable to get LAME interfaces"));
    ASSERT_EQ(o.boxes.size(), 1u);
    EXPECT_EQ(o.boxes[0].text, L"Unable to Get LAME Interfaces");
    EXPECT_EQ(o.boxes[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
    EXPECT_TRUE(FilesIn(out.Path()).empty());
}

#else  // a library that works, or fails where it is told to

std::vector<std::string> LibraryCalls(const std::wstring& log)
{
    std::ifstream f(log.c_str());
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);) lines.push_back(line);
    return lines;
}

class FakeLame : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetEnvironmentVariableW(L"FAKE_LAME_LOG", (m_dir / L"calls.txt").c_str());
    }
    void TearDown() override
    {
        SetEnvironmentVariableW(L"FAKE_LAME_FAIL", nullptr);
        SetEnvironmentVariableW(L"FAKE_LAME_LOG", nullptr);
        g_bInfoTagShortForms = TRUE;
    }
    // The next conversion starts a new call log, with the library failing as
    // mode says (nullptr: not at all).
    void NextRun(const wchar_t* mode = nullptr)
    {
        DeleteFileW((m_dir / L"calls.txt").c_str());
        SetEnvironmentVariableW(L"FAKE_LAME_FAIL", mode);
    }
    // A short source named without an ANSI form, on what stands for a volume
    // without short names, so that its MP3 is renamed for the tag.
    std::wstring SourceWithoutAnsiName()
    {
        const std::wstring source = m_dir / L"\u6b4c.wma";
        EXPECT_TRUE(CopyFileW(FixturePath(L"short.wma").c_str(), source.c_str(), FALSE));
        g_bInfoTagShortForms = FALSE;
        return source;
    }
    TempDir m_dir;
};

#if defined(LAME_CASE_FAILING)

TEST_F(FakeLame, FailuresOfTheLibraryStopTheRun)
{
    struct Case {
        const wchar_t* call;
        const wchar_t* line;
        std::vector<std::string> calls;
    } cases[] = {
        // A stream that never opened is only closed: the library frees a half-made one itself.
        {L"init", L"Error opening encoding stream (2)", {"close"}},
        {L"encode", L"beEncodeChunk() failed (4)", {"close", "free"}},
        {L"deinit", L"beExitStream failed (5)", {"close", "free"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.call));
        TempDir out;
        NextRun(c.call);
        Outcome o = ConvertShortFile(out.Path());
        EXPECT_FALSE(o.finished);
        EXPECT_EQ(o.log, Failed(out / L"short.mp3", c.line));
        EXPECT_TRUE(o.boxes.empty());
        EXPECT_TRUE(FilesIn(out.Path()).empty()) << "the MP3 of a failed file is left";
        // Left untagged, the stream is still closed, once, and freed, since no tag writer took it.
        EXPECT_EQ(LibraryCalls(m_dir / L"calls.txt"), c.calls) << "no tag after a failure";
    }
}

// Ends the library's message boxes once they have held a run for longer than
// any of these runs takes, so that a box that nobody else ends fails the test
// instead of hanging it; counts the boxes it had to end.
class BoxWatchdog {
public:
    BoxWatchdog() : m_thread([this] { Watch(); }) {}
    ~BoxWatchdog()
    {
        m_bStop = true;
        m_thread.join();
    }
    int Ended() const { return m_nEnded; }

private:
    void Watch()
    {
        while (!WaitUntil([&] { return m_bStop.load(); }, 60000)) {
            if (HWND hBox = FindWindowW(L"#32770", L"LAME_ENC.DLL")) {
                PostMessageW(hBox, WM_COMMAND, IDOK, 0);
                ++m_nEnded;
            }
        }
    }
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nEnded{0};
    std::thread m_thread;
};

// The tag writer fails with a box of its own; the box is ended at once. A
// file that is still whole is kept, with a line that names it, and the batch
// goes on; one that has gone as the writer opened it (the real library does
// that when the output folder goes) is an error naming it, and the batch stops.
TEST_F(FakeLame, AFailedTagKeepsAWholeFileWithoutHoldingTheRun)
{
    const std::wstring source = FixturePath(L"short.wma");
    {
        SCOPED_TRACE("tag");
        TempDir out;
        NextRun(L"tag");
        BoxWatchdog watchdog;
        Outcome o = ConvertShortFile(out.Path(), source, 2);
        EXPECT_EQ(watchdog.Ended(), 0) << "a box of the library held the run";
        EXPECT_TRUE(o.finished);
        const std::wstring first = out / L"short.mp3", second = out / L"short (2).mp3";
        auto expected = Converted(source, first, {L"Could not write the information tag of " + first + L"."});
        for (const auto& line : Converted(source, second, {L"Could not write the information tag of " + second + L"."}))
            expected.push_back(line);
        expected.push_back(std::wstring(99, L'-'));
        expected.push_back(L"Total time elapsed # secs, overall speed #x.");
        EXPECT_EQ(Normalised(o.log), expected);
        EXPECT_EQ(LibraryCalls(m_dir / L"calls.txt"),
                  (std::vector<std::string>{"close", "infotag found " + Narrow(first), "box ended", "close",
                                            "infotag found " + Narrow(second), "box ended"}));
        EXPECT_EQ(FilesIn(out.Path()), (std::vector<std::wstring>{L"short (2).mp3", L"short.mp3"}));
        EXPECT_EQ(ReadWholeFile(first).substr(0, 2), "\xFF\xFB") << "the encoded frames are kept";
    }
    {
        SCOPED_TRACE("taggone");
        TempDir out;
        NextRun(L"taggone");
        BoxWatchdog watchdog;
        Outcome o = ConvertShortFile(out.Path(), source, 2);
        EXPECT_EQ(watchdog.Ended(), 0) << "a box of the library held the run";
        EXPECT_FALSE(o.finished);
        const std::wstring mp3 = out / L"short.mp3";
        EXPECT_EQ(o.log, Failed(mp3, L"Output file write error: " + mp3 + L". " +
                                         (LPCWSTR)SystemErrorText(ERROR_FILE_NOT_FOUND)))
            << "the second file is not started";
        EXPECT_EQ(LibraryCalls(m_dir / L"calls.txt"),
                  (std::vector<std::string>{"close", "infotag found " + Narrow(mp3), "box ended"}));
        EXPECT_TRUE(FilesIn(out.Path()).empty()) << "the MP3 of a failed file is left";
    }
}

// A name without an ANSI form, on a volume without short names: the file is
// tagged under a temporary name in its folder and then given back its own.
// Held open for a moment before the rename or after the tag, it is still
// renamed and gets its name back; when another file has taken the name
// meanwhile, the MP3 keeps the temporary name, which a line names, and the
// other file is left as it is.
TEST_F(FakeLame, AFileRenamedForItsTagGetsItsNameBackOrIsNamed)
{
    const std::wstring source = SourceWithoutAnsiName();
    struct Case {
        const wchar_t* fault;
        std::vector<std::string> calls;  // "infotag": the tag call, which names the temporary file
    } cases[] = {
        {L"heldbefore", {"close", "let go", "infotag"}},
        {L"held", {"close", "infotag", "let go"}},
        {L"taken", {"close", "infotag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.fault));
        TempDir out;
        const std::wstring mp3 = out / L"\u6b4c.mp3";
        NextRun(c.fault);
        SetEnvironmentVariableW(L"FAKE_LAME_HELD", mp3.c_str());
        SetEnvironmentVariableW(L"FAKE_LAME_TAKEN", mp3.c_str());
        Outcome o = ConvertShortFile(out.Path(), source);
        SetEnvironmentVariableW(L"FAKE_LAME_HELD", nullptr);
        SetEnvironmentVariableW(L"FAKE_LAME_TAKEN", nullptr);
        EXPECT_TRUE(o.finished);
        auto calls = LibraryCalls(m_dir / L"calls.txt");
        const std::string prefix = "infotag found " + Narrow(out.Path()) + "~quillary-tag-";
        auto tagCall = std::find_if(calls.begin(), calls.end(),
                                    [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
        ASSERT_NE(tagCall, calls.end()) << "no tag call names a temporary file";
        const std::wstring temp = Widen(tagCall->substr(std::string("infotag found ").size()));
        *tagCall = "infotag";
        EXPECT_EQ(calls, c.calls);
        if (std::wstring(c.fault) != L"taken") {
            EXPECT_EQ(Normalised(o.log), Converted(source, mp3));
            EXPECT_EQ(FilesIn(out.Path()), std::vector<std::wstring>{L"\u6b4c.mp3"});
            EXPECT_EQ(ReadWholeFile(mp3).substr(0, 2), "\xFF\xFB");
        } else {
            EXPECT_EQ(Normalised(o.log),
                      Converted(source, mp3,
                                {L"Could not give " + mp3 + L" back its name: the MP3 file is kept as " + temp +
                                 L". " + (LPCWSTR)SystemErrorText(ERROR_ALREADY_EXISTS)}));
            EXPECT_EQ(FilesIn(out.Path()).size(), 2u);
            EXPECT_EQ(ReadWholeFile(mp3), "taken");
            EXPECT_EQ(ReadWholeFile(temp).substr(0, 2), "\xFF\xFB");
        }
    }
}

// The library cannot be handed the file: no path names it in the ANSI code
// page, or it stays held beyond every try to rename it for the call. The whole
// MP3 is kept untagged under its name, with a line that says why, and the run
// goes on.
TEST_F(FakeLame, AFileTheLibraryCannotReachIsKeptWithTheReason)
{
    const std::wstring source = SourceWithoutAnsiName();
    struct Case {
        const wchar_t* folder;
        const wchar_t* fault;
        std::wstring reason;
        std::vector<std::string> calls;  // without a tag call the stream is freed
    } cases[] = {
        {L"\u6b4c", nullptr, L"Its path has characters outside the ANSI code page.", {"close", "free"}},
        {L"plain", L"heldlong", (LPCWSTR)SystemErrorText(ERROR_SHARING_VIOLATION), {"close", "free", "let go"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.folder));
        TempDir out;
        const std::wstring folder = out / c.folder;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        const std::wstring mp3 = folder + L"\\\u6b4c.mp3";
        NextRun(c.fault);
        SetEnvironmentVariableW(L"FAKE_LAME_HELD", mp3.c_str());
        Outcome o = ConvertShortFile(folder + L"\\", source);
        SetEnvironmentVariableW(L"FAKE_LAME_HELD", nullptr);
        EXPECT_TRUE(o.finished);
        EXPECT_EQ(Normalised(o.log),
                  Converted(source, mp3, {L"Could not write the information tag of " + mp3 + L". " + c.reason}));
        EXPECT_EQ(LibraryCalls(m_dir / L"calls.txt"), c.calls);
        EXPECT_EQ(FilesIn(folder + L"\\"), std::vector<std::wstring>{L"\u6b4c.mp3"});
        EXPECT_EQ(ReadWholeFile(mp3).substr(0, 2), "\xFF\xFB") << "the encoded frames are kept";
    }
}

TEST_F(FakeLame, TheTagWriterGetsAnAnsiPathOfTheFinishedFile)
{
    TempDir out;
    Outcome o = ConvertShortFile(out.Path());
    EXPECT_TRUE(o.finished);
    EXPECT_EQ(LibraryCalls(m_dir / L"calls.txt"),
              (std::vector<std::string>{"close", "infotag found " + Narrow(out / L"short.mp3")}));

    // A name outside the code page: the call names the same file some other way.
    TempDir in, out2;
    const std::wstring name = L"\u6b4c";
    ASSERT_TRUE(CopyFileW(FixturePath(L"short.wma").c_str(), (in / (name + L".wma")).c_str(), FALSE));
    NextRun();
    o = ConvertShortFile(out2.Path(), in / (name + L".wma"));
    EXPECT_TRUE(o.finished);
    auto calls = LibraryCalls(m_dir / L"calls.txt");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "close");
    EXPECT_EQ(calls[1].rfind("infotag found ", 0), 0u) << calls[1];
    EXPECT_EQ(FilesIn(out2.Path()), std::vector<std::wstring>{name + L".mp3"});
}

#elif defined(LAME_CASE_NO_INFOTAG)

TEST_F(FakeLame, WithoutInfoTagTheVbrHeaderWriterTagsTheFile)
{
    TempDir out;
    Outcome o = ConvertShortFile(out.Path());
    EXPECT_TRUE(o.finished);
    EXPECT_EQ(LibraryCalls(m_dir / L"calls.txt"),
              (std::vector<std::string>{"close", "vbrheader found " + Narrow(out / L"short.mp3")}));
}

#endif
#endif

}  // namespace
