// Real batches through the real decoder control, libsox and lame_enc.dll, with
// the MP3 files checked from the outside (ffprobe, their frame headers, and
// decoding them again).
#include "EngineTestSupport.h"
#include "PathsAndChoices.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine_test;
using namespace testing_support;

namespace {

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

constexpr double kEncoderDelay = 1105;  // LAME's 576 + 529 samples

std::wstring Stem(const std::wstring& name) { return name.substr(0, name.find_last_of(L'.')); }

// The reports rise to the end of the file: 100 % of the expected samples, give
// or take the few that the decoder delivers apart from its frame count.
void ExpectProgressRisesTo100(CBatchHost& host)
{
    const auto& p = host.Progress();
    ASSERT_FALSE(p.empty());
    for (size_t i = 1; i < p.size(); ++i) {
        EXPECT_GE(p[i].second, p[i - 1].second) << "report " << i;
    }
    const CBatchRunState& dlg = host.State();
    const CConversionTask& last = dlg.m_arrTasks[dlg.m_arrTasks.GetSize() - 1];
    EXPECT_FLOAT_EQ(p.back().first, float(100.0 * double(dlg.m_nFileDoneSamples) / double(last.m_nOutSamples)));
    EXPECT_FLOAT_EQ(p.back().second, float(100.0 * double(dlg.m_nDoneSamples) / double(dlg.m_nTotalSamples)));
    EXPECT_NEAR(p.back().first, 100.0, 3.0);
    EXPECT_NEAR(p.back().second, 100.0, 3.0);
}

struct FormatCase {
    const wchar_t* fixture;
    short freq, channelMode, bits;  // settings
    int rate, channels, kbps;       // expected MP3
};

std::ostream& operator<<(std::ostream& os, const FormatCase& c)
{
    return os << Narrow(c.fixture) << " freq " << c.freq << " channels " << c.channelMode << " bits " << c.bits;
}

// One fixture converted alone under a case's settings.
struct OneFile {
    explicit OneFile(const FormatCase& c)
    {
        ApplySettings({c.freq, c.channelMode, c.bits, out.Path()});
        task = TaskFor(FixturePath(c.fixture));
        host.AddTask(task);
        host.Run();
        mp3 = out / (Stem(c.fixture) + L".mp3");
    }
    TempDir out;
    CConversionTask task;
    CBatchHost host;
    std::wstring mp3;
};

// The MP3 is of the case's format at one bitrate, and as long as the source
// within one frame and the encoder's delay: the encoder was told the
// frequency of the samples it got.
void ExpectFormat(const FormatCase& c, const OneFile& f)
{
    EXPECT_TRUE(f.host.Finished());
    EXPECT_EQ(Normalised(LogTexts(f.host)), ExpectedFileLines(f.task, f.mp3));
    const AudioInfo info = ProbeAudio(f.mp3);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.codec, "mp3");
    EXPECT_EQ(info.sampleRate, c.rate);
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.bitRate, c.kbps * 1000);
    // The status bar's rule gives what LAME gave.
    EXPECT_EQ(EncodedBitrate(c.rate, g_nBitrates[c.bits]), c.kbps);
    const Mp3Frames frames = ReadMp3Frames(f.mp3);
    EXPECT_EQ(frames.bitrates, std::vector<int>{c.kbps}) << "not a constant bitrate";
    EXPECT_EQ(frames.nSampleRate, c.rate);
    const double sourceSeconds = double(f.task.m_nOutSamples) / c.channels / c.rate;
    const double frameSamples = c.rate >= 32000 ? 1152 : 576;
    EXPECT_NEAR(info.duration, sourceSeconds, (frameSamples + kEncoderDelay) / c.rate);
}

class Formats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formats, WritesTheAskedFormatAtConstantBitrate)
{
    const FormatCase& c = GetParam();
    OneFile f(c);
    ExpectFormat(c, f);
    // LAME leaves the tag out of frames too small to hold it (low bitrates).
    EXPECT_TRUE(ReadMp3Frames(f.mp3).bInfoTag);
    EXPECT_EQ(f.host.Titles(), std::vector<std::wstring>{L"Converting 1/1"});
    EXPECT_EQ(f.host.DestPath(), f.mp3);
    ExpectProgressRisesTo100(f.host);

