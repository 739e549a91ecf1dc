// Every good fixture through the control: its properties against ffprobe,
// its samples against Debian's ffmpeg, and the read loop Quillary runs.
#include "AsfEdit.h"
#include "ControlTestSupport.h"
#include "TestSupport.h"

using namespace control_test;
using namespace testing_support;

namespace {

::testing::Environment* const g_server = ::testing::AddGlobalTestEnvironment(new RegisteredServer);

class Decode : public ControlTest {
protected:
    // Opens and reads a whole file in the control's current output format.
    ReadOutcome Decoded(const std::wstring& path, long frames = 4096)
    {
        long channels = 0;
        EXPECT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), path));
        EXPECT_HRESULT_SUCCEEDED(m_control->get_Channels(&channels));
        if (channels <= 0) return ReadOutcome{E_FAIL, {}, 0, false, false};
        ReadOutcome r = ReadToEnd(m_control.Get(), frames, channels);
        EXPECT_HRESULT_SUCCEEDED(m_control->Close());
        return r;
    }

};

class EveryFixture : public Decode, public ::testing::WithParamInterface<const wchar_t*> {};

std::vector<const wchar_t*> GoodFixtures()
{
    static std::vector<std::wstring> names;
    if (names.empty()) {
        for (const wchar_t* codec : {L"wmav1", L"wmav2"})
            for (int rate : {8000, 11025, 22050, 32000, 44100, 48000})
                for (int ch : {1, 2})
                    names.push_back(std::wstring(L"tone-") + codec + L"-" + std::to_wstring(rate) + L"-" +
                                    std::to_wstring(ch) + L".wma");
        for (const wchar_t* n : {L"tone-wmav1-44100-2-192k.wma", L"tone-wmav2-48000-1-32k.wma", L"short.wma",
                                 L"short-wmav1-8000-1.wma", L"tiny.wma", L"long.wma", L"silent.wma", L"noise.wma"})
            names.push_back(n);
    }
    std::vector<const wchar_t*> out;
    for (const auto& n : names) out.push_back(n.c_str());
    return out;
}

// The file's properties are those ffprobe reads, and the reads deliver the
// samples that ffmpeg decodes (the same FFmpeg release, both in s16 by
// libswresample; see SameDecoding), in whole frames; reads after the end stay
// empty.
TEST_P(EveryFixture, OpensWithItsPropertiesAndDecodesLikeFfmpeg)
{
    const std::wstring path = FixturePath(GetParam());
    const AudioInfo probe = ProbeAudio(path);
    ASSERT_TRUE(probe.ok);

    ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), path));
    VARIANT_BOOL open = VARIANT_FALSE;
    long frames = 0, channels = 0, ms = 0, rate = 0;
    ASSERT_HRESULT_SUCCEEDED(m_control->get_IsOpen(&open));
    ASSERT_HRESULT_SUCCEEDED(m_control->get_FrameCount(&frames));
    ASSERT_HRESULT_SUCCEEDED(m_control->get_Channels(&channels));
    ASSERT_HRESULT_SUCCEEDED(m_control->get_DurationMs(&ms));
    ASSERT_HRESULT_SUCCEEDED(m_control->get_SampleRate(&rate));
    EXPECT_EQ(open, VARIANT_TRUE);
    EXPECT_EQ(channels, probe.channels);
    EXPECT_EQ(rate, probe.sampleRate);
    EXPECT_NEAR(ms, probe.duration * 1000, 1.0);
    // ffprobe gives whole milliseconds; the control counts in the header's 100 ns.
    EXPECT_NEAR(frames, probe.duration * rate, rate / 1000.0 + 1);

    ReadOutcome r = ReadToEnd(m_control.Get(), 1000, channels);
    ASSERT_HRESULT_SUCCEEDED(r.hr);
    EXPECT_TRUE(r.wholeFrames);
    EXPECT_TRUE(r.wholeBlocks);
    const std::vector<int16_t> expected = DecodeWithFfmpeg(path);
    EXPECT_TRUE(SameDecoding(r.samples, expected));

    // The header's length includes the codec's last, undecodable frame:
    // the frame count exceeds what the reads deliver by at most 70 ms.
    const long delivered = static_cast<long>(r.samples.size() / channels);
    EXPECT_GE(frames, delivered);
    EXPECT_LE(frames - delivered, rate * 70 / 1000);

    std::vector<int16_t> block;
    long count = -1;
    for (int i = 0; i < 2; ++i) {
        ASSERT_HRESULT_SUCCEEDED(ReadBlock(m_control.Get(), 128, block, &count));
        EXPECT_EQ(count, 0);
    }
    EXPECT_HRESULT_SUCCEEDED(m_control->Close());
    ASSERT_HRESULT_SUCCEEDED(m_control->get_IsOpen(&open));
    EXPECT_EQ(open, VARIANT_FALSE);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EveryFixture, ::testing::ValuesIn(GoodFixtures()),
                         [](const auto& info) { return TestName(info.param); });

