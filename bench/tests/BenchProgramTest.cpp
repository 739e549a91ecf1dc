// quillary-bench.exe converting the files of a list file.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace engine_test;
using namespace testing_support;

namespace {

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

DWORD RunBench(const std::wstring& arguments, const std::wstring& folder)
{
    const PROCESS_INFORMATION pi = StartProcess(DistPath(L"quillary-bench.exe"), arguments, {}, folder);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

// Every listed name is converted, whether the editor that wrote the list put
// a byte-order mark before the first one or not, and whatever its line ends.
TEST(BenchList, EveryListedNameIsConverted)
{
    const std::string names[] = {"one.wma", "\xC3\xA9t\xC3\xA9.wma"};  // the second in UTF-8
    struct Case {
        const char* what;
        std::string list;
    } cases[] = {
        {"with a byte-order mark", "\xEF\xBB\xBF" + names[0] + "\r\n" + names[1] + "\r\n"},
        {"without one", names[0] + "\n\n" + names[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir in, out;
        for (const std::string& name : names)
            ASSERT_TRUE(CopyFileW(FixturePath(L"short.wma").c_str(), (in / Widen(name)).c_str(), FALSE));
        ASSERT_TRUE(WriteWholeFile(in / L"list.txt", c.list));
        // Without its trailing backslash, which would escape the closing quote.
        const std::wstring outFolder = out.Path().substr(0, out.Path().size() - 1);
        EXPECT_EQ(RunBench(L"--out \"" + outFolder + L"\" --list list.txt", in.Path()), 0u);
        EXPECT_EQ(FilesIn(out.Path()), (std::vector<std::wstring>{L"one.mp3", L"\u00e9t\u00e9.mp3"}));
        EXPECT_TRUE(ProbeAudio(out / L"one.mp3").ok);
    }
}

}  // namespace
