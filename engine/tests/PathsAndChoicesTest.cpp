// Paths, destination names and the automatic choices: the helpers, the output
// file's creation, the info tag's ANSI path, the task record and the
// batch-building rules.
#include "ConversionTask.h"
#include "InfoTag.h"
#include "OutputFile.h"
#include "PathsAndChoices.h"
#include "Settings.h"
#include "TaskBuilder.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace testing_support;

namespace {

// Runs the path, sample-rate, bitrate and batch-building functions against tables of inputs and
// expected results, and runs those that touch the disk inside temporary folders. IsFolder, Touch,
// Plant and Contents prepare and inspect real files there. Several tests work through process-wide
// state: the current directory, the hook g_pfnBeforeOutputCreate, the recorded g_tagCalls and the
// settings g_strOutputFolder, g_nFreq and g_nLameChannel. That state has to be restored, cleared
// or set before its next use, or results would depend on the order in which tests run.
bool IsFolder(const std::wstring& path)
{
    DWORD a = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would make a missing
    // path look like a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// CREATE_NEW fails when the name is already taken, so a test cannot silently reuse an existing
// file. The ASSERT leaves only this helper; the calling test is marked failed but runs on.
void Touch(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

TEST(SamplesToSeconds, UsesOutputRateAndChannels)
{
    CConversionTask task;
    task.m_nOutRate = 44100;
    task.m_nOutChannels = 2;
    // Samples are counted over all channels: 88200 / (44100 * 2) = 1 second.
    EXPECT_FLOAT_EQ(task.SamplesToSeconds(88200), 1.0f);
    // With the top bit set, a signed reading would be negative and so would the seconds.
    EXPECT_GT(task.SamplesToSeconds(0x8000000000000000ull), 0.0f);  // read as unsigned
    task.m_nOutChannels = 0;
    // No channels would mean a division by zero; the result is 0 instead.
    EXPECT_EQ(task.SamplesToSeconds(1000), 0.0f);
}

TEST(ConversionTask, StartsUnset)
{
    CConversionTask task;
    EXPECT_TRUE(task.m_strSrcPath.IsEmpty());
    EXPECT_TRUE(task.m_strDstPath.IsEmpty());
    // -1 marks a format, rate or channel count as not yet known, while the output sample count
    // below starts at a plain 0.
    EXPECT_EQ(task.m_nInFormat, -1);
    EXPECT_EQ(task.m_nInRate, -1);
    EXPECT_EQ(task.m_nInChannels, -1);
    EXPECT_EQ(task.m_nOutFormat, -1);
    EXPECT_EQ(task.m_nOutRate, -1);
    EXPECT_EQ(task.m_nOutChannels, -1);
    EXPECT_EQ(task.m_nOutSamples, 0u);
    EXPECT_TRUE(task.m_bUseSox);
    EXPECT_FALSE(task.m_bDecoding);
    EXPECT_FALSE(task.m_bProcessing);
    EXPECT_EQ(task.m_pEncodeSource, nullptr);
}

TEST(CreateFolderPath, CreatesMissingParentsWithEitherSeparator)
{
    TempDir dir;
    EXPECT_TRUE(CreateFolderPath((dir / L"A\\B\\C").c_str()));
    EXPECT_TRUE(IsFolder(dir / L"A\\B\\C"));
    EXPECT_TRUE(CreateFolderPath((dir / L"D/E/F").c_str()));
    EXPECT_TRUE(IsFolder(dir / L"D\\E\\F"));
    EXPECT_TRUE(CreateFolderPath((dir / L"G\\H\\").c_str()));  // a trailing backslash
    EXPECT_TRUE(IsFolder(dir / L"G\\H"));
}

TEST(CreateFolderPath, ExistingFolderOrFileIsSuccess)
{
    TempDir dir;
    EXPECT_TRUE(CreateFolderPath(dir.Path().c_str()));
    Touch(dir / L"file");
    // Success here means only that the path exists: a file of that name passes too, so the result
    // does not prove that a folder is there.
    EXPECT_TRUE(CreateFolderPath((dir / L"file").c_str()));
}

TEST(CreateFolderPath, RefusesWhatCannotBeCreated)
{
    TempDir dir;
    std::wstring longPath = dir.Path() + std::wstring(MAX_PATH, L'x');
    EXPECT_FALSE(CreateFolderPath(longPath.c_str()));
    // MAX_PATH counts the terminating null, so the longest usable path has MAX_PATH - 1
    // characters. This one has exactly MAX_PATH, the shortest length that must be refused.
    std::wstring exactly = dir.Path() + std::wstring(MAX_PATH - dir.Path().size(), L'y');
    ASSERT_EQ(exactly.size(), size_t(MAX_PATH));
    EXPECT_FALSE(CreateFolderPath(exactly.c_str()));
    EXPECT_FALSE(IsFolder(exactly));
    Touch(dir / L"plain");
    EXPECT_FALSE(CreateFolderPath((dir / L"plain\\sub").c_str()));  // a file where a folder should be
    EXPECT_FALSE(CreateFolderPath((dir / L"bad|name\\x").c_str()));
}

TEST(MakeUniquePath, CountsFromTwoUntilFree)
{
    TempDir dir;
    CString base = (dir / L"song.mp3").c_str();
    // Nothing is named song.mp3 yet, and still the answer is "(2)": the function does not test the
    // requested name itself, so a caller has to do that first.
    EXPECT_STREQ(LPCWSTR(MakeUniquePath(base)), (dir / L"song (2).mp3").c_str());
    Touch(dir / L"song (2).mp3");
    EXPECT_STREQ(LPCWSTR(MakeUniquePath(base)), (dir / L"song (3).mp3").c_str());
    // The number goes before the last dot only, so "a.b" stays whole.
    EXPECT_STREQ(LPCWSTR(MakeUniquePath((dir / L"a.b.mp3").c_str())), (dir / L"a.b (2).mp3").c_str());
}

TEST(IsAbsolutePath, OnlyADriveRootOrAUncPath)
{
    // "C:out\" depends on the current folder of drive C and "\out\" on the current drive, so
    // neither is absolute. A drive has to be a letter, which rules out "1:\out", and needs a
    // separator after the colon, which rules out "C:".
    const struct {
        const wchar_t* path;
        BOOL absolute;
    } cases[] = {
        {L"C:\\Music\\", TRUE}, {L"z:/out", TRUE},  {L"\\\\server\\share\\", TRUE},
        {L"", FALSE},           {L"out\\", FALSE},  {L"C:out\\", FALSE},
        {L"\\out\\", FALSE},    {L"C:", FALSE},     {L"1:\\out", FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << Narrow(c.path);
}

// The folder that the batch worker checks for a destination in each kind of
// output folder, and whether the check lets the file start. A drive root keeps
// its backslash; a bare drive, a relative or an empty folder is refused and
// creates nothing in the current folder.
TEST(OutputFolder, FolderOfTheDestinationAndItsCheck)
{
    TempDir cwd;
    // The current folder becomes an empty one, so that anything created through a relative path
    // shows up in the checks after the loop.
    ASSERT_TRUE(SetCurrentDirectoryW(cwd.Path().c_str()));
    const struct {
        const wchar_t* outputFolder;
        const wchar_t* checked;
        BOOL absolute;
    } cases[] = {
        {L"C:\\", L"C:\\", TRUE},
        {L"C:", L"", FALSE},
        {L"\\\\server\\share\\", L"\\\\server\\share", TRUE},
        {L"rel\\out\\", L"rel\\out", FALSE},
        {L"", L"", FALSE},
        {L"C:\\windows\\", L"C:\\windows", TRUE},
    };
    for (const auto& c : cases) {
        // The file name is appended first and the folder cut from the result, as for a real
        // destination. "C:" gives "C:song.mp3", which has no separator, so its folder is empty;
        // "C:\" gives "C:\song.mp3", whose folder keeps the backslash.
        const CString strFolder = FolderOfDestination(CString(c.outputFolder) + L"song.mp3");
        EXPECT_EQ(Narrow(LPCWSTR(strFolder)), Narrow(c.checked)) << Narrow(c.outputFolder);
        EXPECT_EQ(IsAbsolutePath(strFolder), c.absolute) << Narrow(c.outputFolder);
        // A share that no server answers is left to the system; the rest are local.
        if (c.outputFolder[0] != L'\\') {
            EXPECT_EQ(EnsureOutputFolder(strFolder), c.absolute) << Narrow(c.outputFolder);
        }
    }
    EXPECT_TRUE(FilesIn(cwd.Path()).empty());
    EXPECT_FALSE(IsFolder(cwd / L"rel"));
    // The current folder is process-wide and Windows does not remove a folder while it is one, so
    // the process leaves it before cwd goes out of scope.
    ASSERT_TRUE(SetCurrentDirectoryW(ProgramDir().c_str()));
}

// Writes text into a file that must not exist yet.
void Plant(const std::wstring& path, const char* text)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    // The terminating null is not written, so Contents returns exactly the given text.
    EXPECT_TRUE(WriteFile(h, text, DWORD(strlen(text)), &n, nullptr));
    CloseHandle(h);
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, not as an error.
std::string Contents(const std::wstring& path)
{
    std::ifstream f(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A file that appears between the choice of a free name and the creation
// keeps its content; the next free name counted from the requested one is
// taken instead.
TEST(CreateOutputFile, NeverTruncatesAFileThatAppearedMeanwhile)
{
    TempDir dir;
    Plant(dir / L"song.mp3", "first");
    // Static, because the hook is a plain function pointer and the lambda may therefore capture
    // nothing. It is cleared next since it outlives a single run of the test.
    static std::vector<std::wstring> s_seen;
    s_seen.clear();
    // Runs with each name just before its creation. The first call plants a file there, which
    // forces a collision; later calls only record the name.
    g_pfnBeforeOutputCreate = [](LPCWSTR pszPath) {
        if (s_seen.empty()) Plant(pszPath, "raced");
        s_seen.push_back(pszPath);
    };
    // Goes in as the first name to try and comes back as the name really created.
    CString path = (dir / L"song (2).mp3").c_str();  // what the worker chose
    HANDLE hFile = CreateOutputFile((dir / L"song.mp3").c_str(), path);
    // Unset before the ASSERT, which could leave the test early and keep the hook active for later
    // tests.
    g_pfnBeforeOutputCreate = nullptr;
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    DWORD nWritten = 0;
    EXPECT_TRUE(WriteFile(hFile, "mp3", 3, &nWritten, nullptr));
    EXPECT_TRUE(CloseHandle(hFile));

    EXPECT_STREQ(LPCWSTR(path), (dir / L"song (3).mp3").c_str());
    // The second attempt is "song (3).mp3" and not "song (2) (2).mp3", because counting starts
    // from the requested name.
    EXPECT_EQ(s_seen, (std::vector<std::wstring>{dir / L"song (2).mp3", dir / L"song (3).mp3"}));
    EXPECT_EQ(Contents(dir / L"song.mp3"), "first");
    EXPECT_EQ(Contents(dir / L"song (2).mp3"), "raced");
    EXPECT_EQ(Contents(dir / L"song (3).mp3"), "mp3");
}

TEST(CreateOutputFile, FailsWhereNoFileCanBeMade)
{
    TempDir dir;
    CString path = (dir / L"missing\\song.mp3").c_str();
    // A missing parent folder is no name collision, so no other number is tried and the path stays
    // as it was.
    EXPECT_EQ(CreateOutputFile(path, path), INVALID_HANDLE_VALUE);
    EXPECT_STREQ(LPCWSTR(path), (dir / L"missing\\song.mp3").c_str());
}

TEST(GetAutoSampleRate, FirstTableRateNotBelowTheSource)
{
    // Pairs of source rate and chosen rate. 22051 is just above 22050 and moves up to 24000; the
    // choice ends at 44100, so 48000 and 96000 come down to it.
    const int cases[][2] = {{0, 8000},      {8000, 8000},   {8001, 11025}, {22050, 22050},
                            {22051, 24000}, {44100, 44100}, {48000, 44100}, {96000, 44100}};
    for (auto& c : cases) EXPECT_EQ(GetAutoSampleRate(c[0]), c[1]) << c[0];
}

TEST(EncodedBitrate, NearestThatTheFrequencyAllows)
{
    // The sample rate selects the bitrate table, then the nearest entry wins. At 22050 Hz, 150 is
    // 6 from 144 and 10 from 160, so 144 is taken; at 44100 Hz, 36 lies midway between 32 and 40
    // and gives 32. Requests beyond either end take the end value.
    const struct {
        int rate, asked, kbps;
    } cases[] = {
        // MPEG-1: 32 to 320.
        {44100, 8, 32}, {44100, 24, 32}, {44100, 40, 40}, {44100, 128, 128}, {44100, 320, 320}, {32000, 8, 32},
        {44100, 36, 32}, {44100, 288, 256},  // halfway: the lower
        // MPEG-2: 8 to 160, with 144.
        {24000, 320, 160}, {22050, 192, 160}, {16000, 320, 160}, {16000, 8, 8}, {22050, 150, 144},
        {24000, 160, 160},
        // MPEG-2.5: 8 to 64.
        {12000, 160, 64}, {11025, 128, 64}, {8000, 320, 64}, {8000, 80, 64}, {12000, 64, 64}, {8000, 8, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(EncodedBitrate(c.rate, c.asked), c.kbps) << c.rate << " Hz, " << c.asked;
}

TEST(AllocAnsiString, CopiesAndTerminates)
{
    // The caller owns the returned array and releases it with delete[], which unique_ptr<char[]>
    // does.
    std::unique_ptr<char[]> a(AllocAnsiString(L"C:\\Music\\song.mp3"));
    EXPECT_STREQ(a.get(), "C:\\Music\\song.mp3");
    std::unique_ptr<char[]> empty(AllocAnsiString(L""));
    EXPECT_EQ(empty[0], 0);
    // A null input still yields an allocated, empty string, so the result can be read without a
    // null check.
    std::unique_ptr<char[]> null(AllocAnsiString(nullptr));
    EXPECT_EQ(null[0], 0);
}

TEST(ToExactAnsi, RefusesCharactersOutsideTheCodePage)
{
    std::string ansi;
    EXPECT_TRUE(ToExactAnsi(L"C:\\Music\\song.mp3", ansi));
    EXPECT_EQ(ansi, "C:\\Music\\song.mp3");
    // What fits depends on the system's ANSI code page, so these two expectations hold only for
    // 1252.
    if (GetACP() == 1252) {
        EXPECT_TRUE(ToExactAnsi(L"C:\\Caf\u00e9.mp3", ansi));   // in the code page
        EXPECT_FALSE(ToExactAnsi(L"C:\\\u0141\u00f3d\u017a.mp3", ansi));  // best fit would give "Lodz"
    }
    EXPECT_FALSE(ToExactAnsi(L"C:\\\u6b4c.mp3", ansi));
}

std::vector<std::string> g_tagCalls;  // "found PATH" or "missing PATH", as the library would find it

// Takes the place of the library's tag function. It looks the file up during the call, because a
// temporary name exists only that long. Returning 0 reports success.
BE_ERR RecordTagCall(HBE_STREAM, const char* pszPath)
{
    g_tagCalls.push_back((GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES ? "found " : "missing ") +
                         std::string(pszPath));
    return 0;
}


// The tag writer always gets an ANSI path that names the finished file: the
// path itself, its short form, or a temporary ASCII name in its folder.
TEST(WriteInfoTag, ReachesTheFileByAnAnsiPath)
{
    LameEntryPoints lame;
    lame.beWriteInfoTag = RecordTagCall;
    const std::wstring cyrillic = L"\u0412\u044b\u0445\u043e\u0434";
    struct Case {
        std::wstring folder, name;
        BOOL bShortForms;
        const char* expected;  // the start of the recorded call; NULL: no call
    } cases[] = {
        {L"plain", L"song.mp3", TRUE, "found "},
        {L"plain", L"\u6b4c.mp3", FALSE, "found "},  // renamed for the call
        {cyrillic, L"\u043f\u0435\u0441\u043d\u044f.mp3", TRUE, "found "},  // short forms
        {cyrillic, L"\u043f\u0435\u0441\u043d\u044f.mp3", FALSE, nullptr},  // nothing names it: no tag
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one case's files out of the next one's final listing.
        TempDir dir;
        const std::wstring folder = dir / c.folder;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        const std::wstring path = folder + L"\\" + c.name;
        Touch(path);
        g_tagCalls.clear();
        const InfoTagResult result = WriteInfoTag(lame, nullptr, path.c_str(), c.bShortForms);
        EXPECT_EQ(result.bTagged, c.expected != nullptr);
        EXPECT_EQ(result.bNoAnsiPath, c.expected == nullptr);
        EXPECT_EQ(result.dwTempNameError, 0u);
        // The stream is reported as freed exactly when the tag function was called; with no usable
        // path it is not.
        EXPECT_EQ(result.bStreamFreed, c.expected != nullptr);
        EXPECT_TRUE(result.strStrandedAt.IsEmpty());
        if (c.expected) {
            ASSERT_EQ(g_tagCalls.size(), 1u);
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            EXPECT_EQ(g_tagCalls[0].rfind(c.expected, 0), 0u) << g_tagCalls[0];
        } else {
            EXPECT_TRUE(g_tagCalls.empty());
        }
        // Only the original name may remain, so a temporary rename must have been undone.
        EXPECT_EQ(FilesIn(folder + L"\\"), std::vector<std::wstring>{c.name});
    }
}

// The rules by which a batch is built from listed files.
class TaskBuilding : public ::testing::Test {
protected:
    // 0 stands for the automatic choice of rate and channels. Tests change these globals, so each
    // one starts from the same values.
    void SetUp() override
    {
        g_strOutputFolder = L"C:\\Out\\";
        g_nFreq = 0;
        g_nLameChannel = 0;
    }
};

TEST_F(TaskBuilding, DestinationNames)
{
    // The text after the last dot is replaced, even if nothing precedes the dot (".wma") or
    // follows it ("track.").
    const wchar_t* cases[][2] = {{L"song.wma", L"C:\\Out\\song.mp3"}, {L"a.b.wma", L"C:\\Out\\a.b.mp3"},
                                 {L".wma", L"C:\\Out\\.mp3"},         {L"track.", L"C:\\Out\\track.mp3"},
                                 {L"noext", L"C:\\Out\\mp3"}};
    for (auto& c : cases) EXPECT_STREQ(LPCWSTR(MakeDestinationPath(g_strOutputFolder, c[0])), c[1]) << c[0];
}

TEST_F(TaskBuilding, AutomaticAndChosenFormats)
{
    // Frequency 0 derives the rate from the source, so 48000 gives 44100; 1 and 7 fix it at 8000
    // and 32000. Channel mode 0 keeps one or two channels and reduces six to two, 1 forces one and
    // 2 forces two.
    struct Case {
        short freq, channelMode;
        int inRate, inChannels, outRate, outChannels;
    } cases[] = {
        {0, 0, 48000, 2, 44100, 2}, {0, 0, 22050, 1, 22050, 1}, {0, 0, 44100, 6, 44100, 2},
        {0, 1, 44100, 6, 44100, 1}, {0, 2, 22050, 1, 22050, 2}, {7, 0, 44100, 2, 32000, 2},
        {1, 0, 44100, 2, 8000, 2},
    };
    for (auto& c : cases) {
        // BuildConversionTask takes these choices from the globals, so they must be set before the
        // call.
        g_nFreq = c.freq;
        g_nLameChannel = c.channelMode;
        CConversionTask t = BuildConversionTask(L"C:\\In\\", L"x.wma", AUDIO_FORMAT_WMA, c.inRate, c.inChannels, 1000);
        EXPECT_EQ(t.m_nOutRate, c.outRate) << c.inRate << " " << c.freq;
        EXPECT_EQ(t.m_nOutChannels, c.outChannels) << c.inChannels << " " << c.channelMode;
        EXPECT_STREQ(LPCWSTR(t.m_strSrcPath), L"C:\\In\\x.wma");
        EXPECT_EQ(t.m_nOutFormat, AUDIO_FORMAT_MP3);
        EXPECT_TRUE(t.m_bUseSox);
    }
}

TEST_F(TaskBuilding, ExpectedSamplesAreWholeOutputFrames)
{
    // 2646002 samples are 1323001 stereo frames; times 32000 / 44100 that is 960000.7, cut to
    // 960000 frames or 1920000 samples. Rounding the samples instead could leave half a frame.
    EXPECT_EQ(ExpectedOutputSamples(2646002, 44100, 2, 32000, 2), 1920000u);
    EXPECT_EQ(ExpectedOutputSamples(1000, 22050, 1, 22050, 1), 1000u);
    EXPECT_EQ(ExpectedOutputSamples(1001, 22050, 1, 22050, 2), 2002u);
    // The odd last sample forms no whole stereo frame, so 500 frames remain.
    EXPECT_EQ(ExpectedOutputSamples(1001, 44100, 2, 44100, 1), 500u);
    // An unknown source rate and channel count give 0 rather than a division by zero.
    EXPECT_EQ(ExpectedOutputSamples(1000, 0, 0, 44100, 2), 0u);
}

}  // namespace
