// A lock-free ring of samples with one writer thread and N readers, each with
// a position of its own; the writer never passes the reader furthest behind.
// The writer publishes samples by a release store of its index and a reader
// frees slots by a release store of its own; each side loads the other's index
// with acquire, so copied samples are always complete when they become visible.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <stdexcept>

template <typename T, int N>
class RingBuffer {
public:
    // Holds at most nCapacity elements in nCapacity + 1 slots.
    explicit RingBuffer(uint32_t nCapacity)
    {
        if (nCapacity == UINT32_MAX) throw std::length_error("ring capacity too large");
        m_pData = new T[size_t(nCapacity) + 1];
        m_nWrite.store(0, std::memory_order_relaxed);
        for (auto& r : m_nRead) r.store(0, std::memory_order_relaxed);
        m_nSize = nCapacity + 1;
    }
    virtual ~RingBuffer() { delete[] m_pData; }
    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    uint32_t GetReadable(int nReader) const
    {
        return Readable(m_nWrite.load(std::memory_order_acquire),
                        m_nRead[nReader].load(std::memory_order_relaxed));
    }

    // Free space: the slots every reader has taken.
    uint32_t GetFree() const { return FreeBefore(m_nWrite.load(std::memory_order_relaxed)); }

    // Stores as many of the elements as fit; returns how many it stored.
    uint32_t Write(const T* pSrc, uint32_t nCount)
    {
        const uint32_t w = m_nWrite.load(std::memory_order_relaxed);
        const uint32_t free = FreeBefore(w);
        if (nCount > free) nCount = free;
        if (nCount == 0) return 0;
        const uint32_t first = nCount < m_nSize - w ? nCount : m_nSize - w;
        std::memcpy(m_pData + w, pSrc, first * sizeof(T));
        std::memcpy(m_pData, pSrc + first, (nCount - first) * sizeof(T));
        m_nWrite.store((w + nCount) % m_nSize, std::memory_order_release);
        return nCount;
    }

    // Takes up to nCount elements for the reader; the rest of pDst is zeroed.
    uint32_t Read(T* pDst, uint32_t nCount, int nReader)
    {
        const uint32_t r = m_nRead[nReader].load(std::memory_order_relaxed);
        const uint32_t readable = Readable(m_nWrite.load(std::memory_order_acquire), r);
        if (nCount > readable) {
            std::memset(pDst + readable, 0, (nCount - readable) * sizeof(T));
            nCount = readable;
        }
        if (nCount == 0) return 0;
        const uint32_t first = nCount < m_nSize - r ? nCount : m_nSize - r;
        std::memcpy(pDst, m_pData + r, first * sizeof(T));
        std::memcpy(pDst + first, m_pData, (nCount - first) * sizeof(T));
        m_nRead[nReader].store((r + nCount) % m_nSize, std::memory_order_release);
        return nCount;
    }

    // Empties the ring; only while neither its writer nor a reader runs.
    void Clear()
    {
        m_nWrite.store(0, std::memory_order_release);
        for (auto& r : m_nRead) r.store(0, std::memory_order_release);
    }

private:
    uint32_t Readable(uint32_t w, uint32_t r) const
    {
        return w >= r ? w - r : uint32_t(uint64_t(m_nSize) - r + w);
    }
    // Formed in 64 bits so that a ring near 2^32 slots does not wrap.
    uint32_t Free(uint32_t r, uint32_t w) const
    {
        return uint32_t((uint64_t(r) + m_nSize - w - 1) % m_nSize);
    }
    // What the writer at w may fill: bounded by the reader furthest behind.
    uint32_t FreeBefore(uint32_t w) const
    {
        uint32_t nFree = UINT32_MAX;
        for (const auto& r : m_nRead) {
            const uint32_t f = Free(r.load(std::memory_order_acquire), w);
            if (f < nFree) nFree = f;
        }
        return nFree;
    }

    T* m_pData;
    std::atomic<uint32_t> m_nWrite;
    std::atomic<uint32_t> m_nRead[N];
    uint32_t m_nSize;
};

// The two rings of a conversion: decoder to SoX stage, SoX stage to encoder.
// The main window creates both at start-up and deletes them when it closes;
// the tests and the benchmark's host create their own.
extern RingBuffer<int, 1>* g_pDecodeRing;
extern RingBuffer<int, 1>* g_pEncodeRing;

// Capacity of each of the two rings, in samples.
constexpr uint32_t RING_CAPACITY = 0xFFFFF;