// Files laid out as other programs lay them out, all of their audio there:
// stamps that begin after 0, other streams longer than the audio or
// beginning before it, stamps that jump where a recording paused or come
// from a clock that runs apart from the samples, and files made by Windows
// encoders (WMA 2, WMA Pro with a cover picture, WMA Lossless). Every one
// reads to its end and gives what ffmpeg decodes.
class OtherLayouts : public Decode, public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(OtherLayouts, ReadWhole)
{
    const std::wstring path = FixturePath(GetParam());
    const ReadOutcome r = Decoded(path, 128);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_TRUE(r.wholeBlocks);
    EXPECT_TRUE(SameDecoding(r.samples, DecodeWithFfmpeg(path)));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OtherLayouts,
                         ::testing::Values(L"stamps-from-0.3s.wma", L"stamps-from-30s.wma",
                                           L"cut-keeping-stamps.wma", L"video-1s-longer.wma",
                                           L"audio-2s-after-video.wma", L"two-audio-first-0.5s-shorter.wma",
                                           L"two-audio-first-10s-shorter.wma", L"paused-recording.wma",
                                           L"stamp-clock-120ppm.wma", L"taglib\\silence-1.wma",
                                           L"taglib\\lossless.wma", L"quodlibet\\test.wma",
                                           L"quodlibet\\test-2.wma"),
                         [](const auto& info) { return TestName(info.param); });

// Quillary's decoding loop: 128 frames at a time until an empty array.
TEST_F(Decode, LongFileInBlocksOf128FramesToTheEnd)
{
    const std::wstring path = FixturePath(L"long.wma");
    ReadOutcome r = Decoded(path, 128);
    ASSERT_HRESULT_SUCCEEDED(r.hr);
    const std::vector<int16_t> expected = DecodeWithFfmpeg(path);
    EXPECT_TRUE(SameDecoding(r.samples, expected));
    EXPECT_TRUE(r.wholeBlocks);
    EXPECT_EQ(r.blocks, static_cast<long>((expected.size() / 2 + 127) / 128));
}

// Paths are full Unicode and the content decides, not the extension.
TEST_F(Decode, UnicodePathWithAnotherExtension)
{
    TempDir dir(L"dec-\u00e9\u00df\u97f3");
    const std::wstring copy = dir / L"Gr\u00fc\u00dfe \u2014 \u97f3\u697d \u266b.mp3";
    ASSERT_TRUE(CopyFixture(L"tone-wmav2-22050-2.wma", copy));
    ReadOutcome viaCopy = Decoded(copy);
    ReadOutcome original = Decoded(FixturePath(L"tone-wmav2-22050-2.wma"));
    ASSERT_HRESULT_SUCCEEDED(viaCopy.hr);
    EXPECT_FALSE(viaCopy.samples.empty());
    EXPECT_TRUE(viaCopy.samples == original.samples);
}

// Open while a file is open closes that file: the second file's properties
// and samples follow, from its start.
TEST_F(Decode, OpenWhileOpenStartsTheNewFile)
{
    const std::wstring second = FixturePath(L"tone-wmav1-8000-1.wma");
    ReadOutcome alone = Decoded(second, 128);

    ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), FixturePath(L"long.wma")));
    std::vector<int16_t> block;
    for (int i = 0; i < 10; ++i) ASSERT_HRESULT_SUCCEEDED(ReadBlock(m_control.Get(), 128, block));
    ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), second));
    long rate = 0, channels = 0;
    ASSERT_HRESULT_SUCCEEDED(m_control->get_SampleRate(&rate));
    ASSERT_HRESULT_SUCCEEDED(m_control->get_Channels(&channels));
    EXPECT_EQ(rate, 8000);
    EXPECT_EQ(channels, 1);
    ReadOutcome r = ReadToEnd(m_control.Get(), 128, 1);
    ASSERT_HRESULT_SUCCEEDED(r.hr);
    EXPECT_TRUE(r.samples == alone.samples);
}