    // The tones in their channels: left 440 Hz, right 660 Hz; a mono source
    // holds 440 Hz, a mix of both channels holds both tones.
    const std::vector<int16_t> pcm = DecodeWithFfmpeg(f.mp3);
    const int inChannels = f.task.m_nInChannels;
    for (int ch = 0; ch < c.channels; ++ch) {
        const double a440 = FitTone(pcm, c.channels, ch, c.rate, 440).fAmplitude;
        const double a660 = FitTone(pcm, c.channels, ch, c.rate, 660).fAmplitude;
        if (inChannels == 1) {
            EXPECT_GT(a440, 12000) << "channel " << ch;
        } else if (c.channels == 1) {
            EXPECT_GT(a440, 6000);
            EXPECT_GT(a660, 6000);
        } else {
            EXPECT_GT(ch == 0 ? a440 : a660, 12000) << "channel " << ch;
            EXPECT_LT(ch == 0 ? a660 : a440, 500) << "channel " << ch;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, Formats,
    ::testing::Values(FormatCase{L"tone-wmav2-44100-2.wma", 0, 0, 11, 44100, 2, 128},  // automatic, as it is
                      FormatCase{L"tone-wmav2-48000-2.wma", 0, 0, 11, 44100, 2, 128},  // automatic: 44100
                      FormatCase{L"tone-wmav1-22050-1.wma", 0, 0, 11, 22050, 1, 128},  // automatic mono
                      FormatCase{L"tone-wmav2-44100-1.wma", 0, 2, 11, 44100, 2, 128},  // mono to stereo
                      FormatCase{L"tone-wmav2-44100-2.wma", 4, 1, 7, 16000, 1, 64},    // mixed down, 16 kHz
                      FormatCase{L"tone-wmav2-44100-2.wma", 1, 0, 3, 8000, 2, 32},     // no room for the low-pass
                      FormatCase{L"tone-wmav1-11025-2.wma", 0, 0, 7, 11025, 2, 64},    // no room for the low-pass
                      FormatCase{L"tone-wmav2-32000-1.wma", 7, 0, 16, 32000, 1, 320},  // 320 kbit/s
                      FormatCase{L"tone-wmav2-22050-2.wma", 8, 0, 11, 44100, 2, 128}));  // up to 44100

// The MP3 keeps the task's frequency at every bitrate; a bitrate beyond what
// that frequency allows (MPEG-1 32-320, MPEG-2 8-160, MPEG-2.5 8-64 kbit/s)
// becomes the nearest allowed one. The encoder must not pick a frequency of
// its own: the SoX stage has already resampled to the task's.
class Frequencies : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Frequencies, TheMp3KeepsTheTaskFrequency)
{
    const FormatCase& c = GetParam();
    OneFile f(c);
    ASSERT_EQ(f.task.m_nOutRate, c.rate);
    ExpectFormat(c, f);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, Frequencies,
    ::testing::Values(FormatCase{L"tone-wmav2-44100-2.wma", 8, 2, 9, 44100, 2, 96},   // 44100 Hz, 96 kbit/s
                      FormatCase{L"tone-wmav2-44100-2.wma", 8, 0, 5, 44100, 2, 48},   // 48 kbit/s
                      FormatCase{L"tone-wmav2-44100-2.wma", 0, 0, 5, 44100, 2, 48},   // automatic: 44100
                      FormatCase{L"tone-wmav2-44100-2.wma", 8, 0, 0, 44100, 2, 32},   // 8: MPEG-1's least
                      FormatCase{L"tone-wmav2-44100-2.wma", 7, 0, 0, 32000, 2, 32},   // 8: MPEG-1's least
                      FormatCase{L"tone-wmav2-44100-2.wma", 6, 0, 16, 24000, 2, 160}, // 320: MPEG-2's most
                      FormatCase{L"tone-wmav2-44100-2.wma", 5, 0, 5, 22050, 2, 48},   // 22050 Hz, 48 kbit/s
                      FormatCase{L"tone-wmav2-22050-2.wma", 5, 0, 0, 22050, 2, 8},    // 22050 Hz, 8 kbit/s
                      FormatCase{L"tone-wmav1-22050-1.wma", 0, 0, 1, 22050, 1, 16},   // automatic, mono
                      FormatCase{L"tone-wmav2-44100-1.wma", 4, 0, 0, 16000, 1, 8},    // 16000 Hz, 8 kbit/s
                      FormatCase{L"tone-wmav2-44100-2.wma", 3, 0, 1, 12000, 2, 16},   // 12000 Hz, 16 kbit/s
                      FormatCase{L"tone-wmav1-11025-2.wma", 2, 0, 11, 11025, 2, 64},  // 128: MPEG-2.5's most
                      FormatCase{L"tone-wmav2-44100-2.wma", 1, 0, 16, 8000, 2, 64},   // 320: MPEG-2.5's most
                      FormatCase{L"tone-wmav2-48000-2.wma", 0, 0, 3, 44100, 2, 32},   // automatic from 48000
                      FormatCase{L"tone-wmav2-48000-2.wma", 0, 1, 0, 44100, 1, 32})); // the same, mono, 8

// One batch of four files: the totals line and the end, and the content of
// each file: the low bits of a quiet tone, and the two filters.
TEST(Content, QuietToneKeepsItsLowBitsAndTheFiltersCut)
{
    TempDir out;
    ApplySettings({0, 0, 11, out.Path()});
    const wchar_t* names[] = {L"quiet.wma", L"tone-12k.wma", L"tone-50hz.wma", L"tone-wmav2-44100-1.wma"};
    CBatchHost host;
    std::vector<std::wstring> expected;
    for (const wchar_t* name : names) {
        CConversionTask task = TaskFor(FixturePath(name));
        host.AddTask(task);
        for (auto& line : ExpectedFileLines(task, out / (Stem(name) + L".mp3"))) expected.push_back(line);
    }
    expected.push_back(std::wstring(99, L'-'));
    expected.push_back(L"Total time elapsed # secs, overall speed #x.");
    host.Run();
    EXPECT_TRUE(host.Finished());
    EXPECT_EQ(Normalised(LogTexts(host)), expected);
    EXPECT_EQ(host.Titles(), (std::vector<std::wstring>{L"Converting 1/4", L"Converting 2/4", L"Converting 3/4",
                                                        L"Converting 4/4"}));
    ExpectProgressRisesTo100(host);

    struct Check {
        const wchar_t* name;
        double freq;
        double gainDb;
    } checks[] = {
        {L"quiet.wma", 1000, BiquadGainDb(true, 7000, 1000, 44100) + BiquadGainDb(false, 100, 1000, 44100)},
        {L"tone-12k.wma", 12000, BiquadGainDb(true, 7000, 12000, 44100) + BiquadGainDb(false, 100, 12000, 44100)},
        {L"tone-50hz.wma", 50, BiquadGainDb(true, 7000, 50, 44100) + BiquadGainDb(false, 100, 50, 44100)},
        {L"tone-wmav2-44100-1.wma", 440, BiquadGainDb(true, 7000, 440, 44100) + BiquadGainDb(false, 100, 440, 44100)},
    };
    EXPECT_LT(checks[1].gainDb, -10);  // the filters do cut these two
    EXPECT_LT(checks[2].gainDb, -10);
    for (const Check& c : checks) {
        const ToneFit source = FitTone(DecodeWithFfmpeg(FixturePath(c.name)), 1, 0, 44100, c.freq);
        const ToneFit mp3 = FitTone(DecodeWithFfmpeg(out / (Stem(c.name) + L".mp3")), 1, 0, 44100, c.freq);
        const double gain = 20 * std::log10(mp3.fAmplitude / source.fAmplitude);
        EXPECT_NEAR(gain, c.gainDb, 1.0) << Narrow(c.name);
        if (std::wstring(c.name) == L"quiet.wma") {
            // 65 steps of amplitude: with fewer than 16 bits kept it drowns in noise.
            EXPECT_GT(mp3.fSnrDb, 30) << "source " << source.fSnrDb << " dB";
        }
    }
}

TEST(Batch, ASecondRunIntoTheSameFolderWritesANewName)
{
    TempDir out;
    ApplySettings({0, 0, 11, out.Path()});
    const CConversionTask task = TaskFor(FixturePath(L"short.wma"));
    for (const wchar_t* name : {L"short.mp3", L"short (2).mp3"}) {
        CBatchHost host;
        host.AddTask(task);
        host.Run();
        EXPECT_TRUE(host.Finished());
        EXPECT_EQ(Normalised(LogTexts(host)), ExpectedFileLines(task, out / name));
        EXPECT_EQ(host.DestPath(), out / name);
        EXPECT_STREQ(LPCWSTR(host.State().m_arrTasks[0].m_strDstPath), (out / L"short.mp3").c_str());
    }
    EXPECT_EQ(FilesIn(out.Path()), (std::vector<std::wstring>{L"short (2).mp3", L"short.mp3"}));
    EXPECT_TRUE(ProbeAudio(out / L"short (2).mp3").ok);
}

TEST(Batch, MissingFoldersAreCreated)
{
    TempDir out;
    const std::wstring folder = out / L"a\\b\\c\\";
    ApplySettings({0, 0, 11, folder});
    const CConversionTask task = TaskFor(FixturePath(L"short.wma"));
    CBatchHost host;
    host.AddTask(task);
    host.Run();
    EXPECT_TRUE(host.Finished());
    EXPECT_EQ(Normalised(LogTexts(host)), ExpectedFileLines(task, folder + L"short.mp3"));
    EXPECT_TRUE(ProbeAudio(folder + L"short.mp3").ok);
}

TEST(Batch, AFolderThatCannotBeCreatedEndsTheBatch)
{
    TempDir out;
    HANDLE h = CreateFileW((out / L"file").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    ApplySettings({0, 0, 11, out / L"file\\sub\\"});
    CBatchHost host;
    host.AddTask(TaskFor(FixturePath(L"short.wma")));
    host.AddTask(TaskFor(FixturePath(L"short.wma")));
    host.Run();
    EXPECT_FALSE(host.Finished());
    EXPECT_EQ(LogTexts(host),
              (std::vector<std::wstring>{std::wstring(99, L'-'), L"Fail to create folder " + out / L"file\\sub" + L" !"}));
    EXPECT_EQ(host.Log().back().nKind, LOG_ERROR);
    EXPECT_EQ(host.Titles(), std::vector<std::wstring>{L"Converting 1/2"});
}

// An output folder that is empty or not a full path would name one inside the
// current folder: the batch ends at its first file as for a folder that
// cannot be made, and nothing is written there.
TEST(Batch, AnOutputFolderThatIsNotAFullPathEndsTheBatch)
{
    const struct {
        const wchar_t* folder;
        const wchar_t* named;  // as the log line names it
    } cases[] = {
        {L"", L""}, {L"out\\", L"out"}, {L"C:out\\", L"C:out"}, {L"\\out\\", L"\\out"},
    };
    wchar_t cwd[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, cwd), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.folder));
        TempDir current;
        ASSERT_TRUE(SetCurrentDirectoryW(current.Path().c_str()));
        ApplySettings({0, 0, 11, c.folder});
        CBatchHost host;
        host.AddTask(TaskFor(FixturePath(L"short.wma")));
        host.Run();
        ASSERT_TRUE(SetCurrentDirectoryW(cwd));
        EXPECT_FALSE(host.Finished());
        EXPECT_EQ(LogTexts(host), (std::vector<std::wstring>{std::wstring(99, L'-'),
                                                             L"Fail to create folder " + std::wstring(c.named) + L" !"}));
        EXPECT_TRUE(FilesIn(current.Path()).empty());
        EXPECT_EQ(GetFileAttributesW((current / L"out").c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

}  // namespace
