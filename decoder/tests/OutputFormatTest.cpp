// SetOutputFormat: the frequency and channel count of every later read,
// converted with libswresample, kept across Open and Close.
#include "ControlTestSupport.h"
#include "TestSupport.h"

using namespace control_test;
using namespace testing_support;

namespace {

::testing::Environment* const g_server = ::testing::AddGlobalTestEnvironment(new RegisteredServer);

using OutputFormat = ControlTest;

// The rate and channel count are those asked of the control, not those of the fixture.
struct Conversion {
    const wchar_t* fixture;
    int rate;
    int channels;
};

class Conversions : public OutputFormat, public ::testing::WithParamInterface<Conversion> {};

// The reads deliver the set format; the samples are those of ffmpeg's own
// conversion with the same libswresample.
TEST_P(Conversions, DeliverTheFormatSet)
{
    const Conversion& c = GetParam();
    const std::wstring path = FixturePath(c.fixture);
    // Set before Open, so the first read is already converted.
    ASSERT_HRESULT_SUCCEEDED(m_control->SetOutputFormat(c.rate, c.channels));
    ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), path));
    long fileRate = 0, fileChannels = 0;
    ASSERT_HRESULT_SUCCEEDED(m_control->get_SampleRate(&fileRate));
    ASSERT_HRESULT_SUCCEEDED(m_control->get_Channels(&fileChannels));
    const AudioInfo probe = ProbeAudio(path);
    EXPECT_EQ(fileRate, probe.sampleRate) << "the getters report the file's own format";
    EXPECT_EQ(fileChannels, probe.channels);

    // Blocks are measured in the output's channels: 128 frames are 128 samples in mono. Passing
    // the file's 2 channels would make every mono block look short and clear wholeBlocks.
    ReadOutcome r = ReadToEnd(m_control.Get(), 128, c.channels);
    ASSERT_HRESULT_SUCCEEDED(r.hr);
    EXPECT_TRUE(r.wholeFrames);
    EXPECT_TRUE(r.wholeBlocks);
    // The reference is converted to the same format, and SameDecoding wants equal lengths, so
    // samples still held in the resampler at the end of the file must be delivered too.
    const std::vector<int16_t> expected = DecodeWithFfmpeg(path, c.rate, c.channels);
    EXPECT_TRUE(SameDecoding(r.samples, expected));
}

// The cases change the rate alone, up and down, the channel count alone, and both together.
INSTANTIATE_TEST_SUITE_P(Formats, Conversions,
                         ::testing::Values(Conversion{L"tone-wmav2-44100-2.wma", 22050, 1},
                                           Conversion{L"tone-wmav1-22050-1.wma", 48000, 2},
                                           Conversion{L"tone-wmav2-8000-2.wma", 44100, 2},
                                           Conversion{L"tone-wmav2-48000-1.wma", 48000, 2},
                                           Conversion{L"tone-wmav1-32000-2.wma", 11025, 2},
                                           Conversion{L"noise.wma", 44100, 1}),
                         [](const auto& info) {
                             // The target format is part of the name, as in
                             // "tone_wmav2_44100_2_wma_to_22050_1", which keeps names distinct if
                             // a fixture is used for several formats.
                             return TestName(info.param.fixture) + "_to_" + std::to_string(info.param.rate) + "_" +
                                    std::to_string(info.param.channels);
                         });

// The format holds across Close and Open, until it is set again; 0 stands
// for the file's own values.
TEST_F(OutputFormat, HoldsAcrossFilesUntilSetAgain)
{
    // The first file is opened and closed without a read, so the format has to outlast a full Open
    // and Close before the second file shows it.
    ASSERT_HRESULT_SUCCEEDED(m_control->SetOutputFormat(22050, 1));
    ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), FixturePath(L"tone-wmav1-8000-2.wma")));
    ASSERT_HRESULT_SUCCEEDED(m_control->Close());
    ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), FixturePath(L"short.wma")));
    ReadOutcome r = ReadToEnd(m_control.Get(), 128, 1);
    ASSERT_HRESULT_SUCCEEDED(r.hr);
    EXPECT_TRUE(SameDecoding(r.samples, DecodeWithFfmpeg(FixturePath(L"short.wma"), 22050, 1)));

    // Set while the first reading's file is still open; the Open that follows starts that file
    // again from its beginning. The expected samples are then decoded without a target format, and
    // blocks are counted in 2 channels.
    ASSERT_HRESULT_SUCCEEDED(m_control->SetOutputFormat(0, 0));
    ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), FixturePath(L"short.wma")));
    r = ReadToEnd(m_control.Get(), 128, 2);
    ASSERT_HRESULT_SUCCEEDED(r.hr);
    EXPECT_TRUE(SameDecoding(r.samples, DecodeWithFfmpeg(FixturePath(L"short.wma"))));
}

// A change while a file is open applies from the next read.
TEST_F(OutputFormat, ChangeInTheMiddleOfAFile)
{
    ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), FixturePath(L"long.wma")));
    std::vector<int16_t> block;
    long count = 0;
    for (int i = 0; i < 100; ++i) ASSERT_HRESULT_SUCCEEDED(ReadBlock(m_control.Get(), 128, block, &count));
    // 128 frames in 2 channels make 256 samples, so up to here the reads come in the file's own
    // format.
    EXPECT_EQ(count, 256);
    ASSERT_HRESULT_SUCCEEDED(m_control->SetOutputFormat(11025, 1));
    ReadOutcome rest = ReadToEnd(m_control.Get(), 128, 1);
    ASSERT_HRESULT_SUCCEEDED(rest.hr);
    // The switch must not leave a short block in the middle of the stream, only at its end.
    EXPECT_TRUE(rest.wholeBlocks);
    // About a quarter of the remaining 44100 Hz frames, in one channel.
    const double remaining = double(DecodeWithFfmpeg(FixturePath(L"long.wma")).size() / 2 - 100 * 128);
    // The 100 blocks already read took 12,800 frames. 44100 / 11025 is 4, so four remaining frames
    // give about one mono sample; the tolerance of 4096 samples is about 0.37 seconds at the new
    // rate.
    EXPECT_NEAR(double(rest.samples.size()), remaining / 4, 4096);
}

// A refused call must return E_INVALIDARG and leave the format set before it in force.
TEST_F(OutputFormat, RefusesImpossibleFormats)
{
    // A valid format that differs from the file's own, so that the read at the end can tell
    // whether it survived.
    ASSERT_HRESULT_SUCCEEDED(m_control->SetOutputFormat(8000, 1));
    // Each pair has one value out of range beside an acceptable one, so a refusal can be traced to
    // that value. Zero is not among them because it selects the file's own value.
    for (auto [rate, channels] : {std::pair<long, long>{-1, 2}, {44100, -1}, {44100, 9}, {500, 2}, {10000000, 2}})
        EXPECT_EQ(m_control->SetOutputFormat(rate, channels), E_INVALIDARG) << rate << " Hz, " << channels;
    // The last good format stays.
    ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), FixturePath(L"short.wma")));
    ReadOutcome r = ReadToEnd(m_control.Get(), 128, 1);
    ASSERT_HRESULT_SUCCEEDED(r.hr);
    // 16384 frames at 44100 Hz become about 2972 at 8000 Hz. Had a refused call reset the format,
    // the count would be far outside the tolerance of 64.
    EXPECT_NEAR(double(r.samples.size()), 16384 * 8000.0 / 44100, 64);
}

}  // namespace
