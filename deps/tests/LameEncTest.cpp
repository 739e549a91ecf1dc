// lame_enc.dll as built from LAME's own sources: its record layout and a real
// encode through its entry points.
#include <windows.h>

#include <BladeMP3EncDLL.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace testing_support;

// The DLL reads this record by byte offset, so a different packing on the caller's side would
// shift the fields.
static_assert(sizeof(BE_CONFIG) == 331, "BE_CONFIG is packed to 331 bytes");

namespace {

constexpr double kPi = 3.14159265358979323846;

template <typename Fn>
Fn Entry(HMODULE dll, const char* name)
{
    // A missing export gives a null pointer, which the test asserts against before it calls any
    // entry point.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

TEST(LameEnc, EncodesTwoSecondsOfToneToCbrMp3)
{
    HMODULE dll = LoadLibraryW((ProgramDir() + L"lame_enc.dll").c_str());
    ASSERT_NE(dll, nullptr);
    auto init = Entry<BEINITSTREAM>(dll, "beInitStream");
    auto encode = Entry<BEENCODECHUNKFLOATS16NI>(dll, "beEncodeChunkFloatS16NI");
    auto deinit = Entry<BEDEINITSTREAM>(dll, "beDeinitStream");
    auto close = Entry<BECLOSESTREAM>(dll, "beCloseStream");
    auto infoTag = Entry<BEWRITEINFOTAG>(dll, "beWriteInfoTag");
    ASSERT_TRUE(init && encode && deinit && close && infoTag);

    // Value-initialisation leaves every field that is not set below at zero.
    BE_CONFIG cfg{};
    cfg.dwConfig = BE_CONFIG_LAME;
    cfg.format.LHV1.dwStructVersion = 1;
    cfg.format.LHV1.dwStructSize = sizeof cfg;
    cfg.format.LHV1.dwSampleRate = 44100;
    cfg.format.LHV1.dwReSampleRate = 44100;
    cfg.format.LHV1.nMode = BE_MP3_MODE_STEREO;
    cfg.format.LHV1.dwBitrate = 128;
    cfg.format.LHV1.nPreset = LQP_NOPRESET;
    cfg.format.LHV1.dwMpegVersion = MPEG1;
    cfg.format.LHV1.bWriteVBRHeader = TRUE;
    cfg.format.LHV1.bNoRes = TRUE;
    cfg.format.LHV1.nQuality = 9;

    DWORD samplesPerChunk = 0, bufferSize = 0;
    HBE_STREAM stream = nullptr;
    ASSERT_EQ(init(&cfg, &samplesPerChunk, &bufferSize, &stream), BE_ERR_SUCCESSFUL);
    ASSERT_GT(samplesPerChunk, 0u);

    TempDir dir;
    std::wstring out = dir / L"tone.mp3";
    FILE* f = _wfopen(out.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    std::vector<BYTE> mp3(bufferSize);
    // The chunk size counts the samples of both channels, so each channel gets half: 2304 samples
    // are 1152 frames.
    const DWORD frames = samplesPerChunk / 2;
    std::vector<float> left(frames), right(frames);
    const int total = 2 * 44100;
    for (int done = 0; done < total; done += frames) {
        // The last chunk may be short: with 1152 frames per chunk, 76 full chunks cover 87552 of
        // the 88200 frames and the last one holds 648.
        DWORD n = std::min<DWORD>(frames, total - done);
        for (DWORD i = 0; i < n; ++i) {
            double t = (done + i) / 44100.0;
            // This entry point takes floats on the 16-bit scale, not from -1 to 1, so an amplitude
            // of 16000 is about half of full scale.
            left[i] = float(16000 * std::sin(2 * kPi * 440 * t));
            right[i] = float(16000 * std::sin(2 * kPi * 660 * t));
        }
        DWORD written = 0;
        ASSERT_EQ(encode(stream, n, left.data(), right.data(), mp3.data(), &written), BE_ERR_SUCCESSFUL);
        fwrite(mp3.data(), 1, written, f);
    }
    DWORD written = 0;
    // Flushes what the encoder still holds; without this last write the end of the tone would be
    // missing.
    ASSERT_EQ(deinit(stream, mp3.data(), &written), BE_ERR_SUCCESSFUL);
    fwrite(mp3.data(), 1, written, f);
    // The file must be closed before beWriteInfoTag, which opens it again by name.
    ASSERT_EQ(fclose(f), 0);
    ASSERT_EQ(close(stream), BE_ERR_SUCCESSFUL);
    // The temporary folder has an ASCII path, which the ANSI tag writer needs.
    EXPECT_EQ(infoTag(stream, Narrow(out).c_str()), BE_ERR_SUCCESSFUL);
    FreeLibrary(dll);

    AudioInfo info = ProbeAudio(out);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.codec, "mp3");
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.bitRate, 128000);
    // The encoder pads to whole MP3 frames of 1152 samples, about 26 ms each, so the tolerance
    // allows roughly two extra frames.
    EXPECT_NEAR(info.duration, 2.0, 0.06);
}

}  // namespace
