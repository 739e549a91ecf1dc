// Each test of a program's windows runs as a new user (testing/wine-run-fresh):
// nothing of other runs, or of the prepared prefix's later use, reaches it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "AppDriver.h"

using namespace testing_support;

namespace {

// Checks that a run starts with an empty user profile and that two runs at once do not see each
// other's changes. For the second check the test starts this same test program twice through the
// host's shell, each time with only the disabled probe selected. Settings go in through PROBE_MARK
// and PROBE_MEETING, the two probes meet through marker files in a shared folder, and results come
// back as .log and .rc files there. The last part of this key is also the word searched for in the
// prepared prefix's user.reg, so both must change together.
const wchar_t kKey[] = L"Software\\Velmora Corporation\\FreshPrefixProbe";

// Any failure to open counts as absent, a refused access as well as a missing key.
bool KeyExists(HKEY root, const wchar_t* path)
{
    HKEY hKey;
    if (::RegOpenKeyExW(root, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(hKey);
    return true;
}

// A missing value, one of another type and one too long for the buffer all give "(none)", which
// cannot be confused with the marks "east" and "west".
std::wstring ReadMark()
{
    wchar_t value[64] = L"";
    DWORD cb = sizeof value;
    if (::RegGetValueW(HKEY_CURRENT_USER, kKey, L"Mark", RRF_RT_REG_SZ, NULL, value, &cb) != ERROR_SUCCESS)
        return L"(none)";
    return value;
}

std::wstring Environment(const wchar_t* name)
{
    wchar_t value[1024];
    const DWORD n = ::GetEnvironmentVariableW(name, value, 1024);
    // 0 means unset or empty; 1024 or more is the size that would have been needed, with nothing
    // usable in the buffer. Both give an empty string.
    return n > 0 && n < 1024 ? value : L"";
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

TEST(FreshPrefix, StartsAsANewUserWithTheDecoderRegistered)
{
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\Velmora Corporation"));
    EXPECT_FALSE(Exists(Environment(L"APPDATA") + L"\\Quillary"));
    // With APPDATA empty, the check above would have looked for "\Quillary" and passed without
    // testing anything.
    EXPECT_FALSE(Environment(L"APPDATA").empty());
    if (Exists(DistPath(L"NCTWMAFile2.dll"))) {
        EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID\\{6ED74AE3-8066-4385-AABA-243E033F75A3}\\InprocServer32"));
    }
}

// Two runs side by side, each in its own copy: each writes its mark, waits
// until the other has written too, and must still read its own. Neither mark
// may reach the prepared prefix.
TEST(FreshPrefix, RunsBesideEachOtherKeepTheirRegistriesApart)
{
    TempDir meeting(L"meet");
    // The runs see each other's folders only through the host's (Z:).
    std::string shared = "Z:" + UnixPath(meeting.Path());
    // Turns a path such as /tmp/x/ into Z:\tmp\x\. The probe appends its mark directly, so the
    // separator at the end matters.
    for (char& c : shared)
        if (c == '/') c = '\\';
    const std::string self = UnixPath(ProgramDir() + L"app_driver_tests.exe");
    // Builds one shell line: the variables for the probe, the wrapper, this program with its
    // filter, and then the exit code written to MARK.rc. The echo must directly follow the run, or
    // $? would belong to another command.
    auto run = [&](const char* mark) {
        return std::string("PROBE_MARK=") + mark + " PROBE_MEETING=" + ShellQuote(shared) + " " +
               ShellQuote(QUILLARY_WINE_RUN_FRESH) + " " + ShellQuote(self) +
               " --gtest_also_run_disabled_tests --gtest_filter=FreshPrefix.DISABLED_Probe >" +
               ShellQuote(UnixPath(meeting / Widen(mark) + L".log")) + " 2>&1; echo $? >" +
               ShellQuote(UnixPath(meeting / Widen(mark) + L".rc"));
    };
    // Both runs go to the background because each waits for the other; one after the other, the
    // first would time out. A plain wait returns 0 whatever the runs did, so their own codes are
    // read from the .rc files.
    const HostResult r = RunHost("(" + run("east") + ") & (" + run("west") + ") & wait");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* mark : {"east", "west"}) {
        SCOPED_TRACE(mark);
        std::ifstream rc((meeting / Widen(mark) + L".rc").c_str());
        // Stays -1 when the .rc file is missing or empty, so a run that never finished does not
        // count as passed.
        int code = -1;
        rc >> code;
        std::ifstream log((meeting / Widen(mark) + L".log").c_str());
        std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_EQ(code, 0) << output;
        // A filter that matches no test also exits with 0, so the log has to show that one test
        // really ran.
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
    const char* prepared = std::getenv("QUILLARY_USER_PREFIX");
    ASSERT_NE(prepared, nullptr);
    // grep -c exits with 1 when it counts 0 lines, so the output is compared and not the exit
    // code. A missing user.reg prints an error instead of "0" and fails too.
    const HostResult grep = RunHost("grep -c FreshPrefixProbe " + ShellQuote(std::string(prepared) + "/user.reg"));
    EXPECT_EQ(grep.output, "0\n");
}

// The disabled prefix keeps this out of ordinary runs, where neither variable is set and no
// partner would come.
TEST(FreshPrefix, DISABLED_Probe)
{
    const std::wstring mark = Environment(L"PROBE_MARK");
    const std::wstring meeting = Environment(L"PROBE_MEETING");
    ASSERT_FALSE(mark.empty());
    EXPECT_EQ(ReadMark(), L"(none)");
    // The size is in bytes and includes the terminating null: "east" takes (4 + 1) * 2 = 10.
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Mark", REG_SZ, mark.c_str(),
                                static_cast<DWORD>((mark.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    // A file too, where Quillary keeps its settings.
    const std::wstring folder = Environment(L"APPDATA") + L"\\Quillary";
    EXPECT_FALSE(Exists(folder));
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), NULL));
    // The temporary stream closes at the end of this statement, so the content is written before
    // the marker file below appears.
    std::ofstream((folder + L"\\Config.ini").c_str()) << Narrow(mark);

    // The marker comes last: the other run takes its existence as proof that the registry value
    // and the file are both written.
    HANDLE hMine = ::CreateFileW((meeting + mark).c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    ASSERT_NE(hMine, INVALID_HANDLE_VALUE);
    ::CloseHandle(hMine);
    const std::wstring other = mark == L"east" ? L"west" : L"east";
    ASSERT_TRUE(WaitUntil([&] { return Exists(meeting + other); }, 60000)) << "the other run never came";

    // Read only after both runs have written; in a shared registry one of them could find the
    // other's mark here.
    EXPECT_EQ(ReadMark(), mark);
    std::ifstream config((folder + L"\\Config.ini").c_str());
    std::string text;
    config >> text;
    EXPECT_EQ(text, Narrow(mark));
}
