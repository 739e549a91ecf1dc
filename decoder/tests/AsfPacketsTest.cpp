// The reading of ASF data packets and the following of a stream's media
// objects through them, on payloads made by hand and on the fixtures.
#include "AsfEdit.h"
#include "AsfPackets.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testing_support;

namespace {

AsfPayload Fragment(uint32_t number, uint32_t offset, uint32_t size, uint32_t objectSize, int bits = 8)
{
    AsfPayload p;
    p.stream = 1;
    p.object = number;
    p.numberBits = bits;
    p.offset = offset;
    p.size = size;
    p.objectSize = objectSize;
    return p;
}

AsfPayload Whole(uint32_t number, int bits = 8) { return Fragment(number, 0, 100, 100, bits); }

AsfPayload Compressed(uint32_t number, int objects)
{
    AsfPayload p = Fragment(number, 0, 50, 0);
    p.compressed = true;
    p.objects = objects;
    return p;
}

AsfPayload Timed(uint32_t number, uint32_t ms)
{
    AsfPayload p = Whole(number);
    p.timed = true;
    p.timeMs = ms;
    return p;
}

// The index of the payload at which the sequence breaks; -1 when it does not.
int BreaksAt(const std::vector<AsfPayload>& payloads)
{
    AsfObjectSequence sequence;
    for (size_t i = 0; i < payloads.size(); ++i)
        if (!sequence.Add(payloads[i])) return static_cast<int>(i);
    return -1;
}

TEST(AsfObjectSequence, FollowsNumbersAndFragments)
{
    const struct {
        const char* name;
        std::vector<AsfPayload> payloads;
        int breaksAt;
    } kCases[] = {
        {"numbers that count up", {Whole(1), Whole(2), Whole(3)}, -1},
        {"a number left out", {Whole(1), Whole(2), Whole(4)}, 2},
        {"a number again", {Whole(1), Whole(2), Whole(2)}, 2},
        {"a step back", {Whole(5), Whole(6), Whole(3)}, 2},
        {"bytes wrap at 256", {Whole(254), Whole(255), Whole(0), Whole(1)}, -1},
        {"words wrap at 65,536", {Whole(65535, 16), Whole(0, 16)}, -1},
        {"words do not wrap at 256", {Whole(255, 16), Whole(0, 16)}, 1},
        {"no numbers given", {Whole(0, 0), Whole(0, 0), Whole(7, 0)}, -1},
        {"fragments that follow on",
         {Fragment(7, 0, 100, 300), Fragment(7, 100, 100, 300), Fragment(7, 200, 100, 300), Whole(8)}, -1},
        {"a fragment lost", {Fragment(7, 0, 100, 300), Fragment(7, 200, 100, 300)}, 1},
        {"the next object before the last is whole", {Fragment(7, 0, 100, 300), Fragment(7, 100, 100, 300), Whole(8)},
         2},
        {"a fragment of another object", {Fragment(7, 0, 100, 300), Fragment(8, 100, 100, 300)}, 1},
        {"more bytes than the object's size", {Fragment(7, 0, 200, 150)}, 0},
        {"a stream that begins inside an object", {Fragment(7, 150, 150, 300), Whole(8), Whole(9)}, -1},
        {"objects of a compressed payload numbered each", {Compressed(10, 3), Whole(13)}, -1},
        {"a compressed payload numbered as one", {Compressed(10, 3), Whole(11)}, -1},
        {"a number left out after a compressed payload", {Compressed(10, 3), Whole(12)}, 1},
    };
    for (const auto& c : kCases) EXPECT_EQ(BreaksAt(c.payloads), c.breaksAt) << c.name;
}

// A packet that could not be read, in a file of one stream, held some of it:
// the next payload breaks the sequence even where the numbers follow on (a
// loss of 256 objects), unless none came before it.
TEST(AsfObjectSequence, ALostPacketBreaksItAfterItsFirstObject)
{
    AsfObjectSequence sequence;
    sequence.Lose();
    ASSERT_TRUE(sequence.Add(Whole(1)));
    ASSERT_TRUE(sequence.Add(Whole(2)));
    sequence.Lose();
    EXPECT_FALSE(sequence.Add(Whole(3)));
    EXPECT_TRUE(sequence.Broken());
}

// The times are those of the objects begun: a jump forward (a pause in the
// recording) is no break, and the step is the last one between neighbours.
TEST(AsfObjectSequence, KeepsTheTimesOfItsObjects)
{
    AsfObjectSequence sequence;
    EXPECT_FALSE(sequence.Timed());
    for (const AsfPayload& p : {Timed(1, 3100), Timed(2, 3146), Timed(3, 5000), Timed(4, 5046)})
        ASSERT_TRUE(sequence.Add(p));
    EXPECT_TRUE(sequence.Timed());
    EXPECT_EQ(sequence.FirstMs(), 3100u);
    EXPECT_EQ(sequence.LatestMs(), 5046u);
    EXPECT_EQ(sequence.StepMs(), 46u);
}

// A packet with error correction data, two payloads with word lengths (a
// fragment with replicated data, a compressed payload of two objects) and
// padding.
std::string HandMadePacket()
{
    std::string p;
    auto le = [&p](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) p += static_cast<char>(v >> (8 * i));
    };
    p += std::string("\x82\x00\x00", 3);  // error correction: two bytes
    p += '\x09';          // several payloads, a byte of padding length
    p += '\x5D';          // replicated length: byte; offset: dword; number: byte; stream number: byte
    le(0, 1);             // the padding's length, set below
    le(1000, 4);          // send time
    le(46, 2);            // duration
    p += '\x82';          // two payloads, word lengths
    p += '\x81';          // key frame of stream 1
    le(5, 1);             // object number
    le(30, 4);            // offset in the object
    le(8, 1);             // replicated data: the object's size and time
    le(100, 4);
    le(3100, 4);
    le(10, 2);            // the fragment's length
    p += std::string(10, 'a');
    p += '\x01';          // stream 1
    le(6, 1);             // object number
    le(3200, 4);          // compressed: the time of its first object
    le(1, 1);
    le(20, 1);            // the step between its objects' times
    le(7, 2);
    p += "\x03" "abc" "\x02" "de";
    p[5] = static_cast<char>(64 - p.size());
    p.resize(64, '\0');
    return p;
}