// The file is shared with other readers and writers both ways.
TEST_F(Decode, FileIsSharedWithWriters)
{
    TempDir dir;
    const std::wstring copy = dir / L"shared.wma";
    ASSERT_TRUE(CopyFixture(L"short.wma", copy));
    auto openForWriting = [&] {
        return CreateFileW(copy.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    };
    HANDLE writer = openForWriting();
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), copy));
    CloseHandle(writer);

    writer = openForWriting();
    EXPECT_NE(writer, INVALID_HANDLE_VALUE) << "the control denies writing";
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    EXPECT_HRESULT_SUCCEEDED(m_control->Close());
}

// 600 random bytes at 30, 50 and 70 % of the file.
std::string SmallDamages(std::string wma)
{
    uint32_t seed = 12345;
    for (double at : {0.3, 0.5, 0.7})
        for (size_t i = 0; i < 600; ++i)
            wma[static_cast<size_t>(wma.size() * at) + i] = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    return wma;
}

// Audio that cannot all be decoded, whichever way it shows (the codec refuses
// a packet; a media object of the stream is lost, cut short or comes again;
// the stream ends short of the header's length): what was decoded before the
// damage comes in whole frames, then the reads fail with WMAFILE_E_DAMAGED
// and go on failing. A lost object shows in any layout: one to a packet, as
// Windows encoders write them, or four small ones to a packet.
TEST_F(Decode, DamagedAudioFailsTheReads)
{
    const std::string wma = ReadWholeFile(FixturePath(L"long.wma"));
    const std::string windows = ReadWholeFile(FixturePath(L"taglib\\silence-1.wma"));
    const std::string highRate = ReadWholeFile(FixturePath(L"tone-wmav2-48000-2-320k.wma"));
    const AsfLayout longLayout = AsfLayoutOf(wma), highRateLayout = AsfLayoutOf(highRate);
    const size_t middle = longLayout.packets / 2;
    const auto noLength = [](uint64_t) { return uint64_t(0); };
    struct Damage {
        std::string name;
        std::string bytes;
        const wchar_t* intact;  // the fixture it is made from
        bool lost;              // audio is lost, not only promised
    };
    std::vector<Damage> kDamages = {
        {"300,000 bytes zeroed at a third", DamageAudio(wma, AudioDamage::Zeroed), L"long.wma", true},
        {"200 KB of random bytes at the middle", DamageAudio(wma, AudioDamage::RandomBytes), L"long.wma", true},
        {"512 single-bit flips", DamageAudio(wma, AudioDamage::BitFlips), L"long.wma", true},
        {"600 random bytes at three places", SmallDamages(ReadWholeFile(FixturePath(L"noise.wma"))), L"noise.wma",
         true},
        {"random bytes, no play duration", WithPlayDuration(DamageAudio(wma, AudioDamage::RandomBytes), noLength),
         L"long.wma", true},
        {"a header 2 s longer than the stream",
         WithPlayDuration(wma, [](uint64_t d) { return d + 20000000; }), L"long.wma", false},
        {"a packet of one object zeroed", ZeroAsfPackets(windows, 5), L"taglib\\silence-1.wma", true},
        {"a packet of one object removed", RemoveAsfPacket(windows, 5), L"taglib\\silence-1.wma", true},
        {"512 bytes zeroed at a packet's start",
         OverwriteBytes(windows, AsfLayoutOf(windows).PacketAt(5), 512, false), L"taglib\\silence-1.wma", true},
        {"a packet overwritten by the one 1.9 s before it", CopyAsfPacket(wma, middle - 10, middle), L"long.wma",
         true},
        {"64 packets zeroed: 256 objects, whose numbers follow on", ZeroAsfPackets(wma, middle, 64), L"long.wma",
         true},
        {"a bit of a fragment's offset flipped", FlipPayloadBit(wma, middle, 1, PayloadField::Offset, 2), L"long.wma",
         true},
        {"a bit of an object's size flipped", FlipPayloadBit(wma, middle, 1, PayloadField::ObjectSize, 3),
         L"long.wma", true},
    };
    // 4 KB of zeros or of other bytes at ten places across a packet in the middle.
    for (bool random : {false, true})
        for (size_t i = 0; i < 10; ++i) {
            const size_t at = highRateLayout.PacketAt(highRateLayout.packets / 2) + i * highRateLayout.packetSize / 10;
            kDamages.push_back({std::string(random ? "4 KB of other bytes" : "4 KB of zeros") + " at 320 kbit/s, " +
                                    std::to_string(i * 10) + "% into a packet",
                                OverwriteBytes(highRate, at, 4096, random), L"tone-wmav2-48000-2-320k.wma", true});
        }
    TempDir dir;
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        const std::wstring path = dir / L"damaged.wma";
        ASSERT_TRUE(WriteWholeFile(path, damage.bytes));
        const size_t intact = DecodeWithFfmpeg(FixturePath(damage.intact)).size();

        ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), path));
        const ReadOutcome r = ReadToEnd(m_control.Get(), 128, 2);
        EXPECT_EQ(r.hr, WMAFILE_E_DAMAGED);
        EXPECT_TRUE(r.wholeBlocks);
        if (damage.lost) EXPECT_LT(r.samples.size(), intact);
        else EXPECT_EQ(r.samples.size(), intact);
        std::vector<int16_t> block;
        EXPECT_EQ(ReadBlock(m_control.Get(), 128, block), WMAFILE_E_DAMAGED);
        EXPECT_HRESULT_SUCCEEDED(m_control->Close());
    }
    ReadOutcome next = Decoded(FixturePath(L"short.wma"));
    EXPECT_HRESULT_SUCCEEDED(next.hr);
}

