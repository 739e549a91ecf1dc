// The sample ring: capacity, the writer bounded by its slowest reader,
// zero-filling reads, wrap-around, and one writer and one reader on two
// threads moving every sample once and in order.
#include "RingBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

// Checks a ring whose second template argument is its number of readers, each with a read position
// of its own. Write and Read move as much as fits or is there and return that count, so callers
// must go by the result and not by what they asked for. The early tests step through the states on
// one thread; the last runs a writer and a reader concurrently and relies on the order in which
// the end flag and the ring are read.
TEST(RingBuffer, HoldsItsCapacityAndNoMore)
{
    RingBuffer<int, 1> ring(4);
    EXPECT_EQ(ring.GetFree(), 4u);
    const int five[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(ring.Write(five, 5), 4u);
    EXPECT_EQ(ring.Write(five, 1), 0u);
    EXPECT_EQ(ring.GetReadable(0), 4u);
    EXPECT_EQ(ring.GetFree(), 0u);
}

TEST(RingBuffer, TheReaderFurthestBehindBoundsTheWriter)
{
    RingBuffer<int, 2> ring(4);
    const int four[4] = {1, 2, 3, 4};
    EXPECT_EQ(ring.Write(four, 4), 4u);
    int out[4];
    // Reader 1 frees nothing, since a slot becomes writable only after both readers have passed
    // it.
    EXPECT_EQ(ring.Read(out, 3, 1), 3u);  // reader 1 ahead, reader 0 has taken nothing
    EXPECT_EQ(ring.GetFree(), 0u);
    EXPECT_EQ(ring.Write(four, 1), 0u);
    EXPECT_EQ(ring.Read(out, 2, 0), 2u);  // now reader 0 is furthest behind
    EXPECT_EQ(ring.GetFree(), 2u);
    EXPECT_EQ(ring.Write(four, 4), 2u);
    // Reader 0 has 4 - 2 + 2 = 4 left and reader 1 has 4 - 3 + 2 = 3.
    EXPECT_EQ(ring.GetReadable(0), 4u);
    EXPECT_EQ(ring.GetReadable(1), 3u);
}

TEST(RingBuffer, ShortReadZeroFillsTheRest)
{
    RingBuffer<int, 1> ring(8);
    const int three[3] = {7, 8, 9};
    ring.Write(three, 3);
    // Filled with -1 so that a zero written by Read differs from an element it never touched.
    std::vector<int> out(10, -1);
    EXPECT_EQ(ring.Read(out.data(), 10, 0), 3u);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 3), (std::vector<int>{7, 8, 9}));
    for (int i = 3; i < 10; ++i) EXPECT_EQ(out[i], 0) << i;

    std::fill(out.begin(), out.end(), -1);
    EXPECT_EQ(ring.Read(out.data(), 10, 0), 0u);
    EXPECT_EQ(out, std::vector<int>(10, 0));
}

TEST(RingBuffer, WrapsAroundTheEndInOrder)
{
    RingBuffer<int, 1> ring(5);  // 6 slots
    int a[4] = {1, 2, 3, 4}, out[6] = {};
    ring.Write(a, 4);
    ring.Read(out, 3, 0);  // read index now 3
    int b[4] = {5, 6, 7, 8};
    EXPECT_EQ(ring.Write(b, 4), 4u);  // slots 4, 5, 0, 1
    // One old sample plus four new ones fill the ring; the next write slot, 2, lies just before
    // read slot 3, and that one stays empty.
    EXPECT_EQ(ring.GetReadable(0), 5u);
    EXPECT_EQ(ring.Read(out, 5, 0), 5u);
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_EQ(ring.GetReadable(0), 0u);
}

TEST(RingBuffer, ClearEmptiesAndZeroCountsChangeNothing)
{
    RingBuffer<int, 1> ring(5);
    int a[4] = {1, 2, 3, 4}, out[4] = {9, 9, 9, 9};
    ring.Write(a, 4);
    ring.Read(out, 2, 0);
    EXPECT_EQ(ring.Write(a, 0), 0u);
    EXPECT_EQ(ring.Read(out, 0, 0), 0u);
    // Zero-filling covers only the requested count, so a read of nothing leaves the buffer alone.
    EXPECT_EQ(out[2], 9);
    EXPECT_EQ(ring.GetReadable(0), 2u);
    ring.Clear();
    EXPECT_EQ(ring.GetReadable(0), 0u);
    EXPECT_EQ(ring.GetFree(), 5u);
}

TEST(RingBuffer, TheProcessRingsHoldTheirFullCapacity)
{
    RingBuffer<int, 1> ring(RING_CAPACITY);
    // Ten more than fits, so the count returned is the ring's limit and not the block's size.
    std::vector<int> block(RING_CAPACITY + 10, 3);
    EXPECT_EQ(ring.Write(block.data(), uint32_t(block.size())), 1048575u);
}

// A writer and a reader with uneven block sizes over a small ring, so that the
// indices wrap many thousand times; every sample must arrive once and in order.
TEST(RingBuffer, TwoThreadsMoveEverySampleOnceInOrder)
{
    constexpr int kTotal = 20'000'000;
    // Smaller than the largest block of 1500, so some writes must be split and some reads come up
    // short.
    RingBuffer<int, 1> ring(997);
    std::atomic<bool> writerDone{false};

    std::thread writer([&] {
        std::mt19937 rng(1);
        std::vector<int> block(1500);
        int next = 0;
        while (next < kTotal) {
            uint32_t want = std::min<uint32_t>(1 + rng() % 1500, kTotal - next);
            for (uint32_t i = 0; i < want; ++i) block[i] = next + int(i);
            uint32_t put = 0;
            while (put < want) put += ring.Write(block.data() + put, want - put);
            next += int(want);
        }
        writerDone.store(true, std::memory_order_release);
    });

    std::mt19937 rng(2);
    std::vector<int> block(1500);
    int expected = 0;
    bool inOrder = true;
    for (;;) {
        // Read before the ring: once the flag is seen, all samples are in, and an empty read then
        // means the end. In the other order the writer could add its last block between an empty
        // read and the flag check, and the loop would stop too early.
        bool done = writerDone.load(std::memory_order_acquire);
        uint32_t got = ring.Read(block.data(), 1 + rng() % 1500, 0);
        // Only the first got elements are samples; what follows them is zero fill.
        for (uint32_t i = 0; i < got && inOrder; ++i) inOrder = block[i] == expected + int(i);
        expected += int(got);
        if (!inOrder || (done && got == 0)) break;
    }
    writer.join();
    EXPECT_TRUE(inOrder) << "out of order near sample " << expected;
    EXPECT_EQ(expected, kTotal);
}

}  // namespace
