// Our declaration of the encoder's configuration record against LAME's own
// header, and the bytes that a stream configuration puts into it.
#include "LameEnc.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace lame {
#include <BladeMP3EncDLL.h>
}

namespace {

// The two declarations nest the record differently: here LHV1 is a direct member, in LAME's header
// it sits inside format. #field puts the field's name into a failure message.
#define SAME_OFFSET(field) \
    EXPECT_EQ(offsetof(::BE_CONFIG, LHV1.field) + 0, offsetof(lame::BE_CONFIG, format.LHV1.field) + 0) << #field

TEST(LameConfig, MatchesLameOwnLayout)
{
    EXPECT_EQ(sizeof(::BE_CONFIG), sizeof(lame::BE_CONFIG));
    // An odd size is possible only with packing: with DWORD alignment the size would be rounded up
    // to an even number.
    EXPECT_EQ(sizeof(::BE_CONFIG), 331u);
    SAME_OFFSET(dwStructVersion);
    SAME_OFFSET(dwStructSize);
    SAME_OFFSET(dwSampleRate);
    SAME_OFFSET(dwReSampleRate);
    SAME_OFFSET(nMode);
    SAME_OFFSET(dwBitrate);
    SAME_OFFSET(dwMaxBitrate);
    SAME_OFFSET(nPreset);
    SAME_OFFSET(dwMpegVersion);
    SAME_OFFSET(bWriteVBRHeader);
    SAME_OFFSET(bEnableVBR);
    SAME_OFFSET(nVbrMethod);
    SAME_OFFSET(bNoRes);
    SAME_OFFSET(bStrictIso);
    SAME_OFFSET(nQuality);
    SAME_OFFSET(btReserved);
    EXPECT_EQ(sizeof(HBE_STREAM), sizeof(lame::HBE_STREAM));
}

DWORD DwordAt(const BE_CONFIG& cfg, size_t offset)
{
    DWORD v;
    // memcpy reads at any offset without needing alignment; offset must leave four bytes before
    // the end, so at most 327.
    std::memcpy(&v, reinterpret_cast<const BYTE*>(&cfg) + offset, 4);
    return v;
}

TEST(LameConfig, StereoAt44100And128Kbps)
{
    BE_CONFIG cfg;
    // The filler makes any byte that FillLameConfig leaves unwritten show up as 0xAB in the zero
    // check below.
    std::memset(&cfg, 0xAB, sizeof cfg);
    FillLameConfig(cfg, 44100, 2, 128, 9);
    EXPECT_EQ(DwordAt(cfg, 0), 256u);
    EXPECT_EQ(DwordAt(cfg, 4), 1u);
    EXPECT_EQ(DwordAt(cfg, 8), 331u);
    EXPECT_EQ(DwordAt(cfg, 12), 44100u);
    EXPECT_EQ(DwordAt(cfg, 16), 44100u);  // the encoder keeps the frequency
    EXPECT_EQ(DwordAt(cfg, 20), 0u);
    EXPECT_EQ(DwordAt(cfg, 24), 128u);
    EXPECT_EQ(DwordAt(cfg, 32), 0xFFFFFFFFu);
    EXPECT_EQ(DwordAt(cfg, 36), 1u);
    EXPECT_EQ(DwordAt(cfg, 64), 1u);
    EXPECT_EQ(DwordAt(cfg, 84), 1u);
    const BYTE* b = reinterpret_cast<const BYTE*>(&cfg);
    // Low byte first: 0x09 is the last argument, and 0xF6 is its bitwise complement.
    EXPECT_EQ(b[92] | (b[93] << 8), 0xF609);
    // Everything else is zero.
    for (size_t i = 0; i < sizeof cfg; ++i) {
        // Bytes 20 to 23 are left out because the stereo mode is itself 0.
        bool set = i < 20 || (i >= 24 && i < 28) || (i >= 32 && i < 40) || (i >= 64 && i < 68) ||
                   (i >= 84 && i < 88) || (i >= 92 && i < 94);
        if (!set) {
            EXPECT_EQ(b[i], 0) << "offset " << i;
        }
    }
}

TEST(LameConfig, MonoUsesModeThree)
{
    BE_CONFIG cfg;
    // One channel gives mode 3, where two gave 0.
    FillLameConfig(cfg, 22050, 1, 64, 9);
    EXPECT_EQ(DwordAt(cfg, 12), 22050u);
    EXPECT_EQ(DwordAt(cfg, 16), 22050u);
    EXPECT_EQ(DwordAt(cfg, 20), 3u);
    EXPECT_EQ(DwordAt(cfg, 24), 64u);
}

}  // namespace