// The loss of the very last packet cannot be told from the stream (no object
// follows it to show a gap), and the header's length allows for it: the
// reads go to the end.
TEST_F(Decode, TheLastPacketLostIsReadAsItComes)
{
    const std::string wma = ReadWholeFile(FixturePath(L"long.wma"));
    TempDir dir;
    const std::wstring path = dir / L"last-packet-zeroed.wma";
    ASSERT_TRUE(WriteWholeFile(path, ZeroAsfPackets(wma, AsfLayoutOf(wma).packets - 1)));
    EXPECT_EQ(Decoded(path, 128).hr, S_OK);
}

// A header without a valid play duration promises no length: an intact file
// reads to its end.
TEST_F(Decode, FileWithoutPlayDurationReadsToTheEnd)
{
    TempDir dir;
    const std::wstring path = dir / L"no-length.wma";
    ASSERT_TRUE(WriteWholeFile(path, WithPlayDuration(ReadWholeFile(FixturePath(L"long.wma")),
                                                      [](uint64_t) { return uint64_t(0); })));
    ReadOutcome r = Decoded(path, 128);
    ASSERT_HRESULT_SUCCEEDED(r.hr);
    EXPECT_TRUE(SameDecoding(r.samples, DecodeWithFfmpeg(FixturePath(L"long.wma"))));
}

// A file cut short while it is read (it is shared with writers) cannot be
// read on: what was decoded comes first, then an error, and it stays so.
TEST_F(Decode, FileCutWhileReadingFails)
{
    TempDir dir;
    const std::wstring copy = dir / L"cut.wma";
    ASSERT_TRUE(CopyFixture(L"long.wma", copy));
    ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), copy));
    std::vector<int16_t> block;
    for (int i = 0; i < 100; ++i) ASSERT_HRESULT_SUCCEEDED(ReadBlock(m_control.Get(), 128, block));

    HANDLE writer = CreateFileW(copy.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    LARGE_INTEGER half;
    half.QuadPart = 400000;
    ASSERT_TRUE(SetFilePointerEx(writer, half, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(writer));
    CloseHandle(writer);

    ReadOutcome rest = ReadToEnd(m_control.Get(), 128, 2);
    EXPECT_EQ(rest.hr, WMAFILE_E_TRUNCATED);
    EXPECT_GT(rest.samples.size(), 0u);
    EXPECT_LT(rest.samples.size(), DecodeWithFfmpeg(FixturePath(L"long.wma")).size() / 2);
    EXPECT_EQ(ReadBlock(m_control.Get(), 128, block), WMAFILE_E_TRUNCATED);
    EXPECT_HRESULT_SUCCEEDED(m_control->Close());
    EXPECT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), FixturePath(L"short.wma")));
}

}  // namespace