TEST(AsfPackets, ParsesEveryPayloadOfAPacket)
{
    const std::string packet = HandMadePacket();
    std::vector<AsfPayload> payloads;
    ASSERT_TRUE(ParseAsfPacket(reinterpret_cast<const uint8_t*>(packet.data()), packet.size(), payloads));
    ASSERT_EQ(payloads.size(), 2u);
    const AsfPayload& a = payloads[0];
    EXPECT_EQ(a.stream, 1);
    EXPECT_EQ(a.object, 5u);
    EXPECT_EQ(a.numberBits, 8);
    EXPECT_EQ(a.offset, 30u);
    EXPECT_EQ(a.objectSize, 100u);
    EXPECT_TRUE(a.timed);
    EXPECT_EQ(a.timeMs, 3100u);
    EXPECT_EQ(a.size, 10u);
    EXPECT_FALSE(a.compressed);
    EXPECT_EQ(a.offsetAt, 15u);
    EXPECT_EQ(a.objectSizeAt, 20u);
    const AsfPayload& b = payloads[1];
    EXPECT_EQ(b.object, 6u);
    EXPECT_TRUE(b.compressed);
    EXPECT_EQ(b.objects, 2);
    EXPECT_EQ(b.offset, 0u);
    EXPECT_EQ(b.timeMs, 3200u);
    EXPECT_EQ(b.timeDeltaMs, 20u);
    EXPECT_EQ(b.size, 7u);

    // Headers cut anywhere, a payload longer than the packet, or a stream
    // numbered 0 (a zeroed packet) do not add up.
    for (size_t n = 0; n < 57; ++n)
        EXPECT_FALSE(ParseAsfPacket(reinterpret_cast<const uint8_t*>(packet.data()), n, payloads)) << n;
    std::string tooLong = packet;
    tooLong[28] = 60;  // the fragment's length
    EXPECT_FALSE(ParseAsfPacket(reinterpret_cast<const uint8_t*>(tooLong.data()), tooLong.size(), payloads));
    const std::string zeros(64, '\0');
    EXPECT_FALSE(ParseAsfPacket(reinterpret_cast<const uint8_t*>(zeros.data()), zeros.size(), payloads));
}

// Every packet of files from ffmpeg and from Windows encoders parses, and the
// stream of each follows on from its first packet to its last.
TEST(AsfPackets, EveryFixtureFollowsOn)
{
    for (const wchar_t* name : {L"long.wma", L"tone-wmav1-8000-1.wma", L"tone-wmav2-48000-2-320k.wma",
                                L"paused-recording.wma", L"two-audio-first-0.5s-shorter.wma",
                                L"taglib\\silence-1.wma", L"taglib\\lossless.wma", L"quodlibet\\test-2.wma"}) {
        SCOPED_TRACE(Narrow(name));
        const std::string wma = ReadWholeFile(FixturePath(name));
        const AsfLayout layout = AsfLayoutOf(wma);
        ASSERT_GT(layout.packets, 1u);
        std::vector<AsfObjectSequence> streams(128);
        size_t payloads = 0;
        for (size_t i = 0; i < layout.packets; ++i)
            for (const AsfPayload& p : AsfPayloadsOf(wma, i)) {
                ++payloads;
                EXPECT_TRUE(streams[p.stream].Add(p)) << "packet " << i << ", stream " << p.stream;
            }
        EXPECT_GE(payloads, layout.packets);
    }
}

}  // namespace
